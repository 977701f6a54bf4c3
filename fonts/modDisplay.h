// SPDX-License-Identifier: MIT
#pragma once

// Rebuilding the pages, the two display modes and scrolling of frmFonts.
void ResetLabels();
void NormalDisplay();
void PrintableDisplay();
void VScroll1_Change();
void VScroll1_Scroll();
// Key-down handler of frmFonts, with the Windows virtual-key code of the key.
void frmFonts_KeyDown(int keyCode);
