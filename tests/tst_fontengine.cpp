// SPDX-License-Identifier: MIT
// The font engine on a generated font set: family names as Qt gives them, metrics as Qt measures
// them, the fallback face, damaged and odd fonts, threaded measuring, the drawn labels beside
// Qt's own drawing, and the faces Qt draws held as copies of their files.
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <vector>

#include <fontconfig/fontconfig.h>

#include "FontSet.h"
#include "engine/FontCatalogue.h"
#include "engine/FontEngine.h"
#include "engine/OwnedFaces.h"

namespace {

// Sixty-four of a wide letter, used both as a family name and as the text drawn in it. It gives
// the widest label of the set, which the comparison picture in drawnLikeQt() has to hold in one
// half.
const QString kLong = QString(64, QLatin1Char('W'));
const QString kGreek = QStringLiteral("Ελληνικά Γράμματα");
const QString kArabic = QStringLiteral("خط عربي");
const QString kCjk = QStringLiteral("日本語フォント");
const QString kFallbackFamily = QStringLiteral("DejaVu Sans");

// Qt's own generic names, which it lists beside the installed families.
const QSet<QString> kQtGenericFamilies {QStringLiteral("Serif"), QStringLiteral("Sans Serif"),
                                        QStringLiteral("Monospace")};

// Converts points with the logical resolution of the primary screen, as Qt does for a font set in
// points, so engine and Qt are measured at the same size. At 96 dots an inch, 12 points are 12 *
// 96 / 72 = 16 pixels. There must be a primary screen, so this can't be called from a static
// initialiser.
double pixelSizeFor(double points)
{
    return points * QGuiApplication::primaryScreen()->logicalDotsPerInchY() / 72.0;
}

// Asks by family and size alone, so Qt picks the face for normal weight and no slant, the one the
// engine's labels are compared with.
QFont qtFont(const QString &family, double points)
{
    QFont f(family);
    f.setPointSizeF(points);
    return f;
}

// Bounding box of the pixels darker than the background inside `area`.
QRect inkBox(const QImage &image, const QRect &area)
{
    // Starts as a null rectangle, which a union ignores, so the first dark pixel becomes the box
    // by itself. An area without ink returns it still empty, and callers have to check for that
    // before they compare edges.
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        // The cast needs a format of 32 bits a pixel, and the area must lie inside the image,
        // since the columns are read without a bounds check.
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            // Pixels of grey 224 and lighter count as background, so the faintest fringe of
            // antialiasing doesn't widen the box.
            if (qGray(line[x]) < 224)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// Draws one label with the engine, black on white, and counts the pixels darker than middle grey.
// The result is compared with a minimum per character, to tell a visible label from a blank one.
// Ink beyond the 800 by 100 picture is clipped and not counted.
int inkPixels(const QString &family, const QString &text, double px)
{
    QImage image(800, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    FontEngine::instance().draw(p, QPointF(10, 10), family, text, px, Qt::black);
    // Ends the painting before the pixels are read back.
    p.end();
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(line[x]) < 128;
    }
    return dark;
}

// Builds a record by hand, so that the catalogue's rules can be tested without font files; the
// file is just a label that tells which record won. Weights and slants are on fontconfig's scales:
// 80 is regular, 200 bold, 0 upright and 100 italic, so the defaults describe a regular upright
// face.
FontRecord record(const char *file, QStringList families, QStringList styles, int weight = 80, int slant = 0,
                  const char *format = "TrueType", const char *foundry = "", QStringList langs = {})
{
    FontRecord r;
    r.file = file;
    r.families = std::move(families);
    r.styles = std::move(styles);
    // Without given languages each family name gets "en", as many entries as there are names. The
    // count is taken from r.families because the parameter has been moved from by now.
    r.familyLangs = langs.isEmpty() ? QStringList(r.families.size(), QStringLiteral("en")) : std::move(langs);
    r.weight = weight;
    r.slant = slant;
    r.format = QString::fromLatin1(format);
    r.foundry = QString::fromLatin1(foundry);
    return r;
}

// Whether this process maps the file: what Qt's own font engines do with the files they open.
bool isMapped(const QByteArray &path)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        // The path is the last field of a line, after a space. Matching that space too means the
        // whole path has to agree, not just the end of a longer one.
        if (line.endsWith(' ' + path))
            return true;
    }
    return false;
}

// Draws a line with `font`, so that Qt loads its face.
void drawWith(const QFont &font)
{
    // The picture is thrown away. What matters is the side effect: drawing makes Qt open the face,
    // which asking for a QFont alone need not do.
    QImage image(400, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(font);
    p.drawText(5, 45, QStringLiteral("Hamburgefonstiv 0123"));
}

} // namespace

// Lets a vector of records be a column of test data. The macro specialises a Qt template, so it
// has to stand at global scope, outside the unnamed namespaces.
Q_DECLARE_METATYPE(std::vector<FontRecord>)

class TestFontEngine : public QObject {
    Q_OBJECT
public:
    // QTEST_MAIN calls this before it makes the application object, so the generated fonts are in
    // place before Qt sets up its font database.
    static void initMain()
    {
        // The tests below rely on these names. "Foo" and "FOO" differ just in letter case, "Twice"
        // is installed twice to give a duplicate, and the empty name and the "nofamily" face have
        // to be named by fontconfig. The count must stay high enough for families numbered 00001
        // and 00007, which metricsMatchQt_data() looks up.
        FontSet::install(
            {.count = 12,
             .names = {QStringLiteral("Foo"), QStringLiteral("FOO"), QStringLiteral("Twice"),
                       QStringLiteral("Twice"), kLong, kGreek, kArabic, kCjk, QString()},
             .broken = {QStringLiteral("Broken Face")},
             .symbol = {QStringLiteral("Symbolic")},
             .noFamilyName = {QStringLiteral("nofamily")},
             .styled = {QStringLiteral("Styled Family")},
             .vanished = {QStringLiteral("Vanished Face")},
             // Real designs with their own hinting and metrics (packages of the test setup).
             .copies = {QStringLiteral("LiberationSerif-Regular.ttf"),
                        QStringLiteral("LiberationMono-Regular.ttf"),
                        QStringLiteral("LiberationSans-Bold.ttf"), QStringLiteral("DejaVuSerif.ttf")},
             .color = {QStringLiteral("Colour Face")},
             .collection = {QStringLiteral("Gathered One"), QStringLiteral("Gathered Two")}});
    }

private slots:
    // Qt Test runs the slots in the order declared here, each with its _data slot before it.
    void catalogueRules_data();
    void catalogueRules();
    void styledFaces_data();
    void styledFaces();
    void familyNamesAsQtNamesThem();
    void metricsMatchQt_data();
    void metricsMatchQt();
    void fallbackForMissingCharacters_data();
    void fallbackForMissingCharacters();
    void damagedAndOddFonts_data();
    void damagedAndOddFonts();
    void colourGlyphsKeepTheirColours();
    void measureAllEqualsMeasure();
    void preparedInkDrawsTheSame();
    void drawnLikeQt();
    void fileQueryAsFontconfigListsIt();
    // Has to stay behind the tests that compare with the fonts installed at the start, since it
    // adds a family and makes fontconfig notice the emptied file.
    void screenFontCountFollowsTheSystem();
    void heldFacesAreCopies();
};

// Each row gives the records, the names the catalogue must list in that order, a family to look
// up, and the file of the record that must win.
void TestFontEngine::catalogueRules_data()
{
    QTest::addColumn<std::vector<FontRecord>>("records");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("file");

    // The regular record stands third of four, so taking the first or the last one would fail.
    // Bold is 120 away from weight 80 and light 30, while the italic has the right weight but is
    // slanted.
    QTest::addRow("regular upright face, whatever the order")
        << std::vector<FontRecord> {record("bold", {"A"}, {"Bold"}, 200),
                                    record("italic", {"A"}, {"Italic"}, 80, 100),
                                    record("regular", {"A"}, {"Regular"}),
                                    record("light", {"A"}, {"Light"}, 50)}
        << QStringList {"A"} << "A"
        << "regular";
    // With no upright face, weight decides: the italic has exactly 80 and the bold italic 200, so
    // the second record wins.
    QTest::addRow("only slanted faces: the regular weight")
        << std::vector<FontRecord> {record("bi", {"A"}, {"Bold Italic"}, 200, 100),
                                    record("i", {"A"}, {"Italic"}, 80, 100)}
        << QStringList {"A"} << "A"
        << "i";
    // The three records agree in weight (80) and slant (0), which leaves the style name to decide.
    // "Regular" is last in the list and still goes before "Medium" and "Book".
    QTest::addRow("equal weights: the regular style name")
        << std::vector<FontRecord> {record("medium", {"A"}, {"Medium"}), record("book", {"A"}, {"Book"}),
                                    record("regular", {"A"}, {"Regular"})}
        << QStringList {"A"} << "A"
        << "regular";
    // Weight, slant, style and foundry are the same here, so the format alone decides, against the
    // order of the records.
    QTest::addRow("OpenType before a Type 1 copy")
        << std::vector<FontRecord> {record("a.t1", {"A"}, {"Regular"}, 80, 0, "Type 1"),
                                    record("a.otf", {"A"}, {"Regular"}, 80, 0, "CFF")}
        << QStringList {"A"} << "A"
        << "a.otf";
    // Three records give two names. Looking up "FOO" must find its own file and not foo1, so an
    // exact match goes before one that ignores letter case.
    QTest::addRow("case twins are two families; a duplicate is one")
        << std::vector<FontRecord> {record("foo1", {"Foo"}, {"Regular"}), record("FOO", {"FOO"}, {"Regular"}),
                                    record("foo2", {"Foo"}, {"Regular"})}
        << QStringList {"Foo", "FOO"} << "FOO"
        << "FOO";
    // One file carries two families, and its styles pair with them by position: "Light" within B,
    // "Regular" within B Light. B is listed once although both records have it.
    QTest::addRow("a typographic subfamily is a family of its own")
        << std::vector<FontRecord> {record("light", {"B", "B Light"}, {"Light", "Regular"}, 50),
                                    record("regular", {"B"}, {"Regular"})}
        << QStringList {"B", "B Light"} << "B Light"
        << "light";
    // The languages tell this row from the one before. The second name is marked "ru", so it is a
    // translation of C and not another family; it stays out of the list but still leads to the
    // face.
    QTest::addRow("a translated name is not listed but resolves") << std::vector<FontRecord> {record(
        "c", {"C", "Ц"}, {"Regular", "Обычный"}, 80, 0, "TrueType", "", {"en", "ru"})}
                                                                  << QStringList {"C"} << "Ц"
                                                                  << "c";
    // The same family from two foundries would be ambiguous, so each gets its foundry in brackets.
    // The lookup by such a name has to stay within that foundry: it gives the Type 1 file,
    // although format prefers the other.
    QTest::addRow("several foundries: one name each")
        << std::vector<FontRecord> {record("d1", {"D"}, {"Regular"}, 80, 0, "TrueType", "urw"),
                                    record("d2", {"D"}, {"Regular"}, 80, 0, "Type 1", "adobe")}
        << QStringList {"D [urw]", "D [adobe]"} << "D [adobe]"
        << "d2";
    QTest::addRow("a name in other letter case resolves")
        << std::vector<FontRecord> {record("e", {"Elm"}, {"Regular"})} << QStringList {"Elm"} << "ELM"
        << "e";
}

// Builds a catalogue from the row's records and checks the list of names, the face chosen for one
// family, and an unknown name.
void TestFontEngine::catalogueRules()
{
    QFETCH(std::vector<FontRecord>, records);
    QFETCH(QStringList, names);
    QFETCH(QString, family);
    QFETCH(QString, file);
    const FontCatalogue cat = FontCatalogue::fromRecords(records);
    QCOMPARE(cat.names(), names);
    // QVERIFY leaves the function when it fails, so the next line doesn't dereference a missing
    // face.
    QVERIFY(cat.face(family));
    QCOMPARE(QString::fromUtf8(cat.face(family)->file), file);
    // The catalogue answers an unknown family with nothing; it doesn't put the fallback face in
    // its place.
    QVERIFY(!cat.face(QStringLiteral("Unknown")));
}

// Here the rows ask for a weight and a slant as well, and expect both the file and the style name
// that belongs to the family asked for.
void TestFontEngine::styledFaces_data()
{
    QTest::addColumn<std::vector<FontRecord>>("records");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("weight");
    QTest::addColumn<int>("slant");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("style"); // as Qt lists the face for that family

    // The regular face comes last, so that none of the four requests can succeed just by falling
    // back on it as the first record.
    const std::vector<FontRecord> four {
        record("bi", {"A"}, {"Bold Italic"}, 200, 100), record("b", {"A"}, {"Bold"}, 200),
        record("i", {"A"}, {"Italic"}, 80, 100), record("r", {"A"}, {"Regular"})};
    QTest::addRow("regular") << four << "A" << 80 << 0 << "r"
                             << "Regular";
    QTest::addRow("bold") << four << "A" << 200 << 0 << "b"
                          << "Bold";
    QTest::addRow("italic") << four << "A" << 80 << 100 << "i"
                            << "Italic";
    QTest::addRow("bold italic") << four << "A" << 200 << 100 << "bi"
                                 << "Bold Italic";
    // Asked for 200, the weights 50, 80 and 100 are 150, 120 and 100 away, so the medium face is
    // nearest.
    QTest::addRow("no bold face: the nearest weight")
        << std::vector<FontRecord> {record("l", {"A"}, {"Light"}, 50), record("r", {"A"}, {"Regular"}),
                                    record("m", {"A"}, {"Medium"}, 100)}
        << "A" << 200 << 0 << "m"
        << "Medium";
    // The slants don't have to be equal: 110 is 10 away from the 100 asked for, the upright face
    // 100 away.
    QTest::addRow("an oblique face for italic")
        << std::vector<FontRecord> {record("r", {"A"}, {"Regular"}), record("o", {"A"}, {"Oblique"}, 80, 110)}
        << "A" << 80 << 100 << "o"
        << "Oblique";
    // Both faces are upright and miss the slant equally, so the weight decides: 80 matches exactly
    // and 200 doesn't.
    QTest::addRow("no slanted face: the upright one")
        << std::vector<FontRecord> {record("b", {"A"}, {"Bold"}, 200), record("r", {"A"}, {"Regular"})} << "A"
        << 80 << 100 << "r"
        << "Regular";
    // The file's first style is "Light", but B Light is its second family, so the second style is
    // the right one.
    QTest::addRow("a typographic subfamily: its own style name")
        << std::vector<FontRecord> {record("light", {"B", "B Light"}, {"Light", "Regular"}, 50),
                                    record("regular", {"B"}, {"Regular"})}
        << "B Light" << 80 << 0 << "light"
        << "Regular";
    // Unlike the row before, the second name is a translation of the first. The style must not be
    // the translated one at the same position but that of the first name.
    QTest::addRow("a translated name: the style of the first name") << std::vector<FontRecord> {record(
        "c", {"C", "Ц"}, {"Regular", "Обычный"}, 80, 0, "TrueType", "", {"en", "ru"})}
                                                                    << "Ц" << 80 << 0 << "c"
                                                                    << "Regular";
    // Two bold faces fit equally by weight. The bracketed foundry rules out d1b, which comes
    // earlier in the list.
    QTest::addRow("one foundry of several")
        << std::vector<FontRecord> {record("d1", {"D"}, {"Regular"}, 80, 0, "TrueType", "urw"),
                                    record("d1b", {"D"}, {"Bold"}, 200, 0, "TrueType", "urw"),
                                    record("d2b", {"D"}, {"Bold"}, 200, 0, "Type 1", "adobe")}
        << "D [adobe]" << 200 << 0 << "d2b"
        << "Bold";
    QTest::addRow("a name in other letter case")
        << std::vector<FontRecord> {record("e", {"Elm"}, {"Regular"}), record("eb", {"Elm"}, {"Bold"}, 200)}
        << "ELM" << 200 << 0 << "eb"
        << "Bold";
}

// Checks the chosen file and style name, and also that styledFace() and face() agree on the
// regular upright face. If they differed, a label and text set in the same family would show
// different faces.
void TestFontEngine::styledFaces()
{
    QFETCH(std::vector<FontRecord>, records);
    QFETCH(QString, family);
    QFETCH(int, weight);
    QFETCH(int, slant);
    QFETCH(QString, file);
    QFETCH(QString, style);
    const FontCatalogue cat = FontCatalogue::fromRecords(records);
    const std::optional<StyledFace> face = cat.styledFace(family, weight, slant);
    QVERIFY(face);
    QCOMPARE(QString::fromUtf8(face->ref.file), file);
    QCOMPARE(face->style, style);
    // The regular upright face is the one the labels use.
    QCOMPARE(cat.styledFace(family, 80, 0)->ref, *cat.face(family));
    // An unknown family gives an empty result whatever weight and slant are asked for.
    QVERIFY(!cat.styledFace(QStringLiteral("Unknown"), weight, slant));
}

// Compares the engine's family list with Qt's after making both alike: Qt's generic names are
// taken out, and letter case is folded on both sides.
void TestFontEngine::familyNamesAsQtNamesThem()
{
    const QStringList ours = FontEngine::instance().familyNames();
    for (const QString &name :
         {QStringLiteral("Foo"), QStringLiteral("FOO"), QStringLiteral("Twice"), kLong, kGreek, kArabic, kCjk,
          QStringLiteral("Symbolic"), QStringLiteral("Broken Face"), QStringLiteral("nofamily"),
          QStringLiteral("Styled Family"), QStringLiteral("Vanished Face"), kFallbackFamily})
        QVERIFY2(ours.count(name) == 1, qPrintable(name));
    // A set drops duplicates, so equal sizes mean that no name is listed twice.
    QCOMPARE(QSet<QString>(ours.begin(), ours.end()).size(), ours.size());
    // Fontconfig names a face without a family name (or with an empty one) after its file.
    QVERIFY(!ours.contains(QString()));

    // Qt folds names that differ only in letter case into one family, and adds its generic names.
    QSet<QString> qtFolded;
    for (const QString &name : QFontDatabase::families()) {
        // The generic names stand for no installed file, so the engine doesn't list them.
        if (!kQtGenericFamilies.contains(name))
            qtFolded << name.toCaseFolded();
    }
    QSet<QString> oursFolded;
    for (const QString &name : ours)
        oursFolded << name.toCaseFolded();
    QCOMPARE(oursFolded, qtFolded);
    // Folding made "Foo" and "FOO" one entry in the compared sets; the engine's own list keeps
    // both and so is longer by one.
    QCOMPARE(ours.size(), qtFolded.size() + 1); // "Foo" and "FOO"
    QCOMPARE(FontEngine::instance().screenFontCount(), ours.size());
    QCOMPARE(FontEngine::instance().fallbackFamily(), kFallbackFamily);
}

void TestFontEngine::metricsMatchQt_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("points");

    // Picks two of the generated families by the number at the end of their names, because the
    // full names are up to the font set.
    const QStringList generated = [] {
        QStringList out;
        for (const QString &name : FontEngine::instance().familyNames()) {
            if (name.endsWith(QLatin1String("00001")) || name.endsWith(QLatin1String("00007")))
                out << name;
        }
        return out;
    }();
    // Stops here if the font set no longer makes both numbers; otherwise rows would silently be
    // missing, and generated[0] below might not exist.
    QVERIFY(generated.size() == 2);
    // At 96 dots an inch these are 13, 16 and 21.33 pixels, so a size that is no whole number of
    // pixels is measured too.
    for (const double points : {9.75, 12.0, 16.0}) {
        for (const QString &family : generated
                 + QStringList {QStringLiteral("Styled Family"), QStringLiteral("Symbolic"),
                                QStringLiteral("nofamily"), kFallbackFamily,
                                QStringLiteral("Liberation Serif"), QStringLiteral("Liberation Mono"),
                                QStringLiteral("DejaVu Serif"), QStringLiteral("Colour Face")})
            QTest::addRow("%s %gpt", qPrintable(family), points) << family << family << points;
        // The set holds this family just as a bold file, so both Qt and the engine have to make do
        // with a bold face for a regular request.
        QTest::addRow("only a bold face %gpt", points)
            << QStringLiteral("Liberation Sans") << QStringLiteral("Liberation Sans") << points;
        // Letter pairs such as "AV" and "To" are usually moved closer together, so adding up the
        // single advances would not do for this text.
        QTest::addRow("kerned text %gpt", points)
            << generated[0] << QStringLiteral("AVATAR Wave, Tokyo.") << points;
        QTest::addRow("long name %gpt", points) << kLong << kLong << points;
    }
}

// Measures a text with Qt and with the engine at the same size and allows half a pixel of
// difference in advance, ascent, descent and line height.
void TestFontEngine::metricsMatchQt()
{
    QFETCH(QString, family);
    QFETCH(QString, text);
    QFETCH(double, points);
    const QFont font = qtFont(family, points);
    // Qt replaces a family it can't find without a word. This check and the next make sure that
    // the face Qt measures is the one meant; otherwise two different fonts would be compared.
    QCOMPARE(QFontInfo(font).family(), family);
    const QString style = QFontInfo(font).styleName();
    QVERIFY2(style == QLatin1String("Regular") || style == QLatin1String("Book")
                 || family == QLatin1String("Liberation Sans"),
             qPrintable(style));
    const QFontMetricsF qt(font);
    const FontEngine::Metrics m = FontEngine::instance().measure(family, text, pixelSizeFor(points));
    QVERIFY2(qAbs(m.advance - qt.horizontalAdvance(text)) <= 0.5,
             qPrintable(QString::number(m.advance) + " vs " + QString::number(qt.horizontalAdvance(text))));
    QVERIFY2(qAbs(m.ascent - qt.ascent()) <= 0.5,
             qPrintable(QString::number(m.ascent) + " vs " + QString::number(qt.ascent())));
    QVERIFY2(qAbs(m.descent - qt.descent()) <= 0.5,
             qPrintable(QString::number(m.descent) + " vs " + QString::number(qt.descent())));
    QVERIFY(qAbs(m.lineHeight() - qt.height()) <= 0.5);
}

void TestFontEngine::fallbackForMissingCharacters_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("text");
    QTest::addRow("Greek name") << kGreek << kGreek;
    QTest::addRow("Arabic name") << kArabic << kArabic;
    // A mixed text: the letters the face has, followed by Greek ones for which the engine must
    // change to the fallback in the middle of the line.
    QTest::addRow("Latin face, Greek text") << QStringLiteral("Foo") << QStringLiteral("Foo Ωμέγα");
}

// A face without the letters of its own name shows them in the fallback face: with the fallback's
// advances, not blank, and not with the huge advances of missing glyphs.
void TestFontEngine::fallbackForMissingCharacters()
{
    QFETCH(QString, family);
    QFETCH(QString, text);
    FontEngine &engine = FontEngine::instance();
    const double px = pixelSizeFor(12);
    const FontEngine::Metrics m = engine.measure(family, text, px);
    const FontEngine::Metrics fallback = engine.measure(kFallbackFamily, text, px);
    // Missing glyphs often have wide boxes in place of letters, so an advance close to the
    // fallback's shows that its glyphs were measured. A pixel is allowed here, but half a pixel
    // against Qt below.
    QVERIFY2(qAbs(m.advance - fallback.advance) <= 1.0,
             qPrintable(QString::number(m.advance) + " vs " + QString::number(fallback.advance)));
    const QFontMetricsF qt(qtFont(family, 12));
    QVERIFY(qAbs(m.advance - qt.horizontalAdvance(text)) <= 0.5);
    QVERIFY(qAbs(m.lineHeight() - qt.height()) <= 0.5);
    // More than five dark pixels a character on average, so a text of ten characters needs over
    // 50. This catches a label that is measured rightly but drawn blank.
    QVERIFY(inkPixels(family, text, px) > 5 * text.size());
}

// The families alone are the data, since each is drawn with its own name. Two rows are about the
// lookup rather than a damaged file: one family was never installed, and one has a name for whose
// characters no face has glyphs.
void TestFontEngine::damagedAndOddFonts_data()
{
    QTest::addColumn<QString>("family");
    QTest::addRow("glyph data cut off") << QStringLiteral("Broken Face");
    QTest::addRow("file emptied after caching") << QStringLiteral("Vanished Face");
    QTest::addRow("symbol map only") << QStringLiteral("Symbolic");
    QTest::addRow("no family name") << QStringLiteral("nofamily");
    QTest::addRow("no such family") << QStringLiteral("No Such Family");
    QTest::addRow("no glyphs for its name, nor the fallback") << kCjk;
}

// Whatever is wrong with a face, its label gets a sane size and visible ink, without a crash.
void TestFontEngine::damagedAndOddFonts()
{
    QFETCH(QString, family);
    FontEngine &engine = FontEngine::instance();
    engine.clearCaches();
    const double px = pixelSizeFor(12);
    for (int round = 0; round < 2; ++round) { // cold, then with the face already open
        // Without this the second round would get the stored result of the first and not measure
        // with the open face at all.
        engine.forgetMeasurements();
        const FontEngine::Metrics m = engine.measure(family, family, px);
        // Wide bounds, because the face that ends up being used isn't fixed. For the eight letters
        // of "Symbolic" at 16 pixels the advance has to lie between 38.4 and 192.
        QVERIFY2(m.advance > 0.3 * px * family.size() && m.advance < 1.5 * px * family.size(),
                 qPrintable(QString::number(m.advance)));
        QVERIFY(m.lineHeight() > px && m.lineHeight() < 2 * px);
        QVERIFY(inkPixels(family, family, px) > 5 * family.size());
    }
    // An empty text has no width but still the height of a line, so a label without text keeps its
    // place in a layout.
    QCOMPARE(engine.measure(family, QString(), px).advance, 0.0);
    QVERIFY(engine.measure(family, QString(), px).lineHeight() > px);
}

// Draws a colour face with a black pen and counts strongly red and nearly black pixels. Red ink
// and not one black pixel show that the glyphs' own colours were used and the pen's was not.
void TestFontEngine::colourGlyphsKeepTheirColours()
{
    QImage image(400, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    FontEngine::instance().draw(p, QPointF(10, 10), QStringLiteral("Colour Face"),
                                QStringLiteral("Colour Face"), pixelSizeFor(16), Qt::black);
    p.end();
    int red = 0;
    int black = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            red += qRed(c) > 150 && qGreen(c) < 80 && qBlue(c) < 80;
            black += qRed(c) < 60 && qGreen(c) < 60 && qBlue(c) < 60;
        }
    }
    QVERIFY2(red > 100, qPrintable(QString::number(red)));
    QCOMPARE(black, 0);
}

void TestFontEngine::measureAllEqualsMeasure()
{
    FontEngine &engine = FontEngine::instance();
    std::vector<FontEngine::MeasureJob> jobs;
    // The name that isn't installed takes the batch through the fallback face as well.
    const QStringList families = engine.familyNames() + QStringList {QStringLiteral("No Such Family")};
    for (int round = 0; round < 6; ++round) { // enough jobs for every core
        for (const QString &family : families) {
            // Rounds 0 and 1 measure the families' own names at 16 and 12 points, and rounds 2 to
            // 5 a common text at the same two sizes. Rounds 4 and 5 repeat 2 and 3, so the batch
            // also holds jobs that are equal.
            const double px = pixelSizeFor(round % 2 ? 12 : 16);
            jobs.push_back({family, round < 2 ? family : QStringLiteral("The quick brown fox"), px, {}});
        }
    }
    // Six rounds need at least 22 families to get here: 6 * 22 = 132, while 21 would give 126.
    QVERIFY(jobs.size() >= 128);
    engine.clearCaches();
    engine.forgetMeasurements();
    engine.measureAll(jobs);
    // Both the faces and the stored measurements are dropped between the batch and the single
    // calls. Otherwise measure() could hand back what measureAll() had stored, and the comparison
    // would prove nothing.
    engine.clearCaches();
    engine.forgetMeasurements();
    for (const FontEngine::MeasureJob &job : jobs) {
        const FontEngine::Metrics m = engine.measure(job.family, job.text, job.pixelSize);
        QCOMPARE(job.result.advance, m.advance);
        QCOMPARE(job.result.ascent, m.ascent);
        QCOMPARE(job.result.descent, m.descent);
    }

    // Measured along at another size while the faces were open, then kept: the same as alone.
    const double other[] = {pixelSizeFor(20)};
    std::vector<FontEngine::MeasureJob> along;
    for (const QString &family : families)
        along.push_back({family, family, other[0], {}});
    engine.clearCaches();
    engine.forgetMeasurements();
    // The extra size is measured along with the jobs. Nothing is forgotten before the next call,
    // so that one can be answered from what was kept; the single calls after the clearing then
    // measure anew.
    engine.measureAll(jobs, other);
    engine.measureAll(along);
    engine.clearCaches();
    engine.forgetMeasurements();
    for (const FontEngine::MeasureJob &job : along) {
        const FontEngine::Metrics m = engine.measure(job.family, job.text, job.pixelSize);
        QCOMPARE(job.result.advance, m.advance);
        QCOMPARE(job.result.ascent, m.ascent);
        QCOMPARE(job.result.descent, m.descent);
    }
}

// Draws each family's name in a row of its own, 40 pixels apart, in the order given. Two pictures
// made from the same list can then be compared pixel by pixel.
QImage drawAll(const QStringList &families, double px)
{
    QImage image(1200, 40 * int(families.size()), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    for (int i = 0; i < families.size(); ++i)
        FontEngine::instance().draw(p, QPointF(5, 40 * i), families[i], families[i], px, Qt::darkBlue);
    return image;
}

// Labels rasterized ahead, on the preparing thread or on all cores, look exactly as those rasterized
// when drawn; and dropping the caches while the preparing thread works is safe.
void TestFontEngine::preparedInkDrawsTheSame()
{
    FontEngine &engine = FontEngine::instance();
    const QStringList families = engine.familyNames() + QStringList {QStringLiteral("No Such Family")};
    const double px = pixelSizeFor(12);
    std::vector<FontEngine::InkJob> jobs;
    for (const QString &family : families)
        jobs.push_back({family, family, px});

    // With empty caches the labels are rasterized while they are drawn. This picture is the
    // reference for the other ways below.
    engine.clearCaches();
    const QImage direct = drawAll(families, px);
    engine.clearCaches();
    engine.prepareInk(jobs);
    engine.waitForPreparedInk();
    // Read after the thread has finished, so that what drawing adds to the count can be told from
    // what was prepared.
    const int prepared = engine.renderCount();
    QCOMPARE(drawAll(families, px), direct);
    // Colour pictures carry the colour they were made with: those are made again in another one.
    const int remade = engine.renderCount() - prepared;

    engine.clearCaches();
    engine.rasterizeAll(jobs);
    QCOMPARE(drawAll(families, px), direct);

    // A page made on all cores while the preparing thread has work, which waits meanwhile: it goes
    // on afterwards, and nothing more is left to make when everything is drawn.
    engine.clearCaches();
    // The second half goes to the preparing thread first, so it has work when the first half is
    // made on all cores. The two spans don't overlap and together cover each job once.
    const std::size_t half = jobs.size() / 2;
    engine.prepareInk(std::span(jobs).subspan(half));
    engine.rasterizeAll(std::span(jobs).first(half));
    engine.waitForPreparedInk();
    const int made = engine.renderCount();
    QCOMPARE(drawAll(families, px), direct);
    // Drawing may add just the colour pictures counted above. A larger difference would mean that
    // a job of either half was lost when the two ways of preparing met.
    QCOMPARE(engine.renderCount() - made, remade);

    // Queues work and drops the caches at once, many times over, so that clearing is likely to
    // meet the thread in the middle of a label.
    for (int round = 0; round < 20; ++round) {
        engine.prepareInk(jobs);
        engine.clearCaches();
    }
    engine.prepareInk(jobs);
    QCOMPARE(drawAll(families, px), direct); // while the thread may still be at work
}

// A page of labels drawn by the engine (left) and by Qt's drawText (right): kept as a picture, and
// each label's ink must lie where Qt puts it, within a pixel.
void TestFontEngine::drawnLikeQt()
{
    FontEngine &engine = FontEngine::instance();
    QStringList families;
    for (const QString &name : engine.familyNames()) {
        // Qt draws nothing sensible for damaged files, and other boxes for glyphs no face has.
        if (name != QLatin1String("Broken Face") && name != QLatin1String("Vanished Face") && name != kCjk)
            families << name;
    }
    const double points = 12;
    const double px = pixelSizeFor(points);
    // Two font sizes a row, 32 pixels at 96 dots an inch, which leaves room between the lines of
    // ink.
    const int rowHeight = int(px * 2);
    // Each half must be wide enough for the longest label, kLong with its 64 letters. Ink running
    // over from the left would be taken for Qt's.
    const int half = 1100;
    // One row more than there are families, for the margin of 10 pixels at the top and the last
    // label's descent.
    QImage image(2 * half, rowHeight * int(families.size() + 1), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    std::vector<QPoint> origins;
    for (int i = 0; i < families.size(); ++i) {
        const QPoint origin(10, 10 + i * rowHeight);
        origins.push_back(origin);
        engine.draw(p, origin, families[i], families[i], px, Qt::black);
        const QFont font = qtFont(families[i], points);
        p.setFont(font);
        p.setPen(Qt::black);
        // The engine takes the top left corner of the label, drawText() the baseline, so Qt's
        // ascent is added to put both at the same height.
        p.drawText(QPointF(origin.x() + half, origin.y() + QFontMetricsF(font).ascent()), families[i]);
    }
    p.end();
    const QString dir = qEnvironmentVariable("TYPORAMA_ARTIFACTS_DIR", QDir::currentPath());
    QDir().mkpath(dir);
    const QString path = QDir(dir).filePath(QStringLiteral("fontengine-vs-qt.png"));
    // Saved before the boxes are compared, so that the picture is there to look at when a label
    // fails.
    QVERIFY(image.save(path));
    qInfo("comparison picture: %s", qPrintable(path));

    for (int i = 0; i < families.size(); ++i) {
        // The band begins a quarter row above the label, to catch ink that rises over its top.
        // With rows of 32 pixels it covers 8 above the origin to 23 below, and the next band
        // starts right after it, so each label's ink is looked for in its own band.
        const QRect band(0, origins[std::size_t(i)].y() - rowHeight / 4, half, rowHeight);
        const QRect ours = inkBox(image, band);
        // Moved back by one half, so that both boxes are in the same coordinates.
        const QRect theirs = inkBox(image, band.translated(half, 0)).translated(-half, 0);
        // Two blank labels would give equal empty boxes and pass the comparison below.
        QVERIFY2(!ours.isEmpty() && !theirs.isEmpty(), qPrintable(families[i]));
        const auto near = [](int a, int b) { return qAbs(a - b) <= 1; };
        QVERIFY2(near(ours.left(), theirs.left()) && near(ours.right(), theirs.right())
                     && near(ours.top(), theirs.top()) && near(ours.bottom(), theirs.bottom()),
                 qPrintable(QStringLiteral("%1: engine %2,%3 %4x%5, Qt %6,%7 %8x%9")
                                .arg(families[i])
                                .arg(ours.x())
                                .arg(ours.y())
                                .arg(ours.width())
                                .arg(ours.height())
                                .arg(theirs.x())
                                .arg(theirs.y())
                                .arg(theirs.width())
                                .arg(theirs.height())));
    }
}

namespace {
// A font file's records as fontconfig itself queries the file.
std::vector<FontRecord> fontconfigRecords(const QByteArray &file)
{
    // The reference for FontCatalogue::queryFile(): fontconfig reads the file directly, without it
    // having to be installed, and the fields are copied into the same record type.
    std::vector<FontRecord> out;
    FcFontSet *set = FcFontSetCreate();
    int count = 0;
    // The id with all bits set asks for each face and each named instance in the file, not for a
    // single one. A file that can't be read as a font adds nothing to the set.
    FcFreeTypeQueryAll(reinterpret_cast<const FcChar8 *>(file.constData()), ~0U, nullptr, &count, set);
    for (int i = 0; i < set->nfont; ++i) {
        FcPattern *p = set->fonts[i];
        FontRecord r;
        FcChar8 *value = nullptr;
        // A pattern can hold several values of a property. They are read by position until there
        // is no match, which keeps names and styles in fontconfig's order.
        for (int k = 0; FcPatternGetString(p, FC_FAMILY, k, &value) == FcResultMatch; ++k)
            r.families << QString::fromUtf8(reinterpret_cast<const char *>(value));
        for (int k = 0; FcPatternGetString(p, FC_STYLE, k, &value) == FcResultMatch; ++k)
            r.styles << QString::fromUtf8(reinterpret_cast<const char *>(value));
        if (FcPatternGetString(p, FC_FOUNDRY, 0, &value) == FcResultMatch)
            r.foundry = QString::fromUtf8(reinterpret_cast<const char *>(value));
        if (FcPatternGetString(p, FC_FILE, 0, &value) == FcResultMatch)
            r.file = QByteArray(reinterpret_cast<const char *>(value));
        // Where a pattern has no plain integer, such as a range of weights in a variable font, the
        // call leaves the record's default as it was.
        FcPatternGetInteger(p, FC_INDEX, 0, &r.index);
        FcPatternGetInteger(p, FC_WEIGHT, 0, &r.weight);
        FcPatternGetInteger(p, FC_SLANT, 0, &r.slant);
        out.push_back(r);
    }
    // The strings belong to the patterns in the set. The record has its own copies by now, so the
    // set can go.
    FcFontSetDestroy(set);
    return out;
}
} // namespace

// A file the user opens gets the records fontconfig would list for it were it installed: every
// face of a collection, every named instance of a variable font, nothing for what is no font.
void TestFontEngine::fileQueryAsFontconfigListsIt()
{
    // A second font set in a temporary folder, with a collection and a variable font. It is
    // created but not installed, like a file the user opens from anywhere.
    QTemporaryDir extra;
    QVERIFY(extra.isValid());
    FontSetOptions more;
    more.collection = {QStringLiteral("Collected One"), QStringLiteral("Collected Two")};
    more.variable = {QStringLiteral("Variable Face")};
    more.fallback = false;
    QCOMPARE(FontSet::create(extra.path(), more), QString());
    QStringList files;
    for (const QString &folder :
         {FontSet::fontsPath(FontSet::installedFolder()), FontSet::fontsPath(extra.path())}) {
        for (const QString &name : QDir(folder).entryList(QDir::Files, QDir::Name))
            files << QDir(folder).filePath(name);
    }
    for (const QString &name : std::as_const(files)) {
        const QByteArray file = QFile::encodeName(name);
        const std::vector<FontRecord> theirs = fontconfigRecords(file);
        const std::vector<FontRecord> ours = FontCatalogue::queryFile(file);
        // Checked first, because the loop reads theirs by the index of ours. The records also have
        // to come in the same order.
        QCOMPARE(ours.size(), theirs.size());
        for (std::size_t i = 0; i < ours.size(); ++i) {
            const QString at = QStringLiteral("%1, face %2").arg(name).arg(i);
            QVERIFY2(ours[i].families == theirs[i].families, qPrintable(at));
            QVERIFY2(ours[i].styles == theirs[i].styles, qPrintable(at));
            QVERIFY2(ours[i].foundry == theirs[i].foundry && ours[i].file == theirs[i].file, qPrintable(at));
            QVERIFY2(ours[i].index == theirs[i].index && ours[i].weight == theirs[i].weight
                         && ours[i].slant == theirs[i].slant,
                     qPrintable(at));
        }
    }
    // Among them: the collection's two faces; the variable font's default, Light and Bold (its
    // Regular is the default) and the font as a whole.
    const QDir made(FontSet::fontsPath(extra.path()));
    QCOMPARE(
        FontCatalogue::queryFile(QFile::encodeName(made.filePath(QStringLiteral("collection.ttc")))).size(),
        std::size_t(2));
    const QStringList variable = made.entryList({QStringLiteral("w*.ttf")});
    QCOMPARE(variable.size(), 1);
    // Default, Light, Bold and the whole font make four; a fifth would mean that the Regular
    // instance was counted beside the default it equals.
    QCOMPARE(FontCatalogue::queryFile(QFile::encodeName(made.filePath(variable[0]))).size(), std::size_t(4));
}

// Runs last: it changes the fonts installed.
void TestFontEngine::screenFontCountFollowsTheSystem()
{
    // Shows the difference between two answers: the count looks at the system each time, while the
    // list of names stays as it was when the catalogue was made.
    FontEngine &engine = FontEngine::instance();
    const int before = engine.screenFontCount();
    const QStringList names = engine.familyNames();
    // Fontconfig compares folder times in whole seconds with the time it last looked.
    QTest::qWait(1100);
    // A folder inside the installed one, so fontconfig finds it when it looks there again and
    // needs no new configuration.
    const QString extra =
        QDir(FontSet::fontsPath(FontSet::installedFolder())).filePath(QStringLiteral("later"));
    FontSetOptions later;
    later.names = QStringList {QStringLiteral("Installed Later")};
    later.fallback = false;
    QCOMPARE(FontSet::create(extra, later), QString());
    // One family more, and one less: looking again, fontconfig drops the file emptied behind its back.
    QCOMPARE(engine.screenFontCount(), before + 1 - 1);
    // A catalogue made now from the current list no longer has the emptied face, while the
    // engine's own names, compared next, still do.
    QVERIFY(!FontCatalogue::fromRecords(FontCatalogue::listRecords())
                 .names()
                 .contains(QStringLiteral("Vanished Face")));
    QCOMPARE(engine.familyNames(), names); // the catalogue of this run stays
}

// Qt draws a held face from the copy, not from its file: the installed file of the same family and
// style is never mapped. The faces of a collection share one copy; a face that cannot be read
// gives the fallback face; copies go once no hold claims them.
void TestFontEngine::heldFacesAreCopies()
{
    OwnedFaces &owned = OwnedFaces::instance();
    // Drops copies no hold claims any more, so that the counts below start from zero.
    owned.dropUnused();
    QCOMPARE(owned.fileCount(), 0);
    const QString styled = QStringLiteral("Styled Family");
    struct Case {
        QString family;
        bool bold;
        std::optional<StyledFace> face;
    };
    // Four requests for three files: the styled family has one each for regular and bold, and the
    // two gathered families are faces of one collection.
    QList<Case> cases {{styled, false, {}},
                       {styled, true, {}},
                       {QStringLiteral("Gathered One"), false, {}},
                       {QStringLiteral("Gathered Two"), false, {}}};
    qint64 bytes = 0;
    QSet<QByteArray> files;
    for (Case &c : cases) {
        c.face = FontEngine::instance().styledFace(c.family, c.bold, false);
        QVERIFY(c.face);
        // A file's size is added just the first time it appears, since the collection is to be
        // copied once for its two faces. This has to be asked before the file joins the set.
        if (!files.contains(c.face->ref.file))
            bytes += QFileInfo(QFile::decodeName(c.face->ref.file)).size();
        files << c.face->ref.file;
    }
    QCOMPARE(files.size(), 3);
    // The second round starts after the copies were given up, and must work as the first did.
    for (int round = 0; round < 2; ++round) {
        std::vector<OwnedFaces::Hold> holds;
        for (const Case &c : cases) {
            // The holds stay in the vector until the end of the round. If one ended with its case,
            // its copy would be unclaimed and the counts after the loop could not be relied on.
            holds.push_back(owned.hold(c.family, c.bold, false));
            QVERIFY(holds.back().isOwn());
            QFont font(c.family);
            font.setPixelSize(40);
            font.setBold(c.bold);
            holds.back().applyTo(font);
            // Has to come before isMapped(): Qt opens a file when it draws, so without this the
            // check would pass without having tested anything.
            drawWith(font);
            QCOMPARE(QFontInfo(font).family(), c.family);
            QCOMPARE(QFontInfo(font).styleName(), c.face->style);
            QVERIFY2(!isMapped(c.face->ref.file), c.face->ref.file.constData());
        }
        QCOMPARE(owned.fileCount(), 3);
        QCOMPARE(owned.byteCount(), bytes);

        // An emptied file, and a name that is not installed: the fallback face, held too.
        for (const QString &family : {QStringLiteral("Vanished Face"), QStringLiteral("Nowhere Sans")}) {
            // Both requests end at the same fallback face and share its copy, which makes four
            // files and not five.
            holds.push_back(owned.hold(family, false, false));
            QVERIFY(!holds.back().isOwn());
            QFont font(family);
            holds.back().applyTo(font);
            QCOMPARE(font.family(), kFallbackFamily);
        }
        QCOMPARE(owned.fileCount(), 4);
        // Nothing may go here, as the holds are still alive; the same call after clear() has to
        // drop everything.
        owned.dropUnused();
        QCOMPARE(owned.fileCount(), 4);
        holds.clear();
        // Given up, and held again: Qt's database, filled again, still draws from the copies.
        owned.dropUnused();
        QCOMPARE(owned.fileCount(), 0);
        QCOMPARE(owned.byteCount(), 0);
    }
}

// Makes the application object and runs the slots. The moc file is included after it because the
// Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestFontEngine)
#include "tst_fontengine.moc"
