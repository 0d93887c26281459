// The arrow keys' table (tests/arrow_keys_table.h) as the data of a Qt test function: the columns
// window, start, key and focus, a row a case, named for its window, start and key.
#pragma once

#include <QString>
#include <QTest>

#include "tests/arrow_keys_table.h"

namespace vestora::testing {

inline void AddArrowKeyRows() {
  QTest::addColumn<QString>("window");
  QTest::addColumn<QString>("start");
  QTest::addColumn<QString>("key");
  QTest::addColumn<QString>("focus");
  for (const ArrowKeyCase& row : ArrowKeyCases()) {
    QTest::newRow(row.Name().c_str())
        << QString::fromStdString(row.window) << QString::fromStdString(row.start)
        << QString::fromStdString(row.key) << QString::fromStdString(row.focus);
  }
}

}  // namespace vestora::testing
