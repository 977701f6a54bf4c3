// SPDX-License-Identifier: MIT
#include "modDisplay.h"

void ResetLabels() {}
void NormalDisplay() {}
void PrintableDisplay() {}
void VScroll1_Change() {}
void VScroll1_Scroll() {}
void frmFonts_KeyDown(int) {}
