// SPDX-License-Identifier: MIT
// The program on a screen the user scales by 2 (QT_SCALE_FACTOR): twips per pixel and the layout in
// twips are those of the same screen unscaled, and the labels are drawn in the screen's own pixels,
// as sharp as the toolkit's own text, not drawn at 1x and doubled.
#include <QTemporaryDir>
#include <QtTest>

#include "FontSet.h"
#include "TestSupport.h"
#include "engine/FontEngine.h"
#include "fonts/FontPages.h"
#include "fonts/frmFonts.h"
#include "shell/ViewState.h"
#include "fonts/frmMain.h"
#include "app/modStart.h"

namespace {
constexpr float kMargin = 360;
constexpr double kScale = 2;
} // namespace

class TestScaling : public QObject {
    Q_OBJECT
public:
    static void initMain()
    {
        // The user's own setting, which the program must keep (the tests' default turns scaling off).
        qunsetenv("QT_ENABLE_HIGHDPI_SCALING");
        qputenv("QT_SCALE_FACTOR", "2");
        static QTemporaryDir home;
        qputenv("HOME", home.path().toLocal8Bit());
        FontSetOptions options;
        options.count = 8;
        FontSet::install(options);
    }

private slots:
    void labelsAtTheScreensPixels();
};

void TestScaling::labelsAtTheScreensPixels()
{
    resetProgramState();
    PrepareStart();
    // The offscreen screen has 96 logical DPI; scaling leaves that, and so twips per pixel, alone.
    QCOMPARE(viewState.TwipsPerPixelX, 15.0F);
    QCOMPARE(viewState.TwipsPerPixelY, 15.0F);

    frmMain *frame = frmMain::load();
    frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame));
    QTRY_VERIFY(frame->firstLayoutDone());
    frmFonts *fonts = frmFonts::instance();
    QCOMPARE(fonts->devicePixelRatioF(), kScale);

    // The layout in twips: label 0 at the margins, measured at 12 points = 16 px of 15 twips.
    const FontLabel &l = FontPages::instance().lblFont(0);
    QCOMPARE(QPointF(l.Left, l.Top), QPointF(kMargin, kMargin));
    const FontEngine::Metrics m = FontEngine::instance().measure(l.FontName, l.Caption, 16);
    QCOMPARE(l.Width, float(m.advance * 15));
    QCOMPARE(l.Height, float(m.lineHeight() * 15));

    // The label's picture in device pixels: a label drawn at 1x and doubled has every 2 x 2 block
    // of one colour; one drawn at the screen's pixels has detail inside the blocks.
    const QRect r = fonts->labelRectPx(0);
    QCOMPARE(r.topLeft(), QPoint(24, 24));
    const QImage shot = fonts->grab(r).toImage();
    QCOMPARE(shot.size(), r.size() * kScale);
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

QTEST_MAIN(TestScaling)
#include "tst_scaling.moc"
