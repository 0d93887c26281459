// The arrow keys, Home and End in the real Qt windows (offscreen): the shared table of cases, key
// by key. The focus moves as the table says, the focus cue moves with it and looks as it does
// where Tab put the focus, and no key presses a button. With Ctrl, Alt, Shift or Meta the keys
// are left to Qt.
#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <map>

#include "qt_program.h"
#include "tests/arrow_keys_rows.h"

using namespace vestora;

namespace {

const std::map<QString, Qt::Key> kKeys = {
    {"Left", Qt::Key_Left}, {"Right", Qt::Key_Right}, {"Up", Qt::Key_Up},
    {"Down", Qt::Key_Down}, {"Home", Qt::Key_Home},   {"End", Qt::Key_End},
};

QImage Look(QWidget* widget) {
  return widget->grab().toImage();
}

}  // namespace

class ArrowKeysTest : public QObject {
  Q_OBJECT

  std::unique_ptr<testing::QtProgram> program_;

  // The form's window, open and active.
  QWidget* Window(const QString& form) {
    QWidget* window = program_->runtime.Window(form.toStdString());
    if (window == nullptr) window = program_->Open(form.toStdString());
    if (window == nullptr) return nullptr;
    window->activateWindow();
    return QTest::qWaitForWindowActive(window) ? window : nullptr;
  }

  // How the control looks with the focus where the Tab key put it: focused from the control after
  // it in the Tab chain, then Shift+Tab and Tab.
  static QImage LookReachedByTab(QWidget* control) {
    control->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(control, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    return QApplication::focusWidget() == control ? Look(control) : QImage();
  }

 private slots:
  void initTestCase() { program_ = std::make_unique<testing::QtProgram>(); }
  void cleanupTestCase() { program_.reset(); }

  void tableOfCases_data() { testing::AddArrowKeyRows(); }
  void tableOfCases() {
    QFETCH(QString, window);
    QFETCH(QString, start);
    QFETCH(QString, key);
    QFETCH(QString, focus);
    QWidget* shown = Window(window);
    QVERIFY(shown);
    auto* from = shown->findChild<QWidget*>(start);
    auto* to = shown->findChild<QWidget*>(focus);
    QVERIFY(from && to && kKeys.contains(key));

    if (QWidget* focused = shown->focusWidget()) focused->clearFocus();
    const QImage fromPlain = Look(from);
    const QImage toPlain = Look(to);
    const QImage toByTab = LookReachedByTab(to);
    QVERIFY2(!toByTab.isNull(), "Tab does not reach the control");
    QVERIFY2(toByTab != toPlain, "no focus cue to see");

    // The start focused as a click focuses it: no cue until the keyboard moves the focus.
    shown->setAttribute(Qt::WA_KeyboardFocusChange, false);
    from->setFocus(Qt::MouseFocusReason);
    int presses = 0;
    for (QAbstractButton* button : shown->findChildren<QAbstractButton*>()) {
      connect(button, &QAbstractButton::pressed, this, [&] { ++presses; });
    }
    QTest::keyClick(from, kKeys.at(key));
    for (QAbstractButton* button : shown->findChildren<QAbstractButton*>()) {
      disconnect(button, &QAbstractButton::pressed, this, nullptr);
    }

    QCOMPARE(QApplication::focusWidget(), to);
    QCOMPARE(presses, 0);
    if (from != to) {
      QVERIFY2(Look(to) == toByTab, "the focus cue is not as Tab shows it");
      QVERIFY2(Look(from) == fromPlain, "the cue stayed behind");
    }
  }

  // With a modifier the keys are not the grid's: Ctrl+Down from Command1 is left to Qt's push
  // button, which does not go to Command3 below. The keypad's arrows are the grid's.
  void modifiersLeaveTheKeys_data() {
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("grid");
    QTest::newRow("Ctrl") << int(Qt::ControlModifier) << false;
    QTest::newRow("Alt") << int(Qt::AltModifier) << false;
    QTest::newRow("Shift") << int(Qt::ShiftModifier) << false;
    QTest::newRow("Meta") << int(Qt::MetaModifier) << false;
    QTest::newRow("keypad") << int(Qt::KeypadModifier) << true;
  }
  void modifiersLeaveTheKeys() {
    QFETCH(int, modifiers);
    QFETCH(bool, grid);
    QWidget* shown = Window(QStringLiteral("Form1"));
    QVERIFY(shown);
    auto* from = shown->findChild<QWidget*>(QStringLiteral("Command1"));
    auto* below = shown->findChild<QWidget*>(QStringLiteral("Command3"));
    from->setFocus(Qt::TabFocusReason);
    QTest::keyClick(from, Qt::Key_Down, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(QApplication::focusWidget() == below, grid);
  }
};

QTEST_MAIN(ArrowKeysTest)
#include "test_arrow_keys.moc"
