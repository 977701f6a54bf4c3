#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Uses a freshly started Typorama with the keyboard alone, as a person without a mouse and with a
screen reader does: xdotool presses the keys on the X display, AT-SPI tells what has the focus and
what the focus events said.

Exits non-zero with the reason on stderr at the first step that does not give what such a person
needs; prints one JSON document with what it saw on success. Closes the frame at the end. Every
wait is bounded. Run with Debian's /usr/bin/python3 (python3-pyatspi) on the session bus and
display the program runs on.
"""

import json
import sys
import time

import pyatspi
from gi.repository import GLib

from atspi_common import (STEP_TIMEOUT, click, close_frame, fail, find, frame_spot, keys, names_of,
                          page_labels, program_and_font_window, x_window)

focus_events = []


def on_focus(event):
    if event.detail1:
        try:
            focus_events.append((event.source.name, event.source.getRoleName()))
        except Exception:
            pass


def pump_until(what, timeout=STEP_TIMEOUT):
    """Like wait_for, while delivering the events that came in."""
    end = time.monotonic() + timeout
    context = GLib.MainContext.default()
    while True:
        while context.iteration(False):
            pass
        try:
            found = what()
        except Exception:
            found = None
        if found:
            return found
        if time.monotonic() >= end:
            return None
        time.sleep(0.05)


def focused(app):
    return find(app, lambda n: n.getState().contains(pyatspi.STATE_FOCUSED))


def focused_label(window):
    for child in window:
        if child is not None and child.getState().contains(pyatspi.STATE_FOCUSED):
            return child.name
    return None


def press(*names):
    """Keys, with the focus events that follow them."""
    del focus_events[:]
    keys(*names)


def expect_label(window, name, step):
    """The label NAME has the focus, and a focus event told of it."""
    if not pump_until(lambda: focused_label(window) == name and (name, "label") in focus_events):
        fail("%s: the focus should be on the label %r (focused %r, focus events %r)"
             % (step, name, focused_label(window), focus_events))


def main():
    app, window = program_and_font_window()
    # Asked for once the program is on the bus, so that it surely hears of it.
    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    pump_until(lambda: False, 1.0)
    frame = pump_until(lambda: x_window("Typorama"))
    if frame is None:
        fail("no frame window titled 'Typorama'")
    seen = {}
    page1 = names_of(page_labels(window))

    # From the start, Tab reaches the labels: the first label of the page has the focus.
    for _ in range(6):
        if focused_label(window) is not None:
            break
        keys("Tab")
        pump_until(lambda: focused(app) is not None, 2.0)
    if focused_label(window) != page1[0]:
        fail("Tab did not bring the focus to the first label; focused: %r"
             % getattr(focused(app), "name", None))

    press("Right")
    expect_label(window, page1[1], "Right")
    press("End")
    expect_label(window, page1[-1], "End")
    press("Right")
    if not pump_until(lambda: names_of(page_labels(window))[0] not in page1):
        fail("Right on the page's last label did not turn the page")
    page2 = names_of(page_labels(window))
    expect_label(window, page2[0], "Right past the last label")
    seen["page2"] = page2

    # Tab leaves the labels for the page buttons; Space on "1" turns back to page 1.
    keys("Tab")
    button = pump_until(lambda: (lambda n: n if n is not None and n.getRole() == pyatspi.ROLE_PUSH_BUTTON
                                 else None)(focused(app)))
    if button is None or button.name != "1":
        fail("Tab from the labels should reach the page button 1, reached %r"
             % getattr(focused(app), "name", None))
    press("space")
    if not pump_until(lambda: names_of(page_labels(window)) == page1):
        fail("Space on the page button 1 did not show page 1")
    expect_label(window, page1[0], "after the page button")

    # Enter on a label opens its sampling window.
    press("Return")
    title = "Sampling \u2068" + page1[0] + "\u2069"  # the name set apart from the title's words
    sample = pump_until(lambda: find(app, lambda n: n.getRole() == pyatspi.ROLE_FRAME and n.name == title))
    if sample is None:
        fail("Enter on the label %r opened no window titled %r" % (page1[0], title))

    # Tab round the sample window in single mode, as a screen reader follows it: from focus event to
    # focus event, never into the covered area, and every stop named.
    stops = []
    for _ in range(12):
        press("Tab")
        if not pump_until(lambda: focus_events):
            fail("Tab in the sampling window moved the focus nowhere: %r" % stops)
        name, role = focus_events[-1]
        stops.append([role, name])
        if name == "Second sample text":
            fail("Tab reached the covered sample area in single mode: %r" % stops)
        if not name:
            fail("a control of the sampling window has no name: %r" % stops)
    seen["sample_stops"] = stops

    # The help window is read as a window, not as a pane.
    click(frame_spot(app))
    keys("alt+h", "c")
    help_title = "Help Contents: Typorama"
    help_window = pump_until(lambda: find(app, lambda n: n.name == help_title
                                          and n.getRole() != pyatspi.ROLE_LABEL))
    if help_window is None:
        fail("Help > Contents opened no window %r" % help_title)
    seen["help_role"] = help_window.getRoleName()
    if help_window.getRole() != pyatspi.ROLE_FRAME:
        fail("the help window reads as %r, not as a window" % help_window.getRoleName())
    close_frame(app)
    json.dump(seen, sys.stdout)


if __name__ == "__main__":
    main()
