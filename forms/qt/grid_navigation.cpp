#include "forms/qt/grid_navigation.h"

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <optional>
#include <string>

#include "forms/grid_navigation.h"
#include "forms/qt/text.h"

namespace vestora::qt {
namespace {

std::optional<forms::GridKey> GridKeyOf(const QKeyEvent& event) {
  // The keypad's arrows, Home and End come with the keypad modifier; any other leaves the key.
  if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return std::nullopt;
  switch (event.key()) {
    case Qt::Key_Left:
      return forms::GridKey::Left;
    case Qt::Key_Right:
      return forms::GridKey::Right;
    case Qt::Key_Up:
      return forms::GridKey::Up;
    case Qt::Key_Down:
      return forms::GridKey::Down;
    case Qt::Key_Home:
      return forms::GridKey::Home;
    case Qt::Key_End:
      return forms::GridKey::End;
    default:
      return std::nullopt;
  }
}

class GridNavigation final : public QObject {
 public:
  // Of the description, the places of the controls that take the focus are kept, nothing more.
  GridNavigation(QWidget* window, const forms::FormDescription& form)
      : QObject(window), window_(window) {
    for (const forms::ControlDescription& control : form.controls) {
      if (control.kind != forms::ControlKind::PictureBox &&
          control.kind != forms::ControlKind::PushButton) {
        continue;
      }
      form_.controls.push_back({.kind = control.kind,
                                .name = control.name,
                                .rect = control.rect,
                                .parent = control.parent,
                                .focusPosition = control.focusPosition});
    }
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const std::optional<forms::GridKey> key = GridKeyOf(*static_cast<QKeyEvent*>(event));
    if (!key) return false;
    const std::string from = watched->objectName().toStdString();
    if (const forms::ControlDescription* target = forms::GridTarget(form_, from, *key)) {
      if (auto* widget = window_->findChild<QWidget*>(ToQString(target->name))) {
        // As Tab moves it: the focus cue shows, and screen readers hear a focus event.
        window_->setAttribute(Qt::WA_KeyboardFocusChange);
        widget->setFocus(Qt::TabFocusReason);
      }
    }
    // Taken at the edge too: the push button would move the focus along the Tab chain.
    return true;
  }

 private:
  QWidget* window_;
  forms::FormDescription form_;
};

}  // namespace

void InstallGridNavigation(QWidget* window, const forms::FormDescription& form) {
  auto* navigation = new GridNavigation(window, form);
  for (QWidget* control : window->findChildren<QWidget*>()) {
    if (control->focusPolicy() != Qt::NoFocus) control->installEventFilter(navigation);
  }
}

}  // namespace vestora::qt
