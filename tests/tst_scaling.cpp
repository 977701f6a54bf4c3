// SPDX-License-Identifier: MIT
// The program on a scaled screen (TYPORAMA_RUN): one the user scales by 2 (QT_SCALE_FACTOR), and a
// 144-DPI screen that the toolkit scales by 1.5 of itself. Twips per pixel and the layout in twips
// are those of the program's own pixels, the labels are drawn in the screen's own pixels, as sharp
// as the toolkit's own text, not drawn at 1x and enlarged, and they are measured at the size they
// are drawn at.
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

#include "FontSet.h"
#include "TestSupport.h"
#include "app/modStart.h"
#include "engine/FontEngine.h"
#include "fonts/FontPages.h"
#include "fonts/frmFonts.h"
#include "fonts/frmMain.h"
#include "shell/ViewState.h"

namespace {
constexpr float kMargin = 360;
constexpr int kFamilies = 220;
// The families copy DejaVu Sans under names whose letters no kerning pair of it joins.
QString familyName(int i)
{
    return QStringLiteral("Sample %1").arg(i, 3, 10, QLatin1Char('0'));
}

// Screen pixels per pixel of the program.
double screenScale()
{
    return qgetenv("TYPORAMA_RUN") == "144" ? 1.5 : 2.0;
}
} // namespace

class TestScaling : public QObject {
    Q_OBJECT
public:
    static void initMain()
    {
        // The user's own setting, which the program must keep (the tests' default turns scaling off).
        qunsetenv("QT_ENABLE_HIGHDPI_SCALING");
        static QTemporaryDir home;
        qputenv("HOME", home.path().toLocal8Bit());
        if (screenScale() == 2) {
            qputenv("QT_SCALE_FACTOR", "2");
        } else {
            // A 144-DPI screen, 1.5 times the toolkit's 96 DPI, as the X server reports one.
            const QString config = home.filePath(QStringLiteral("screen.json"));
            QFile f(config);
            if (!f.open(QIODevice::WriteOnly))
                qFatal("cannot write %s", qPrintable(config));
            f.write(R"({"screens": [{"name": "144", "x": 0, "y": 0, "width": 2400, "height": 1500,
                        "logicalDpi": 144, "logicalBaseDpi": 96, "dpr": 1}]})");
            f.close();
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
        }
        FontSetOptions options;
        for (int i = 0; i < kFamilies; ++i)
            options.names << familyName(i);
        options.fallback = false; // every label one of the copies
        FontSet::install(options);
    }

private slots:
    void labelsAtTheScreensPixels();
    void printablePageAtTheScreensPixels();

private:
    frmMain *showFrame();
};

frmMain *TestScaling::showFrame()
{
    resetProgramState();
    PrepareStart();
    frmMain *frame = frmMain::load();
    frame->show();
    if (!QTest::qWaitForWindowExposed(frame)
        || !QTest::qWaitFor([frame] { return frame->firstLayoutDone(); }))
        return nullptr;
    return frame;
}

void TestScaling::labelsAtTheScreensPixels()
{
    const double scale = screenScale();
    QVERIFY(showFrame());
    // The screen has 96 logical DPI; scaling leaves that, and so twips per pixel, alone.
    QCOMPARE(viewState.TwipsPerPixelX, 15.0F);
    QCOMPARE(viewState.TwipsPerPixelY, 15.0F);
    frmFonts *fonts = frmFonts::instance();
    QCOMPARE(fonts->devicePixelRatioF(), scale);

    // The layout in twips: label 0 at the margins, measured at 12 points = 16 px of 15 twips.
    const FontLabel &l = FontPages::instance().lblFont(0);
    QCOMPARE(QPointF(l.Left, l.Top), QPointF(kMargin, kMargin));
    const FontEngine::Metrics m = FontEngine::instance().measure(l.FontName, l.Caption, 16);
    QCOMPARE(l.Width, float(m.advance * 15));
    QCOMPARE(l.Height, float(m.lineHeight() * 15));
    const QRect r = fonts->labelRectPx(0);
    QCOMPARE(r.topLeft(), QPoint(24, 24));
    if (scale != 2)
        QSKIP("a picture enlarged by 1.5 has no blocks of one colour to tell it by");

    // The label's picture in device pixels: a label drawn at 1x and doubled has every 2 x 2 block
    // of one colour; one drawn at the screen's pixels has detail inside the blocks.
    const QImage shot = fonts->grab(r).toImage();
    QCOMPARE(shot.size(), r.size() * scale);
    int inked = 0;
    int detailed = 0;
    for (int y = 0; y + 1 < shot.height(); y += 2) {
        for (int x = 0; x + 1 < shot.width(); x += 2) {
            const QRgb a = shot.pixel(x, y);
            const bool uniform =
                shot.pixel(x + 1, y) == a && shot.pixel(x, y + 1) == a && shot.pixel(x + 1, y + 1) == a;
            if (qGray(a) < 200 || !uniform)
                ++inked;
            if (!uniform)
                ++detailed;
        }
    }
    QVERIFY2(inked > 20, "no ink in label 0");
    QVERIFY2(detailed * 2 > inked,
             qPrintable(QStringLiteral("%1 of %2 inked blocks have detail").arg(detailed).arg(inked)));
    resetProgramState();
}

// The printable display's 16-point labels are as large as the face at 16 points on this screen:
// 16 x 144 / 72 = 32 device pixels of 10 twips at 144 DPI, and 16 x 192 / 72 = 42.67, whole 43,
// of 7.5 twips on the 96-DPI screen scaled 2x, as their pictures are made; worked out from the
// font's own metrics, read apart from the program. They are not the program's 21 pixels enlarged
// (31.5 and 42 device pixels), which fit 40 labels in a column where these fit 39.
void TestScaling::printablePageAtTheScreensPixels()
{
    const double scale = screenScale();
    const double pixels = scale == 2 ? 43 : 32;
    const double twipsPerPixel = 15 / scale;
    frmMain *frame = showFrame();
    QVERIFY(frame);
    child<QAction>(frame, "mnuViewPrintable")->trigger();
    FontPages &pages = FontPages::instance();
    QVERIFY(pages.isPrintable());

    QProcess python;
    const QString file = FontSet::fontsPath(FontSet::installedFolder()) + QStringLiteral("/f00001.ttf");
    python.start(QStringLiteral(TYPORAMA_PYTHON),
                 {QStringLiteral(TYPORAMA_FIXTURES_DIR "/font_metrics.py"), file, familyName(0)});
    QVERIFY(python.waitForFinished(60000) && python.exitCode() == 0);
    const QJsonObject font = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    const double perUnit = pixels / font.value(QStringLiteral("unitsPerEm")).toDouble() * twipsPerPixel;
    // Every name is as wide: its digits have one advance.
    const double width =
        font.value(QStringLiteral("advances")).toObject().value(familyName(0)).toDouble() * perUnit;
    const double height = (font.value(QStringLiteral("ascender")).toDouble()
                           - font.value(QStringLiteral("descender")).toDouble())
        * perUnit;
    // The engine cuts each advance, the ascent and the descent to 1/64 pixel.
    const double widthSlack = double(familyName(0).size()) / 64 * twipsPerPixel;
    const double heightSlack = 2.0 / 64 * twipsPerPixel;

    // On the Letter sheet (12240 x 15840 twips, margins 720): label k of a column starts k heights
    // below the first (within a twip per label) and stays while 720 twips are left below its top;
    // the columns are as many widths as fit between the margins, the last starting on the sheet.
    const int rows = int(std::floor((15840 - 2 * 720) / height)) + 1;
    const int columns = int(std::floor((12240 - 2 * 720) / width));
    QCOMPARE(rows, 39);
    QVERIFY(columns >= 1 && 720 + (columns - 1) * (width + 720) < 12240);
    QVERIFY(kFamilies > rows * columns);
    for (int i = 0; i < kFamilies; ++i) {
        const FontLabel &l = pages.lblFont(i);
        QVERIFY2(std::abs(l.Width - width) <= widthSlack && std::abs(l.Height - height) <= heightSlack,
                 qPrintable(QStringLiteral("label %1 is %2 x %3 twips, the face at %4 px %5 x %6")
                                .arg(i)
                                .arg(l.Width)
                                .arg(l.Height)
                                .arg(pixels)
                                .arg(width)
                                .arg(height)));
    }
    QCOMPARE(viewState.PageLastLabel.at(0) + 1, rows * columns);
    resetProgramState();
}

QTEST_MAIN(TestScaling)
#include "tst_scaling.moc"
