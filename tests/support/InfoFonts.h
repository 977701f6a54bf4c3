// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>

// Fonts that say things about themselves, for the tests of the font information: the fixture
// writes their name tables and OS/2 fields as given here (FontSetOptions::infoFonts), so that a
// test compares what the program reads with what was written.
namespace InfoFonts {

// Every name the program reads, in US English; vendor "TYPO", embedding 8 (editable).
inline const QString kPlain = QStringLiteral("Info Plain");
// Records in several platforms and languages: which one is taken (see languageNames()).
inline const QString kLanguages = QStringLiteral("Info Languages");
// Five files: Regular, Italic, Bold, Condensed and Light Italic.
inline const QString kOrder = QStringLiteral("Info Order");
// One collection of three faces: Regular, Bold and Light, in this order in the file.
inline const QString kCollection = QStringLiteral("Info Collection");
// Axes wght 100-400-900 and wdth 75-100-125; named instances Light, Regular (the default) and
// Bold Condensed.
inline const QString kVariable = QStringLiteral("Info Variable");
inline const QString kCff = QStringLiteral("Info CFF");
inline const QString kCff2 = QStringLiteral("Info CFF2");
inline const QString kWoff = QStringLiteral("Info WOFF");
inline const QString kWoff2 = QStringLiteral("Info WOFF2");
inline const QString kBitmap = QStringLiteral("Info Bitmap"); // BDF, copyright kBitmapCopyright
inline const QString kBitmapCopyright = QStringLiteral("Bitmap Copyright 2024");
// A Type 1 font copied as it is installed (fonts-urw-base35).
inline const QString kType1 = QStringLiteral("Nimbus Sans");
inline const QString kType1File = QStringLiteral("NimbusSans-Regular.t1");
// 10,000 designer records in languages other than English, and one in British English.
inline const QString kMany = QStringLiteral("Info Many");
inline const QString kManyDesigner = QStringLiteral("The Real Designer");
// Markup, addresses that are no web pages, and bidi controls in every name (see markupNames()).
inline const QString kMarkup = QStringLiteral("Info <b>Markup</b>");
// A copyright and a licence of 30,000 characters.
inline const QString kHuge = QStringLiteral("Info Huge");
inline constexpr int kHugeLength = 30000;
// The same family from two foundries (vendors AAAA and BBBB).
inline const QString kTwin = QStringLiteral("Info Twin");
// One family per embedding value, named "Info Embedding <value>".
inline constexpr int kEmbeddings[] = {0, 2, 4, 8, 0x0104, 0x0208};
QString embeddingFamily(int fsType);

// The names the fixture writes for each name ID the program reads.
std::map<int, QString> plainNames();
std::map<int, QString> markupNames();
std::map<int, QString> hugeNames();
// What the program should take from kLanguages' records, by name ID.
std::map<int, QString> languageNames();

// The fixture's description of all the fonts above.
QByteArray fontsDescription();

// What fontTools counts in a face the fixture wrote (the manifest of the set in `folder`).
struct Counts {
    int glyphs = -1;
    int characters = -1;
    double capHeight = 0; // of "H", in ems (TrueType outlines only)
};
Counts counts(const QString &folder, const QString &fileName, int face = 0);
// The file the fixture writes a family's first face to.
QString fileOf(const QString &family);

} // namespace InfoFonts
