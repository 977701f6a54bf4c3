// SPDX-License-Identifier: MIT
// The font information window under a real window manager (Xvfb + openbox): while the sample
// window is shown it is in the stay-on-top band too, above the sample window when it is opened
// and below a sample window opened after it; with the sample window closed it leaves the band.
#include <QPlainTextEdit>
#include <QtTest>

#include "FontSet.h"
#include "TestSupport.h"
#include "fonts/FontPages.h"
#include "fonts/frmFonts.h"
#include "fonts/frmMain.h"
#include "info/frmInfo.h"
#include "sample/frmSample.h"
#include "shell/Twips.h"
#include "shell/ViewState.h"

namespace {

bool above(const QWidget *w)
{
    return xprop({"-id", QString::number(w->winId()), "_NET_WM_STATE"})
        .contains(QLatin1String("_NET_WM_STATE_ABOVE"));
}

bool isAbove(const QWidget *upper, const QWidget *lower)
{
    const QList<quintptr> ids = stacking();
    const qsizetype u = ids.indexOf(upper->winId());
    const qsizetype l = ids.indexOf(lower->winId());
    return u >= 0 && l >= 0 && u > l;
}

void clickLabel0()
{
    frmFonts *fonts = frmFonts::instance();
    const FontLabel &l = FontPages::instance().lblFont(0);
    const QPoint centre(Twips::toPxX(l.Left + l.Width / 2), Twips::toPxY(l.Top + l.Height / 2));
    QTest::mouseClick(fonts, Qt::LeftButton, {}, centre);
}

} // namespace

class TestInfoTopmost : public QObject {
    Q_OBJECT
public:
    static void initMain()
    {
        FontSetOptions options;
        options.count = 10;
        FontSet::install(options);
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void aboveTheSampleWindowWhileItIsShown();
};

void TestInfoTopmost::initTestCase()
{
    QVERIFY2(onRealWindowSystem(), "needs the X server that test.sh starts");
    resetProgramState();
    viewState.TwipsPerPixelX = 15;
    viewState.TwipsPerPixelY = 15;
}

void TestInfoTopmost::cleanupTestCase()
{
    resetProgramState();
}

void TestInfoTopmost::aboveTheSampleWindowWhileItIsShown()
{
    frmMain *frame = frmMain::load();
    frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame));
    QTRY_VERIFY_WITH_TIMEOUT(frame->firstLayoutDone(), 5000);
    clickLabel0();
    frmSample *sample = frmSample::instance();
    QVERIFY(sample);
    QVERIFY(QTest::qWaitForWindowExposed(sample));
    QTRY_VERIFY_WITH_TIMEOUT(above(sample), 5000);

    // Opened with Ctrl+I in the sample window: in the band, above it, with the keyboard.
    sample->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(sample));
    QTest::keyClick(sample->txtSample(0), Qt::Key_I, Qt::ControlModifier);
    frmInfo *info = frmInfo::instance();
    QVERIFY(info);
    QVERIFY(QTest::qWaitForWindowExposed(info));
    QTRY_VERIFY_WITH_TIMEOUT(above(info), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(isAbove(info, sample), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(info->isActiveWindow(), 5000);

    // The user goes back to the frame: both stay above it.
    frame->raise();
    frame->activateWindow();
    QTRY_VERIFY_WITH_TIMEOUT(frame->isActiveWindow(), 5000);
    QTest::qWait(200);
    QVERIFY(isAbove(info, frame));
    QVERIFY(isAbove(sample, frame));

    // The sample window closes: the information window leaves the band and stays open.
    sample->close();
    QTRY_VERIFY_WITH_TIMEOUT(!frmSample::instance(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!above(info), 5000);
    QVERIFY(info->isVisible());
    QCOMPARE(frmInfo::instance(), info);

    // A sample window opened while it is shown: back into the band, under the new sample window.
    clickLabel0();
    sample = frmSample::instance();
    QVERIFY(sample);
    QVERIFY(QTest::qWaitForWindowExposed(sample));
    QTRY_VERIFY_WITH_TIMEOUT(above(info), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(isAbove(sample, info), 5000);
    QVERIFY(info->isVisible());
    QCOMPARE(info->family(), FontPages::instance().lblFont(0).FontName);
}

QTEST_MAIN(TestInfoTopmost)
#include "tst_infotopmost.moc"
