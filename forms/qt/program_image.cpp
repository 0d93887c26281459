#include "forms/qt/program_image.h"

#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>

namespace vestora::qt {
namespace {

struct PageRange {
  std::uintptr_t first = 0;  // page-aligned
  std::uintptr_t end = 0;    // page-aligned, past the last page
};

std::uintptr_t PageDown(std::uintptr_t address) {
  static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  return address / page * page;
}

std::uintptr_t PageUp(std::uintptr_t address) {
  static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  return PageDown(address + page - 1);
}

// Asked of each loaded object: the pages of the read-only segment that holds the bytes
// [begin, end), less any page at its edges that a writable segment of the object or its relocated
// read-only part shares.
struct ReadOnlyLookup {
  std::uintptr_t begin;
  std::uintptr_t end;
  PageRange found;
  bool inProgram = false;  // the object is the running program, not a library
  off_t fileOffset = -1;   // where `begin` lies in the object's file
};

int FindReadOnlySegment(dl_phdr_info* info, std::size_t, void* data) {
  auto& lookup = *static_cast<ReadOnlyLookup*>(data);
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
  lookup.inProgram = info->dlpi_name == nullptr || info->dlpi_name[0] == '\0';
  lookup.fileOffset = static_cast<off_t>(holder->p_offset + (lookup.begin - start));
  PageRange range{PageDown(start), PageUp(start + holder->p_memsz)};
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    const bool written = (segment.p_type == PT_LOAD && (segment.p_flags & PF_W) != 0) ||
                         segment.p_type == PT_GNU_RELRO;
    if (!written) continue;
    const std::uintptr_t first = PageDown(info->dlpi_addr + segment.p_vaddr);
    const std::uintptr_t end = PageUp(info->dlpi_addr + segment.p_vaddr + segment.p_memsz);
    if (range.first >= first && range.first < end) range.first = end;
    if (range.end > first && range.end <= end) range.end = first;
  }
  if (range.end > range.first) lookup.found = range;
  return 1;
}

ReadOnlyLookup LookUp(std::uintptr_t begin, std::uintptr_t end) {
  ReadOnlyLookup lookup{begin, end, {}};
  if (end > begin) dl_iterate_phdr(FindReadOnlySegment, &lookup);
  return lookup;
}

ReadOnlyLookup LookUp(const QByteArray& bytes) {
  const auto begin = reinterpret_cast<std::uintptr_t>(bytes.constData());
  return LookUp(begin, begin + static_cast<std::uintptr_t>(bytes.size()));
}

// Whether the file open as `file` is the one the program's image at `address` was mapped from,
// by device and inode (/proc/self/maps). It is not when the program was started through the
// dynamic loader, where /proc/self/exe is the loader.
bool MappedFrom(int file, std::uintptr_t address) {
  struct stat opened {};
  if (fstat(file, &opened) != 0) return false;
  std::FILE* maps = std::fopen("/proc/self/maps", "re");
  if (maps == nullptr) return false;
  bool same = false;
  char line[4096];
  while (std::fgets(line, sizeof line, maps) != nullptr) {
    unsigned long first = 0, end = 0, inode = 0;
    unsigned int major = 0, minor = 0;
    if (std::sscanf(line, "%lx-%lx %*s %*x %x:%x %lu", &first, &end, &major, &minor, &inode) == 5 &&
        address >= first && address < end) {
      same = inode == opened.st_ino && makedev(major, minor) == opened.st_dev;
      break;
    }
  }
  std::fclose(maps);
  return same;
}

// The running program's file, opened once and kept open: replaced on disk (an upgrade), it is
// still the one mapped. -1 when it cannot be opened or is not the one mapped.
int ProgramFile(std::uintptr_t address) {
  static const int file = [address] {
    const int opened = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    if (opened >= 0 && !MappedFrom(opened, address)) {
      close(opened);
      return -1;
    }
    return opened;
  }();
  return file;
}

}  // namespace

void ReleaseProgramPages(const QByteArray& bytes) {
  const ReadOnlyLookup lookup = LookUp(bytes);
  if (lookup.found.end > lookup.found.first) {
    madvise(reinterpret_cast<void*>(lookup.found.first), lookup.found.end - lookup.found.first,
            MADV_DONTNEED);
  }
}

QByteArray CopyFromProgramFile(const QByteArray& bytes) {
  const ReadOnlyLookup lookup = LookUp(bytes);
  if (!lookup.inProgram || lookup.fileOffset < 0) return {};
  const int file = ProgramFile(lookup.begin);
  if (file < 0) return {};
  QByteArray copy(bytes.size(), Qt::Uninitialized);
  for (qsizetype done = 0; done < copy.size();) {
    const ssize_t read =
        pread(file, copy.data() + done, static_cast<std::size_t>(copy.size() - done),
              lookup.fileOffset + done);
    if (read < 0 && errno == EINTR) continue;
    if (read <= 0) return {};
    done += read;
  }
  return copy;
}

void ReadAtRandom(const void* first, const void* end) {
  const auto begin = reinterpret_cast<std::uintptr_t>(first);
  const auto last = reinterpret_cast<std::uintptr_t>(end);
  const ReadOnlyLookup lookup = LookUp(begin, last);
  // Only the pages the bytes fill alone: the data beside them keeps its own access pattern.
  const std::uintptr_t from = std::max(lookup.found.first, PageUp(begin));
  const std::uintptr_t to = std::min(lookup.found.end, PageDown(last));
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_RANDOM);
}

}  // namespace vestora::qt
