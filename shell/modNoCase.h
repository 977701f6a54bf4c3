// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// File-system and desktop queries. Names are compared without regard to letter case.

// True when `folder` (ending with '/') holds a sub-folder named `subFolder`. Hidden entries
// (names starting with '.') are not seen. A folder that cannot be read shows a message and
// gives false.
bool FolderExists(const QString &folder, const QString &subFolder);

// Path of a desktop special folder without a trailing '/', or empty when it is not available.
// 5 is the user's documents folder.
QString SpecialFolderPath(int folderNumber);

inline constexpr int kFolderPersonalDocuments = 5;
