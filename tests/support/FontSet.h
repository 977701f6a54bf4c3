// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

// What a generated font set holds. Every family is a renamed copy of one installed free font.
struct FontSetOptions {
    int count = 0; // generated families with assorted names ("Kaber Tis 00042")
    int seed = 1; // for the generated names
    QStringList names; // explicit family names, one file each (repeat a name for a duplicate)
    QStringList broken; // families whose file is cut off in the glyph data
    QStringList symbol; // families with only a Windows symbol character map
    QStringList noFamilyName; // file stems of fonts without any family name (fontconfig names them by file)
    QStringList styled; // families with a bold and an oblique face beside the regular one
    QStringList vanished; // families fontconfig lists from its cache, whose file is emptied afterwards
    QStringList copies; // installed font files (by file name) copied as they are
    QStringList color; // families whose letters are colour glyphs (red layers)
    QStringList variable {}; // variable families (weight), named instances Light, Regular and Bold
    QStringList hugeAdvance {}; // 16 units per em and every advance 65,535: each character 4,096 em wide
    QStringList zeroAdvance {}; // every advance 0
    QStringList inverted {}; // typographic ascender -30,000 and descender +30,000, in force
    // "Family=U+0020-007E,U+00E9": a family whose face maps only these characters of the base font
    QStringList cover {};
    QStringList bitmap {}; // gzip-compressed PCF bitmap families (pNNNNN.pcf.gz)
    QStringList collection {}; // families of one font collection, a face each (collection.ttc)
    // JSON list of fonts that say things about themselves (names in any language, OS/2 fields,
    // collections, variable fonts, CFF, WOFF, bitmap fonts): see info_fonts in make_fontset.py.
    // What fontTools counts in them is written to infoManifestPath().
    QByteArray infoFonts {};
    bool fallback = true; // the whole base font under its own name, the fallback face for "sans-serif"
    bool userFolder = false; // the configuration names the user's font folder too, as a desktop's does
    QString base {}; // the installed font file every family copies; empty: DejaVu Sans
};

// A font set in a folder, with a fontconfig configuration that lists only that folder and keeps its
// cache there too, so nothing depends on the fonts of the machine.
//
// Fontconfig reads its configuration once per process, so the set must be in place before anything
// asks for fonts, that is before the QApplication is created. QtTest calls a test class's static
// initMain() just before it creates the application object:
//
//     class TestFoo : public QObject {
//         Q_OBJECT
//     public:
//         static void initMain()
//         {
//             FontSetOptions options;
//             options.count = 20;
//             options.symbol = {QStringLiteral("Symbolic")};
//             FontSet::install(options);
//         }
//     private slots:
//         ...
//     };
//     QTEST_MAIN(TestFoo)
class FontSet {
public:
    // Writes the fonts of `options` into folder/fonts and the configuration folder/fonts.conf.
    // Returns an error text, empty on success.
    static QString create(const QString &folder, const FontSetOptions &options);
    // Points fontconfig (FONTCONFIG_FILE) at the set in `folder`.
    static void use(const QString &folder);
    // Creates the set in a temporary folder that lives as long as the process and uses it.
    // Ends the process with a message if the set cannot be made.
    static void install(const FontSetOptions &options);
    // Folder of the installed set ("" before install).
    static QString installedFolder();

    // The families fontconfig lists for the set in `folder`, each once, in the order of the
    // program's sorted font list (as the font window shows them). Empty if fc-list fails.
    static QStringList families(const QString &folder);
    // Of those, the families whose fonts map every character of `text`, read from the fonts' own
    // character maps (fontTools, not fontconfig): for each character with the marks after it,
    // every character of it as written, composed or decomposed; blanks and control characters
    // aside; a symbol map's U+F0xx also as U+00xx.
    static QStringList familiesWithText(const QString &folder, const QString &text);

    static QString configPath(const QString &folder);
    static QString infoManifestPath(const QString &folder);
    static QString fontsPath(const QString &folder);
};
