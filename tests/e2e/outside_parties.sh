#!/usr/bin/env bash
# Every party outside the program, hung, slow, absent or broken: none may hang the program or make
# it lose a press. One row a case, each run by this script again (`outside_parties.sh ROW`) in a
# private session bus and, where it shows windows, on a private Xvfb of its own; two rows at a
# time. "Works" is what a user sees: the main window maps, a category window opens, a press starts
# xdg-open with the cell's address. The rows marked "looks as usual" also show their main and
# category windows pixel for pixel as the baseline row does, with the same titles.
#
# Run alone: bash outside_parties.sh [ROW...]  (VESTORA, E2E_CATALOG, E2E_CLOSE as for lib.sh, and
# E2E_PIXELS, the pixel digest helper, e2e_pixels.cpp)

# row | what the party does | what the program must do
outside_rows=(
  "baseline|every party as usual|works; the look the others are compared with"
  "x-silent-wayland|X takes the connection and never answers; a Wayland compositor answers; no session bus named|its window through Wayland; dbus-launch is not started for the silent X"
  "x-silent|X takes the connection and never answers; no Wayland|one line naming DISPLAY and WAYLAND_DISPLAY, status 1"
  "x-tcp-silent|X on TCP takes the connection and never answers; no Wayland|one line naming DISPLAY and WAYLAND_DISPLAY, status 1"
  "wayland-silent|the Wayland socket takes the connection and never answers; no X|one line naming DISPLAY and WAYLAND_DISPLAY, status 1"
  "x-late|X answers each connection after 1 s|works"
  "x-cookie|X lets in only a cookie (Xvfb -auth), on its Unix socket|works with the user's Xauthority"
  "x-cookie-tcp|X lets in only a cookie, over TCP, DISPLAY=localhost:N|works with the user's Xauthority"
  "x-cookie-wrong|X lets in only a cookie that the user's Xauthority does not hold|X is there: the server's reason and the toolkit's failure, status 1"
  "x-leading-zero|DISPLAY=:0N, which libxcb reads as :N|works"
  "qpa-list|QT_QPA_PLATFORM=\"wayland;xcb\" and no Wayland|works through X, as Qt falls back"
  "ssh-x|the program run through ssh -X, Debian's OpenSSH server on the loopback|works on the forwarded display"
  "ssh-y|the program run through ssh -Y, trusted forwarding|works on the forwarded display"
  "a11y-silent|org.a11y.Bus owned, never replies|the main window maps within 10 s; works; the browser does not get QT_LINUX_ACCESSIBILITY_ALWAYS_ON"
  "bus-silent|the session bus takes the connection and never answers|the main window maps within 10 s; works"
  "bus-launcher-silent|no session bus named; dbus-launch never answers|the main window maps within 10 s; works; dbus-launch is not left running"
  "bus-empty|DBUS_SESSION_BUS_ADDRESS set empty, read as unset; dbus-launch never answers|the main window maps within 10 s; works; dbus-launch is not left running"
  "portal-silent|the desktop portal owned, never replies|works; the slogan blinks; nothing on stderr"
  "portal-garbage|the portal answers every setting with a wrong type|works; the slogan blinks; nothing on stderr"
  "opener|xdg-open never returns, returns 1, is missing from PATH|every press starts it; a box only where it is missing; no zombie"
  "fonts-bare|fontconfig knows the system's fonts, and no rendering settings|works; the look fonts-none is compared with"
  "fonts-none|fontconfig knows no font at all|works; looks as fonts-bare does: every text in the embedded faces"
  "lang-c|LANG=C|works; looks as usual"
  "lc-all-posix|LC_ALL=POSIX|works; looks as usual"
  "locale-unknown|LANG=xx_YY.UTF-8, a locale that does not exist|works; looks as usual"
  "home-unset|HOME unset|works; looks as usual"
  "home-read-only|HOME where nothing can be written|works; looks as usual"
  "runtime-unset|XDG_RUNTIME_DIR unset|works; looks as usual"
  "runtime-missing|XDG_RUNTIME_DIR naming no folder|works; looks as usual"
  "x-dies|the X server is killed while the program runs|one line on stderr, status 1, no core"
)

if [ $# -eq 0 ]; then
  # --- The table: every row, two at a time ---------------------------------------------------
  source "$(dirname "$0")/lib.sh"
  results=$e2e_dir/results
  mkdir -p "$results"
  declare -A row_of
  running=0
  # Waits for one row to end and keeps its exit status.
  collect_one() {
    local pid status=0
    wait -n -p pid || status=$?
    echo "$status" >"$results/${row_of[$pid]}.status"
    case ${row_of[$pid]} in
      x-silent | x-tcp-silent | wayland-silent) ;;
      *) running=$((running - 1)) ;;
    esac
  }
  for row in "${outside_rows[@]}"; do
    name=${row%%|*}
    # The rows without a display mostly wait out the bound: they run beside the others.
    case $name in
      x-silent | x-tcp-silent | wayland-silent) ;;
      *)
        while [ "$running" -ge 2 ]; do collect_one; done
        running=$((running + 1))
        ;;
    esac
    OUTSIDE_RESULTS=$results bash "$0" "$name" >"$results/$name.log" 2>&1 &
    e2e_helper_pids+=($!)
    row_of[$!]=$name
  done
  while [ "${#row_of[@]}" -gt "$(ls "$results" | grep -c '\.status$')" ]; do collect_one; done
  e2e_helper_pids=()
  failed=0
  printf '%-16s %-8s %s\n' row outcome expected
  for row in "${outside_rows[@]}"; do
    IFS='|' read -r name _ expected <<<"$row"
    outcome=passed
    status=$(cat "$results/$name.status")
    if [ "$status" = 77 ]; then
      outcome=skipped
    elif [ "$status" != 0 ]; then
      outcome=FAILED
    else
      # Without the system's rendering settings the same faces are drawn otherwise (hinting):
      # fonts-none is compared with fonts-bare, which has those settings and the system's fonts.
      reference=baseline
      [ "$name" != fonts-none ] || reference=fonts-bare
      if [ -f "$results/$name.look" ] && [ "$name" != fonts-bare ] &&
        ! cmp -s "$results/$reference.look" "$results/$name.look"; then
        echo "--- $name does not look as $reference does (< $reference, > $name):" >>"$results/$name.log"
        diff "$results/$reference.look" "$results/$name.look" >>"$results/$name.log" || true
        outcome=FAILED
      fi
    fi
    printf '%-16s %-8s %s (%s)\n' "$name" "$outcome" "$expected" "$(tail -n 1 "$results/$name.log")"
    if [ "$outcome" = FAILED ]; then
      failed=$((failed + 1))
      sed "s/^/  $name: /" "$results/$name.log"
    fi
  done
  [ "$failed" -eq 0 ] || fail "$failed row(s) failed"
  echo "PASS"
  exit 0
fi

# --- One row ------------------------------------------------------------------------------------
# The test runs it again once for each row named.
if [ $# -gt 1 ]; then
  for name; do bash "$0" "$name" || exit 1; done
  exit 0
fi
row=$1
source "$(dirname "$0")/lib.sh"
# A failure inside $(...) ends the row too, rather than handing on an empty window id.
shopt -s inherit_errexit
command -v dbus-daemon >/dev/null || { echo "SKIP: dbus-daemon is not installed"; exit 77; }
e2e_start_bus
unset WAYLAND_DISPLAY WAYLAND_SOCKET
results=${OUTSIDE_RESULTS:-$e2e_dir}

# A press in a category window starts xdg-open with the cell's address.
row_works() {
  local button address id
  IFS=$'\t' read -r button _ _ address < <(e2e_catalog_first_link Form6)
  id=$(e2e_open_category Form6)
  e2e_press_cell "$id" Form6 "$button"
  e2e_expect_launch "$address"
  echo "$id"
}

# One picture of a window: a digest of its pixels.
row_picture() {
  "${E2E_PIXELS:?the pixel digest helper}" "$1" || fail "no picture of window $1"
}

# The pictures the window shows, each once, in order: taken until two differ (the slogan blinks)
# or for 40 s, a bound for a machine so busy that the sanitizers' build paints late: two differing
# pictures end it within seconds. A picture counts once it has been seen twice: a window just
# mapped may still be painting its first picture, which it never shows again. The pauses between
# them vary, so that a busy machine whose every picture takes as long as a blink does not see the
# same half of each blink.
row_pictures() {
  local id=$1 start=$SECONDS seen=()
  while [ "$SECONDS" -lt $((start + 40)) ]; do
    seen+=("$(row_picture "$id")")
    [ "$(printf '%s\n' "${seen[@]}" | sort | uniq -d | wc -l)" -ge 2 ] && break
    sleep "0.$((RANDOM % 9 + 1))"
  done
  echo "   ${#seen[@]} pictures of window $id in $((SECONDS - start)) s" >&2
  printf '%s\n' "${seen[@]}" | sort | uniq -d
}

row_blinks() {
  [ "$(row_pictures "$main_id" | wc -l)" -ge 2 ] || fail "the slogan does not blink"
}

# What the user sees, in the row's .look file: the main window's title and pictures (before any
# other window covers it), then the category window's. Titles as WM_NAME holds them, which the
# oldest window managers show.
row_look_main() {
  local pictures
  pictures=$(row_pictures "$main_id")
  [ "$(wc -l <<<"$pictures")" -ge 2 ] || fail "the slogan does not blink"
  {
    xdotool getwindowname "$main_id"
    echo "$pictures"
  } >"$results/$row.look"
}

row_look_category() {
  {
    xdotool getwindowname "$1"
    row_picture "$1"
  } >>"$results/$row.look"
}

row_usual() {
  local category
  e2e_start
  row_look_main
  category=$(row_works)
  row_look_category "$category"
}

# Runs the program with no X server or compositor but the ones given (VAR=VALUE...), and expects
# one line that names DISPLAY and WAYLAND_DISPLAY, and exit status 1, without a hang.
row_no_display() {
  local status=0 started=$SECONDS
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$e2e_dir" "$@" \
    timeout 20 "$VESTORA" >"$e2e_dir/out" 2>"$e2e_log" </dev/null || status=$?
  [ "$status" -eq 1 ] || fail "exit status $status, expected 1"
  [ "$(wc -l <"$e2e_log")" -eq 1 ] || fail "stderr is not one line: $(cat "$e2e_log")"
  grep -q 'DISPLAY.*WAYLAND_DISPLAY' "$e2e_log" || fail "stderr does not name both: $(cat "$e2e_log")"
  echo "$(cat "$e2e_log") after $((SECONDS - started)) s"
}

# The program's children that are zombies.
row_zombies() {
  ps -o pid=,stat= --ppid "$vestora_pid" | awk '$2 ~ /^Z/'
}

# Adds the cookie for the display to the Xauthority file, made first where it is missing.
# Usage: row_xauth_add <file> <display> <cookie>
row_xauth_add() {
  [ -e "$1" ] || : >"$1"
  xauth -q -f "$1" add "$2" . "$3"
}

# A cookie of 16 random bytes, in hexadecimal.
row_new_cookie() {
  od -An -tx1 -N16 /dev/urandom | tr -d ' \n'
}

# The private Xvfb lets in only the cookie in server.auth (Xvfb -auth), also over TCP where the
# first argument is "tcp". The test's own X tools, and the program, take it from the Xauthority
# exported, which holds it for the display.
row_cookie_x() {
  row_cookie=$(row_new_cookie)
  row_xauth_add "$e2e_dir/server.auth" :0 "$row_cookie"
  e2e_xvfb_options=(-auth "$e2e_dir/server.auth")
  [ "${1:-}" != tcp ] || e2e_xvfb_options+=(-listen tcp)
}

row_cookie_user() {
  export XAUTHORITY=$e2e_dir/Xauthority
  row_xauth_add "$XAUTHORITY" "$DISPLAY" "$row_cookie"
}

# The stand-in xdg-open also writes what it got for QT_LINUX_ACCESSIBILITY_ALWAYS_ON, to a11y.env.
row_record_accessibility() {
  local opener=$e2e_stub_dir/xdg-open
  {
    head -n 1 "$opener"
    printf "printf '%%s\\\\n' \"\${QT_LINUX_ACCESSIBILITY_ALWAYS_ON-(unset)}\" >>'%s'\n" \
      "$e2e_dir/a11y.env"
    tail -n +2 "$opener"
  } >"$opener.new"
  chmod +x "$opener.new"
  mv "$opener.new" "$opener"
}

# The stand-in dbus-launch, first in the program's PATH, that never answers, and says so in
# launcher.pids. The program's PATH leaves out the folders that hold an xdg-open, /usr/bin among
# them: sleep by its path. Fails where a dbus-launch is installed where the D-Bus library starts
# it before any in PATH (package dbus-x11).
row_silent_launcher() {
  [ ! -e /usr/bin/dbus-launch ] || return 1
  mkdir -p "$e2e_stub_dir"
  printf '#!/bin/sh\necho $$ >>"%s"\necho $$ >>"%s"\nexec %s 60\n' \
    "$e2e_dir/launcher.pids" "$e2e_dir/stray.pids" "$(command -v sleep)" >"$e2e_stub_dir/dbus-launch"
  chmod +x "$e2e_stub_dir/dbus-launch"
}

# Runs the program through ssh (-X or -Y, the first argument) into a private OpenSSH server on
# the loopback, on a port of its own, with its own host key, client key and configuration, as
# the user the test runs as; the server's xauth writes the forwarded display's cookie to a file
# of the test's own. The program's process id goes to stray.pids, ended with the test. Works as
# on a local display: the main window maps on the forwarded display, a category opens, a press
# starts xdg-open.
row_ssh() {
  local flag=$1 dir=$e2e_dir/ssh port remote tool
  for tool in /usr/sbin/sshd ssh ssh-keygen xauth; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
  done
  # The server's privilege separation needs its empty folder, which the package's service makes.
  if [ ! -d /run/sshd ]; then
    [ "$(id -u)" -eq 0 ] || { echo "SKIP: /run/sshd is missing"; exit 77; }
    mkdir -m 755 /run/sshd
  fi
  mkdir -m 700 "$dir"
  ssh-keygen -q -t ed25519 -N '' -f "$dir/host_key"
  ssh-keygen -q -t ed25519 -N '' -f "$dir/id"
  cp "$dir/id.pub" "$dir/authorized_keys"
  printf '#!/bin/sh\nexec %s -f %s "$@"\n' "$(command -v xauth)" "$dir/Xauthority" >"$dir/xauth"
  chmod +x "$dir/xauth"
  port=$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  {
    echo "ListenAddress 127.0.0.1:$port"
    echo "HostKey $dir/host_key"
    echo "AuthorizedKeysFile $dir/authorized_keys"
    echo "PidFile none"
    echo "UsePAM no"
    echo "StrictModes no"
    echo "PermitRootLogin prohibit-password"
    echo "PasswordAuthentication no"
    echo "KbdInteractiveAuthentication no"
    echo "X11Forwarding yes"
    echo "X11UseLocalhost yes"
    echo "X11DisplayOffset 50"
    echo "XAuthLocation $dir/xauth"
    echo "PrintMotd no"
  } >"$dir/sshd_config"
  /usr/sbin/sshd -D -e -f "$dir/sshd_config" >"$dir/sshd.log" 2>&1 &
  e2e_helper_pids+=($!)
  e2e_wait_for "the OpenSSH server" bash -c "exec 3<>/dev/tcp/127.0.0.1/$port" 2>/dev/null
  "$E2E_CATALOG" >"$e2e_catalog_file" || fail "the catalog helper failed"
  : >"$e2e_record"
  : >"$e2e_expected"
  e2e_start_display
  e2e_install_opener
  mkdir -m 700 "$e2e_dir/runtime"
  remote="echo \$\$ >>'$e2e_dir/stray.pids'; echo \"\$DISPLAY\" >'$dir/display'; exec env"
  remote+=" -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY PATH='$(e2e_program_path)'"
  remote+=" XDG_RUNTIME_DIR='$e2e_dir/runtime' XAUTHORITY='$dir/Xauthority'"
  remote+=" DBUS_SESSION_BUS_ADDRESS='$DBUS_SESSION_BUS_ADDRESS'"
  # The sanitizers' options, which ssh does not carry.
  for variable in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
    [ -z "${!variable:-}" ] || remote+=" $variable='${!variable}'"
  done
  remote+=" '$VESTORA'"
  ssh "$flag" -p "$port" -i "$dir/id" -F /dev/null -o BatchMode=yes -o ConnectTimeout=10 \
    -o StrictHostKeyChecking=no -o UserKnownHostsFile=/dev/null -o LogLevel=ERROR \
    127.0.0.1 "$remote" >"$e2e_log" 2>&1 </dev/null &
  vestora_pid=$!
  e2e_wait_for "the main window" e2e_main_window_id
  grep -q '^localhost:5[0-9]\.0$' "$dir/display" || fail "not on a forwarded display: $(cat "$dir/display")"
  row_works >/dev/null
  echo "on the forwarded display $(cat "$dir/display")"
}

case $row in
  baseline)
    row_usual
    ;;

  x-silent)
    e2e_stand_in silent-x
    row_no_display DISPLAY=":$e2e_stand_in_port"
    ;;

  x-tcp-silent)
    e2e_stand_in silent-tcp
    row_no_display DISPLAY="127.0.0.1:$((e2e_stand_in_port - 6000))"
    ;;

  wayland-silent)
    e2e_stand_in silent-socket "$e2e_dir/wayland-silent"
    row_no_display WAYLAND_DISPLAY=wayland-silent
    ;;

  x-silent-wayland)
    command -v mutter >/dev/null || { echo "SKIP: mutter is not installed"; exit 77; }
    compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so" >/dev/null ||
      { echo "SKIP: qt6-wayland is not installed"; exit 77; }
    "$E2E_CATALOG" >"$e2e_catalog_file" || fail "the catalog helper failed"
    e2e_stand_in silent-x
    launcher=yes
    row_silent_launcher || launcher=""
    mkdir -m 700 "$e2e_dir/runtime"
    XDG_RUNTIME_DIR=$e2e_dir/runtime mutter --headless --wayland --no-x11 \
      --virtual-monitor 1280x1024 --wayland-display vestora-wayland >"$e2e_dir/desktop.log" 2>&1 &
    e2e_helper_pids+=($!)
    e2e_wait_for "mutter's Wayland socket" test -S "$e2e_dir/runtime/vestora-wayland"
    env -u QT_QPA_PLATFORM -u DBUS_SESSION_BUS_ADDRESS PATH="$e2e_stub_dir:$PATH" \
      XDG_RUNTIME_DIR="$e2e_dir/runtime" DISPLAY=":$e2e_stand_in_port" \
      WAYLAND_DISPLAY=vestora-wayland WAYLAND_DEBUG=1 "$VESTORA" >"$e2e_log" 2>&1 &
    vestora_pid=$!
    title=$(e2e_catalog main | cut -f1)
    shown() { grep -qF "xdg_toplevel@" "$e2e_log" && grep -qF "set_title(\"$title\")" "$e2e_log"; }
    e2e_wait_for "the main window on Wayland" shown
    [ ! -s "$e2e_dir/launcher.pids" ] || fail "dbus-launch was started for the silent X server"
    echo "the main window on Wayland${launcher:+, no dbus-launch}"
    ;;

  x-late)
    late_x() {
      e2e_stand_in late-x 1 "$DISPLAY"
      e2e_program_env=(QT_QPA_PLATFORM= DISPLAY=":$e2e_stand_in_port")
    }
    e2e_before_program=late_x
    e2e_start
    row_works >/dev/null
    ;;

  x-cookie | x-cookie-tcp)
    if [ "$row" = x-cookie-tcp ]; then
      row_cookie_x tcp
      cookie_over_tcp() {
        row_cookie_user
        e2e_program_env=(DISPLAY="localhost$DISPLAY")
      }
      e2e_before_program=cookie_over_tcp
    else
      row_cookie_x
      e2e_before_program=row_cookie_user
    fi
    e2e_start
    row_works >/dev/null
    echo "works with the cookie"
    ;;

  x-cookie-wrong)
    row_cookie_x
    e2e_start_display
    row_cookie_user
    row_xauth_add "$e2e_dir/wrong.auth" "$DISPLAY" "$(row_new_cookie)"
    status=0
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XAUTHORITY="$e2e_dir/wrong.auth" \
      XDG_RUNTIME_DIR="$e2e_dir" timeout 20 "$VESTORA" >"$e2e_dir/out" 2>"$e2e_log" </dev/null ||
      status=$?
    # The server's reason, as the X library prints it, and the program's line after it.
    [ "$status" -eq 1 ] || fail "exit status $status, expected 1"
    grep -qF "Invalid MIT-MAGIC-COOKIE-1 key" "$e2e_log" ||
      fail "the X server's reason is not told: $(cat "$e2e_log")"
    [ "$(tail -n 1 "$e2e_log")" = "vestora: cannot open display \"$DISPLAY\" named by DISPLAY" ] ||
      fail "not the program's line last: $(cat "$e2e_log")"
    [ "$(wc -l <"$e2e_log")" -le 2 ] || fail "more than the two lines: $(cat "$e2e_log")"
    tr '\n' ' ' <"$e2e_log"
    ;;

  x-leading-zero)
    leading_zero() { e2e_program_env=(DISPLAY=":0${DISPLAY#:}"); }
    e2e_before_program=leading_zero
    e2e_start
    row_works >/dev/null
    ;;

  qpa-list)
    e2e_program_env=(QT_QPA_PLATFORM="wayland;xcb")
    e2e_start
    row_works >/dev/null
    ;;

  ssh-x)
    row_ssh -X
    ;;

  ssh-y)
    row_ssh -Y
    ;;

  a11y-silent)
    e2e_stand_in silent-name org.a11y.Bus
    E2E_TIMEOUT=10 e2e_start
    # The stand-in xdg-open also writes what it got for QT_LINUX_ACCESSIBILITY_ALWAYS_ON.
    row_record_accessibility
    row_works >/dev/null
    [ "$(cat "$e2e_dir/a11y.env")" = "(unset)" ] ||
      fail "the browser got QT_LINUX_ACCESSIBILITY_ALWAYS_ON=$(cat "$e2e_dir/a11y.env")"
    echo "the browser got the environment as given"
    ;;

  bus-silent)
    e2e_stand_in silent-socket "$e2e_dir/silent-bus"
    e2e_program_env=(DBUS_SESSION_BUS_ADDRESS="unix:path=$e2e_dir/silent-bus")
    E2E_TIMEOUT=10 e2e_start
    row_works >/dev/null
    ;;

  bus-launcher-silent | bus-empty)
    row_silent_launcher || { echo "SKIP: /usr/bin/dbus-launch runs before any in PATH"; exit 77; }
    if [ "$row" = bus-empty ]; then
      e2e_program_env=(DBUS_SESSION_BUS_ADDRESS=)
    else
      e2e_program_unset=(DBUS_SESSION_BUS_ADDRESS)
    fi
    E2E_TIMEOUT=10 e2e_start
    row_works >/dev/null
    [ -s "$e2e_dir/launcher.pids" ] || fail "dbus-launch was not asked"
    while read -r pid; do
      ! kill -0 "$pid" 2>/dev/null || fail "dbus-launch ($pid) still runs"
    done <"$e2e_dir/launcher.pids"
    echo "dbus-launch asked $(wc -l <"$e2e_dir/launcher.pids") time(s), and ended"
    ;;

  portal-silent | portal-garbage)
    if [ "$row" = portal-silent ]; then
      e2e_stand_in silent-name org.freedesktop.portal.Desktop
    else
      e2e_stand_in garbage-portal
    fi
    e2e_start
    row_blinks
    row_works >/dev/null
    [ ! -s "$e2e_log" ] || fail "the program wrote: $(cat "$e2e_log")"
    ;;

  opener)
    e2e_start
    IFS=$'\t' read -r button _ _ address < <(e2e_catalog_first_link Form6)
    id=$(e2e_open_category Form6)
    opener=$e2e_stub_dir/xdg-open
    mv "$opener" "$e2e_dir/xdg-open.usual"
    for way in never-returns returns-1; do
      e2e_step "xdg-open $way: the press starts it, no box"
      {
        echo '#!/bin/sh'
        echo "printf '1 <%s>\\n' \"\$1\" >>'$e2e_record'"
        case $way in
          never-returns) echo "echo \$\$ >>'$e2e_dir/stray.pids'; exec sleep 600" ;;
          returns-1) echo 'exit 1' ;;
        esac
      } >"$opener"
      chmod +x "$opener"
      e2e_press_cell "$id" Form6 "$button"
      e2e_expect_launch "$address"
      e2e_expect_no_more_launches
      [ -z "$(e2e_window_titled "$(e2e_catalog main | cut -f1)" "$main_id")" ] ||
        fail "a box came up after xdg-open $way"
    done
    e2e_step "xdg-open missing from PATH: a box"
    rm "$opener"
    e2e_press_cell "$id" Form6 "$button"
    box=$(e2e_wait_window "$(e2e_catalog main | cut -f1)" "$main_id")
    e2e_key "$box" Return
    e2e_wait_gone "$box"
    e2e_step "xdg-open back: the press opens the address"
    mv "$e2e_dir/xdg-open.usual" "$opener"
    e2e_press_cell "$id" Form6 "$button"
    e2e_expect_launch "$address"
    [ -z "$(row_zombies)" ] || fail "zombies left: $(row_zombies)"
    echo "4 presses, 3 starts, 1 box, no zombie"
    ;;

  fonts-bare | fonts-none)
    dirs=""
    [ "$row" = fonts-none ] || dirs="<dir>/usr/share/fonts</dir><dir>/usr/local/share/fonts</dir>"
    printf '<?xml version="1.0"?>\n<fontconfig>%s<cachedir>%s</cachedir></fontconfig>\n' \
      "$dirs" "$e2e_dir/font-cache" >"$e2e_dir/fonts.conf"
    e2e_program_env=(FONTCONFIG_FILE="$e2e_dir/fonts.conf" FONTCONFIG_PATH="$e2e_dir")
    row_usual
    ;;

  lang-c | lc-all-posix | locale-unknown)
    # The test's own LC_ALL goes, and every other locale variable but the one the row sets.
    case $row in
      lang-c) e2e_program_env=(LANG=C) ;;
      lc-all-posix) e2e_program_env=(LC_ALL=POSIX) ;;
      locale-unknown) e2e_program_env=(LANG=xx_YY.UTF-8) ;;
    esac
    for variable in LC_ALL LC_CTYPE LC_MESSAGES LC_NUMERIC LANGUAGE LANG; do
      [ "$variable" = "${e2e_program_env[0]%%=*}" ] || e2e_program_unset+=("$variable")
    done
    row_usual
    ;;

  home-unset)
    e2e_program_unset=(HOME)
    row_usual
    ;;

  home-read-only)
    # Root writes anywhere but in /proc.
    home=/proc/$$/fdinfo
    if [ "$(id -u)" -ne 0 ]; then
      home=$e2e_dir/home
      mkdir -m 555 "$home"
    fi
    e2e_program_env=(HOME="$home")
    row_usual
    ;;

  runtime-unset)
    e2e_program_unset=(XDG_RUNTIME_DIR)
    row_usual
    ;;

  runtime-missing)
    e2e_program_env=(XDG_RUNTIME_DIR="$e2e_dir/no-such-folder")
    row_usual
    ;;

  x-dies)
    e2e_start
    row_works >/dev/null
    before=$(wc -l <"$e2e_log")
    kill -KILL "$xvfb_pid"
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
    e2e_wait_for_end
    [ "$vestora_status" -eq 1 ] || fail "exit status $vestora_status, expected 1"
    said=$(tail -n +"$((before + 1))" "$e2e_log")
    [ "$(printf '%s\n' "$said" | wc -l)" -eq 1 ] && [ -n "$said" ] ||
      fail "not one line on stderr: $said"
    echo "$said"
    ;;

  *)
    fail "no row $row"
    ;;
esac
[ -z "$vestora_pid" ] || e2e_vestora_running || fail "the program ended"
