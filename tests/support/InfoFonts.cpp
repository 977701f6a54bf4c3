// SPDX-License-Identifier: MIT
#include "InfoFonts.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <utility>

namespace InfoFonts {

namespace {

// Describes a set of test fonts as JSON and supplies the values a test expects to read back from
// them. Small helpers build name records, faces and fonts as JSON values, and the full description
// joins them into one array for the font script. The name maps serve both sides: they go into the
// description and are also returned to callers as the expected text. After the fonts are made, the
// counts are looked up in the manifest in the set's folder, by file name and face index.
constexpr int kUsEnglish = 0x0409;

// The fields are positional: name ID, text, platform, encoding, language. The defaults make a
// Windows, Unicode, US English record.
QJsonArray record(int id, const QString &text, int platform = 3, int encoding = 1, int language = kUsEnglish)
{
    return QJsonArray {id, text, platform, encoding, language};
}

QJsonArray records(const std::map<int, QString> &names)
{
    QJsonArray out;
    for (const auto &[id, text] : names)
        out.append(record(id, text));
    return out;
}

// `more` is a copy that takes the extra keys. The family and style are inserted last and replace
// any given there under the same keys.
QJsonObject face(const QString &family, const QString &style = QStringLiteral("Regular"),
                 QJsonObject more = {})
{
    more.insert(QStringLiteral("family"), family);
    more.insert(QStringLiteral("style"), style);
    return more;
}

QJsonObject font(const QString &file, const QString &kind, const QJsonArray &faces, QJsonObject more = {})
{
    more.insert(QStringLiteral("file"), file);
    more.insert(QStringLiteral("kind"), kind);
    more.insert(QStringLiteral("faces"), faces);
    return more;
}

// The keys are inline variables defined in the header above this table, so they are initialised
// before they are copied here.
const std::pair<QString, QString> kFiles[] = {
    {kPlain, QStringLiteral("i-plain.ttf")},     {kLanguages, QStringLiteral("i-languages.ttf")},
    {kCollection, QStringLiteral("i-coll.ttc")}, {kVariable, QStringLiteral("i-var.ttf")},
    {kCff, QStringLiteral("i-cff.otf")},         {kCff2, QStringLiteral("i-cff2.otf")},
    {kWoff, QStringLiteral("i-woff.woff")},      {kWoff2, QStringLiteral("i-woff2.woff2")},
    {kBitmap, QStringLiteral("i-bitmap.bdf")},   {kMany, QStringLiteral("i-many.ttf")},
    {kMarkup, QStringLiteral("i-markup.ttf")},   {kHuge, QStringLiteral("i-huge.ttf")},
};

QJsonArray orderFonts()
{
    struct Style {
        const char *name;
        int weight;
        int width;
        bool italic;
    };
    const Style styles[] = {{"Regular", 400, 5, false},
                            {"Italic", 400, 5, true},
                            {"Bold", 700, 5, false},
                            {"Condensed", 400, 3, false},
                            {"Light Italic", 300, 5, true}};
    QJsonArray out;
    int n = 0;
    for (const Style &s : styles) {
        const QJsonObject more {{"weight", s.weight}, {"width", s.width}, {"italic", s.italic}};
        // The number is raised before use, so the files run from i-order-1.ttf (Regular) to
        // i-order-5.ttf (Light Italic), and reordering the styles renames them.
        out.append(font(QStringLiteral("i-order-%1.ttf").arg(++n), QStringLiteral("ttf"),
                        {face(kOrder, QLatin1String(s.name), more)}));
    }
    return out;
}

// Each name ID tests one rule of choice between records, and languageNames() holds the winners.
// Change the two together. The order within an ID matters: the preferred English record comes
// after its rival, so simply taking the first one gives the wrong text.
QJsonArray languageRecords()
{
    return {
        // Windows US English before other Windows English.
        record(0, QStringLiteral("Colour, British"), 3, 1, 0x0809),
        record(0, QStringLiteral("Color, American")),
        // Windows English before the first record.
        record(9, QStringLiteral("Jeanne, en français"), 3, 1, 0x040C),
        record(9, QStringLiteral("Jane, in British English"), 3, 1, 0x0809),
        // Any English (Macintosh) before the first record.
        record(8, QStringLiteral("Fabricant"), 3, 1, 0x040C),
        record(8, QStringLiteral("Maker on the Mac"), 1, 0, 0),
        // No English at all: the first record in the table (sorted by language: German first).
        record(13, QStringLiteral("Lizenz auf Deutsch"), 3, 1, 0x0407),
        record(13, QStringLiteral("Licence en français"), 3, 1, 0x040C),
        // Mac OS Roman beyond ASCII.
        record(5, QStringLiteral("Version 2 \u2013 Caf\u00e9 \u201cnouveau\u201d"), 1, 0, 0),
        // Only on the Unicode platform.
        record(14, QStringLiteral("https://licence.example/unicode"), 0, 3, 0),
    };
}

} // namespace

QString embeddingFamily(int fsType)
{
    return QStringLiteral("Info Embedding %1").arg(fsType);
}

std::map<int, QString> plainNames()
{
    return {
        {0, QStringLiteral("Copyright 2024 Quill Types")},
        {3, QStringLiteral("1.234;TYPO;InfoPlain-Regular")},
        {5, QStringLiteral("Version 1.234")},
        {8, QStringLiteral("Quill Types Foundry")},
        {9, QStringLiteral("Jane Doe")},
        {11, QStringLiteral("https://vendor.example/")},
        {12, QStringLiteral("https://designer.example/jane")},
        {13, QStringLiteral("This Font Software is licensed under the Open Font Licence.")},
        {14, QStringLiteral("http://licence.example/ofl")},
    };
}

// The bidi controls do not balance: ID 9 opens one isolate, closes two, then opens an embedding it
// never closes, and ID 13 ends on an open override. Text shown after such a name is affected
// unless the reader contains them.
std::map<int, QString> markupNames()
{
    return {
        {0, QStringLiteral("<b>Bold</b> &amp; <i>co</i>")},
        {3, QStringLiteral("<img src=\"/dev/zero\">")},
        {5, QStringLiteral("Version \u202E1.0 gnp.exe")},
        {8, QStringLiteral("<a href=\"https://evil.example/\">Maker</a>")},
        {9, QStringLiteral("\u2067Designer\u2069\u2069\u202B<u>x</u>")},
        {11, QStringLiteral("javascript:alert(1)")},
        {12, QStringLiteral("file:///etc/passwd")},
        {13, QStringLiteral("<table><tr><td>Licence</td></tr></table>\u202E")},
        {14, QStringLiteral("https://licence.example/?a=<b>&b=\u202Ec")},
    };
}

std::map<int, QString> hugeNames()
{
    // A name table's strings start within 64 KB of its storage: two names this long, and two
    // shorter ones between them.
    std::map<int, QString> names;
    // As UTF-16 in ID order, the strings take 60,000, 1,000, 1,000 and 60,000 bytes, so the last
    // starts at 62,000, still below 65,536.
    for (const auto &[id, length] :
         {std::pair {0, kHugeLength}, std::pair {5, 500}, std::pair {9, 500}, std::pair {13, kHugeLength}}) {
        QString text = QStringLiteral("Huge %1 ").arg(id);
        while (text.size() < length)
            text += QStringLiteral("Quill ");
        // The loop overshoots by less than one word: "Huge 5 " has 7 characters, 83 words of 6
        // bring it to 505, and the cut leaves exactly 500.
        text.truncate(length);
        names[id] = text;
    }
    return names;
}

// IDs 3, 11 and 12 are absent because languageRecords() writes none for them.
std::map<int, QString> languageNames()
{
    return {
        {0, QStringLiteral("Color, American")},
        {5, QStringLiteral("Version 2 \u2013 Caf\u00e9 \u201cnouveau\u201d")},
        {8, QStringLiteral("Maker on the Mac")},
        {9, QStringLiteral("Jane, in British English")},
        {13, QStringLiteral("Lizenz auf Deutsch")},
        {14, QStringLiteral("https://licence.example/unicode")},
    };
}

// Knows only the families in kFiles. The others, such as kOrder, kTwin and the embedding families,
// get their file names where they are described, and asking for them here returns an empty string.
QString fileOf(const QString &family)
{
    for (const auto &[name, file] : kFiles) {
        if (name == family)
            return file;
    }
    return {};
}

QByteArray fontsDescription()
{
    const QString ttf = QStringLiteral("ttf");
    QJsonArray fonts;
    fonts.append(font(fileOf(kPlain), ttf,
                      {face(kPlain, QStringLiteral("Regular"),
                            {{"vendor", "TYPO"}, {"fsType", 8}, {"records", records(plainNames())}})}));
    fonts.append(font(fileOf(kLanguages), ttf,
                      {face(kLanguages, QStringLiteral("Regular"), {{"records", languageRecords()}})}));
    for (const QJsonValue &f : orderFonts())
        fonts.append(f);
    fonts.append(font(fileOf(kCollection), QStringLiteral("ttc"),
                      {face(kCollection), face(kCollection, QStringLiteral("Bold"), {{"weight", 700}}),
                       face(kCollection, QStringLiteral("Light"), {{"weight", 300}})}));
    // An axis is tag, name, minimum, default, maximum. The Regular instance sits on both defaults,
    // 400 and 100.
    fonts.append(
        font(fileOf(kVariable), QStringLiteral("variable"), {face(kVariable)},
             {{"axes",
               QJsonArray {QJsonArray {"wght", "Weight", 100, 400, 900},
                           QJsonArray {"wdth", "Width", 75, 100, 125}}},
              {"instances",
               QJsonArray {QJsonArray {"Light", QJsonObject {{"wght", 300}, {"wdth", 100}}},
                           QJsonArray {"Regular", QJsonObject {{"wght", 400}, {"wdth", 100}}},
                           QJsonArray {"Bold Condensed", QJsonObject {{"wght", 700}, {"wdth", 75}}}}}}));
    for (const auto &[family, kind] : {std::pair {kCff, "cff"}, std::pair {kCff2, "cff2"},
                                       std::pair {kWoff, "woff"}, std::pair {kWoff2, "woff2"}})
        fonts.append(font(fileOf(family), QLatin1String(kind), {face(family)}));
    fonts.append(font(fileOf(kBitmap), QStringLiteral("bdf"),
                      {face(kBitmap, QStringLiteral("Regular"), {{"copyright", kBitmapCopyright}})}));
    // The filler shares name ID 9 with the one real designer. That record is British English, so a
    // search for US English alone does not find it.
    const QJsonObject fill {{"count", 10000}, {"id", 9}, {"text", "Filler"}};
    fonts.append(
        font(fileOf(kMany), ttf,
             {face(kMany, QStringLiteral("Regular"),
                   {{"fill", fill}, {"records", QJsonArray {record(9, kManyDesigner, 3, 1, 0x0809)}}})}));
    fonts.append(font(fileOf(kMarkup), ttf,
                      {face(kMarkup, QStringLiteral("Regular"),
                            {{"vendor", "<b>"}, {"records", records(markupNames())}})}));
    fonts.append(font(fileOf(kHuge), ttf,
                      {face(kHuge, QStringLiteral("Regular"), {{"records", records(hugeNames())}})}));
    // Same family in two files; the vendor, style and weight tell them apart.
    fonts.append(font(QStringLiteral("i-twin-a.ttf"), ttf,
                      {face(kTwin, QStringLiteral("Regular"), {{"vendor", "AAAA"}})}));
    fonts.append(font(QStringLiteral("i-twin-b.ttf"), ttf,
                      {face(kTwin, QStringLiteral("Bold"), {{"vendor", "BBBB"}, {"weight", 700}})}));
    // The value is written in decimal in both names: 0x0104 gives "Info Embedding 260" in
    // i-embedding-260.ttf.
    for (const int fsType : kEmbeddings) {
        fonts.append(font(QStringLiteral("i-embedding-%1.ttf").arg(fsType), ttf,
                          {face(embeddingFamily(fsType), QStringLiteral("Regular"), {{"fsType", fsType}})}));
    }
    return QJsonDocument(fonts).toJson(QJsonDocument::Compact);
}

// Reads the file FontSet::infoManifestPath() names, so the two spellings must stay the same. With
// no manifest, invalid JSON or no entry for the file, the result keeps its defaults of -1, -1 and
// 0.
Counts counts(const QString &folder, const QString &fileName, int faceIndex)
{
    QFile f(QDir(folder).filePath(QStringLiteral("info-manifest.json")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    for (const QJsonValue &entry : QJsonDocument::fromJson(f.readAll()).array()) {
        if (entry[QLatin1String("file")].toString() != fileName)
            continue;
        // An index past the last face yields an undefined value rather than a failure, and the
        // fallbacks below turn it into -1, -1 and 0.
        const QJsonValue face = entry[QLatin1String("faces")].toArray().at(faceIndex);
        return Counts {face[QLatin1String("glyphs")].toInt(-1), face[QLatin1String("characters")].toInt(-1),
                       face[QLatin1String("capHeight")].toDouble()};
    }
    return {};
}

} // namespace InfoFonts
