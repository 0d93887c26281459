#!/usr/bin/env bash
# The arrow keys, Home and End in the program under openbox, pressed as keys of the keyboard and
# read back as a screen reader reads them, over AT-SPI: every row of tests/arrow_keys.tsv, the
# table the Qt and Win32 tests run too (arrow_keys.py).
source "$(dirname "$0")/reader-lib.sh"

command -v openbox >/dev/null || { echo "SKIP: openbox is not installed"; exit 77; }

arrow_keys_start_openbox() {
  openbox --sm-disable >"$e2e_dir/desktop.log" 2>&1 &
  e2e_helper_pids+=($!)
  e2e_wait_for "openbox to manage the display" \
    bash -c "xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'"
}
e2e_before_program=arrow_keys_start_openbox

reader_start_bus
e2e_start
E2E_RECORD=$e2e_record E2E_CATALOG_FILE=$e2e_catalog_file E2E_TIMEOUT=$E2E_TIMEOUT \
  ARROW_KEYS_TABLE=$reader_dir/../arrow_keys.tsv \
  "$READER_PYTHON" "$reader_dir/arrow_keys.py"
echo "PASS"
