// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

struct FirstPageGuess;

// Reads the font catalogue and the label sizes and images kept in `store` (none when empty) on a
// thread of its own, and then, once the screen is known (StartFirstPage), makes page 1's images:
// while the application object and the frame are made. Needs no application object.
void StartLoadingFonts(const QString &store);
// What page 1 is to hold on this screen; an empty guess: nothing is made ahead (files to open).
void StartFirstPage(const FirstPageGuess &firstPage);
// Waits until what StartLoadingFonts reads is there: nothing else may use the font engine before.
// Returns at once when nothing is being read.
void FinishLoadingFonts();
// Whether fonts are being loaded, or were, by StartLoadingFonts since the last FinishLoadingFonts.
bool LoadingFonts();

// What is made ahead for the user's next step (the pages around page 1, the sample window's fonts)
// waits for the user's first move of the pointer, key, wheel or button: a start the user only
// looks at is idle sooner, and the pointer's way to a label or a page button leaves time for it.
void PrepareAheadOnFirstInput();
