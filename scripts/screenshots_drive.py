#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Takes the README's pictures of a running Typorama: page 1 of the font window, then the sample
window opened by a click on a label, with a text typed into it.

Usage: screenshots_drive.py SCREENSHOT_TOOL OUT_FOLDER SAMPLE_TEXT
Run with Debian's /usr/bin/python3 (python3-pyatspi) on the session bus and display the program
runs on. Every wait is bounded; exits non-zero with the reason on stderr.
"""

import os
import re
import subprocess
import sys
import time

import pyatspi

# Labels worth showing in the sample window, best first; else the first label of page 1.
PREFERRED = ["URW Bookman", "C059", "P052", "DejaVu Serif", "Liberation Serif"]


def fail(message):
    sys.exit("screenshots: " + message)


def wait_for(what, timeout=30.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        try:
            found = what()
        except Exception:  # a node can vanish while the program lays out
            found = None
        if found:
            return found
        time.sleep(0.2)
    return None


def run(*args):
    return subprocess.run(args, check=True, capture_output=True, text=True, timeout=60).stdout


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


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name and app.name.lower() == "typorama":
            return app
    return None


def x_window(title):
    """The managed top-level X window titled exactly TITLE, or None."""
    found = subprocess.run(["xdotool", "search", "--name", "^%s$" % re.escape(title)],
                           capture_output=True, text=True, timeout=10).stdout.split()
    managed = [int(w, 16) for w in re.findall(r"0x[0-9a-fA-F]+",
                                             run("xprop", "-root", "_NET_CLIENT_LIST_STACKING"))]
    hits = [int(w) for w in found if int(w) in managed]
    return hits[0] if hits else None


def click(node):
    e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    run("xdotool", "mousemove", str(e.x + min(e.width // 2, 40)), str(e.y + e.height // 2),
        "sleep", "0.1", "click", "1")


def shoot(tool, path, window):
    run(tool, path, "20", str(window))
    print("    wrote", path)


def main():
    tool, out, sample_text = sys.argv[1], sys.argv[2], sys.argv[3]
    app = wait_for(application, 60.0)
    if app is None:
        fail("the program did not appear on the accessibility bus")
    window = wait_for(lambda: (lambda w: w if w is not None and w.childCount > 0 else None)(
        find(app, lambda n: n.getRole() == pyatspi.ROLE_FILLER and n.name == "Viewing Fonts")), 60.0)
    if window is None:
        fail("no font window with labels")
    frame = wait_for(lambda: x_window("Typorama"))
    if frame is None:
        fail("no frame window titled 'Typorama'")
    shoot(tool, os.path.join(out, "page1.png"), frame)

    labels = list(window)
    names = [label.name for label in labels]
    pick = next((i for p in PREFERRED for i, n in enumerate(names) if n.startswith(p)), 0)
    face = names[pick]
    click(labels[pick])
    title = "Sampling " + face
    sample = wait_for(lambda: x_window(title))
    if sample is None:
        fail("clicking %r opened no window titled %r" % (face, title))
    frame_node = wait_for(lambda: find(app, lambda n: n.getRole() == pyatspi.ROLE_FRAME and n.name == title))
    entry = frame_node and wait_for(lambda: find(frame_node, lambda n: n.getRole() == pyatspi.ROLE_TEXT
                                                 and n.getState().contains(pyatspi.STATE_MULTI_LINE)
                                                 and n.getState().contains(pyatspi.STATE_EDITABLE)
                                                 and n.getState().contains(pyatspi.STATE_SHOWING)))
    if not entry:
        fail("no sample area in the sample window")
    click(entry)
    run("xdotool", "key", "--clearmodifiers", "ctrl+a", "BackSpace")
    run("xdotool", "type", "--delay", "15", sample_text)
    # The pointer would stand in the picture.
    run("xdotool", "mousemove", "0", "0")
    shoot(tool, os.path.join(out, "sample.png"), sample)


if __name__ == "__main__":
    main()
