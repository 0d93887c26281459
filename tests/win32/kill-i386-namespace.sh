#!/usr/bin/env bash
# tests/win32/in-i386-namespace.sh leaves this machine as it found it, however its command ends:
# after a command that passed, one that failed, one past the time limit, and the script killed with
# SIGTERM and with SIGKILL while its command runs, no process of it is left (within 5 s), and this
# machine's binfmt_misc entries, dpkg's architectures and the mounts are what they were before.
#
# The command stands in for the tests: an X server, a 32-bit x86 program run through qemu-i386, and
# a process that ignores SIGTERM, started once the namespace's binfmt entry and the i386 Wine laid
# over /usr/lib are there. A few seconds, no Wine prefix; needs what in-i386-namespace.sh needs.
#
#   tests/win32/kill-i386-namespace.sh
set -euo pipefail
export LC_ALL=C.UTF-8
VESTORA_ROOT=$(cd "$(dirname "$0")/../.." && pwd)
source "$VESTORA_ROOT/scripts/lib.sh"

namespace=$VESTORA_ROOT/tests/win32/in-i386-namespace.sh
reason=$("$namespace" --check) || fail "32-bit programs cannot run through qemu-i386 here: $reason"

test_dir=$(mktemp -d "${TMPDIR:-/tmp}/vestora-kill-i386.XXXXXX")
# Every process started in the namespace has this in its environment.
marker=VESTORA_I386_KILL_TEST=$test_dir
processes_of_namespace() {
  grep -lzx "$marker" /proc/[0-9]*/environ 2>/dev/null |
    sed 's,^/proc/\([0-9]*\)/environ$,\1,' || true
}
runner_pid=""
clean_up() {
  local status=$?
  trap - EXIT
  [ -z "$runner_pid" ] || kill -KILL "$runner_pid" 2>/dev/null || true
  processes_of_namespace | xargs -r kill -KILL 2>/dev/null || true
  rm -rf "$test_dir"
  exit "$status"
}
trap clean_up EXIT
trap 'exit 130' INT TERM HUP

vestora_host_state >"$test_dir/before"

# The stand-in for the tests. It says "ready" once all of it runs, then ends with status $1 after
# $2 seconds.
# shellcheck disable=SC2016 # expanded by the shell in the namespace
stand_in='
set -e
[ -e /proc/sys/fs/binfmt_misc/vestora-i386 ] && [ -x /usr/lib/wine/wine ]
printf ".globl _start\n_start:\n  movl \$29, %%eax\n  int \$0x80\n  jmp _start\n" >/tmp/pause.s
as --32 -o /tmp/pause.o /tmp/pause.s && ld -m elf_i386 -o /tmp/pause /tmp/pause.o
/tmp/pause &
pause=$!
Xvfb :5 -nolisten tcp >/dev/null 2>&1 &
(trap "" TERM; sleep 600) &
sleep 1
tr "\0" " " <"/proc/$pause/cmdline" | grep -q "qemu-i386.* /tmp/pause"
echo ready
sleep "$2"
exit "$1"'

# Runs the script with the stand-in in the background.
# Usage: start <status> <seconds> [time limit]
start() {
  env "$marker" VESTORA_I386_TIME_LIMIT="${3:-1500}" "$namespace" bash -c "$stand_in" stand-in \
    "$1" "$2" >"$test_dir/log" 2>&1 &
  runner_pid=$!
}

wait_ready() {
  local deadline=$((SECONDS + 60))
  until grep -qx ready "$test_dir/log"; do
    kill -0 "$runner_pid" 2>/dev/null || { cat "$test_dir/log" >&2; fail "$1: the stand-in ended before it was ready"; }
    [ "$SECONDS" -lt "$deadline" ] || fail "$1: the stand-in was not ready within 60 s"
    sleep 0.1
  done
}

# Nothing of the namespace is left 5 s after its script ended, and the machine is as before.
check_left() {
  local case=$1 deadline=$((SECONDS + 5))
  while [ -n "$(processes_of_namespace)" ]; do
    [ "$SECONDS" -lt "$deadline" ] ||
      fail "$case: left 5 s after the end: $(processes_of_namespace | xargs ps -o pid=,args= -p)"
    sleep 0.05
  done
  vestora_host_state >"$test_dir/after"
  diff "$test_dir/before" "$test_dir/after" >&2 || fail "$case: this machine changed"
}

# Ends normally: with the command's status, and with the time limit's.
while read -r case status seconds expected; do
  start "$status" "$seconds"
  wait_ready "$case"
  got=0
  wait "$runner_pid" || got=$?
  runner_pid=""
  [ "$got" -eq "$expected" ] || { cat "$test_dir/log" >&2; fail "$case: status $got, not $expected"; }
  check_left "$case"
  echo "   $case: status $got, nothing left"
done <<EOF
passed 0 1 0
failed 3 1 3
EOF

# Past the time limit: the command is ended, with timeout's status.
start 0 600 3
wait_ready "time limit"
got=0
wait "$runner_pid" || got=$?
runner_pid=""
[ "$got" -eq 124 ] || { cat "$test_dir/log" >&2; fail "time limit: status $got, not 124"; }
grep -q 'did not end within 3 s' "$test_dir/log" || fail "time limit: not said"
check_left "time limit"
echo "   past the time limit: status $got, nothing left"

for signal in TERM KILL; do
  start 0 600
  wait_ready "SIG$signal"
  kill "-$signal" "$runner_pid"
  wait "$runner_pid" 2>/dev/null || true
  runner_pid=""
  check_left "SIG$signal"
  echo "   killed with SIG$signal: nothing left"
done
echo "PASS: passed, failed, past the time limit, SIGTERM and SIGKILL: this machine as before"
