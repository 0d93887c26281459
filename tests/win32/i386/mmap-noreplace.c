// Preloaded into the 32-bit Wine when it runs through qemu-i386 (in-i386-namespace.sh): mmap and
// mmap64 that honour MAP_FIXED_NOREPLACE, which qemu 7.2 does not. Wine reserves the address space
// with that flag, and halves each range it is refused down to 64 KiB: under qemu, tens of
// thousands of calls, and a start of the 32-bit Wine (cmd /c exit) took 336 s here instead of 2 s.
// Here the flag is asked of the kernel as a hint; a mapping placed elsewhere is unmapped again and
// the call fails with EEXIST, as the flag promises.
//
// Built freestanding (-m32 -nostdlib): the system calls are made directly, and errno is libc's,
// found through __errno_location when the library is loaded.

#include <stddef.h>

#define VESTORA_MAP_FIXED_NOREPLACE 0x100000
#define VESTORA_EEXIST 17
#define VESTORA_EINVAL 22
#define VESTORA_MAP_FAILED ((void*)-1)
// i386 system call numbers.
#define VESTORA_NR_MUNMAP 91
#define VESTORA_NR_MMAP2 192
#define VESTORA_PAGE_SHIFT 12

int* __errno_location(void);

// The six arguments of mmap2 go in ebx, ecx, edx, esi, edi and ebp; ebp is not an operand that
// inline assembly may name, so the call is a function of its own that takes them from memory.
long vestora_mmap2_call(const unsigned long arguments[6]) __attribute__((visibility("hidden")));
__asm__(
    ".text\n"
    ".globl vestora_mmap2_call\n"
    ".hidden vestora_mmap2_call\n"
    ".type vestora_mmap2_call, @function\n"
    "vestora_mmap2_call:\n"
    "  push %ebx\n"
    "  push %esi\n"
    "  push %edi\n"
    "  push %ebp\n"
    "  mov 20(%esp), %eax\n"
    "  mov 0(%eax), %ebx\n"
    "  mov 4(%eax), %ecx\n"
    "  mov 8(%eax), %edx\n"
    "  mov 12(%eax), %esi\n"
    "  mov 16(%eax), %edi\n"
    "  mov 20(%eax), %ebp\n"
    "  mov $192, %eax\n"
    "  int $0x80\n"
    "  pop %ebp\n"
    "  pop %edi\n"
    "  pop %esi\n"
    "  pop %ebx\n"
    "  ret\n"
    ".size vestora_mmap2_call, .-vestora_mmap2_call\n");

static long munmap_call(void* address, size_t length) {
  long result;
  __asm__ volatile("int $0x80"
                   : "=a"(result)
                   : "0"(VESTORA_NR_MUNMAP), "b"(address), "c"(length)
                   : "memory");
  return result;
}

static void* failed(long error) {
  *__errno_location() = (int)error;
  return VESTORA_MAP_FAILED;
}

static void* map(void* address, size_t length, int protection, int flags, int fd,
                 unsigned long long offset) {
  if (offset & ((1u << VESTORA_PAGE_SHIFT) - 1)) {
    return failed(VESTORA_EINVAL);
  }
  const int noreplace = flags & VESTORA_MAP_FIXED_NOREPLACE;
  const unsigned long arguments[6] = {
      (unsigned long)address,    (unsigned long)length,
      (unsigned long)protection, (unsigned long)(flags & ~VESTORA_MAP_FIXED_NOREPLACE),
      (unsigned long)fd,         (unsigned long)(offset >> VESTORA_PAGE_SHIFT)};
  const long result = vestora_mmap2_call(arguments);
  // The kernel's errors are the numbers from -4095 to -1.
  if ((unsigned long)result > -4096UL) {
    return failed(-result);
  }
  if (noreplace && (void*)result != address) {
    munmap_call((void*)result, length);
    return failed(VESTORA_EEXIST);
  }
  return (void*)result;
}

void* mmap(void* address, size_t length, int protection, int flags, int fd, long offset) {
  return map(address, length, protection, flags, fd, (unsigned long)offset);
}

void* mmap64(void* address, size_t length, int protection, int flags, int fd, long long offset) {
  return map(address, length, protection, flags, fd, (unsigned long long)offset);
}
