#include "forms/qt/heap_trim.h"

#include <malloc.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <utility>

namespace vestora::qt {
namespace {

bool trimWanted = false;

}  // namespace

void TrimHeapWhenIdle() {
  trimWanted = true;
}

void InstallHeapTrim() {
  static bool installed = false;
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  if (dispatcher == nullptr || std::exchange(installed, true)) return;
  // The allocator keeps what was freed for the next allocations: the pages of a decoded picture
  // or of a closed window's objects, and those left between blocks still in use, which only a
  // trim returns. Whole free pages go back to the system; the next allocations take fresh ones.
  QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [] {
    if (std::exchange(trimWanted, false)) malloc_trim(0);
  });
}

}  // namespace vestora::qt
