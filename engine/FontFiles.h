// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

#include "engine/FontCatalogue.h"

// Font files the user names (on the command line, in the file dialog, dropped on the frame), read
// without installing them. Folders are searched into their sub-folders for files whose names end
// as font files do; symbolic links to folders are not followed, so a link loop ends nothing. Each
// file is looked at with stat first: only a regular, non-empty, readable file is ever opened, never
// a FIFO or a device. The files are read by fontconfig's FreeType query, on several threads.
namespace FontFiles {

// No more files than this are taken from what was named.
inline constexpr int kMaxFiles = 10000;

// The endings of font file names, in lower case, without the dot ("ttf", ..., "pcf.gz").
const QStringList &suffixes();
// Whether a file name ends as a font file's does, letter case ignored.
bool hasFontSuffix(const QString &fileName);

struct Scan {
    std::vector<FontRecord> faces; // every face of the files that are fonts
    QStringList fontFiles; // the files that are fonts, absolute, in the order found
    QStringList badFiles; // files named or found that are not fonts, as named or found
    bool tooMany = false; // more than kMaxFiles files: the first kMaxFiles were taken
};

// Reads the files and folders named. A name that is neither a folder nor a font file (missing,
// unreadable, empty, not a regular file, a link loop, not a font) is in badFiles.
Scan scan(const QStringList &paths);

} // namespace FontFiles
