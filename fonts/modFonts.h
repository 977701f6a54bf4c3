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

// How many labels page 1 could hold at most on this screen, and in what pixel size their images
// are made. Read on the UI thread.
struct FirstPageGuess {
    qsizetype count = 0;
    double pixelSize = 0;
};
FirstPageGuess GuessFirstPage();
// Has the images of the first families in the list's order made ahead, as many as the guess says,
// while the frame is built and shown: page 1 holds them, whatever its size turns out to be. May run
// on a thread of its own, as long as nothing else uses the font engine meanwhile.
void PrepareFirstPageAhead(const FirstPageGuess &guess);
// The same for other families than the installed ones (those of opened files), on the UI thread.
void PrepareFirstPageAhead(const FirstPageGuess &guess, const QStringList &families);
