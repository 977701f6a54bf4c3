// SPDX-License-Identifier: MIT
// The built program used as a person would: it runs on the real display with a window manager,
// a driver clicks and types through the X server and reads the windows back over AT-SPI, and a
// page is printed on the PDF printer. Closing the frame must end the program.
// The same session runs at 96 DPI, at 144 DPI (TYPORAMA_RUN, on the display named by
// TYPORAMA_DISPLAY_144) with the toolkit's scaling off as the tests set it, at 144 DPI with the
// toolkit's default scaling (1.5 from the desktop's DPI), and on a screen the user scales 2x
// (QT_SCALE_FACTOR, on the display of TYPORAMA_DISPLAY_2X, 96 DPI and twice the size): the program's
// twips follow the screen, so what it lays out and prints must be the same in twips at all four.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <vector>

#include "FontSet.h"
#include "QueuePaper.h"
#include "TestSupport.h"
#include "engine/FontEngine.h"
#include "fonts/LabelLayout.h"
#include "shell/Rounding.h"

namespace {

constexpr float kMargin = 360; // normal display: left margin, column gap, top margin and reserve
constexpr float kPrintableMargin = 720;
constexpr float kSheetWidth = 12240; // printable display: US Letter in twips
constexpr float kSheetHeight = 15840;
constexpr float kSampleHeight = 25 * 16; // a label holding the sample text, at 16 points

// The page split must be the same at every screen, but the frame's inner height is not quite the
// same in twips: openbox's title bar keeps its pixels and the menu bar rounds differently, so the
// font window is 13800 twips high at 96 DPI, 13860 at 144, 13920 at 144 scaled and 13845 at 2x
// (whose screen is a little less than twice as high for it). The families copy DejaVu Serif Bold,
// whose line is 282 twips high at 12 points at both DPIs (282.19 and 281.88 before rounding, so
// every top moves by the same whole 282 twips): a column holds 47 labels for any height from 13692
// to 13973 twips, 50 twips or more clear of all four; with one column a page (the wide label) that
// is a page.
const QString kFixtureFace = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf");
constexpr int kPageOneLabels = 47;

QRect rectOf(const QJsonValue &v)
{
    const QJsonArray a = v.toArray();
    return QRect(a.at(0).toInt(), a.at(1).toInt(), a.at(2).toInt(), a.at(3).toInt());
}

// What the program's labels measure at a screen's twips per pixel: width and height in twips.
struct Sizes {
    std::vector<float> widths;
    std::vector<float> heights;
};

Sizes measureLabels(const QStringList &names, float points, float twipsPerPixel)
{
    Sizes s;
    const double pixels = double(points) * 20.0 / twipsPerPixel;
    for (const QString &name : names) {
        const FontEngine::Metrics m = FontEngine::instance().measure(name, name, pixels);
        s.widths.push_back(float(m.advance * twipsPerPixel));
        s.heights.push_back(float(m.lineHeight() * twipsPerPixel));
    }
    return s;
}

LabelLayout::Result layOut(float width, float height, float margin, float columnWidth,
                           const std::vector<float> &heights)
{
    return LabelLayout::layout({width, height, margin, margin, columnWidth, heights});
}

// Label i's place in whole twips; label 0 stands at the margins.
QPoint placeOf(const LabelLayout::Result &r, int i, float margin)
{
    if (i == 0)
        return QPoint(int(margin), int(margin));
    return QPoint(r.places[std::size_t(i)].left, r.places[std::size_t(i)].top);
}

} // namespace

class TestEndToEnd : public QObject {
    Q_OBJECT
public:
    // This process only reads fonts and the printer's page; the program runs on the X display.
    static void initMain() { qputenv("QT_QPA_PLATFORM", "offscreen"); }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void personUsesTheProgram();

private:
    void checkScreenScale(const QJsonObject &seen);
    void checkPageOne(const QJsonObject &seen);
    void checkPrintedPage(const QJsonObject &seen);

    int m_dpi = 96;
    // Screen pixels per pixel of the program: the user's scale factor. The program's twips are per
    // pixel of its own; AT-SPI reports places in those pixels too, the window system in screen pixels.
    double m_scale = 1;
    float m_twipsPerPixel = 15;
    QTemporaryDir m_dir;
    QStringList m_catalogue;
    ProgramSession m_session;
};

void TestEndToEnd::initTestCase()
{
    QVERIFY(m_dir.isValid());
    if (qEnvironmentVariableIsEmpty("TYPORAMA_PDF_OUT") || qEnvironmentVariableIsEmpty("CUPS_SERVER"))
        QSKIP("needs the PDF printer that test.sh starts (CUPS_SERVER, TYPORAMA_PDF_OUT)");
    const QByteArray run = qEnvironmentVariableIsEmpty("TYPORAMA_RUN") ? "96" : qgetenv("TYPORAMA_RUN");
    QVERIFY2(run == "96" || run == "144" || run == "144scaled" || run == "2x",
             "TYPORAMA_RUN names the screen: 96, 144, 144scaled or 2x");
    QByteArray display = run.toUpper();
    if (run == "2x") {
        m_scale = 2;
        // The user's scale factor, and no setting of the tests' own that would turn scaling off.
        qputenv("QT_SCALE_FACTOR", "2");
        qunsetenv("QT_ENABLE_HIGHDPI_SCALING");
    } else if (run == "144scaled") {
        m_scale = 1.5; // the desktop's 144 DPI over the toolkit's 96
        qunsetenv("QT_ENABLE_HIGHDPI_SCALING");
        display = "144";
    } else {
        m_dpi = run.toInt();
    }
    m_twipsPerPixel = 1440.0F / float(m_dpi);
    if (run != "96") {
        display = qgetenv("TYPORAMA_DISPLAY_" + display);
        if (display.isEmpty())
            QSKIP("needs the displays that test.sh starts (TYPORAMA_DISPLAY_144, TYPORAMA_DISPLAY_2X)");
        qputenv("DISPLAY", display); // for the program and the driver
    }
    for (const char *tool : {"xdotool", "xprop", "xwininfo", "pdftotext", "dbus-daemon", "fc-list"})
        QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(), tool);

    // One label much wider than half the window: one column a page, so there are several pages.
    FontSetOptions options;
    for (int i = 0; i < 100; ++i)
        options.names << QStringLiteral("Face %1").arg(i, 3, 10, QLatin1Char('0'));
    options.names << QStringLiteral("Wide ") + QString(60, QLatin1Char('W'));
    options.base = kFixtureFace;
    const QString fonts = m_dir.filePath(QStringLiteral("fontset"));
    QCOMPARE(FontSet::create(fonts, options), QString());
    m_catalogue = FontSet::families(fonts);
    QVERIFY(m_catalogue.size() > options.names.size() / 2);
    FontSet::use(fonts); // this process measures the labels as the program does

    const QString error =
        m_session.start(QStringLiteral(TYPORAMA_BIN), FontSet::configPath(fonts), m_dir.path());
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestEndToEnd::cleanupTestCase()
{
    m_session.stop();
}

void TestEndToEnd::personUsesTheProgram()
{
    const QString catalogue = m_dir.filePath(QStringLiteral("catalogue.json"));
    {
        QFile f(catalogue);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(QJsonArray::fromStringList(m_catalogue)).toJson());
    }
    const QString sampleText = QStringLiteral("Jackdaws love my big sphinx");

    QProcess driver;
    driver.setProcessEnvironment(m_session.environment());
    driver.start(QStringLiteral(TYPORAMA_PYTHON),
                 {QStringLiteral(TYPORAMA_TESTS_DIR "/e2e_drive.py"), catalogue, sampleText,
                  qEnvironmentVariable("TYPORAMA_PDF_OUT")});
    QVERIFY(driver.waitForFinished(240000));
    const QByteArray err = driver.readAllStandardError();
    QVERIFY2(driver.exitStatus() == QProcess::NormalExit && driver.exitCode() == 0, err.constData());
    const QJsonObject seen = QJsonDocument::fromJson(driver.readAllStandardOutput()).object();
    QVERIFY2(!seen.isEmpty(), err.constData());
    QCOMPARE(seen.value(QStringLiteral("page1")).toArray().first().toString(), m_catalogue.first());
    QCOMPARE(seen.value(QStringLiteral("sample_window")).toString(),
             QStringLiteral("Sampling \u2068")
                 + seen.value(QStringLiteral("page2")).toArray().first().toString() + u'\u2069');

    checkScreenScale(seen);
    if (QTest::currentTestFailed())
        return;
    checkPageOne(seen);
    if (QTest::currentTestFailed())
        return;
    checkPrintedPage(seen);
    if (QTest::currentTestFailed())
        return;

    // The driver has closed the frame: the program ends by itself, and cleanly.
    QVERIFY2(m_session.program().waitForFinished(15000), "the program still runs after its frame was closed");
    QCOMPARE(m_session.program().exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_session.program().exitCode(), 0);
}

// Twips per pixel follow the screen: the sample window's client area, 8910 x 6960 twips, and the
// first column's left, 360 twips into the font window, come out in this screen's pixels (scaled by
// the scale factor on the screen itself; at a fractional factor the toolkit rounds the window's
// edges to screen pixels, so its size may be one pixel off).
void TestEndToEnd::checkScreenScale(const QJsonObject &seen)
{
    const QJsonArray client = seen.value(QStringLiteral("sample_client")).toArray();
    const QSize seenClient(client.at(0).toInt(), client.at(1).toInt());
    const QSize expected =
        QSize(roundHalfEven(8910 / m_twipsPerPixel), roundHalfEven(6960 / m_twipsPerPixel)) * m_scale;
    const int slack = m_scale == std::floor(m_scale) ? 0 : 1;
    QVERIFY2(std::abs(seenClient.width() - expected.width()) <= slack
                 && std::abs(seenClient.height() - expected.height()) <= slack,
             qPrintable(QStringLiteral("sample window's client %1 x %2, expected %3 x %4")
                            .arg(seenClient.width())
                            .arg(seenClient.height())
                            .arg(expected.width())
                            .arg(expected.height())));
    const QRect window = rectOf(seen.value(QStringLiteral("font_window")));
    const QRect first = rectOf(seen.value(QStringLiteral("page1_rects")).toArray().first());
    QCOMPARE(first.topLeft() - window.topLeft(), QPoint(1, 1) * roundHalfEven(kMargin / m_twipsPerPixel));
}

// Page 1 as shown is the layout in twips of the labels' sizes at this screen, converted to pixels;
// and that layout is the one the same window gets at 96 DPI, within the rounding explained below.
void TestEndToEnd::checkPageOne(const QJsonObject &seen)
{
    const QRect window = rectOf(seen.value(QStringLiteral("font_window")));
    const QJsonArray rects = seen.value(QStringLiteral("page1_rects")).toArray();
    const float tpp = m_twipsPerPixel;
    const float width = float(window.width()) * tpp; // the program reads its window in pixels too
    const float height = float(window.height()) * tpp;

    qInfo("font window %g x %g twips, %d labels on page 1", double(width), double(height), int(rects.size()));
    const Sizes here = measureLabels(m_catalogue, 12, tpp);
    const LabelLayout::Result layout =
        layOut(width, height, kMargin, LabelLayout::widest(here.widths), here.heights);
    QCOMPARE(rects.size(), layout.pageLastLabel.at(0) + 1);
    QCOMPARE(rects.size(), kPageOneLabels);
    QCOMPARE(seen.value(QStringLiteral("pages")).toInt(), layout.lastPage + 1);
    for (int i = 0; i < rects.size(); ++i) {
        const QPoint twips = placeOf(layout, i, kMargin);
        const QPoint expected(roundHalfEven(twips.x() / tpp), roundHalfEven(twips.y() / tpp));
        QVERIFY2(rectOf(rects.at(i)).topLeft() - window.topLeft() == expected,
                 qPrintable(QStringLiteral("label %1 at %2,%3 px in the window, laid out at %4,%5")
                                .arg(i)
                                .arg(rectOf(rects.at(i)).x() - window.x())
                                .arg(rectOf(rects.at(i)).y() - window.y())
                                .arg(expected.x())
                                .arg(expected.y())));
    }

    // The same window at 96 DPI. Heights at 12 points are 16 px x 15 twips or 24 px x 10 twips: the
    // same in twips but for the font's ascent and descent, each rounded to 1/64 px, so they differ
    // by dh < 0.5 twip. Each label's top is the one above's top plus its height, rounded to whole
    // twips, so the k-th label of a column may drift by up to k x (dh + 1) twips; widths likewise
    // move column c by c x (dW + 1). Reading a place in whole pixels adds half a pixel.
    const Sizes at96 = measureLabels(m_catalogue, 12, 15);
    const float w96 = LabelLayout::widest(at96.widths);
    const LabelLayout::Result reference = layOut(width, height, kMargin, w96, at96.heights);
    QCOMPARE(layout.pageFirstLabel, reference.pageFirstLabel);
    float dh = 0;
    for (std::size_t i = 0; i < here.heights.size(); ++i)
        dh = std::max(dh, std::abs(here.heights[i] - at96.heights[i]));
    const float dw = std::abs(LabelLayout::widest(here.widths) - w96);
    int row = 0;
    int column = 0;
    for (int i = 0; i < rects.size(); ++i) {
        const QPoint twips = placeOf(reference, i, kMargin);
        if (i > 0 && twips.y() <= placeOf(reference, i - 1, kMargin).y()) {
            row = 0;
            ++column;
        }
        const QPointF seenTwips = QPointF(rectOf(rects.at(i)).topLeft() - window.topLeft()) * tpp;
        const double tolX = tpp / 2 + column * (dw + 1);
        const double tolY = tpp / 2 + row * (dh + 1);
        QVERIFY2(std::abs(seenTwips.x() - twips.x()) <= tolX && std::abs(seenTwips.y() - twips.y()) <= tolY,
                 qPrintable(QStringLiteral("label %1 shown at %2,%3 twips, at 96 DPI %4,%5")
                                .arg(i)
                                .arg(seenTwips.x())
                                .arg(seenTwips.y())
                                .arg(twips.x())
                                .arg(twips.y())));
        ++row;
    }
}

// After "Sample Text with All Labels" every label is 400 twips high and as wide as the widest name,
// whatever the screen, so the printable display and its printed page are the same at every DPI.
void TestEndToEnd::checkPrintedPage(const QJsonObject &seen)
{
    const QRect window = rectOf(seen.value(QStringLiteral("printable_window")));
    QCOMPARE(
        window.size(),
        QSize(roundHalfEven(kSheetWidth / m_twipsPerPixel), roundHalfEven(kSheetHeight / m_twipsPerPixel)));
    const float widest =
        float(roundHalfEven(LabelLayout::widest(measureLabels(m_catalogue, 12, m_twipsPerPixel).widths)));
    const std::vector<float> heights(std::size_t(m_catalogue.size()), kSampleHeight);
    const LabelLayout::Result layout = layOut(kSheetWidth, kSheetHeight, kPrintableMargin, widest, heights);
    const int shown = layout.pageLastLabel.at(0) + 1;
    const QJsonArray rects = seen.value(QStringLiteral("printable_rects")).toArray();
    QCOMPARE(rects.size(), shown);
    for (int i = 0; i < shown; ++i) {
        const QPoint twips = placeOf(layout, i, kPrintableMargin);
        QCOMPARE(
            rectOf(rects.at(i)).topLeft() - window.topLeft(),
            QPoint(roundHalfEven(twips.x() / m_twipsPerPixel), roundHalfEven(twips.y() / m_twipsPerPixel)));
    }

    // The printer draws the sheet's twips onto its page's printable area (as the default queue's
    // PPD gives it): the same points at every DPI.
    const QueuePaper paper = queuePaper();
    QVERIFY2(paper.error.isEmpty(), qPrintable(paper.error));
    const QRectF page = paper.area;
    const QString firstWord = QStringLiteral("Jackdaws");
    QList<QPointF> words;
    for (const QJsonValue &w :
         seen.value(QStringLiteral("pdf")).toObject().value(QStringLiteral("words")).toArray()) {
        const QJsonObject word = w.toObject();
        if (word.value(QStringLiteral("text")).toString() == firstWord) {
            const QJsonArray box = word.value(QStringLiteral("box")).toArray();
            words << QPointF(box.at(0).toDouble(), box.at(1).toDouble());
        }
    }
    QCOMPARE(words.size(), shown);
    // Column by column, top to bottom, as the labels are laid out.
    std::sort(words.begin(), words.end(), [](const QPointF &a, const QPointF &b) {
        return std::round(a.x()) != std::round(b.x()) ? a.x() < b.x() : a.y() < b.y();
    });
    // pdftotext puts a word's left at its pen position and its top at the baseline less the font's
    // ascent as the PDF records it: lefts are compared as they are, tops relative to the first.
    const double scaleX = page.width() / kSheetWidth;
    const double scaleY = page.height() / kSheetHeight;
    const QPoint first = placeOf(layout, 0, kPrintableMargin);
    for (int i = 0; i < shown; ++i) {
        const QPoint twips = placeOf(layout, i, kPrintableMargin);
        const double left = page.left() + twips.x() * scaleX;
        const double down = (twips.y() - first.y()) * scaleY;
        QVERIFY2(std::abs(words[i].x() - left) <= 0.5 && std::abs(words[i].y() - words[0].y() - down) <= 0.5,
                 qPrintable(QStringLiteral(
                                "printed label %1 at %2,%3 pt, expected left %4 and %5 pt below the first")
                                .arg(i)
                                .arg(words[i].x())
                                .arg(words[i].y())
                                .arg(left)
                                .arg(down)));
    }
    // The first label's line starts at its top: the word's top lies within the line's leading.
    const double top = page.top() + first.y() * scaleY;
    QVERIFY2(words[0].y() >= top - 0.5 && words[0].y() <= top + 16 * 0.25,
             qPrintable(QStringLiteral("first printed word's top at %1 pt, the label's at %2")
                            .arg(words[0].y())
                            .arg(top)));
}

QTEST_MAIN(TestEndToEnd)
#include "tst_e2e.moc"
