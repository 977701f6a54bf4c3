// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

struct FirstPageGuess;

// Reads the label sizes kept in `store` (none when empty), the font catalogue and page 1's label
// images on a thread of their own, while the UI thread builds the frame.
void StartLoadingFonts(const QString &store, const FirstPageGuess &firstPage);
// Waits until what StartLoadingFonts reads is there: nothing else may use the font engine before.
// Returns at once when nothing is being read.
void FinishLoadingFonts();

// What is made ahead for the user's next step (the pages around page 1, the sample window's fonts)
// waits for the user's first move of the pointer, key, wheel or button: a start the user only
// looks at is idle sooner, and the pointer's way to a label or a page button leaves time for it.
void PrepareAheadOnFirstInput();
