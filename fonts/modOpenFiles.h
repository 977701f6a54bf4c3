// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

// Font files that are not installed: opened from the command line, the file dialog or a drop on
// the frame, and shown instead of the installed fonts.

// Reads the named files and folders and lays out the families of the font files among them, with
// their names on the labels, in the display on view. Files that are not fonts are listed in one
// message after page 1 is shown; when none is a font, the message says so and the installed fonts
// are shown.
void OpenFontFiles(const QStringList &paths);
// The same for the files of the command line, before the frame is shown: the first layout shows
// their families, and the message waits until page 1 is on view.
void OpenFontFilesAtStart(const QStringList &paths);
// Shows the message that OpenFontFilesAtStart kept for after page 1, if any.
void ShowOpenFilesMessage();

// File > Open Font Files…: the files picked in the file dialog are opened.
void mnuFileOpen_Click();
// File > Show Installed Fonts.
void mnuFileInstalled_Click();

// The file dialog's filter: the font files, and every file.
QString FontFileFilter();
// The message for the files that are not fonts; `noneIsFont`: nothing named was a font file,
// `tooMany`: only the first files were read.
QString NotFontsMessage(const QStringList &badFiles, bool noneIsFont, bool tooMany);
