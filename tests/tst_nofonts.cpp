// SPDX-License-Identifier: MIT
// A system without a single font: the program still starts and shows its one empty page, in both
// displays.
#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QtTest>

#include "FontSet.h"
#include "TestSupport.h"
#include "engine/FontEngine.h"
#include "fonts/FontPages.h"
#include "fonts/frmFonts.h"
#include "fonts/frmMain.h"
#include "fonts/modFonts.h"
#include "shell/Colors.h"
#include "shell/GraphicalButton.h"
#include "shell/SortedListBox.h"
#include "shell/ViewState.h"

// Starts the main window on a font set with no font in it and checks the resting state: one page
// button, no visible label, an empty list. It then clicks that button and rebuilds the page
// through three menu commands, expecting the same emptiness each time. The program's state is
// global, so the case resets it before and after.
class TestNoFonts : public QObject {
    Q_OBJECT
public:
    // QTEST_MAIN calls this before it makes the application object, so the font set is in place
    // before Qt looks for fonts.
    static void initMain()
    {
        FontSetOptions none;
        none.fallback = false;
        FontSet::install(none);
    }

private slots:
    void startsWithOneEmptyPage();
};

void TestNoFonts::startsWithOneEmptyPage()
{
    resetProgramState();
    frmMain *main = frmMain::load();
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main));
    // An exposed window need not be laid out yet; the counts below hold only after the first
    // layout.
    QTRY_VERIFY(main->firstLayoutDone());
    frmFonts *fonts = frmFonts::instance();
    QCOMPARE(child<SortedListBox>(main, "lstFonts")->ListCount(), 0);
    QCOMPARE(viewState.FontTotal, 0);
    QCOMPARE(viewState.LastPage, 0);
    QVERIFY(viewState.LabelCaptions.isEmpty());
    // The bound is 0 even with no label visible, so only visibleLabels() tells that the page is
    // empty.
    QCOMPARE(FontPages::instance().lblFontUBound(), 0);
    QVERIFY(FontPages::instance().visibleLabels().empty());
    QCOMPARE(main->cmdPageUBound(), 0);
    QVERIFY(main->cmdPage(0)->isVisible());
    QCOMPARE(main->cmdPage(0)->text(), QStringLiteral("1"));
    QCOMPARE(main->cmdPage(0)->backColor(), Colors::cyan());
    QCOMPARE(child<QLabel>(main, "lblFontNum")->text(),
             QStringLiteral("There are 1 pages containing %1 installed fonts.")
                 .arg(FontEngine::instance().screenFontCount()));
    QVERIFY(child<QLabel>(main, "lblFontNum")->isVisible());

    QTest::mouseClick(main->cmdPage(0), Qt::LeftButton);
    QVERIFY(FontPages::instance().visibleLabels().empty());
    QCOMPARE(QAccessible::queryAccessibleInterface(fonts)->childCount(), 0);
    QVERIFY(!fonts->grab().isNull());

    // Rebuilding in either display gives the same empty page.
    for (QAction *command : {child<QAction>(main, "mnuViewPrintable"), child<QAction>(main, "mnuEditReset"),
                             child<QAction>(main, "mnuViewNormal")}) {
        command->trigger();
        QCOMPARE(viewState.LastPage, 0);
        QCOMPARE(main->cmdPageUBound(), 0);
        QCOMPARE(FontPages::instance().lblFontUBound(), 0);
        QVERIFY(FontPages::instance().visibleLabels().empty());
        QVERIFY(fonts->isShown());
    }
    resetProgramState();
}

QTEST_MAIN(TestNoFonts)
#include "tst_nofonts.moc"
