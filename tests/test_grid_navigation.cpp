// Where the arrow keys, Home and End move the focus, worked out from the windows' descriptions as
// the program makes them (against the recording fake): the shared table of cases, and every
// category window's cells against the catalog's own rows and columns.
#include <QTest>

#include "app/application.h"
#include "catalog/catalog.h"
#include "forms/fake/fake_runtime.h"
#include "forms/grid_navigation.h"
#include "tests/arrow_keys_rows.h"

using namespace vestora;
using forms::GridKey;

namespace {

// Every window as the program describes it.
struct Program {
  forms::FakeRuntime runtime;
  app::Application application{runtime};

  const forms::FormDescription& Window(std::string_view form) {
    if (!runtime.IsOpen(form)) {
      if (form == "Form1") {
        application.Start();
      } else {
        application.OpenWindow(form);
      }
    }
    return runtime.open.at(std::string(form));
  }
};

// Where the focus is after the key: the target, or the start where it stays.
std::string FocusAfter(const forms::FormDescription& form, std::string_view from, GridKey key) {
  const forms::ControlDescription* target = forms::GridTarget(form, from, key);
  return std::string(target != nullptr ? target->name : from);
}

const char* KeyName(GridKey key) {
  constexpr const char* kNames[] = {"Left", "Right", "Up", "Down", "Home", "End"};
  return kNames[static_cast<int>(key)];
}

constexpr GridKey kArrows[] = {GridKey::Left, GridKey::Right, GridKey::Up, GridKey::Down};

}  // namespace

class GridNavigationTest : public QObject {
  Q_OBJECT

 private slots:
  void tableOfCases_data() { testing::AddArrowKeyRows(); }
  void tableOfCases() {
    QFETCH(QString, window);
    QFETCH(QString, start);
    QFETCH(QString, key);
    QFETCH(QString, focus);
    const std::optional<GridKey> gridKey = forms::GridKeyNamed(key.toStdString());
    QVERIFY2(gridKey, qPrintable("no key " + key));
    Program program;
    const std::string after =
        FocusAfter(program.Window(window.toStdString()), start.toStdString(), *gridKey);
    QCOMPARE(QString::fromStdString(after), focus);
  }

  // In every category window, each arrow goes from a cell's picture or button to the same
  // control of the cell beside it in the catalog's rows and columns, and stays at the edge.
  void categoryCellsMoveToTheirNeighbours() {
    Program program;
    for (const Category& category : Catalog()) {
      const forms::FormDescription& form = program.Window(category.windowName);
      for (const ItemCell& cell : Cells(category)) {
        const std::pair<GridKey, std::pair<int, int>> steps[] = {{GridKey::Left, {0, -1}},
                                                                 {GridKey::Right, {0, 1}},
                                                                 {GridKey::Up, {-1, 0}},
                                                                 {GridKey::Down, {1, 0}}};
        for (const auto& [key, step] : steps) {
          const ItemCell* next = CellAt(category, cell.row + step.first, cell.column + step.second);
          const ItemCell& expected = next != nullptr ? *next : cell;
          const QString where = QStringLiteral("%1 row %2 column %3 %4")
                                    .arg(QString::fromUtf8(category.windowName))
                                    .arg(cell.row)
                                    .arg(cell.column)
                                    .arg(KeyName(key));
          QVERIFY2(FocusAfter(form, CommandName(cell.button), key) == CommandName(expected.button),
                   qPrintable(where + " from the button"));
          QVERIFY2(FocusAfter(form, PictureName(cell.pictureBox), key) ==
                       PictureName(expected.pictureBox),
                   qPrintable(where + " from the picture"));
        }
      }
    }
  }

  // No key takes the focus out of a main-window button's frame, nor to another kind of control.
  void mainWindowKeysStayInTheFrame() {
    Program program;
    const forms::FormDescription& form = program.Window("Form1");
    for (const forms::ControlDescription& control : form.controls) {
      if (control.kind != forms::ControlKind::PushButton) continue;
      for (GridKey key : {GridKey::Left, GridKey::Right, GridKey::Up, GridKey::Down, GridKey::Home,
                          GridKey::End}) {
        const forms::ControlDescription* target = forms::GridTarget(form, control.name, key);
        if (target == nullptr) continue;
        const QString where = QString::fromStdString(control.name + " " + KeyName(key));
        QVERIFY2(target->parent == control.parent, qPrintable(where));
        QVERIFY2(target->kind == forms::ControlKind::PushButton, qPrintable(where));
      }
    }
  }

  // Frames, labels and names the window does not have move nothing.
  void controlsWithoutTheFocusMoveNothing_data() {
    QTest::addColumn<QString>("control");
    QTest::newRow("a frame") << "Frame1";
    QTest::newRow("the slogan") << "Label2";
    QTest::newRow("no such control") << "Command99";
  }
  void controlsWithoutTheFocusMoveNothing() {
    QFETCH(QString, control);
    Program program;
    for (GridKey key : kArrows) {
      QVERIFY(forms::GridTarget(program.Window("Form1"), control.toStdString(), key) == nullptr);
    }
    QVERIFY(forms::GridTarget(program.Window("Form1"), control.toStdString(), GridKey::Home) ==
            nullptr);
  }
};

QTEST_GUILESS_MAIN(GridNavigationTest)
#include "test_grid_navigation.moc"
