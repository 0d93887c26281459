#include "forms/qt/resources.h"

#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <QFile>
#include <QResource>
#include <cstdint>

namespace vestora::qt {
namespace {

struct PageRange {
  std::uintptr_t first = 0;  // page-aligned
  std::uintptr_t end = 0;    // page-aligned, past the last page
};

// Asked of each loaded object: the pages of the read-only segment that holds the bytes
// [begin, end), less any page at its edges that a writable segment of the object or its relocated
// read-only part shares.
struct ReadOnlyLookup {
  std::uintptr_t begin;
  std::uintptr_t end;
  PageRange found;
};

int FindReadOnlySegment(dl_phdr_info* info, std::size_t, void* data) {
  auto& lookup = *static_cast<ReadOnlyLookup*>(data);
  static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto down = [](std::uintptr_t address) { return address / page * page; };
  const auto up = [&](std::uintptr_t address) { return down(address + page - 1); };
  const ElfW(Phdr)* holder = nullptr;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    const std::uintptr_t start = info->dlpi_addr + segment.p_vaddr;
    if (segment.p_type == PT_LOAD && (segment.p_flags & PF_W) == 0 && lookup.begin >= start &&
        lookup.end <= start + segment.p_memsz) {
      holder = &segment;
    }
  }
  if (holder == nullptr) return 0;
  const std::uintptr_t start = info->dlpi_addr + holder->p_vaddr;
  PageRange range{down(start), up(start + holder->p_memsz)};
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    const bool written = (segment.p_type == PT_LOAD && (segment.p_flags & PF_W) != 0) ||
                         segment.p_type == PT_GNU_RELRO;
    if (!written) continue;
    const std::uintptr_t first = down(info->dlpi_addr + segment.p_vaddr);
    const std::uintptr_t end = up(info->dlpi_addr + segment.p_vaddr + segment.p_memsz);
    if (range.first >= first && range.first < end) range.first = end;
    if (range.end > first && range.end <= end) range.end = first;
  }
  if (range.end > range.first) lookup.found = range;
  return 1;
}

}  // namespace

QByteArray ReadResource(const QString& resourcePath) {
  QFile file(resourcePath);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

QByteArray ViewResource(const QString& resourcePath) {
  const QResource resource(resourcePath);
  if (!resource.isValid() || resource.data() == nullptr) return {};
  if (resource.compressionAlgorithm() != QResource::NoCompression) {
    return resource.uncompressedData();
  }
  return QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                 static_cast<qsizetype>(resource.size()));
}

void ReleaseResourcePages(const QByteArray& bytes) {
  if (bytes.isEmpty()) return;
  const auto begin = reinterpret_cast<std::uintptr_t>(bytes.constData());
  ReadOnlyLookup lookup{begin, begin + static_cast<std::uintptr_t>(bytes.size()), {}};
  dl_iterate_phdr(FindReadOnlySegment, &lookup);
  if (lookup.found.end > lookup.found.first) {
    madvise(reinterpret_cast<void*>(lookup.found.first), lookup.found.end - lookup.found.first,
            MADV_DONTNEED);
  }
}

QString PicturePath(std::string_view fileName) {
  return QStringLiteral(":/pictures/") +
         QString::fromUtf8(fileName.data(), static_cast<qsizetype>(fileName.size()));
}

}  // namespace vestora::qt
