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
// While held, PrepareInkAhead only notes that it was asked; releasing the hold does what was asked.
// Turning to another page releases it too: the user is at work.
void HoldInkAhead();
void ReleaseInkAhead();

// Every installed family in the font list's order (case-insensitive, stable).
const QStringList &SortedFamilyNames();
// Sorts them again, after the installed fonts were read again.
void SortFamilyNamesAgain();

// The most room page 1 can have on this screen (the frame maximized over the screen's free area,
// less nothing), in twips, and the pixel size the labels' images are made in. Read on the UI thread.
struct FirstPageGuess {
    float width = 0;
    float height = 0;
    double pixelSize = 0;
};
FirstPageGuess GuessFirstPage();
// Has the images of page 1's families made ahead while the frame is built and shown: as many of
// the first families in the list's order as that room holds, measured as the layout measures them
// (the layout then finds them measured), and kept between starts with the measurements. May run on
// a thread of its own, as long as nothing else uses the font engine meanwhile.
void PrepareFirstPageAhead(const FirstPageGuess &guess);
// The same for other families than the installed ones (those of opened files), on the UI thread.
void PrepareFirstPageAhead(const FirstPageGuess &guess, const QStringList &families);
