#!/usr/bin/env python3
"""The arrow keys, Home and End in the running program, pressed as X keys (xdotool) and heard as a
screen reader hears them, over AT-SPI: the table of cases in ARROW_KEYS_TABLE, the same that the
Qt and Win32 tests run. For each row the starting control is given the focus, the key pressed,
and the control the row names must have the focus, announced by one focus event as Tab's are.
Where the row says the focus stays, Tab follows the key: the only focus event after the key is
then Tab's. No key presses anything: no window opens but those the test opens, and xdg-open is
never called (E2E_RECORD)."""
import os
import subprocess
import sys

import atspi_reader as reader
from atspi_reader import fail, step, wait_for


def read_table(path):
    rows = []
    with open(path, encoding="utf-8") as table:
        for line in table:
            if not line.strip() or line.startswith("#"):
                continue
            fields = line.rstrip("\n").split("\t")
            if fields[0] == "window":
                continue
            if len(fields) != 4:
                fail("arrow_keys.tsv: not four fields: %r" % line)
            rows.append(fields)
    return rows


def main():
    catalog = reader.read_catalog()
    rows = read_table(os.environ["ARROW_KEYS_TABLE"])
    events = reader.Events()
    main_title = catalog["main"][0][0]
    main = wait_for("the main window over AT-SPI", lambda: reader.top_level(main_title))
    main_names = {c.name: c.accessible for c in reader.controls_of(catalog, "Form1")}
    windows = {f[0]: f for f in catalog["window"]}

    opened = {"Form1": (main, main_title)}
    current = None
    for window, start, key, focus in rows:
        if window not in opened:
            caption = windows[window][7]
            step("'%s' opens, from its button in the main window" % caption)
            reader.press(reader.find(main, "button", main_names[windows[window][1]]))
            opened[window] = (wait_for("the window '%s'" % caption,
                                       lambda: reader.top_level(caption)), caption)
        frame, title = opened[window]
        controls = {c.name: c for c in reader.controls_of(catalog, window)}
        order = reader.focus_order(controls.values())
        if window != current:
            step("the keys in '%s'" % title)
            window_id = wait_for("the X window '%s'" % title, lambda: reader.x_window(title))
            reader.key(window_id, "ctrl")  # the X input focus on the window, changing nothing
            current = window

        name = "%s %s %s" % (window, start, key)
        kind = "picture" if controls[start].kind == "picture" else "button"
        node = reader.find(frame, kind, controls[start].accessible)
        # The start focused as a reader's user asks for it.
        node.queryComponent().grabFocus()
        wait_for("%s: the focus on the start" % name,
                 lambda: reader.current_focus(frame) == controls[start].accessible)
        before = len(events.focused())
        expected = controls[focus].accessible
        if start == focus:
            # Tab after the key: its focus event must be the only one.
            expected = order[(order.index(expected) + 1) % len(order)]
            keys = [key, "Tab"]
        else:
            keys = [key]
        subprocess.run(["xdotool", "windowfocus", window_id, "key"] + keys, check=True)
        wait_for("%s: the focus on %s" % (name, expected),
                 lambda: events.focused()[before:][-1:] == [expected])
        heard = [n for n in events.focused()[before:] if n != controls[start].accessible]
        if heard != [expected]:
            fail("%s: a reader heard %s, expected %s" % (name, heard, [expected]))
        if reader.current_focus(frame) != expected:
            fail("%s: the focus is on '%s'" % (name, reader.current_focus(frame)))

    step("no key pressed a button")
    reader.pump(0.2)
    if open(os.environ["E2E_RECORD"]).read():
        fail("xdg-open was called: %s" % open(os.environ["E2E_RECORD"]).read())
    app = reader.application()
    shown = sorted(child.name for child in app if child is not None)
    if shown != sorted(title for (_, title) in opened.values()):
        fail("windows shown: %s" % shown)
    print("%d rows" % len(rows))


if __name__ == "__main__":
    sys.exit(main())
