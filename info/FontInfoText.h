// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <vector>

#include "engine/FontInfo.h"

// What the font information window says about a face, as plain logic: the rows of its details
// table, their text for the clipboard, and the sample line of its styles and waterfall. Every value
// is the font's own text, unchanged; how it is shown is left to the window.
namespace FontInfoText {

struct Row {
    QString field;
    QString value;
    QUrl link; // where a click on the value goes: a web address of the font, else empty
};

// The details table of a face, in the window's order; a row the font has no value for is left out,
// except those every face has (format and counts), which read "Unknown" for a file that cannot be
// read.
std::vector<Row> detailRows(const FaceStyle &style, const FaceDetails &details);
// The table as plain text, one "Field: value" line per row.
QString copyText(const std::vector<Row> &rows);

QString formatText(const FaceDetails &details);
// The usage permission of OS/2 fsType, then its subsetting and bitmap restrictions.
QString embeddingText(int fsType);
// Fontconfig's language codes as names in the user's language where Qt knows them, else as codes.
QString languagesText(const QStringList &codes);
QString axesText(const std::vector<FaceAxis> &axes);
// A font's address that may be opened: http: or https: with a host, written as a valid address.
// Anything else (file:, javascript:, a name with spaces or controls) is no link.
QUrl webAddress(const QString &text);

// The sample text's first line that is not blank, at most a short line of it; the default text
// when there is none.
QString sampleLine(const QString &sampleText);
QString defaultSampleLine();
// A value on one line of the screen: line breaks and other controls as spaces, in a bidi isolate.
QString screenLine(const QString &value);

// The row of `styles` to show first: the face that draws the family's labels when it is among
// them and neither bold nor italic is asked for, else the nearest in slant, weight and width.
int preferredStyle(const std::vector<FaceStyle> &styles, const std::optional<FaceRef> &labelFace, bool bold,
                   bool italic);

// The points of the waterfall's lines.
inline constexpr int kWaterfallPoints[] = {8, 10, 12, 14, 18, 24, 36, 48, 72};

} // namespace FontInfoText
