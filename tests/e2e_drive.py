#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Drives a running Typorama as a person would: xdotool moves the pointer and presses keys on the
X display, AT-SPI reads back what the windows show, xprop reads the window manager's stacking.

Usage: e2e_drive.py CATALOGUE_JSON SAMPLE_TEXT PDF_FOLDER
CATALOGUE_JSON is a file with the family names in list order. Exits non-zero with the reason on
stderr at the first step that does not show what a person would expect; prints one JSON document
with what it saw on success: names, and places in screen pixels as the windows report them, for
the caller to check against the layout in twips. Every wait is bounded. Run with Debian's /usr/bin/python3
(python3-pyatspi) on the session bus and display the program runs on.
"""

import html
import json
import os
import re
import subprocess
import sys
import time

import pyatspi

from atspi_common import (click, close_frame, fail, find, frame_spot, keys, names_of, page_labels,
                          program_and_font_window, role_named, run, stacking, wait_for, x_window)


def extents(node):
    e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return [e.x, e.y, e.width, e.height]


def client_size(xid):
    """Width and height of an X window's client area, without the window manager's frame."""
    out = run("xwininfo", "-id", str(xid))
    return [int(re.search(r"Width: (\d+)", out).group(1)), int(re.search(r"Height: (\d+)", out).group(1))]


def page_buttons(app):
    return find_all(app, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name.isdigit())


def find_all(node, test, depth=0):
    out = []
    if node is None or depth > 20:
        return out
    try:
        if test(node):
            out.append(node)
        children = list(node)
    except Exception:
        return out
    for child in children:
        out += find_all(child, test, depth + 1)
    return out


def pdf_words(path):
    """Words of a PDF with their boxes in points, from pdftotext -bbox."""
    out = run("pdftotext", "-bbox", path, "-")
    page = re.search(r'<page width="([\d.]+)" height="([\d.]+)"', out)
    words = [{"text": html.unescape(m.group(5)),
              "box": [float(m.group(i)) for i in range(1, 5)]}
             for m in re.finditer(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" '
                                  r'yMax="([\d.]+)">([^<]*)</word>', out)]
    return {"size": [float(page.group(1)), float(page.group(2))] if page else [], "words": words}


def pdfs(folder):
    return {f for f in os.listdir(folder) if f.lower().endswith(".pdf")}


def main():
    catalogue = json.load(open(sys.argv[1], encoding="utf-8"))
    sample_text = sys.argv[2]
    pdf_folder = sys.argv[3]
    seen = {}

    app, window = program_and_font_window()
    frame = wait_for(lambda: x_window("Typorama"))
    if frame is None:
        fail("no frame window titled 'Typorama'")

    # Page 1: the first families of the list, in list order, read top to bottom.
    page1 = page_labels(window)
    seen["page1"] = names_of(page1)
    seen["page1_rects"] = [label["rect"] for label in page1]
    seen["font_window"] = extents(window)
    seen["pages"] = len(page_buttons(app))
    if names_of(page1) != catalogue[:len(page1)]:
        fail("page 1 shows %r, expected the start of %r" % (names_of(page1), catalogue))
    if len(page1) >= len(catalogue):
        fail("page 1 holds the whole list; the font set should need several pages")
    tops = [label["rect"][1] for label in page1]
    if tops != sorted(set(tops)):
        fail("page 1 does not read top to bottom: %r" % tops)

    # A real click on the page button "2" at the place AT-SPI gives for it.
    button2 = find(app, role_named(pyatspi.ROLE_PUSH_BUTTON, "2"))
    if button2 is None:
        fail("no page button 2")
    click(button2)
    first = page1[0]["name"]
    if not wait_for(lambda: window.childCount > 0 and window.getChildAtIndex(0).name != first):
        fail("clicking page button 2 did not turn the page")
    page2 = page_labels(window)
    seen["page2"] = names_of(page2)
    if names_of(page2) != catalogue[len(page1):len(page1) + len(page2)]:
        fail("page 2 shows %r, expected the families after page 1" % names_of(page2))

    # A click on a label opens its sampling window above the frame.
    face = page2[0]["name"]
    click(window.getChildAtIndex(0))
    # The title sets the name apart from its words (a first-strong isolate).
    title = "Sampling \u2068" + face + "\u2069"
    sample = wait_for(lambda: x_window(title))
    if sample is None:
        fail("clicking the label %r opened no window titled %r" % (face, title))
    order = wait_for(lambda: (lambda s: s if sample in s and frame in s else None)(stacking()))
    if order is None:
        fail("the frame or the sampling window is missing from _NET_CLIENT_LIST_STACKING")
    if order.index(sample) < order.index(frame):
        fail("the sampling window is below the frame: %r" % order)
    seen["sample_window"] = title
    seen["sample_client"] = client_size(sample)

    # Typing into the sample area, then "Sample Text with All Labels".
    sample_app_window = wait_for(lambda: find(app, lambda n: n.getRole() == pyatspi.ROLE_FRAME
                                              and n.name == title))
    if sample_app_window is None:
        fail("the sampling window is not on the accessibility bus")
    entry = wait_for(lambda: find(sample_app_window, lambda n: n.getRole() == pyatspi.ROLE_TEXT
                                  and n.getState().contains(pyatspi.STATE_MULTI_LINE)
                                  and n.getState().contains(pyatspi.STATE_EDITABLE)
                                  and n.getState().contains(pyatspi.STATE_SHOWING)))
    if entry is None:
        fail("no editable sample area in the sampling window")
    click(entry)
    keys("ctrl+a", "BackSpace")
    run("xdotool", "type", "--delay", "20", sample_text)
    # The second area lies under the first until compare mode, and counts as showing too: read the
    # one that has the keyboard.
    typed = wait_for(lambda: find(sample_app_window, lambda n: n.getRole() == pyatspi.ROLE_TEXT
                                  and n.getState().contains(pyatspi.STATE_FOCUSED)
                                  and n.queryText().getText(0, -1) == sample_text))
    if typed is None:
        fail("the focused sample area does not read %r over AT-SPI" % sample_text)
    sample_all = find(sample_app_window, role_named(pyatspi.ROLE_PUSH_BUTTON,
                                                    "Sample Text with All Labels"))
    if sample_all is None:
        fail('no button "Sample Text with All Labels"')
    click(sample_all)
    if not wait_for(lambda: window.childCount > 0
                    and all(child.name == sample_text for child in window)):
        fail("the labels read %r after Sample Text with All Labels"
             % names_of(page_labels(window)))
    seen["sampled"] = names_of(page_labels(window))

    # View > Printable Display by keyboard, after a click on the frame takes the input focus back.
    click(frame_spot(app))
    keys("alt+v")
    printable = wait_for(lambda: find(app, lambda n: n.getRole() == pyatspi.ROLE_MENU_ITEM
                                      and n.name.replace("&", "") == "Printable Display"
                                      and n.getState().contains(pyatspi.STATE_SHOWING)))
    if printable is None:
        fail("Alt+V opened no View menu with Printable Display")
    keys("p")
    if not wait_for(lambda: not printable.getState().contains(pyatspi.STATE_ENABLED)):
        fail("Printable Display did not switch the display (its menu item is still enabled)")
    if not wait_for(lambda: window.childCount > 0):
        fail("no labels in the printable display")
    printable_labels = page_labels(window)
    shown = names_of(printable_labels)
    seen["printable"] = shown
    seen["printable_rects"] = [label["rect"] for label in printable_labels]
    seen["printable_window"] = extents(window)

    before = pdfs(pdf_folder)
    keys("ctrl+p")
    new = wait_for(lambda: pdfs(pdf_folder) - before, 40.0)
    if not new:
        fail("Ctrl+P put no new PDF in %s" % pdf_folder)
    path = os.path.join(pdf_folder, sorted(new)[0])
    # cups-pdf writes the file in place: read it once its size holds still.
    last = -1
    text = ""
    end = time.monotonic() + 20.0
    while time.monotonic() < end:
        size = os.path.getsize(path)
        if size > 0 and size == last:
            try:
                text = run("pdftotext", path, "-")
                break
            except subprocess.CalledProcessError:
                pass
        last = size
        time.sleep(0.3)
    seen["pdf_text"] = text
    seen["pdf"] = pdf_words(path)
    for caption in set(shown):
        if caption not in text:
            fail("the printed page lacks %r: %r" % (caption, text))
    if text.count(shown[0]) < shown.count(shown[0]):
        fail("the printed page holds fewer captions than the display: %r" % text)

    close_frame(app)
    json.dump(seen, sys.stdout)


if __name__ == "__main__":
    main()
