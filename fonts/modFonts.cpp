// SPDX-License-Identifier: MIT
#include "modFonts.h"

void PrepareFirstLabel() {}
void LayoutFontLabels() {}
void CreatePageButtons() {}
void ShowPage(int) {}
