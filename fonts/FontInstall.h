// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <functional>

// Installing a font file for the user: a copy in the user's font folder, under the file's own base
// name. The copy is written under a hidden temporary name in that folder and then renamed, so that
// a failed copy never leaves half a file under a font's name (fontconfig passes hidden files by).
namespace FontInstall {

// The user's font folder: $XDG_DATA_HOME/fonts, by default ~/.local/share/fonts.
QString userFontFolder();

enum class Outcome {
    Copied, // the file is installed now
    Same, // a file of the same name and the same bytes was installed already
    Kept, // a file of that name with other bytes is installed, and was not to be replaced
    Failed, // see `reason`
};

struct Result {
    Outcome outcome = Outcome::Failed;
    QString name; // the base name the file is installed under
    QString reason; // why it failed, for the user
};

// Copies `file` into `folder` (made if missing). Where a file of that name with other bytes is
// there, `replace` is asked with the name: only true replaces it.
Result installFile(const QString &file, const QString &folder,
                   const std::function<bool(const QString &)> &replace);

} // namespace FontInstall
