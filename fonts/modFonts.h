// SPDX-License-Identifier: MIT
#pragma once

// Laying the font labels out into columns and pages, and showing one page.
void PrepareFirstLabel();
void LayoutFontLabels();
void CreatePageButtons();
void ShowPage(int pageNumber);

// Has the label images of every page but the one on view made ahead, in page order from the next
// page on, so that turning to a page only composites. Called once per layout and whenever every
// caption changes.
void PrepareInkAhead();
