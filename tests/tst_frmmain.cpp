// SPDX-License-Identifier: MIT
// The frame: controls and menus at start, the resize rules, and closing.
#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include "FontSet.h"
#include "TestSupport.h"
#include "fonts/frmFonts.h"
#include "fonts/frmMain.h"
#include "shell/Colors.h"
#include "shell/GraphicalButton.h"
#include "shell/SortedListBox.h"
#include "shell/Twips.h"
#include "shell/ViewState.h"

class TestFrmMain : public QObject {
    Q_OBJECT
public:
    static void initMain()
    {
        FontSetOptions options;
        // The installed families must appear in lstFonts in full, which startState() checks
        // against the fixture's own list.
        options.count = 30;
        FontSet::install(options);
    }

private slots:
    void init();
    void cleanup();
    void startState();
    void disabledPrintShortcutDoesNothing();
    void resizeRules();
    void closingUnloadsEverything();
    void sortedList_data();
    void sortedList();
};

void TestFrmMain::init()
{
    resetProgramState();
    // Fixes the scale, whatever screen the test runs on: 1440 twips to the inch at 15 to the pixel
    // is 96 pixels to the inch. It is set after the reset and before a test loads the frame.
    viewState.TwipsPerPixelX = 15;
    viewState.TwipsPerPixelY = 15;
}

void TestFrmMain::cleanup()
{
    // QtTest runs this after a failed test too, so windows left open by an early return do not
    // reach the next one.
    resetProgramState();
}

void TestFrmMain::startState()
{
    frmMain *f = frmMain::load();
    QCOMPARE(f->windowTitle(), QString("Typorama"));
    QVERIFY(f->windowState() & Qt::WindowMaximized);
    // The margins are in twips: 360 is a quarter of an inch, or 24 pixels at this scale. The F
    // suffix matters, as QCOMPARE wants the same type on both sides.
    QCOMPARE(viewState.LabelMargin, 360.0F);
    QCOMPARE(viewState.LabelTopMargin, 360.0F);
    QCOMPARE(viewState.LabelFontSize, 12.0F);
    QCOMPARE(viewState.SampleFontSize, 12.0F);
    QVERIFY(!child<QAction>(f, "mnuFilePrint")->isEnabled());
    // The frame starts in the normal view, so that entry is disabled while the printable one can
    // be chosen.
    QVERIFY(!child<QAction>(f, "mnuViewNormal")->isEnabled());
    QVERIFY(child<QAction>(f, "mnuViewPrintable")->isEnabled());
    QVERIFY(child<QAction>(f, "mnuEditReset")->isEnabled());
    QCOMPARE(child<QAction>(f, "mnuFilePrint")->shortcut(), QKeySequence("Ctrl+P"));
    QCOMPARE(child<QAction>(f, "mnuEditReset")->shortcut(), QKeySequence("Ctrl+R"));
    // No test line loads the font window: loading the frame must have done it.
    QVERIFY(frmFonts::instance());
    QCOMPARE(child<SortedListBox>(f, "lstFonts")->items(), FontSet::families(FontSet::installedFolder()));

    // The titles keep their "&", which marks the access key, so a lost or moved key fails the
    // comparison too.
    const QStringList captions {"&File", "&Edit", "&View", "&Help", "&About"};
    QStringList seen;
    for (QMenu *m : {child<QMenu>(f, "mnuFile"), child<QMenu>(f, "mnuEdit"), child<QMenu>(f, "mnuView"),
                     child<QMenu>(f, "mnuHelp"), child<QMenu>(f, "mnuAbout")})
        seen << m->title();
    QCOMPARE(seen, captions);
    QCOMPARE(child<QAction>(f, "mnuAboutUs")->text(), QString("About Quillfeld"));
    QCOMPARE(child<QAction>(f, "mnuMoreProducts")->text(), QString("&View Our Other Products"));

    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f));
    // Checked only after the window is on screen: a child of a hidden window reports itself as not
    // visible in any case, and the test would pass for the wrong reason.
    QVERIFY(!child<QWidget>(f, "picRight")->isVisible());
    QVERIFY(!child<SortedListBox>(f, "lstFonts")->isVisible());
    QCOMPARE(child<QScrollBar>(f, "VScroll1")->minimum(), 0);
    QCOMPARE(child<QScrollBar>(f, "VScroll1")->maximum(), 32767);
    QCOMPARE(child<QScrollBar>(f, "VScroll1")->singleStep(), 1);
    QCOMPARE(child<QScrollBar>(f, "VScroll1")->pageStep(), 1);
    // Page buttons are indexed from 0 and captioned from 1.
    QCOMPARE(f->cmdPage(0)->text(), QString("1"));
    // In twips: 60, 300, 315 and 255 are 4, 20, 21 and 17 whole pixels, so the exact comparison
    // holds.
    QCOMPARE(Twips::geometry(f->cmdPage(0)), QRectF(60, 300, 315, 255));
    QCOMPARE(child<QWidget>(f, "picTools")->height(), Twips::toPxY(615));
    QCOMPARE(child<QLabel>(f, "lblViewPage")->text(), QString("Choose Page to View Below"));
}

void TestFrmMain::disabledPrintShortcutDoesNothing()
{
    frmMain *f = frmMain::load();
    f->show();
    // Shortcuts work only in the active window, so without this wait neither key press might have
    // an effect.
    QVERIFY(QTest::qWaitForWindowActive(f));
    QSignalSpy print(child<QAction>(f, "mnuFilePrint"), &QAction::triggered);
    QSignalSpy reset(child<QAction>(f, "mnuEditReset"), &QAction::triggered);
    QTest::keyClick(f, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(print.size(), 0);
    QTest::keyClick(f, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(reset.size(), 1); // the same path works for an enabled entry
}

void TestFrmMain::resizeRules()
{
    frmMain *f = frmMain::load();
    // The frame loads maximized. Clearing that before it is shown keeps the first layout from
    // happening until the test asks for it.
    f->setWindowState(Qt::WindowNoState);
    f->resize(700, 500);
    f->showNormal();
    QVERIFY(QTest::qWaitForWindowExposed(f));
    QVERIFY(!f->firstLayoutDone());
    QCOMPARE(child<QScrollBar>(f, "VScroll1")->height(), child<QMdiArea>(f, "mdiArea")->height());

    f->resize(640, 480);
    // Size changes can come back from the window system later, so the comparison is retried until
    // it holds or times out.
    QTRY_COMPARE(child<QScrollBar>(f, "VScroll1")->height(), child<QMdiArea>(f, "mdiArea")->height());
    QVERIFY(!f->firstLayoutDone());

    f->setWindowState(Qt::WindowMaximized);
    QTRY_VERIFY(f->firstLayoutDone());
    // The inner size at the first maximizing is the one frmFonts must keep through the later
    // changes.
    const QSize maxInner = child<QMdiArea>(f, "mdiArea")->size();
    QCOMPARE(frmFonts::instance()->size(), maxInner);

    // Later sizes never lay out again nor resize frmFonts; only the scroll bar follows.
    f->setWindowState(Qt::WindowNoState);
    f->resize(500, 400);
    QTRY_COMPARE(child<QScrollBar>(f, "VScroll1")->height(), child<QMdiArea>(f, "mdiArea")->height());
    QCOMPARE(frmFonts::instance()->size(), maxInner);
    // Maximizing a second time must not count as a first layout again.
    f->setWindowState(Qt::WindowMaximized);
    QTRY_COMPARE(child<QScrollBar>(f, "VScroll1")->height(), child<QMdiArea>(f, "mdiArea")->height());
    QCOMPARE(frmFonts::instance()->size(), maxInner);
}

void TestFrmMain::closingUnloadsEverything()
{
    bool ended = false;
    // The hook takes the place of ending the program, so the test can go on and see that closing
    // the frame asked for it.
    Forms::setEndProgramHook([&] { ended = true; });
    frmMain *f = frmMain::load();
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f));
    QCOMPARE(Forms::count(), 2); // the frame and frmFonts
    f->close();
    // Checked straight after close(), with no event loop in between: the forms must be unloaded
    // within that call.
    QVERIFY(ended);
    QCOMPARE(Forms::count(), 0);
    // Objects given to deleteLater() go only when their event is handled. Sending those events now
    // lets the checks below see both instances gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!frmMain::instance());
    QVERIFY(!frmFonts::instance());
}

void TestFrmMain::sortedList_data()
{
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("case ignored") << QStringList {"beta", "Alpha", "Gamma"}
                                  << QStringList {"Alpha", "beta", "Gamma"};
    // Names equal but for case keep the order they were added in: "Zed" moves to the end, while
    // "abc", "ABC" and "Abc" stay as they came.
    QTest::newRow("case twins stay in report order")
        << QStringList {"Zed", "abc", "ABC", "Abc"} << QStringList {"abc", "ABC", "Abc", "Zed"};
    QTest::newRow("duplicates kept") << QStringList {"Sans", "Sans"} << QStringList {"Sans", "Sans"};
    QTest::newRow("empty first") << QStringList {"A", ""} << QStringList {"", "A"};
}

void TestFrmMain::sortedList()
{
    QFETCH(QStringList, added);
    QFETCH(QStringList, listed);
    // Adding one at a time and adding a whole batch must give the same list, so each row is run
    // through both.
    SortedListBox one;
    for (const QString &s : added)
        one.AddItem(s);
    QCOMPARE(one.items(), listed);
    SortedListBox batch;
    batch.addItems(added);
    QCOMPARE(batch.items(), listed);
    QCOMPARE(batch.count(), listed.size());
    // Reads the first row from the widget itself, so the order shown is checked as well as the one
    // items() reports.
    QCOMPARE(batch.item(0)->text(), listed.first());
}

QTEST_MAIN(TestFrmMain)
#include "tst_frmmain.moc"
