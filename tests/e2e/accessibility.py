#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the running program through the accessibility bus, as a screen reader does.

Usage: accessibility.py STATEMENTS.json
STATEMENTS.json is `tessaline-tool dump-data --json` of the data file the program reads.
Exit status 0 when every check held, 1 with the reasons otherwise.
"""

import json
import subprocess
import sys
import time

import pyatspi

COLUMNS = ("Like", "Unsure", "Dislike")
problems = []


def problem(text):
    problems.append(text)
    print(f"[a11y] PROBLEM: {text}")


def states(acc):
    return set(acc.getState().getStates())


def enabled(acc):
    return pyatspi.STATE_ENABLED in states(acc) and pyatspi.STATE_SENSITIVE in states(acc)


def checked(acc):
    return pyatspi.STATE_CHECKED in states(acc)


def walk(acc):
    yield acc
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def find_program(deadline):
    """The application "Tessaline" once its main window holds the grid's boxes."""
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is None or app.name != "Tessaline":
                continue
            for frame in (app.getChildAtIndex(k) for k in range(app.childCount)):
                if frame is not None and frame.name == "Tessaline" and any(
                    a.getRole() == pyatspi.ROLE_CHECK_BOX for a in walk(frame)
                ):
                    return app, frame
        time.sleep(0.2)
    return None, None


def menu_items(frame):
    """{(menu, item): accessible} for the menu bar's menus, whether open or not."""
    items = {}
    bars = [a for a in walk(frame) if a.getRole() == pyatspi.ROLE_MENU_BAR]
    if len(bars) != 1:
        problem(f"expected one menu bar, found {len(bars)}")
        return items
    for menu in (bars[0].getChildAtIndex(i) for i in range(bars[0].childCount)):
        for item in walk(menu):
            if item is not menu and item.getRole() in (
                pyatspi.ROLE_MENU_ITEM,
                pyatspi.ROLE_CHECK_MENU_ITEM,
            ):
                # Shortcut padding is not part of the name a person hears.
                items[(menu.name, item.name.strip())] = item
    return items


def toggle(acc):
    action = acc.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    for wanted in ("Toggle", "Press", "toggle", "press", "click"):
        if wanted in names:
            return action.doAction(names.index(wanted))
    problem(f"\"{acc.name}\" offers no toggle action (has {names})")
    return False


def key_bindings(acc):
    """Every key binding the accessible's actions announce, as one text."""
    action = acc.queryAction()
    return ";".join(action.getKeyBinding(i) for i in range(action.nActions))


def focused(app):
    for acc in walk(app):
        if pyatspi.STATE_FOCUSED in states(acc):
            return acc
    return None


def focused_name(app):
    acc = focused(app)
    return None if acc is None else acc.name


def windows(app):
    """The names and roles of the program's windows on the bus."""
    return [(w.name, w.getRoleName()) for w in (app.getChildAtIndex(i) for i in range(app.childCount))
            if w is not None]


def popup_shown():
    """A menu is open: the program shows an override-redirect window (xsession.sh's menu_open)."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--classname", "^tessaline$"],
                           capture_output=True, text=True).stdout.split()
    for window in found:
        info = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True).stdout
        if "Override Redirect State: yes" in info:
            return True
    return False


def press(keys):
    """Keys as a person types them, through the X server."""
    subprocess.run(["xdotool", "key", "--clearmodifiers", keys], check=False)


def wait_until(seconds, check):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if check():
            return True
        time.sleep(0.1)
    return check()


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        statements = [a["text"] for a in json.load(f)["activities"]]

    app, frame = find_program(time.monotonic() + 20)
    if frame is None:
        print("[a11y] FAILED: no application \"Tessaline\" with its window on the bus")
        return 1
    print(f"[a11y] found \"{app.name}\" and its window \"{frame.name}\"")

    # The grid: three boxes a row, each named by its column and the row's statement. The tree
    # lists them in stacking order, so they are matched by name.
    boxes = [a for a in walk(frame) if a.getRole() == pyatspi.ROLE_CHECK_BOX]
    if len(boxes) < 3 or len(boxes) % 3 != 0:
        problem(f"{len(boxes)} check boxes, not three a row")
    rows = len(boxes) // 3
    by_name = {}
    for box in boxes:
        by_name.setdefault(box.name, []).append(box)
    expected = [f"{column}: {statements[row]}" for row in range(rows) for column in COLUMNS]
    for name in expected:
        found = by_name.get(name, [])
        if len(found) != 1:
            problem(f"{len(found)} check boxes named \"{name}\"")
        elif checked(found[0]):
            problem(f"\"{name}\" is ticked at start")
    for name in sorted(set(by_name) - set(expected)):
        problem(f"a check box is named \"{name}\"")
    print(f"[a11y] {rows} rows of Like, Unsure and Dislike boxes, named by their statements")

    # The menus and their states at start.
    items = menu_items(frame)
    expect = {
        ("File", "New Survey"): (True, None),
        ("File", "Save Survey"): (False, None),
        ("File", "Save Survey As. . ."): (True, None),
        ("File", "Exit"): (True, None),
        ("View", "Personal Information"): (True, None),
        ("View", "Results"): (False, None),
        ("View", "Auto Advance"): (True, True),
        ("Help", "About Tessaline"): (True, None),
    }
    for (menu, name), (want_enabled, want_checked) in expect.items():
        item = items.get((menu, name))
        if item is None:
            problem(f"no menu item {menu} > {name}")
            continue
        if enabled(item) != want_enabled:
            problem(f"{menu} > {name} is {'enabled' if enabled(item) else 'disabled'}")
        if want_checked is not None and checked(item) != want_checked:
            problem(f"{menu} > {name} is {'checked' if checked(item) else 'not checked'}")
    print(f"[a11y] {len(items)} menu items; Save Survey disabled, Auto Advance checked")

    # The buttons, by the names a person hears.
    buttons = {a.name: a for a in walk(frame) if a.getRole() == pyatspi.ROLE_PUSH_BUTTON}
    for name in ("Summary", "Help"):
        if name not in buttons:
            problem(f"no button named \"{name}\" (buttons: {sorted(buttons)})")
        elif not enabled(buttons[name]):
            problem(f"the button \"{name}\" is disabled")
    print("[a11y] buttons Summary and Help")

    # Answering through the bus: a box ticked by its action shows as checked, and ticking
    # another box of the row clears it.
    if rows >= 2 and not problems:
        like = by_name[f"Like: {statements[1]}"][0]
        dislike = by_name[f"Dislike: {statements[1]}"][0]
        toggle(like)
        if not wait_until(5, lambda: checked(like)):
            problem(f"\"{like.name}\" did not become checked")
        toggle(dislike)
        if not wait_until(5, lambda: checked(dislike) and not checked(like)):
            problem(f"after \"{dislike.name}\", Like is {checked(like)}, Dislike {checked(dislike)}")
        print("[a11y] row 2 answered Like, then Dislike, through the bus")

    # The menus announce the standard shortcuts of their commands.
    shortcuts = {
        ("File", "New Survey"): "Ctrl+N",
        ("File", "Open Survey. . ."): "Ctrl+O",
        ("File", "Save Survey"): "Ctrl+S",
        ("File", "Save Survey As. . ."): "Ctrl+Shift+S",
        ("File", "Print Survey"): "Ctrl+P",
        ("File", "Exit"): "Ctrl+Q",
    }
    for (menu, name), keys in shortcuts.items():
        item = items.get((menu, name))
        if item is not None and keys not in key_bindings(item).split(";"):
            problem(f"{menu} > {name} announces {key_bindings(item)!r}, not {keys}")
    print("[a11y] the File commands announce Ctrl+N, Ctrl+O, Ctrl+S, Ctrl+Shift+S, Ctrl+P, Ctrl+Q")

    # Keys typed as a person types them, and what a screen reader then hears.
    if rows >= 3 and not problems:
        start = focused_name(app)
        if start not in expected:
            problem(f"the focus is on {start!r} at start, not on a box of the grid")
        else:
            at = expected.index(start)
            column, row = at % 3, at // 3
            below = f"{COLUMNS[column]}: {statements[row + 1]}"
            press("Down")
            if not wait_until(5, lambda: focused_name(app) == below):
                problem(f"Down left the focus on {focused_name(app)!r}, not {below!r}")
            press("Up")
            if not wait_until(5, lambda: focused_name(app) == start):
                problem(f"Up left the focus on {focused_name(app)!r}, not {start!r}")
            print("[a11y] Down and Up move the focus a row, to the box of the same column")

            press("F10")
            if not wait_until(5, lambda: popup_shown() and focused_name(app) == "File"):
                problem(f"F10 opened no File menu (focus {focused_name(app)!r})")
            press("Escape")
            press("Escape")
            if not wait_until(5, lambda: not popup_shown() and focused_name(app) == start):
                problem(f"Escape from the menu left the focus on {focused_name(app)!r}")
            for attempt in (1, 2):
                press("alt+h")
                if not wait_until(5, popup_shown):
                    problem(f"Alt+H opened no menu at press {attempt}")
                press("Escape")
                press("Escape")
                wait_until(5, lambda: not popup_shown())
            print("[a11y] F10 opens the File menu; Alt+H opens the Help menu at every press")

            # The answers have changed the survey: the save question comes first, answered No.
            press("ctrl+o")
            if wait_until(5, lambda: any(r == "alert" for _, r in windows(app))):
                press("n")
            if not wait_until(5, lambda: any("Open" in n for n, _ in windows(app))):
                problem(f"Ctrl+O opened no Open dialog (windows: {windows(app)})")
            press("Escape")
            if not wait_until(5, lambda: not any("Open" in n for n, _ in windows(app))):
                problem(f"Escape left the Open dialog up (windows: {windows(app)})")
            print("[a11y] Ctrl+O opens the Open dialog and Escape closes it")

            # Nothing is liked, so the Summary command answers with its message.
            press("alt+s")
            if not wait_until(5, lambda: any(r == "alert" for _, r in windows(app))):
                problem(f"Alt+S brought no message (windows: {windows(app)})")
            press("Return")
            if not wait_until(5, lambda: not any(r == "alert" for _, r in windows(app))):
                problem("Enter left the message up")
            print("[a11y] Alt+S runs the Summary command; Enter answers its message")

    if problems:
        print(f"[a11y] FAILED: {len(problems)} problem(s)")
        return 1
    print("[a11y] every check held")
    return 0


if __name__ == "__main__":
    sys.exit(main())
