// A cell's button and picture are links on the real Qt windows (offscreen): the address shows
// as a tooltip, the menu opens the link or copies it, and the address is the one a press opens.

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWindow>
#include <memory>
#include <string>
#include <vector>

#include "app/category_window.h"
#include "app/link_launcher.h"
#include "app/main_window.h"
#include "catalog/catalog.h"
#include "forms/fake/fake_runtime.h"
#include "forms/link_texts.h"
#include "forms/qt/form_builder.h"
#include "forms/qt/link_actions.h"
#include "forms/qt/qt_runtime.h"
#include "forms/qt/start_program.h"

using namespace vestora;

namespace {

QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

struct Presses final : forms::FormEvents {
  std::vector<std::string> pressed;
  void Pressed(std::string_view, std::string_view control) noexcept override {
    pressed.emplace_back(control);
  }
  void Ticked(std::string_view, std::string_view) noexcept override {}
  void Closed(std::string_view) noexcept override {}
};

// The linked cell of the catalog whose address is the longest, and the first item page's.
const ItemCell* CellWhere(const Category& category, const QString& which) {
  const ItemCell* chosen = nullptr;
  for (const ItemCell& cell : Cells(category)) {
    const bool linked = cell.HasLink();
    if (which == "none" && !linked) return &cell;
    if (!linked) continue;
    if (which == "item page" && cell.link.kind == LinkKind::ItemPageLink) return &cell;
    if (which == "longest" && (chosen == nullptr || app::LinkAddress(cell.link).size() >
                                                        app::LinkAddress(chosen->link).size())) {
      chosen = &cell;
    }
  }
  return chosen;
}

const Category& LongestAddressCategory() {
  const Category* longest = nullptr;
  std::size_t size = 0;
  for (const Category& category : Catalog()) {
    for (const ItemCell& cell : Cells(category)) {
      if (cell.HasLink() && app::LinkAddress(cell.link).size() > size) {
        size = app::LinkAddress(cell.link).size();
        longest = &category;
      }
    }
  }
  return *longest;
}

// The popup menu that shows next, if one does within the bound: its entries' texts, and then
// the entry of the access key typed into it (none: the menu is closed with Escape).
struct MenuWatch {
  QStringList entries;
  QString current;  // the entry current as the menu shows; empty when none is
  QPoint place;
  bool shown = false;
  std::unique_ptr<QTimer> poll = std::make_unique<QTimer>();

  explicit MenuWatch(int key) {
    poll->setInterval(10);
    QObject::connect(poll.get(), &QTimer::timeout, [this, key, seen = 0]() mutable {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      // Read on the second look: the menu's own start has run by then.
      if (menu == nullptr || !menu->isVisible() || ++seen < 2) return;
      poll->stop();
      shown = true;
      place = menu->pos();
      if (menu->activeAction() != nullptr) current = menu->activeAction()->text();
      for (QAction* action : menu->actions()) entries << action->text();
      QTest::keyClick(menu, key == 0 ? Qt::Key_Escape : static_cast<Qt::Key>(key));
    });
    poll->start();
  }
};

// A right click through the widget's window, as the platform delivers it: the toolkit turns it
// into the context menu's event.
void RightClick(QWidget* widget, QPoint at) {
  QTest::mouseClick(widget->window()->windowHandle(), Qt::RightButton, {},
                    widget->mapTo(widget->window(), at));
}

}  // namespace

class CellLinksTest : public QObject {
  Q_OBJECT

  Presses events_;
  std::unique_ptr<QWidget> window_;

  QWidget* Build(const forms::FormDescription& form) {
    events_.pressed.clear();
    window_.reset(qt::BuildForm(form, events_));
    window_->show();
    return QTest::qWaitForWindowExposed(window_.get()) ? window_.get() : nullptr;
  }

 private slots:
  void initTestCase() { qt::PrepareApplication(); }
  void cleanup() { window_.reset(); }

  // Every cell of every window: its button and picture carry the address that a press of the
  // button hands the browser, byte for byte, and a copy holds exactly that.
  void everyLinkIsTheAddressItsPressOpens() {
    int linked = 0;
    for (const Category& category : Catalog()) {
      const forms::FormDescription form = app::DescribeCategoryWindow(category);
      for (const ItemCell& cell : Cells(category)) {
        const std::string button(CommandName(cell.button));
        const std::string picture(PictureName(cell.pictureBox));
        forms::FakeRuntime runtime;
        app::PressCellButton(category, button, runtime);
        std::string opened;
        if (!runtime.starts.empty()) opened = qt::AddressOf(runtime.starts.front().commandLine);
        for (const forms::ControlDescription& control : form.controls) {
          if (control.name != button && control.name != picture) continue;
          QCOMPARE(control.link, opened);
          QCOMPARE(control.linkButton, opened.empty() ? std::string() : button);
        }
        if (opened.empty()) continue;
        ++linked;
        std::unique_ptr<QMimeData> copy(qt::LinkData(opened, false));
        QCOMPARE(copy->text().toStdString(), opened);
        QCOMPARE(copy->data("text/uri-list").toStdString(), opened + "\r\n");
        QVERIFY(!copy->hasFormat("text/x-moz-url"));
        // A drag offers the same, and Mozilla's URL: the address and its title, in UTF-16.
        std::unique_ptr<QMimeData> drag(qt::LinkData(opened, true));
        QCOMPARE(drag->text().toStdString(), opened);
        QCOMPARE(drag->data("text/uri-list").toStdString(), opened + "\r\n");
        const QByteArray mozUrl = drag->data("text/x-moz-url");
        const QString moz(reinterpret_cast<const QChar*>(mozUrl.constData()), mozUrl.size() / 2);
        QCOMPARE(moz, Q(opened) + '\n' + Q(opened));
      }
    }
    QVERIFY(linked > 0);
  }

  // The main window's buttons open windows, and a cell without a link is no link: neither shows
  // a tooltip nor opens a menu, whichever way it is asked for.
  void whatIsNoLinkHasNoTipNorMenu_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("control");
    const Category& form4 = *CategoryByWindow("Form4");
    const ItemCell* unlinked = CellWhere(form4, "none");
    QVERIFY(unlinked != nullptr);
    QTest::newRow("Form4's cell without a link, its button")
        << "Form4" << Q(CommandName(unlinked->button));
    QTest::newRow("Form4's cell without a link, its picture")
        << "Form4" << Q(PictureName(unlinked->pictureBox));
    QTest::newRow("a main window button") << "Form1"
                                          << "Command1";
  }
  void whatIsNoLinkHasNoTipNorMenu() {
    QFETCH(QString, form);
    QFETCH(QString, control);
    QWidget* window =
        Build(form == "Form1" ? app::MainWindowDescription()
                              : app::DescribeCategoryWindow(*CategoryByWindow(form.toStdString())));
    QVERIFY(window);
    auto* widget = window->findChild<QWidget*>(control);
    QVERIFY(widget);
    QCOMPARE(qt::LinkTip(widget), QString());
    QVERIFY(widget->accessibleDescription().isEmpty());
    widget->setFocus(Qt::TabFocusReason);
    MenuWatch watch(0);
    RightClick(widget, QPoint(5, 5));
    QTest::keyClick(widget, Qt::Key_F10, Qt::ShiftModifier);
    QTest::qWait(100);
    QVERIFY(!watch.shown);
    QVERIFY(events_.pressed.empty());
  }

  // The menu from the mouse and from the keyboard, on the button and on the picture, and each
  // entry: "open" is a press of the cell's button, "copy" puts the address on the clipboard.
  void menuDoesWhatItsEntrySays_data() {
    QTest::addColumn<QString>("which");
    QTest::addColumn<bool>("onPicture");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<int>("key");
    QTest::newRow("longest address, picture, right click, copy")
        << "longest" << true << "right click" << int(Qt::Key_L);
    QTest::newRow("longest address, button, Shift+F10, open")
        << "longest" << false << "Shift+F10" << int(Qt::Key_O);
    QTest::newRow("item page, button, right click, open")
        << "item page" << false << "right click" << int(Qt::Key_O);
    QTest::newRow("item page, picture, Shift+F10, copy")
        << "item page" << true << "Shift+F10" << int(Qt::Key_L);
    QTest::newRow("item page, button, closed unchosen")
        << "item page" << false << "right click" << 0;
  }
  void menuDoesWhatItsEntrySays() {
    QFETCH(QString, which);
    QFETCH(bool, onPicture);
    QFETCH(QString, asked);
    QFETCH(int, key);
    const Category& category = LongestAddressCategory();
    const ItemCell* cell = CellWhere(category, which);
    QVERIFY(cell != nullptr);
    const std::string address = app::LinkAddress(cell->link);
    const QString button = Q(CommandName(cell->button));
    QWidget* window = Build(app::DescribeCategoryWindow(category));
    QVERIFY(window);
    auto* widget =
        window->findChild<QWidget*>(onPicture ? Q(PictureName(cell->pictureBox)) : button);
    QVERIFY(widget);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));

    MenuWatch watch(key);
    if (asked == "right click") {
      RightClick(widget, QPoint(5, 5));
    } else {
      widget->setFocus(Qt::TabFocusReason);
      QTest::keyClick(widget, Qt::Key_F10, Qt::ShiftModifier);
    }
    QTRY_VERIFY_WITH_TIMEOUT(watch.shown, 5000);
    QCOMPARE(watch.entries,
             QStringList({QStringLiteral("打开链接(&O)"), QStringLiteral("复制链接地址(&L)")}));
    if (asked != "right click") {
      // From the keyboard, at the control, its first entry current: a screen reader says it.
      QCOMPARE(watch.place, widget->mapToGlobal(QPoint(0, widget->height())));
      QCOMPARE(watch.current, QStringLiteral("打开链接(&O)"));
    } else {
      QCOMPARE(watch.current, QString());
    }
    QTest::qWait(50);
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    if (key == Qt::Key_L) {
      QCOMPARE(clipboard->text().toStdString(), address);
      QCOMPARE(clipboard->data("text/uri-list").toStdString(), address + "\r\n");
      QVERIFY(events_.pressed.empty());
    } else {
      QCOMPARE(clipboard->text(), QStringLiteral("before"));
      const std::vector<std::string> expected = key == Qt::Key_O
                                                    ? std::vector<std::string>{button.toStdString()}
                                                    : std::vector<std::string>{};
      QCOMPARE(events_.pressed, expected);
    }
  }

  // The tooltip is the address, elided in the middle where long; the button tells readers the
  // host alone. Pointer and keyboard both bring the tooltip.
  void tipShowsTheAddressAndReadersHearTheHost_data() {
    QTest::addColumn<QString>("which");
    QTest::addColumn<bool>("byKeyboard");
    QTest::newRow("longest address, pointer resting on the picture") << "longest" << false;
    QTest::newRow("longest address, Tab reaching the button") << "longest" << true;
    QTest::newRow("item page, pointer resting on the picture") << "item page" << false;
  }
  void tipShowsTheAddressAndReadersHearTheHost() {
    QFETCH(QString, which);
    QFETCH(bool, byKeyboard);
    const Category& category = LongestAddressCategory();
    const ItemCell* cell = CellWhere(category, which);
    const std::string address = app::LinkAddress(cell->link);
    QWidget* window = Build(app::DescribeCategoryWindow(category));
    QVERIFY(window);
    auto* button = window->findChild<QWidget*>(Q(CommandName(cell->button)));
    auto* picture = window->findChild<QWidget*>(Q(PictureName(cell->pictureBox)));
    const QString tip = qt::LinkTip(button);
    QCOMPARE(tip, qt::LinkTip(picture));
    if (address.size() <= forms::kLinkTipCharacters) {
      QCOMPARE(tip.toStdString(), address);
    } else {
      QCOMPARE(tip.size(), qsizetype(forms::kLinkTipCharacters));
      const QStringList parts = tip.split(QStringLiteral("…"));
      QCOMPARE(parts.size(), 2);
      QVERIFY(Q(address).startsWith(parts[0]) && Q(address).endsWith(parts[1]));
      QVERIFY(parts[0].contains(Q(forms::HostOf(address))));
    }
    QCOMPARE(button->accessibleDescription().toStdString(), std::string(forms::HostOf(address)));
    QVERIFY(picture->accessibleDescription().isEmpty());

    QToolTip::hideText();
    if (byKeyboard) {
      button->setFocus(Qt::TabFocusReason);
    } else {
      QHelpEvent rest(QEvent::ToolTip, QPoint(4, 4), picture->mapToGlobal(QPoint(4, 4)));
      QApplication::sendEvent(picture, &rest);
    }
    QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 5000);
    QCOMPARE(QToolTip::text(), tip);
    QToolTip::hideText();
  }

  // A right click while the left button holds a press opens no menu, and the release presses;
  // a press that moved less than the drag distance still presses.
  void pressesSurviveARightClickAndASmallMove_data() {
    QTest::addColumn<bool>("rightClick");
    QTest::addColumn<int>("moved");
    QTest::newRow("right click during the press") << true << 0;
    QTest::newRow("moved less than the drag distance")
        << false << QApplication::startDragDistance() - 1;
  }
  void pressesSurviveARightClickAndASmallMove() {
    QFETCH(bool, rightClick);
    QFETCH(int, moved);
    const Category& category = LongestAddressCategory();
    const ItemCell* cell = CellWhere(category, "longest");
    const QString name = Q(CommandName(cell->button));
    QWidget* window = Build(app::DescribeCategoryWindow(category));
    QVERIFY(window);
    auto* button = window->findChild<QPushButton*>(name);
    const QPoint at(4, 4);
    MenuWatch watch(0);
    QWindow* handle = window->windowHandle();
    const QPoint from = button->mapTo(window, at);
    const QPoint to = from + QPoint(moved, 0);
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    if (rightClick) {
      // Through the window, as the platform delivers it: the toolkit makes the menu's event.
      QTest::mousePress(handle, Qt::RightButton, {}, from);
      QTest::mouseRelease(handle, Qt::RightButton, {}, from);
    }
    QTest::mouseMove(handle, to);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
    QTest::qWait(50);
    QVERIFY(!watch.shown);
    QCOMPARE(events_.pressed, std::vector<std::string>{name.toStdString()});
  }

  void elidesInTheMiddleByCharacters_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("characters");
    QTest::addColumn<QString>("expected");
    QTest::newRow("fits") << "http://a/bc" << 11 << "http://a/bc";
    QTest::newRow("one too long") << "http://a/bcd" << 11 << "http://…bcd";
    QTest::newRow("wide characters count once") << "http://例子/路径/文件" << 8 << "http:…文件";
  }
  void elidesInTheMiddleByCharacters() {
    QFETCH(QString, address);
    QFETCH(int, characters);
    QFETCH(QString, expected);
    QCOMPARE(Q(forms::ElideMiddle(address.toStdString(), characters)), expected);
  }
};

QTEST_MAIN(CellLinksTest)
#include "test_cell_links.moc"
