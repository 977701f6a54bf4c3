// SPDX-License-Identifier: MIT
#pragma once

// Laying the font labels out into columns and pages, and showing one page.
void PrepareFirstLabel();
void LayoutFontLabels();
void CreatePageButtons();
void ShowPage(int pageNumber);
