#!/usr/bin/env bash
# One Windows build's tests under Wine, in turn: the smoke test, the backend's tests (ctest) and
# the end-to-end test. scripts/test runs it for each build, for the 32-bit one through
# in-i386-namespace.sh where the machine's kernel runs no 32-bit code.
#   tests/win32/test-build.sh <build folder> <vestora-e2e-catalog> [stand-in.exe]
# The stand-in is the program that the end-to-end test's presses start (e2e-wine.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$1 catalog_tool=$2
"$root/tests/win32/wine-smoke.sh" "$build"
ctest --test-dir "$build" --output-on-failure
"$root/tests/win32/e2e-wine.sh" "$build" "$catalog_tool" ${3:+"$3"}
