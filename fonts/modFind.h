// SPDX-License-Identifier: MIT
#pragma once

#include "shell/FindBar.h"

// Finding a font by name from the find bar: the search runs over the families of the labels as
// listed (also while the labels show a sample text); a match turns to its page and becomes the
// current label.

// Makes the bar's requests reach the functions below. Called once per frame, at start.
void ConnectFindBar(FindBar *bar);

// Looks for `text` from the current label on, shows the match and tells the bar what was found.
void FindFont(FindBar *bar, const QString &text, FindBar::Step step);
// Enter in the field: samples the label found, as a click on it would.
void OpenFoundFont(FindBar *bar);
// Turns to the page of label `index` as its page button does (the keyboard stays where it is),
// scrolls the printable sheet so that the label is in view, and marks it as the current label.
void ShowFoundLabel(int index);
