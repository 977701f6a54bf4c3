# SPDX-License-Identifier: MIT
"""AT-SPI and X helpers shared by the scripts that read and drive the running program.

Import with Debian's /usr/bin/python3 (python3-pyatspi), on the session bus and display the
program runs on.
"""

import os
import re
import subprocess
import sys
import time

import pyatspi

STEP_TIMEOUT = 15.0


def fail(message):
    """Ends the script with the reason on stderr, named after the script."""
    sys.exit("%s: %s" % (os.path.splitext(os.path.basename(sys.argv[0]))[0], message))


def find(node, test, depth=0):
    if node is None or depth > 20:
        return None
    try:
        if test(node):
            return node
        children = list(node)
    except Exception:
        return None
    for child in children:
        hit = find(child, test, depth + 1)
        if hit is not None:
            return hit
    return None


def wait_for(what, timeout=STEP_TIMEOUT):
    end = time.monotonic() + timeout
    while True:
        try:
            found = what()
        except Exception:  # a node can vanish between two reads while the program relays out
            found = None
        if found:
            return found
        if time.monotonic() >= end:
            return None
        time.sleep(0.1)


def run(*args):
    return subprocess.run(args, check=True, capture_output=True, text=True, timeout=10).stdout


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name and app.name.lower() == "typorama":
            return app
    return None


def role_named(role, name):
    return lambda n: n.getRole() == role and n.name == name


def font_window(app, timeout=30.0):
    """The font window once it shows labels, or None."""
    is_font_window = role_named(pyatspi.ROLE_FILLER, "Viewing Fonts")
    return wait_for(lambda: (lambda w: w if w is not None and w.childCount > 0 else None)(
        find(app, is_font_window)), timeout)


def program_and_font_window(timeout=30.0):
    """The running program on the accessibility bus and its font window once it shows labels;
    ends the script with the reason when either does not come within `timeout` seconds each."""
    app = wait_for(application, timeout)
    if app is None:
        fail("the program did not appear on the accessibility bus")
    window = font_window(app, timeout)
    if window is None:
        fail("no font window with labels")
    return app, window


def page_labels(window):
    out = []
    for child in window:
        e = child.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        out.append({"name": child.name, "rect": [e.x, e.y, e.width, e.height]})
    return out


def names_of(labels):
    return [label["name"] for label in labels]


_scales = {}


def screen_scale(node):
    """Screen pixels per AT-SPI pixel for NODE's window: on a screen the user scales, the toolkit
    reports places in its own unscaled pixels. Read from the window's width both ways."""
    top = node
    while top.parent is not None and top.parent.getRole() != pyatspi.ROLE_APPLICATION:
        top = top.parent
    title = top.name
    if title not in _scales:
        xid = x_window(title)
        width = top.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).width
        if xid is None or width <= 0:
            return 1.0
        screen_width = int(re.search(r"Width: (\d+)", run("xwininfo", "-id", str(xid))).group(1))
        _scales[title] = round(screen_width / width, 2)
    return _scales[title]


def centre(node):
    e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    if e.width <= 0 or e.height <= 0:
        fail("%r has no area on screen" % node.name)
    scale = screen_scale(node)
    return round((e.x + e.width / 2) * scale), round((e.y + e.height / 2) * scale)


def click(node):
    x, y = centre(node)
    # No --sync: it waits forever when the pointer is already there.
    run("xdotool", "mousemove", str(x), str(y), "sleep", "0.1", "click", "1")


def keys(*names):
    run("xdotool", "key", "--clearmodifiers", *names)


def frame_spot(app):
    """A place in the frame that does nothing on a click: the caption over the page buttons."""
    spot = find(app, role_named(pyatspi.ROLE_LABEL, "Choose Page to View Below"))
    if spot is None:
        fail("no caption 'Choose Page to View Below' in the frame")
    return spot


def close_frame(app):
    """Closes the frame as a person would: focus it, Alt+F4 to the window manager."""
    click(frame_spot(app))
    keys("alt+F4")


def stacking():
    out = run("xprop", "-root", "_NET_CLIENT_LIST_STACKING")
    return [int(w, 16) for w in re.findall(r"0x[0-9a-fA-F]+", out)]


def x_window(title):
    """The X window whose title is exactly TITLE, or None."""
    out = subprocess.run(["xdotool", "search", "--name", "^%s$" % re.escape(title)],
                         capture_output=True, text=True, timeout=10).stdout.split()
    # Only the managed top-level window counts, not a helper window that shares the title.
    managed = [int(w) for w in out if int(w) in stacking()]
    return managed[0] if managed else None
