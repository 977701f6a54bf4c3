// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QUrl;

// Opening the font information window and what its controls ask for.

// Shows the window for a family of the font list, in place of what it showed before, with the
// first line of `sampleText` (the sample window's text; empty: the default line) drawn in each
// style. The style shown first is the one that draws the family's labels, or with `bold` or
// `italic` the nearest bold or italic one.
void ShowFontInformation(const QString &family, const QString &sampleText, bool bold = false,
                         bool italic = false);
// For the family of label `index`.
void ShowLabelInformation(int index, const QString &sampleText);
// For the current (marked) label, else the first label on view; nothing without labels.
void ShowCurrentLabelInformation(const QString &sampleText);

// A font's web address, opened in the browser: http: and https: addresses only.
void OpenFontAddress(const QUrl &address);
// The folder of a font file, in the desktop's file manager.
void ShowFontFile(const QString &path);
