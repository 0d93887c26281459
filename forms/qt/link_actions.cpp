#include "forms/qt/link_actions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QToolTip>
#include <optional>
#include <utility>

#include "forms/link_texts.h"
#include "forms/qt/text.h"

namespace vestora::qt {
namespace {

// One per linked widget, a child of it: filters the widget's events and holds what the link
// needs. The tooltip's text and the menu are made when first shown.
class LinkActions final : public QObject {
 public:
  LinkActions(QWidget* widget, const forms::ControlDescription& control, std::string form,
              forms::FormEvents& events)
      : QObject(widget),
        widget_(widget),
        address_(control.link),
        button_(control.linkButton),
        form_(std::move(form)),
        events_(events) {
    widget->installEventFilter(this);
  }

  QString Tip() const { return ToQString(forms::ElideMiddle(address_)); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != widget_) return false;
    switch (event->type()) {
      case QEvent::ToolTip:
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), Tip(), widget_);
        return true;
      case QEvent::FocusIn:
        FocusArrived(static_cast<QFocusEvent*>(event)->reason());
        return false;
      case QEvent::FocusOut:
        if (focusTip_ != nullptr) focusTip_->stop();
        return false;
      case QEvent::ContextMenu: {
        // A right click while the left button holds a press down leaves the press alone: the
        // release still presses.
        auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        if (menuEvent->reason() == QContextMenuEvent::Mouse &&
            (QGuiApplication::mouseButtons() & Qt::LeftButton)) {
          return true;
        }
        if (menuEvent->reason() == QContextMenuEvent::Mouse) {
          ShowMenu(menuEvent->globalPos(), false);
        } else {
          ShowMenu(KeyboardMenuPlace(), true);
        }
        return true;
      }
      case QEvent::KeyPress: {
        // Qt maps the Menu key to a context menu, but not Shift+F10 on X11.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier) {
          if (!key->isAutoRepeat()) ShowMenu(KeyboardMenuPlace(), true);
          return true;
        }
        return false;
      }
      case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) pressedAt_ = mouse->position().toPoint();
        return false;
      }
      case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) pressedAt_.reset();
        return false;
      case QEvent::MouseMove:
        return MaybeDrag(static_cast<QMouseEvent*>(event));
      default:
        return false;
    }
  }

 private:
  // The keyboard reached the button: its address shows after the usual delay, as a resting
  // pointer's does. Focus given by the program (a window opening, a box closing) or coming back
  // from a menu or a window shows nothing: nothing appears that the user did not ask for.
  void FocusArrived(Qt::FocusReason reason) {
    if (qobject_cast<QAbstractButton*>(widget_) == nullptr) return;
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason &&
        reason != Qt::ShortcutFocusReason) {
      return;
    }
    if (focusTip_ == nullptr) {
      focusTip_ = new QTimer(this);
      focusTip_->setSingleShot(true);
      connect(focusTip_, &QTimer::timeout, this, [this] {
        if (!widget_->hasFocus()) return;
        QToolTip::showText(widget_->mapToGlobal(QPoint(0, widget_->height())), Tip(), widget_);
      });
    }
    focusTip_->start(widget_->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, widget_));
  }

  // From the keyboard the menu opens at the control, below its top-left corner.
  QPoint KeyboardMenuPlace() const { return widget_->mapToGlobal(QPoint(0, widget_->height())); }

  // From the keyboard the first entry is current as the menu opens, as in a menu bar's menu opened
  // by its key: a screen reader says it at once, and Enter takes it. From the mouse none is.
  void ShowMenu(const QPoint& place, bool fromKeyboard) {
    QToolTip::hideText();
    if (focusTip_ != nullptr) focusTip_->stop();
    QPointer<QWidget> alive(widget_);
    auto* menu = new QMenu(widget_);
    menu->setObjectName(QStringLiteral("linkMenu"));
    QAction* open = menu->addAction(ToQString(forms::kOpenLinkEntry));
    QAction* copy = menu->addAction(ToQString(forms::kCopyLinkEntry));
    if (fromKeyboard) {
      QMetaObject::invokeMethod(
          menu, [menu, open] { menu->setActiveAction(open); }, Qt::QueuedConnection);
    }
    QAction* chosen = menu->exec(place);
    if (alive.isNull()) return;  // the window closed meanwhile, and the menu with it
    const bool opening = chosen == open;
    const bool copying = chosen == copy;
    delete menu;
    if (copying) QGuiApplication::clipboard()->setMimeData(LinkData(address_, false));
    // Exactly a press: the program hears its button pressed.
    if (opening) events_.Pressed(form_, button_);
  }

  // Past the drag distance with the left button held, the link is dragged out; the press that
  // began it does not press the button.
  bool MaybeDrag(QMouseEvent* mouse) {
    if (!pressedAt_ || !(mouse->buttons() & Qt::LeftButton)) return false;
    if ((mouse->position().toPoint() - *pressedAt_).manhattanLength() <
        QApplication::startDragDistance()) {
      return false;
    }
    pressedAt_.reset();
    if (auto* button = qobject_cast<QAbstractButton*>(widget_)) button->setDown(false);
    QPointer<QWidget> alive(widget_);
    auto* drag = new QDrag(widget_);
    drag->setMimeData(LinkData(address_, true));
    drag->exec(Qt::CopyAction | Qt::LinkAction, Qt::CopyAction);
    // The button saw its press and no release: it is left up, and not pressed.
    if (!alive.isNull()) {
      if (auto* button = qobject_cast<QAbstractButton*>(widget_)) button->setDown(false);
    }
    return true;
  }

  QWidget* widget_;
  std::string address_;
  std::string button_;
  std::string form_;
  forms::FormEvents& events_;
  QTimer* focusTip_ = nullptr;
  std::optional<QPoint> pressedAt_;
};

}  // namespace

void MakeLink(QWidget* widget, const forms::ControlDescription& control, const std::string& form,
              forms::FormEvents& events) {
  if (control.link.empty() || control.linkButton.empty()) return;
  new LinkActions(widget, control, form, events);
}

QMimeData* LinkData(const std::string& address, bool forDrag) {
  auto* data = new QMimeData;
  const QString text = ToQString(address);
  data->setText(text);
  // One URI a line, each line ended by CR LF (RFC 2483); the address as it is, byte for byte.
  data->setData(QStringLiteral("text/uri-list"), QByteArray::fromStdString(address + "\r\n"));
  if (forDrag) {
    // The address, a line break and the link's title, in UTF-16 as Firefox writes it.
    const QString mozUrl = text + QLatin1Char('\n') + text;
    data->setData(QStringLiteral("text/x-moz-url"),
                  QByteArray(reinterpret_cast<const char*>(mozUrl.utf16()),
                             static_cast<qsizetype>(mozUrl.size() * sizeof(char16_t))));
  }
  return data;
}

QString LinkTip(const QWidget* widget) {
  for (const QObject* child : widget->children()) {
    if (const auto* actions = dynamic_cast<const LinkActions*>(child)) return actions->Tip();
  }
  return {};
}

}  // namespace vestora::qt
