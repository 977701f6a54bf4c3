// SPDX-License-Identifier: MIT
#pragma once

#include <Qt>

// Rebuilding the pages, the two display modes and scrolling of frmFonts.

// Menu commands of the frame.
void ResetLabels();
void NormalDisplay();
void PrintableDisplay();
// View > Only Fonts That Have the Text: lays the labels out anew, in the display in use and with the
// sample text kept, for only the families whose face has every character of it (`only`), or for
// every family again.
void OnlyFontsWithText(bool only);

// Lays the labels out anew for the families to show, in the display in use (scrolled back to its
// top), and shows page `pageNumber` (page 1 when there is no such page any more): the steps Reset
// Labels ends with. With `namesBack` the labels show their family names again, as Reset Labels
// gives them back; else their captions (a sample text on them) stay.
void RebuildPages(bool namesBack = false, int pageNumber = 1);

// Destroys every label but lblFont(0) and every page button but cmdPage(0).
void UnloadFontLabels();
// Shows the scroll strip and resets the scroll bar in the printable display; hides it otherwise.
void SetupPrintScroll();
// Moves frmFonts up by the scroll bar's value and gives it the keyboard focus.
void ScrollFontsView();

void VScroll1_Change();
void VScroll1_Scroll();

// Key-down handler of frmFonts: Page Up, Page Down, Up and Down scroll the printable sheet.
void frmFonts_KeyDown(Qt::Key key);

// Moves the font window's current label by `step` labels in list order (1 or -1); past the first or
// last label of the page shown it goes on to the neighbouring page. Without a current label it
// takes the first (or last) label shown.
void MoveCurrentLabel(int step);

// New scroll value for a key at value v, or -1 for a key that does not scroll.
int KeyScrollValue(Qt::Key key, int v);

// Lays the pages out anew for the frame's inner area and shows page 1 (the frame's first layout,
// and the layout once more when the window manager gives the maximized frame another size).
void LayOutForFrame(bool again);
// A page button: turns to its page and gives the labels the keyboard.
void PageButtonClicked(int index);
