// SPDX-License-Identifier: MIT
#pragma once

// Rebuilding the pages, the two display modes and scrolling of frmFonts.

// Point size of the labels in the normal and in the printable display.
inline constexpr float kNormalLabelSize = 12;
inline constexpr float kPrintableLabelSize = 16;

// Menu commands of the frame.
void ResetLabels();
void NormalDisplay();
void PrintableDisplay();

// Destroys every label but lblFont(0) and every page button but cmdPage(0).
void UnloadFontLabels();
// Shows the scroll strip and resets the scroll bar in the printable display; hides it otherwise.
void SetupPrintScroll();
// Moves frmFonts up by the scroll bar's value and gives it the keyboard focus.
void ScrollFontsView();

void VScroll1_Change();
void VScroll1_Scroll();

// Key-down handler of frmFonts; key codes are the Windows virtual-key codes.
void frmFonts_KeyDown(int keyCode);

inline constexpr int kVkPageUp = 33;
inline constexpr int kVkPageDown = 34;
inline constexpr int kVkUp = 38;
inline constexpr int kVkDown = 40;

// Moves the font window's current label by `step` labels in list order (1 or -1); past the first or
// last label of the page shown it goes on to the neighbouring page. Without a current label it
// takes the first (or last) label shown.
void MoveCurrentLabel(int step);

// New scroll value for a key at value v, or -1 for a key that does not scroll.
int KeyScrollValue(int keyCode, int v);
