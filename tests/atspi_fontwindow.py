#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Reads the font window of a running Typorama through AT-SPI, as a screen reader does.

Prints one JSON document: the labels of the page shown at start, then, after pressing the page
button "2" through its accessible action, the labels of page 2. Run with Debian's /usr/bin/python3
(python3-pyatspi) on the session bus and display the program runs on.
"""

import json
import sys

import pyatspi

from atspi_common import find, program_and_font_window, wait_for


def labels(window):
    out = []
    for child in window:
        extents = child.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        action = child.queryAction()
        out.append({
            "name": child.name,
            "description": child.description,
            "role": child.getRoleName(),
            "rect": [extents.x, extents.y, extents.width, extents.height],
            "actions": [action.getName(i) for i in range(action.nActions)],
        })
    return out


def main():
    app, window = program_and_font_window(20.0)
    page1 = labels(window)

    button = find(app, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "2")
    if button is None:
        sys.exit("atspi: no page button 2")
    action = button.queryAction()
    presses = [i for i in range(action.nActions) if action.getName(i) == "Press"]
    if not presses:
        sys.exit("atspi: page button 2 has no press action")
    action.doAction(presses[0])
    first = page1[0]["name"]
    wait_for(lambda: window.childCount > 0 and window.getChildAtIndex(0).name != first, timeout=10.0)
    page2 = labels(window)
    json.dump({"page1": page1, "page2": page2}, sys.stdout)


if __name__ == "__main__":
    main()
