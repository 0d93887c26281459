#!/bin/sh
# Runs a program through its dynamic loader (the interpreter its file names), with the arguments
# that follow it.
set -eu
program=$1
loader=$(readelf -lW "$program" | sed -n 's/.*Requesting program interpreter: \(.*\)]$/\1/p')
[ -n "$loader" ] || { echo "FAIL: $program names no dynamic loader" >&2; exit 1; }
exec "$loader" "$@"
