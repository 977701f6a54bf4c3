// SPDX-License-Identifier: MIT
// The frame's first layout under a real window manager (Xvfb + openbox), when the maximized frame
// does not get the screen's work area: laid out at the size it has once shown, and once more when
// the window manager gives it another size before the user has done anything.
#include <QMdiArea>
#include <QScreen>
#include <QtTest>

#include "FontSet.h"
#include "TestSupport.h"
#include "engine/FontEngine.h"
#include "fonts/frmFonts.h"
#include "fonts/frmMain.h"
#include "fonts/modFonts.h"
#include "shell/ViewState.h"

class TestFirstLayout : public QObject {
    Q_OBJECT
public:
    static void initMain()
    {
        FontSetOptions options;
        options.count = 300;
        FontSet::install(options);
    }

private slots:
    void init();
    void cleanup();
    void laidOutWhenShownAtAnySize();
    void laidOutOnceMoreForTheWindowManager_data();
    void laidOutOnceMoreForTheWindowManager();
    void pagesAheadWaitForTheUser();
};

namespace {

// Keeps the maximized frame smaller than the work area, as some window managers do: the window
// manager honours the size limit the frame announces.
QSize limitBelowWorkArea(const frmMain *f, int less)
{
    const QSize area = f->screen()->availableGeometry().size();
    return QSize(area.width() - less, area.height() - less);
}

} // namespace

void TestFirstLayout::init()
{
    QVERIFY2(onRealWindowSystem(), "needs the X server that test.sh starts");
    resetProgramState();
    viewState.TwipsPerPixelX = 15;
    viewState.TwipsPerPixelY = 15;
}

void TestFirstLayout::cleanup()
{
    resetProgramState();
}

void TestFirstLayout::laidOutWhenShownAtAnySize()
{
    frmMain *f = frmMain::load();
    f->setMaximumSize(limitBelowWorkArea(f, 300));
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f));
    // Page 1 is there with the first picture of the frame, not after a wait for another size.
    QVERIFY(f->firstLayoutDone());
    QVERIFY(f->windowState() & Qt::WindowMaximized);
    QCOMPARE(frmFonts::instance()->size(), child<QMdiArea>(f, "mdiArea")->size());
    QVERIFY(viewState.LastPage >= 1);
}

void TestFirstLayout::laidOutOnceMoreForTheWindowManager_data()
{
    QTest::addColumn<bool>("userActedFirst");
    QTest::newRow("before the user acts") << false;
    QTest::newRow("after a click") << true;
}

void TestFirstLayout::laidOutOnceMoreForTheWindowManager()
{
    QFETCH(bool, userActedFirst);
    frmMain *f = frmMain::load();
    f->setMaximumSize(limitBelowWorkArea(f, 300));
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f));
    QVERIFY(f->firstLayoutDone());
    const QSize first = frmFonts::instance()->size();
    const int firstPages = viewState.LastPage;
    if (userActedFirst)
        QTest::mouseClick(child<QMdiArea>(f, "mdiArea")->viewport(), Qt::LeftButton, {}, QPoint(2, 2));

    // The window manager gives the still maximized frame a larger size.
    f->setMaximumSize(limitBelowWorkArea(f, 100));
    QTRY_VERIFY(child<QMdiArea>(f, "mdiArea")->size() != first);
    QTest::qWait(100);
    if (userActedFirst) {
        QCOMPARE(frmFonts::instance()->size(), first);
        QCOMPARE(viewState.LastPage, firstPages);
        return;
    }
    QCOMPARE(frmFonts::instance()->size(), child<QMdiArea>(f, "mdiArea")->size());
    QVERIFY(viewState.LastPage < firstPages); // more columns a page
    QCOMPARE(viewState.PageFirstLabel.at(0), 0);

    // Only once: a second size is not followed.
    const QSize second = frmFonts::instance()->size();
    f->setMaximumSize(limitBelowWorkArea(f, 200));
    QTRY_VERIFY(child<QMdiArea>(f, "mdiArea")->size() != second);
    QTest::qWait(100);
    QCOMPARE(frmFonts::instance()->size(), second);
}

// A start the user only looks at makes page 1's images and stops there; the pages after it are made
// once the user moves, before they can be turned to.
void TestFirstLayout::pagesAheadWaitForTheUser()
{
    FontEngine &engine = FontEngine::instance();
    engine.clearCaches(); // nothing made by the tests before
    const int before = engine.renderCount();
    frmMain *f = startProgramWith({});
    QVERIFY(f);
    QVERIFY(viewState.LastPage >= 1);
    engine.waitForPreparedInk();
    QTest::qWait(300);
    engine.waitForPreparedInk();
    const int made = engine.renderCount() - before;
    const int page1 = viewState.PageLastLabel[0] - viewState.PageFirstLabel[0] + 1;
    const int page2 = viewState.PageLastLabel[1] - viewState.PageFirstLabel[1] + 1;
    QVERIFY2(made >= page1 && made < page1 + page2, qPrintable(QStringLiteral("%1 images").arg(made)));

    // Two places: the pointer may be at one of them already (a warp there moves nothing).
    QTest::mouseMove(frmFonts::instance(), QPoint(1, 1));
    QTest::mouseMove(frmFonts::instance(), QPoint(2, 2));
    QTRY_VERIFY(engine.renderCount() - before > made);
    engine.waitForPreparedInk();
    const int ahead = engine.renderCount();
    ShowPage(2);
    frmFonts::instance()->repaint();
    QCOMPARE(engine.renderCount(), ahead);
}

QTEST_MAIN(TestFirstLayout)
#include "tst_firstlayout.moc"
