#!/usr/bin/env bash
# A cell's button and picture are links, used as a user uses a browser's, under openbox: the
# pointer resting on the button, and Tab reaching it, show a tooltip; a right click, the Menu key
# and Shift+F10 open the menu, whose "copy" puts the address on the clipboard (read back by
# xclip, also after the program ended, from a clipboard manager of the test's own) and whose
# "open" presses the button; a cell without a link opens no menu; a right click during a press
# leaves the press alone; a link dragged from the picture onto a drop target of the test's own
# arrives as a URI list and as text, and presses nothing (a toolkit's drop target reads the
# Mozilla URL offered beside them as a URI list; test_cell_links checks what it holds). The cell is the one
# of the longest address.
source "$(dirname "$0")/lib.sh"

: "${E2E_DROP_TARGET:?}" "${E2E_CLIPBOARD_MANAGER:?}"
for tool in openbox xclip xprop; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

links_has_window_manager() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

links_start_desktop() {
  openbox --sm-disable >"$e2e_dir/desktop.log" 2>&1 &
  e2e_helper_pids+=($!)
  e2e_wait_for "openbox to manage the display" links_has_window_manager
  "$E2E_CLIPBOARD_MANAGER" "$e2e_dir/manager.ready" >"$e2e_dir/manager.log" 2>&1 &
  e2e_helper_pids+=($!)
  e2e_wait_for "the clipboard manager" test -s "$e2e_dir/manager.ready"
}
e2e_before_program=links_start_desktop

# Whether a tooltip or a menu (TOOLTIP, MENU) of the program is shown. A tooltip says its EWMH
# type; Qt gives a menu none of its own, so a menu is the program's other shown window that is
# none of its forms.
links_shown() {
  local id type
  for id in $(xdotool search --onlyvisible --class '^vestora$' 2>/dev/null); do
    [[ " $main_id ${id_forms:-} " == *" $id "* ]] && continue
    type=$(xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null) || continue
    case $1 in
      TOOLTIP) [[ $type == *_NET_WM_WINDOW_TYPE_TOOLTIP* ]] && return 0 ;;
      MENU) [[ $type != *_NET_WM_WINDOW_TYPE_TOOLTIP* ]] && return 0 ;;
    esac
  done
  return 1
}

links_gone() {
  ! links_shown "$1"
}

# Waits a second in which the window of that type must not show.
links_never_shown() {
  local until=$((SECONDS + 2))
  while [ "$SECONDS" -lt "$until" ]; do
    ! links_shown "$1" || fail "$2"
    sleep 0.1
  done
}

links_clipboard() {
  timeout 10 xclip -o -selection clipboard -t "$1"
}

links_expect_clipboard() {
  local what=$1
  [ "$(links_clipboard text/plain)" = "$address" ] || fail "the clipboard's text is not the address ($what)"
  [ "$(links_clipboard text/uri-list | od -An -c | tr -s ' \n' ' ')" = \
    "$(printf '%s\r\n' "$address" | od -An -c | tr -s ' \n' ' ')" ] ||
    fail "the clipboard's URI list is not the address ($what)"
}

# The screen point of a window's client point.
links_point() {
  local x y
  read -r x y _ _ < <(e2e_geometry "$1")
  echo $((x + $2)) $((y + $3))
}

e2e_start

IFS=$'\t' read -r form button bx by address < <(e2e_catalog cell | awk -F'\t' '
  length($5) > length(longest) { longest = $5; line = $0 } END { print line }')
picture=$(e2e_catalog picture | awk -F'\t' -v f="$form" -v b="$button" '$1 == f && $2 == b { print $3, $4 }')
[ -n "$picture" ] || fail "no picture for $form's $button"
read -r px py <<<"$picture"
id=$(e2e_open_category "$form")
id_forms=$id
xdotool windowactivate --sync "$id" 2>/dev/null || true

e2e_step "the pointer resting on $form's $button shows a tooltip"
read -r x y < <(links_point "$id" "$bx" "$by")
xdotool mousemove "$x" "$y"
e2e_wait_for "a tooltip over the button" links_shown TOOLTIP

e2e_step "a right click opens the menu; L copies the address"
xdotool click 3
e2e_wait_for "the menu" links_shown MENU
xdotool key l
e2e_wait_for "the menu to close" links_gone MENU
links_expect_clipboard "copied from the menu"

e2e_step "Tab reaching the button shows the tooltip"
xdotool mousemove 0 0
e2e_wait_for "the tooltip to go" links_gone TOOLTIP
xdotool key shift+Tab Tab
e2e_wait_for "a tooltip for the focused button" links_shown TOOLTIP

e2e_step "the Menu key opens the menu; Escape closes it"
xdotool key Menu
e2e_wait_for "the menu" links_shown MENU
xdotool key Escape
e2e_wait_for "the menu to close" links_gone MENU

e2e_step "Shift+F10 opens the menu; O presses the button"
xdotool key shift+F10
e2e_wait_for "the menu" links_shown MENU
xdotool key o
e2e_expect_launch "$address"

e2e_step "a right click during a press leaves the press alone"
read -r x y < <(links_point "$id" "$bx" "$by")
xdotool mousemove "$x" "$y" mousedown 1 click 3
links_never_shown MENU "a right click during a press opened the menu"
xdotool mouseup 1
e2e_expect_launch "$address"

e2e_step "the picture dragged onto a drop target offers the link and presses nothing"
mkdir "$e2e_dir/dropped"
"$E2E_DROP_TARGET" "$e2e_dir/dropped" >"$e2e_dir/drop-target.log" 2>&1 &
e2e_helper_pids+=($!)
target=$(e2e_wait_window "Vestora drop target")
read -r tx ty tw th < <(e2e_geometry "$target")
read -r x y < <(links_point "$id" "$px" "$py")
xdotool mousemove "$x" "$y" mousedown 1
for step in 1 2 3 4 5 6 7 8; do
  xdotool mousemove $((x + (tx + tw / 2 - x) * step / 8)) $((y + (ty + th / 2 - y) * step / 8))
  sleep 0.1
done
xdotool mouseup 1
e2e_wait_for "the drop" test -s "$e2e_dir/dropped/drops"
[ "$(cat "$e2e_dir/dropped/text_plain")" = "$address" ] || fail "the drop's text is not the address"
[ "$(head -n1 "$e2e_dir/dropped/text_uri-list" | tr -d '\r')" = "$address" ] ||
  fail "the drop's URI list is not the address"

e2e_step "a cell without a link opens no menu"
e2e_close "$id"
IFS=$'\t' read -r plain_form plain_button nx ny _ < <(e2e_catalog cell | awk -F'\t' '$5 == "-"' | head -n1)
plain_id=$(e2e_open_category "$plain_form")
id_forms=$plain_id
read -r x y < <(links_point "$plain_id" "$nx" "$ny")
xdotool mousemove "$x" "$y" click 3
links_never_shown MENU "a right click on $plain_form's $plain_button opened a menu"
xdotool key shift+F10
links_never_shown MENU "Shift+F10 on $plain_form's $plain_button opened a menu"

e2e_step "the copied address stays on the clipboard after the program ended"
e2e_close "$plain_id"
e2e_close "$main_id"
e2e_wait_for_end
links_expect_clipboard "kept by the clipboard manager"

e2e_expect_no_more_launches
echo "PASS"
