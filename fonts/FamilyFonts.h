// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

class QFont;

// The Qt fonts of the sample window and of the printout draw a family with the face the labels
// draw it with. A family of font files the user opened comes from those files, which Qt is given
// the first time one is asked for; where an installed family has the same name, the opened face is
// picked by its foundry. An installed family is asked for by its name.

// Gives `font` the family (size, bold and italic stay as they are).
void setFontFamily(QFont &font, const QString &family);
// Gives Qt the opened files of these families at once, so that Qt reads its font list again once
// rather than once per family (a printed page of opened families).
void prepareFamilyFonts(const QStringList &families);
// Takes the opened files back from Qt: other files are opened, or the installed fonts shown again.
void forgetOpenedFamilyFonts();
// Qt reads the installed fonts again: they changed while the program runs.
void refreshQtFontList();
