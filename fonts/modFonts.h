// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

// Laying the font labels out into columns and pages, and showing one page.
void PrepareFirstLabel();
void LayoutFontLabels();
void CreatePageButtons();
void ShowPage(int pageNumber);

// Has the label images of the pages next to the one on view made ahead (the following pages
// first, then the one before), so that turning to them only composites. Every page shown calls it.
void PrepareInkAhead();

// Every installed family in the font list's order (case-insensitive, stable).
const QStringList &SortedFamilyNames();
// Sorts them again, after the installed fonts were read again.
void SortFamilyNamesAgain();

// Has the images of the first families in the list's order made ahead, as many as a screen could
// show, while the frame is built and shown: page 1 holds them, whatever its size turns out to be.
void PrepareFirstPageAhead();
