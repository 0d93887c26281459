#!/usr/bin/env bash
# Runs a command where 32-bit x86 programs run although this machine's kernel runs no 32-bit code:
# through qemu-i386, with the i386 Wine beside the 64-bit one, for the 32-bit Windows program's
# tests under Wine (WoW64). Nothing of it is seen outside, and nothing of it outlives the command:
#   - a private user namespace (this user as its root), mount namespace and process namespace, and
#     a network namespace, whose abstract sockets (X's) are its own;
#   - a binfmt_misc of its own (Linux 6.7 and later mount one in a user namespace, and it is the
#     namespace's own) with one entry, which hands 32-bit x86 ELF programs to qemu-i386-static;
#   - the i386 Wine that vestora_fetch_i386_wine (scripts/lib.sh) unpacked, laid over /usr/lib with
#     overlayfs: its lib/ on top, for Debian's multiarch ld-linux.so.2, which looks in
#     /usr/lib/i386-linux-gnu (the loader of libc6-i386, in /lib32, does not, and the 32-bit Wine
#     would find neither FreeType nor libX11), then its usr/lib;
#   - above both, a preloaded library that honours MAP_FIXED_NOREPLACE, which qemu 7.2 does not
#     (i386/mmap-noreplace.c, built here, freestanding), and an empty 64-bit library of the same
#     name, which the 64-bit programs load instead without a word;
#   - a private /tmp, so that the X servers' locks and Wine's server sockets are the namespace's,
#     and the font caches that the 32-bit fontconfig writes (the machine's cache folder is laid
#     under a layer in it, and the user's cache folder is in it).
# The command has VESTORA_I386_TIME_LIMIT seconds (3600 by default: the test run's 32-bit tests
# took 617 s in it on two idle cores), then it is ended. When this script ends, by a signal too,
# every process of the namespace ends, and with the namespace go its mounts and its binfmt_misc.
#
#   tests/win32/in-i386-namespace.sh <command> [arguments...]
#   tests/win32/in-i386-namespace.sh --check    a static 32-bit program runs in it, or it says why not
#
# VESTORA_I386_WINE_DIR: the folder vestora_fetch_i386_wine filled (build-i386-wine/ by default).
set -euo pipefail
VESTORA_ROOT=$(cd "$(dirname "$0")/../.." && pwd)
source "$VESTORA_ROOT/scripts/lib.sh"

qemu=/usr/bin/qemu-i386-static
wine_dir=${VESTORA_I386_WINE_DIR:-$VESTORA_ROOT/build-i386-wine}
preload=libvestora-noreplace.so

# --- In the namespace ------------------------------------------------------------------------------
if [ "${1:-}" = --inside ]; then
  shift
  limit=$1
  shift
  mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
  # qemu's own entry for i386 (qemu-binfmt-conf.sh): ELF, 32-bit, little-endian, an executable or a
  # shared object, machine 3. F: qemu is opened now, so the entry does not depend on a path.
  printf '%s' ':vestora-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:'"$qemu"':F' \
    >/proc/sys/fs/binfmt_misc/register
  # The preloaded libraries, built in a folder of the namespace's own.
  layer=$wine_dir/layer
  mount -t tmpfs -o mode=755,size=16m tmpfs "$layer"
  mkdir -p "$layer/i386-linux-gnu" "$layer/x86_64-linux-gnu"
  gcc -m32 -O2 -Wall -Wextra -Werror -fPIC -ffreestanding -nostdlib -shared -Wl,--build-id=none \
    -Wl,-z,relro,-z,now -o "$layer/i386-linux-gnu/$preload" \
    "$VESTORA_ROOT/tests/win32/i386/mmap-noreplace.c"
  gcc -shared -nostdlib -Wl,--build-id=none -o "$layer/x86_64-linux-gnu/$preload" -x c /dev/null
  mount -t overlay overlay \
    -o "lowerdir=$layer:$wine_dir/tree/lib:$wine_dir/tree/usr/lib:/usr/lib" /usr/lib
  mount -t tmpfs -o mode=1777,size=512m tmpfs /tmp
  # Font caches: the 32-bit fontconfig of the 32-bit Wine writes caches of its own kind (le32d4)
  # into the first writable cache folder, the machine's or the user's. They go to the private /tmp:
  # the machine's folder laid under a layer there, the user's folder there.
  mkdir -p /tmp/.fontconfig/upper /tmp/.fontconfig/work /tmp/.cache
  if [ -d /var/cache/fontconfig ]; then
    mount -t overlay overlay -o "lowerdir=/var/cache/fontconfig,upperdir=/tmp/.fontconfig/upper,workdir=/tmp/.fontconfig/work" /var/cache/fontconfig
  fi
  export XDG_CACHE_HOME=/tmp/.cache
  export LD_PRELOAD=$preload${LD_PRELOAD:+:$LD_PRELOAD}
  # For the tests, which say how the 32-bit programs ran; here 32-bit code does run.
  export VESTORA_I386_THROUGH_QEMU=1
  unset VESTORA_ASSUME_NO_32BIT
  status=0
  timeout --kill-after=10 "$limit" "$@" || status=$?
  [ "$status" -ne 124 ] || echo "FAIL: $* did not end within $limit s" >&2
  exit "$status"
fi

# --- Outside ---------------------------------------------------------------------------------------

# Why it cannot work here, or nothing.
cannot_work() {
  if [ ! -x "$qemu" ]; then
    echo "$qemu is missing (package qemu-user-static)"
  elif [ ! -x "$wine_dir/tree/usr/lib/wine/wine" ]; then
    echo "the i386 Wine is not unpacked in $wine_dir (vestora_fetch_i386_wine)"
  elif ! unshare --user --map-root-user --mount true 2>/dev/null; then
    echo "this user cannot make a user namespace"
  elif ! unshare --user --map-root-user --mount \
    mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc 2>/dev/null; then
    echo "binfmt_misc cannot be mounted in a user namespace (Linux $(uname -r); 6.7 and later can)"
  fi
}

inner_pid=""
work=""
clean_up() {
  local status=$? child deadline
  trap - EXIT
  # unshare blocks SIGTERM and SIGINT while it waits for its child: only SIGKILL ends it, and its
  # child with it (--kill-child), the namespace's first process, whose end ends every other.
  if [ -n "$inner_pid" ]; then
    child=$(cat "/proc/$inner_pid/task/$inner_pid/children" 2>/dev/null || true)
    kill -KILL "$inner_pid" 2>/dev/null || true
    wait "$inner_pid" 2>/dev/null || true
    deadline=$((SECONDS + 5))
    for pid in $child; do
      while [ -e "/proc/$pid" ] && [ "$(awk '{ print $3 }' "/proc/$pid/stat" 2>/dev/null)" != Z ] &&
        [ "$SECONDS" -le "$deadline" ]; do
        sleep 0.05
      done
    done
  fi
  [ -z "$work" ] || rm -rf "$work"
  exit "$status"
}
trap clean_up EXIT
trap 'exit 130' INT TERM HUP

# in_namespace COMMAND...: runs COMMAND in the namespace and returns its status.
in_namespace() {
  local status=0
  setpriv --pdeathsig KILL -- \
    unshare --user --map-root-user --mount --propagation private --pid --fork --kill-child \
    --mount-proc --net -- "$0" --inside "${VESTORA_I386_TIME_LIMIT:-3600}" "$@" &
  inner_pid=$!
  wait "$inner_pid" || status=$?
  inner_pid=""
  return "$status"
}

if [ "${1:-}" = --check ]; then
  reason=$(cannot_work)
  if [ -z "$reason" ]; then
    # exit(42) through the 32-bit system call gate, as vestora_runs_32bit_code tries it natively.
    # Beside the i386 Wine: the namespace has a /tmp of its own.
    work=$(mktemp -d "$wine_dir/check.XXXXXX")
    printf '.globl _start\n_start:\n  movl $1, %%eax\n  movl $42, %%ebx\n  int $0x80\n' >"$work/probe.s"
    as --32 -o "$work/probe.o" "$work/probe.s" && ld -m elf_i386 -o "$work/probe" "$work/probe.o"
    status=0
    in_namespace "$work/probe" >"$work/out" 2>&1 || status=$?
    [ "$status" -eq 42 ] ||
      reason="a static 32-bit x86 program does not run through qemu-i386 in a user namespace (status $status: $(tail -n 3 "$work/out" | tr '\n' ' '))"
  fi
  if [ -n "$reason" ]; then
    echo "$reason"
    exit 1
  fi
  exit 0
fi

[ $# -gt 0 ] || fail "usage: $0 <command> [arguments...] | --check"
reason=$(cannot_work)
[ -z "$reason" ] || fail "32-bit programs cannot run through qemu-i386 here: $reason"
in_namespace "$@"
