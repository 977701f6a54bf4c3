#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Reads what a freshly started Typorama shows, as a screen reader does, then closes its frame.

Prints one JSON document: the titles of the program's top-level windows, whether the window
manager manages a window titled "Typorama", the captions and the page buttons on the frame's tool
strip (buttons left to right), and the labels of the page shown, top to bottom. Closes the frame
with Alt+F4 afterwards. Run with Debian's /usr/bin/python3 (python3-pyatspi) on the session bus
and display the program runs on.
"""

import json
import sys

import pyatspi

from atspi_common import (close_frame, fail, page_labels, program_and_font_window, wait_for,
                          x_window)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def is_font_window(node):
    return node.getRole() == pyatspi.ROLE_FILLER and node.name == "Viewing Fonts"


def walk(node, depth=0):
    """Every node below NODE but the labels of the font window."""
    if depth > 20:
        return
    for child in node:
        if child is None:
            continue
        yield child
        if not is_font_window(child):
            yield from walk(child, depth + 1)


def tool_strip(app):
    captions = []
    buttons = []
    for node in walk(app):
        if not showing(node):
            continue
        if node.getRole() == pyatspi.ROLE_LABEL:
            captions.append(node.name)
        elif node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name.isdigit():
            e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            buttons.append({"name": node.name, "rect": [e.x, e.y, e.width, e.height]})
    buttons.sort(key=lambda b: b["rect"][0])
    return captions, buttons


def main():
    app, window = program_and_font_window()
    # The count caption is written last, when the pages are made.
    strip = wait_for(lambda: (lambda s: s if any(c.startswith("There are ") for c in s[0]) else None)(
        tool_strip(app)))
    if strip is None:
        fail("no count caption on the tool strip: %r" % (tool_strip(app),))
    captions, buttons = strip
    seen = {
        "titles": [child.name for child in app if child is not None and child.getRole() == pyatspi.ROLE_FRAME],
        "managed_frame": wait_for(lambda: x_window("Typorama")) is not None,
        "captions": captions,
        "buttons": buttons,
        "page1": page_labels(window),
    }
    close_frame(app)
    json.dump(seen, sys.stdout)


if __name__ == "__main__":
    main()
