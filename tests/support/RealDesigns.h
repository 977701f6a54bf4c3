// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

// Real designs copied whole (outlines, layout, hinting) under names of the tests' own: faces of a
// real size, whose families are named as those of real collections are (FontSetOptions::infoFonts).
namespace RealDesigns {

// DejaVu Sans, face 0 of the collection kCollectionFile.
inline const QString kRowan = QStringLiteral("Cut Rowan");
// DejaVu Sans, face 1 of that collection: its family in the typographic names (IDs 16 and 17)
// alone, name ID 1 being "Cut Yew Text", as the Bold faces of Noto's CJK collections are named.
inline const QString kYew = QStringLiteral("Cut Yew");
inline const QString kYewPostScript = QStringLiteral("CutYewText-Regular");
// Nimbus Sans, CFF outlines: its typographic family in Japanese alone, name ID 1 "Cut Larch Text".
inline const QString kLarch = QStringLiteral("\u5207\u308A\u5510\u677E");
inline const QString kLarchPostScript = QStringLiteral("CutLarchText-Regular");

inline const QString kCollectionFile = QStringLiteral("r-cut.ttc");
inline const QString kLarchFile = QStringLiteral("r-larch.otf");

// The fixture's description of those fonts.
QByteArray fontsDescription();

} // namespace RealDesigns
