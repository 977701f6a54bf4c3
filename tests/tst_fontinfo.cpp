// SPDX-License-Identifier: MIT
// What the font engine tells of a family and its faces, on fonts whose name tables and OS/2 fields
// the fixture writes: every style as fontconfig lists it, in order; each name, vendor, embedding,
// format, count and axis as written; and damaged or hostile files that give readable answers.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <map>

#include "FontSet.h"
#include "InfoFonts.h"
#include "engine/FontEngine.h"
#include "engine/FontInfo.h"

using namespace InfoFonts;

using Names = std::map<int, QString>;
// The metatype lets QTest carry a Names value in a data column and fetch it back. The alias is
// needed because the comma in std::map<int, QString> would split the macro's argument in two.
Q_DECLARE_METATYPE(Names)

namespace {

// Gives the full path of a file in the fixture's installed fonts folder, for tests that read the
// raw bytes.
QString fontPath(const QString &file)
{
    return QDir(FontSet::fontsPath(FontSet::installedFolder())).filePath(file);
}

// The one face of a family, or of the named style.
FaceStyle styleOf(const QString &family, const QString &style = QString())
{
    // With no style given the first face in the engine's order wins, so the Type 1 and bitmap rows
    // can leave their style blank.
    for (const FaceStyle &s : familyStyles(family)) {
        if (style.isEmpty() || s.style == style)
            return s;
    }
    // An unknown family or style gives a default FaceStyle. Tests that depend on a real face check
    // that ref.file is not empty before going on.
    return {};
}

// What fontconfig's own tool lists for a file, outside the program.
QString fcQuery(const QString &file, const QString &format)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child process gets the fixture's configuration instead of the system's, so its answers
    // can be compared with the engine's.
    env.insert(QStringLiteral("FONTCONFIG_FILE"), FontSet::configPath(FontSet::installedFolder()));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("fc-query"), {QStringLiteral("-f"), format, file});
    // A tool that does not start or says nothing within 30 seconds leaves the output empty. The
    // caller's check for "en" then fails.
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TestFontInfo : public QObject {
    Q_OBJECT
public:
    // QtTest calls initMain() before it creates the application object, so the fixture fonts are
    // in place before Qt or the engine first asks for fonts.
    static void initMain()
    {
        FontSetOptions options;
        options.count = 3;
        // This family is the one cutOffGlyphsKeepTheNames() looks up by name, so the two strings
        // must stay the same.
        options.broken = {QStringLiteral("Info Broken")};
        options.copies = {kType1File};
        options.infoFonts = fontsDescription();
        FontSet::install(options);
    }

private slots:
    void styles_data();
    void styles();
    void names_data();
    void names();
    void formats_data();
    void formats();
    void embedding_data();
    void embedding();
    void countsAndLanguages();
    void axes();
    void unreadableFiles_data();
    void unreadableFiles();
    void cutOffGlyphsKeepTheNames();
    void facesDrawnByReferenceAreClosed();
};

void TestFontInfo::styles_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QStringList>("styles");
    // An index holds the face's position in its file in the low 16 bits and the named instance,
    // counted from 1, in the high 16 bits. So 3 << 16 is the third instance of face 0, and plain 2
    // is the third face of a collection.
    QTest::addColumn<QList<int>>("indices");
    QTest::newRow("one face") << kPlain << QStringList {"Regular"} << QList<int> {0};
    // Width first (condensed), then weight (light), then slant.
    QTest::newRow("files of a family")
        << kOrder << QStringList {"Condensed", "Light Italic", "Regular", "Italic", "Bold"}
        << QList<int> {0, 0, 0, 0, 0};
    // The list follows weight and not the order in the file: Light comes first although it is the
    // last face, index 2.
    QTest::newRow("collection") << kCollection << QStringList {"Light", "Regular", "Bold"}
                                << QList<int> {2, 0, 1};
    // Each named instance a face of its own; the default instance is the named Regular.
    QTest::newRow("variable") << kVariable << QStringList {"Bold Condensed", "Light", "Regular"}
                              << QList<int> {3 << 16, 1 << 16, 0};
    // Two families with one name are listed together under the bare name, each file with its own
    // index 0. The foundry in brackets narrows the list to one of them, as the next row shows.
    QTest::newRow("both foundries") << kTwin << QStringList {"Regular", "Bold"} << QList<int> {0, 0};
    QTest::newRow("one foundry") << kTwin + QStringLiteral(" [BBBB]") << QStringList {"Bold"}
                                 << QList<int> {0};
    QTest::newRow("not installed") << QStringLiteral("Info Nowhere") << QStringList {} << QList<int> {};
    // Family names are matched exactly, so a name that differs only in case gives an empty list,
    // just as an uninstalled family does.
    QTest::newRow("letter case counts") << QStringLiteral("info plain") << QStringList {} << QList<int> {};
}

void TestFontInfo::styles()
{
    QFETCH(QString, family);
    QFETCH(QStringList, styles);
    QFETCH(QList<int>, indices);
    QStringList gotStyles;
    QList<int> gotIndices;
    // Styles and indices are gathered in two parallel lists, so the comparisons below check the
    // number of faces and their order as well as the values.
    for (const FaceStyle &s : familyStyles(family)) {
        gotStyles << s.style;
        gotIndices << s.ref.index;
        QVERIFY(QFile::exists(QString::fromUtf8(s.ref.file)));
    }
    QCOMPARE(gotStyles, styles);
    QCOMPARE(gotIndices, indices);
}

void TestFontInfo::names_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("vendor");
    QTest::addColumn<Names>("written");
    // The lambda fixes the order of the columns, and its typed parameters turn each braced map
    // into a Names value before it is streamed.
    auto row = [](const char *name, const QString &family, const QString &vendor, const Names &names) {
        QTest::newRow(name) << family << vendor << names;
    };
    row("every name, US English", kPlain, QStringLiteral("TYPO"), plainNames());
    row("English first, then the first record", kLanguages, QString(), languageNames());
    row("markup and bidi controls, as written", kMarkup, QStringLiteral("<b>"), markupNames());
    row("names of 30,000 characters", kHuge, QString(), hugeNames());
    // The map holds a single entry although the font has 10,000 records for name 9: the reader
    // must settle on this one text.
    row("10,000 records of one name", kMany, QString(), {{9, kManyDesigner}});
}

void TestFontInfo::names()
{
    QFETCH(QString, family);
    QFETCH(QString, vendor);
    QFETCH(Names, written);
    const FaceDetails d = readFaceDetails(styleOf(family).ref);
    QVERIFY(d.opened);
    const Names &names = written;
    // Compares each text in full, so a shortened name of 30,000 characters or a stripped markup
    // sign fails here.
    for (const auto &[id, text] : names)
        QCOMPARE(d.name(id), text);
    // A name the fixture did not write must come back empty, not filled in from another record.
    // Ids missing from this list, such as 1 and 2 for family and subfamily, are checked only when
    // the row itself lists them.
    for (const int id : {0, 3, 5, 8, 9, 11, 12, 13, 14}) {
        if (!names.count(id))
            QVERIFY2(d.name(id).isEmpty(), qPrintable(QStringLiteral("name %1 was not written").arg(id)));
    }
    QCOMPARE(d.vendorId, vendor);
}

void TestFontInfo::formats_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("style");
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("variable");
    // Faces are counted from 1 here, unlike the index in a FaceRef: Bold has index 1 in the
    // collection and is face 2 of 3.
    QTest::addColumn<int>("faceInFile");
    QTest::addColumn<int>("facesInFile");
    QTest::newRow("TrueType") << kPlain << "Regular" << int(FaceFormat::TrueType) << false << 1 << 1;
    QTest::newRow("OpenType (CFF)") << kCff << "Regular" << int(FaceFormat::OpenTypeCff) << false << 1 << 1;
    QTest::newRow("OpenType (CFF2)") << kCff2 << "Regular" << int(FaceFormat::OpenTypeCff2) << false << 1
                                     << 1;
    QTest::newRow("WOFF") << kWoff << "Regular" << int(FaceFormat::Woff) << false << 1 << 1;
    QTest::newRow("WOFF2") << kWoff2 << "Regular" << int(FaceFormat::Woff2) << false << 1 << 1;
    QTest::newRow("Type 1") << kType1 << "" << int(FaceFormat::Type1) << false << 1 << 1;
    QTest::newRow("bitmap (BDF)") << kBitmap << "" << int(FaceFormat::Bdf) << false << 1 << 1;
    QTest::newRow("collection, face 2 of 3")
        << kCollection << "Bold" << int(FaceFormat::TrueType) << false << 2 << 3;
    QTest::newRow("collection, face 3 of 3")
        << kCollection << "Light" << int(FaceFormat::TrueType) << false << 3 << 3;
    // A named instance is not a further face of the file. Light has index 1 << 16, whose low half
    // is 0, so it is still face 1 of 1.
    QTest::newRow("variable, named instance")
        << kVariable << "Light" << int(FaceFormat::TrueType) << true << 1 << 1;
}

void TestFontInfo::formats()
{
    QFETCH(QString, family);
    QFETCH(QString, style);
    QFETCH(int, format);
    QFETCH(bool, variable);
    QFETCH(int, faceInFile);
    QFETCH(int, facesInFile);
    const FaceStyle s = styleOf(family, style);
    // Stops here if the style was not found, so a missing font is not mistaken for a wrong format.
    QVERIFY(!s.ref.file.isEmpty());
    const FaceDetails d = readFaceDetails(s.ref);
    QVERIFY(d.opened);
    QCOMPARE(int(d.format), format);
    QCOMPARE(d.variable, variable);
    QCOMPARE(d.faceInFile, faceInFile);
    QCOMPARE(d.facesInFile, facesInFile);
}

void TestFontInfo::embedding_data()
{
    QTest::addColumn<int>("fsType");
    // Makes one row for each value the fixture has a font for, named in four hex digits: 8 becomes
    // "fsType 0x0008".
    for (const int fsType : kEmbeddings)
        QTest::addRow("fsType 0x%04x", fsType) << fsType;
}

void TestFontInfo::embedding()
{
    QFETCH(int, fsType);
    const FaceDetails d = readFaceDetails(styleOf(embeddingFamily(fsType)).ref);
    // The value is optional, and reading an empty one is undefined, so its presence is checked
    // before the dereference.
    QVERIFY(d.embedding.has_value());
    QCOMPARE(*d.embedding, fsType);
    // Fonts without an OS/2 table say nothing about it.
    QVERIFY(!readFaceDetails(styleOf(kBitmap).ref).embedding.has_value());
}

void TestFontInfo::countsAndLanguages()
{
    const QString folder = FontSet::installedFolder();
    for (const auto &[family, face] :
         {std::pair {kPlain, 0}, std::pair {kCff2, 0}, std::pair {kCollection, 0}}) {
        const FaceStyle s = styleOf(family);
        const FaceDetails d = readFaceDetails(s.ref);
        const Counts written = counts(folder, fileOf(family), face);
        // Without this check, two failed counts of 0 would compare as equal.
        QVERIFY(written.glyphs > 0);
        QCOMPARE(d.glyphs, written.glyphs);
        QCOMPARE(d.characters, written.characters);
        // The languages as fontconfig's own tool lists them for the file.
        QStringList langs = fcQuery(QString::fromUtf8(s.ref.file), QStringLiteral("%{lang}\n"))
                                .section(QLatin1Char('\n'), 0, 0)
                                .split(QLatin1Char('|'), Qt::SkipEmptyParts);
        // fc-query prints one line for each face, of which the first is kept, with the languages
        // joined by "|". Since only this side is sorted here, the engine's list must already be in
        // sorted order.
        langs.sort();
        QVERIFY(langs.contains(QStringLiteral("en")));
        QCOMPARE(s.languages, langs);
    }
    // The bitmap font: its printable ASCII letters.
    QCOMPARE(readFaceDetails(styleOf(kBitmap).ref).characters, counts(folder, fileOf(kBitmap)).characters);
    QCOMPARE(readFaceDetails(styleOf(kBitmap).ref).name(NameId::Copyright), kBitmapCopyright);
}

void TestFontInfo::axes()
{
    const FaceDetails d = readFaceDetails(styleOf(kVariable, QStringLiteral("Bold Condensed")).ref);
    // The count is checked first because the lines below index both entries. The cast gives both
    // sides of QCOMPARE the same type.
    QCOMPARE(d.axes.size(), std::size_t(2));
    QCOMPARE(d.axes[0].tag, QStringLiteral("wght"));
    QCOMPARE(d.axes[0].name, QStringLiteral("Weight"));
    // The range belongs to the axis and not to the instance: Bold Condensed still reports 400 as
    // the default weight and, below, 100 as the default width.
    QCOMPARE(QList<double>({d.axes[0].minimum, d.axes[0].defaultValue, d.axes[0].maximum}),
             QList<double>({100, 400, 900}));
    QCOMPARE(d.axes[1].tag, QStringLiteral("wdth"));
    QCOMPARE(d.axes[1].name, QStringLiteral("Width"));
    QCOMPARE(QList<double>({d.axes[1].minimum, d.axes[1].defaultValue, d.axes[1].maximum}),
             QList<double>({75, 100, 125}));
    QVERIFY(readFaceDetails(styleOf(kPlain).ref).axes.empty());
}

void TestFontInfo::unreadableFiles_data()
{
    QTest::addColumn<QByteArray>("contents"); // empty: no such file
    QTest::addColumn<bool>("opens");
    // The damaged rows start from a real fixture font, so each differs from a readable file in one
    // way only.
    QFile plain(fontPath(fileOf(kPlain)));
    QVERIFY(plain.open(QIODevice::ReadOnly));
    const QByteArray font = plain.readAll();
    QTest::newRow("no such file") << QByteArray() << false;
    QTest::newRow("not a font") << QByteArray(4096, 'x') << false;
    QTest::newRow("cut off after the table directory") << font.left(200) << false;
    // Every byte of the name table's records turned to 0xFF: counts, offsets and lengths beyond
    // the table.
    QByteArray wild = font;
    // The table directory stands at the start of the file, so the first "name" is the tag of its
    // entry there. The check below also rejects -1, for a tag that was not found.
    const qsizetype dir = wild.indexOf("name");
    QVERIFY(dir > 0);
    // A directory entry is a tag, a checksum, an offset and a length of four bytes each,
    // big-endian. The table's offset is therefore 8 bytes after the tag.
    const auto at = qsizetype(qFromBigEndian<quint32>(wild.constData() + dir + 8));
    // Covers the table's 6-byte header and twelve records of 12 bytes, 150 bytes in all, and stops
    // at the end of the file if that comes first.
    for (qsizetype i = at; i < std::min(wild.size(), at + 6 + 12 * 12); ++i)
        wild[i] = char(0xFF);
    // Only the names are damaged, so the face must still open.
    QTest::newRow("name table out of bounds") << wild << true;
}

void TestFontInfo::unreadableFiles()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, opens);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("damaged.ttf"));
    // The block closes the file at its end, which flushes the bytes to disk before the engine
    // reads them.
    if (!contents.isEmpty()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contents);
    }
    const FaceDetails d = readFaceDetails(FaceRef {QFile::encodeName(path), 0});
    QCOMPARE(d.opened, opens);
    // A file that does not open must leave the details at their "unknown" values: -1 glyphs, not
    // 0, and no names.
    if (!opens) {
        QCOMPARE(int(d.format), int(FaceFormat::Unknown));
        QCOMPARE(d.glyphs, -1);
        QVERIFY(d.names.empty());
    }
}

void TestFontInfo::cutOffGlyphsKeepTheNames()
{
    const FaceStyle s = styleOf(QStringLiteral("Info Broken"));
    QVERIFY(!s.ref.file.isEmpty());
    const FaceDetails d = readFaceDetails(s.ref);
    QVERIFY(d.opened);
    // The name table comes before any glyph is needed, so a font with damaged outlines must still
    // tell its unique id.
    QVERIFY2(d.name(NameId::UniqueId).startsWith(QLatin1String("Typorama fixture")),
             qPrintable(d.name(NameId::UniqueId)));
}

void TestFontInfo::facesDrawnByReferenceAreClosed()
{
    FontEngine &engine = FontEngine::instance();
    QImage image(600, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    double y = 0;
    // Draws the collection's faces one below the other, moving down by each face's own line
    // height.
    for (const FaceStyle &s : familyStyles(kCollection)) {
        engine.drawFace(p, QPointF(0, y), s.ref, s.style, 24, Qt::black);
        y += engine.measureFace(s.ref, s.style, 24).lineHeight();
    }
    p.end();
    // Counts the pixels darker than middle grey. The background is white, 255, so they can only
    // come from the drawn text.
    int inked = 0;
    for (int py = 0; py < image.height(); ++py) {
        for (int px = 0; px < image.width(); ++px)
            inked += qGray(image.pixel(px, py)) < 128;
    }
    QVERIFY(inked > 100);
    // Drawing must have left views open, or the count of 0 after closing would prove nothing.
    QVERIFY(engine.openFaceViews() > 0);
    engine.closeFaceViews();
    QCOMPARE(engine.openFaceViews(), 0);
}

// The test class is declared in a source file, so the code moc makes for it has to be included
// after the class.
QTEST_MAIN(TestFontInfo)
#include "tst_fontinfo.moc"
