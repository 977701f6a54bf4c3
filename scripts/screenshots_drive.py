#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Takes the README's pictures of a running Typorama: page 1 of the font window, then the sample
window opened by a click on a label, with a text typed into it.

Usage: screenshots_drive.py SCREENSHOT_TOOL OUT_FOLDER SAMPLE_TEXT
Run with Debian's /usr/bin/python3 (python3-pyatspi) on the session bus and display the program
runs on. Every wait is bounded; exits non-zero with the reason on stderr.
"""

import os
import subprocess
import sys

import pyatspi

# The AT-SPI and X helpers the tests drive the program with.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
from atspi_common import (click, fail, find, keys, program_and_font_window, run,  # noqa: E402
                          wait_for, x_window)

# Labels worth showing in the sample window, best first; else the first label of page 1.
PREFERRED = ["URW Bookman", "C059", "P052", "DejaVu Serif", "Liberation Serif"]


def shoot(tool, path, window):
    # The tool waits up to 20 s for the window to settle.
    subprocess.run([tool, path, "20", str(window)], check=True, timeout=60)
    print("    wrote", path)


def main():
    tool, out, sample_text = sys.argv[1], sys.argv[2], sys.argv[3]
    app, window = program_and_font_window(60.0)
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
    keys("ctrl+a", "BackSpace")
    run("xdotool", "type", "--delay", "15", sample_text)
    # The pointer would stand in the picture.
    run("xdotool", "mousemove", "0", "0")
    shoot(tool, os.path.join(out, "sample.png"), sample)


if __name__ == "__main__":
    main()
