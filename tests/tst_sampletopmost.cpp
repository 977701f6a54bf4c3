// SPDX-License-Identifier: MIT
// The sample window under a real window manager (Xvfb + openbox): it stays above the frame,
// "Sample Text with All Labels" minimizes it and the next label click brings it back on top; a
// message box, wherever it is asked from, comes above it and takes the keyboard.
#include <QAction>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

#include "FontSet.h"
#include "TestSupport.h"
#include "fonts/FontPages.h"
#include "fonts/frmFonts.h"
#include "fonts/frmMain.h"
#include "sample/frmSample.h"
#include "shell/MessageBox.h"
#include "shell/Twips.h"
#include "shell/ViewState.h"

namespace {

QString windowProperty(const QWidget *w, const char *name)
{
    return xprop({"-id", QString::number(w->winId()), QLatin1String(name)});
}

bool isAbove(const QWidget *upper, const QWidget *lower)
{
    const QList<quintptr> ids = stacking();
    const qsizetype u = ids.indexOf(upper->winId());
    const qsizetype l = ids.indexOf(lower->winId());
    return u >= 0 && l >= 0 && u > l;
}

// The client window that has the keyboard, as the window manager tells it.
quintptr activeWindow()
{
    const QString out = xprop({QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")});
    return quintptr(
        out.section(QLatin1Char('#'), 1).trimmed().section(QLatin1Char(','), 0, 0).toULongLong(nullptr, 16));
}

bool iconic(const QWidget *w)
{
    return windowProperty(w, "WM_STATE").contains(QLatin1String("Iconic"));
}

// A real click on the middle of label 0 of the font window.
void clickLabel0()
{
    frmFonts *fonts = frmFonts::instance();
    const FontLabel &l = FontPages::instance().lblFont(0);
    const QPoint centre(Twips::toPxX(l.Left + l.Width / 2), Twips::toPxY(l.Top + l.Height / 2));
    QCOMPARE(fonts->labelAt(centre), 0);
    QTest::mouseClick(fonts, Qt::LeftButton, {}, centre);
}

} // namespace

class TestSampleTopmost : public QObject {
    Q_OBJECT
public:
    static void initMain()
    {
        FontSetOptions options;
        options.count = 40;
        FontSet::install(options);
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void staysAboveTheFrame();
    void messageBoxesComeAboveIt_data();
    void messageBoxesComeAboveIt();
};

void TestSampleTopmost::initTestCase()
{
    QVERIFY2(onRealWindowSystem(), "needs the X server that test.sh starts");
    resetProgramState();
    viewState.TwipsPerPixelX = 15;
    viewState.TwipsPerPixelY = 15;
}

void TestSampleTopmost::cleanupTestCase()
{
    resetProgramState();
}

void TestSampleTopmost::staysAboveTheFrame()
{
    frmMain *frame = frmMain::load();
    frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame));
    QTRY_VERIFY_WITH_TIMEOUT(frame->firstLayoutDone(), 5000);

    clickLabel0();
    if (QTest::currentTestFailed())
        return;
    frmSample *sample = frmSample::instance();
    QVERIFY(sample);
    QVERIFY(QTest::qWaitForWindowExposed(sample));
    QTRY_VERIFY_WITH_TIMEOUT(windowProperty(sample, "_NET_WM_STATE").contains("_NET_WM_STATE_ABOVE"), 5000);

    // Sizable and minimizable, with no maximize function or button asked of the window manager
    // (openbox keeps offering maximize whatever a window asks; other window managers honour it).
    const QStringList motif = windowProperty(sample, "_MOTIF_WM_HINTS").section('=', 1).split(',');
    QVERIFY2(motif.size() >= 3, qPrintable(motif.join(',')));
    const uint functions = motif[1].trimmed().toUInt(nullptr, 16);
    const uint decorations = motif[2].trimmed().toUInt(nullptr, 16);
    constexpr uint kFuncResize = 0x2, kFuncMinimize = 0x8, kFuncMaximize = 0x10;
    constexpr uint kDecorMinimize = 0x20, kDecorMaximize = 0x40;
    QVERIFY(functions & kFuncResize);
    QVERIFY(functions & kFuncMinimize);
    QVERIFY(!(functions & kFuncMaximize));
    QVERIFY(decorations & kDecorMinimize);
    QVERIFY(!(decorations & kDecorMaximize));

    // Centred on the screen by its outer frame, title bar and borders included, as the user sees it.
    QTRY_VERIFY_WITH_TIMEOUT(sample->frameGeometry().size() != sample->size(), 5000);
    const QPoint offCentre = sample->frameGeometry().center() - sample->screen()->geometry().center();
    QTRY_VERIFY2_WITH_TIMEOUT(
        (sample->frameGeometry().center() - sample->screen()->geometry().center()).manhattanLength() <= 1,
        qPrintable(QString("%1,%2").arg(offCentre.x()).arg(offCentre.y())), 5000);

    // The user goes back to the frame: the sample window stays above it.
    frame->raise();
    frame->activateWindow();
    QTRY_VERIFY_WITH_TIMEOUT(frame->isActiveWindow(), 5000);
    QTest::qWait(200);
    QVERIFY2(isAbove(sample, frame), "the frame came above the sample window");

    QTest::mouseClick(child<QPushButton>(sample, "cmdSampleAll"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(iconic(sample), 5000);
    QVERIFY(sample->windowState() & Qt::WindowMinimized);
    // The keyboard goes back to the frame, as it does when a person minimizes a window.
    QTRY_VERIFY_WITH_TIMEOUT(frame->isActiveWindow(), 5000);
    QCOMPARE(xprop({QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")})
                 .contains(QString::number(frame->winId(), 16)),
             true);

    clickLabel0();
    QCOMPARE(frmSample::instance(), sample);
    QTRY_VERIFY_WITH_TIMEOUT(!iconic(sample), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(sample->isVisible() && !(sample->windowState() & Qt::WindowMinimized), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(isAbove(sample, frame), 5000);
    QVERIFY(windowProperty(sample, "_NET_WM_STATE").contains("_NET_WM_STATE_ABOVE"));
}

void TestSampleTopmost::messageBoxesComeAboveIt_data()
{
    QTest::addColumn<bool>("fromSample");
    QTest::addColumn<bool>("version"); // the menu command; else a message asked for directly
    QTest::newRow("Software Version, frame active") << false << true;
    QTest::newRow("Software Version, sample window active") << true << true;
    QTest::newRow("Printer Error, sample window active") << true << false;
}

void TestSampleTopmost::messageBoxesComeAboveIt()
{
    QFETCH(bool, fromSample);
    QFETCH(bool, version);
    frmMain *frame = frmMain::load();
    frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame));
    QTRY_VERIFY_WITH_TIMEOUT(frame->firstLayoutDone(), 5000);
    if (!frmSample::instance())
        clickLabel0();
    frmSample *sample = frmSample::instance();
    QVERIFY(sample);
    QVERIFY(QTest::qWaitForWindowExposed(sample));
    QWidget *asker = fromSample ? static_cast<QWidget *>(sample) : frame;
    asker->raise();
    asker->activateWindow();
    QTRY_VERIFY_WITH_TIMEOUT(asker->isActiveWindow(), 5000);

    bool shown = false;
    bool above = false;
    bool keyboard = false;
    QTimer::singleShot(0, this, [&] {
        QMessageBox *box = nullptr;
        shown = QTest::qWaitFor(
            [&] {
                box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                return box && box->isVisible();
            },
            5000);
        if (shown) {
            above = QTest::qWaitFor([&] { return isAbove(box, sample); }, 5000);
            keyboard = QTest::qWaitFor([&] { return activeWindow() == box->winId(); }, 5000);
        }
        // Whatever came up is closed, so that the test goes on.
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    if (version)
        child<QAction>(frame, "mnuHelpVersion")->trigger();
    else
        MsgBox(QStringLiteral("Printer Error"));
    QVERIFY2(shown, "no message box came up");
    QVERIFY2(above, "the message box is under the sample window");
    QVERIFY2(keyboard, "the message box does not have the keyboard");
    QVERIFY(sample->isVisible());
}

QTEST_MAIN(TestSampleTopmost)
#include "tst_sampletopmost.moc"
