// SPDX-License-Identifier: MIT
// The font labels on frmFonts: the first layout, pages, page buttons, the count caption, tool tips,
// focus after a page click, and what assistive technology reads.
#include <QAccessible>
#include <QLabel>
#include <QMdiArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>

#include <cmath>

#include "FontSet.h"
#include "TestSupport.h"
#include "engine/FontEngine.h"
#include "fonts/FontPages.h"
#include "fonts/LabelLayout.h"
#include "fonts/frmFonts.h"
#include "fonts/frmMain.h"
#include "fonts/modDisplay.h"
#include "fonts/modFonts.h"
#include "sample/frmSample.h"
#include "sample/modSampling.h"
#include "shell/Colors.h"
#include "shell/GraphicalButton.h"
#include "shell/SortedListBox.h"
#include "shell/Twips.h"
#include "shell/ViewState.h"

namespace {

double pixelSize(float points)
{
    return double(points) * 20.0 / Twips::perPixelY();
}

// What rebuilding does before a new layout: every label and page button but element 0 goes.
void unloadFontLabels()
{
    for (int i = 1; i < viewState.FontTotal; ++i)
        FontPages::instance().unloadLabel(i);
    frmMain *main = frmMain::instance();
    for (int i = main->cmdPageUBound(); i >= 1; --i)
        main->unloadPageButton(i);
}

// Lays out anew with `names` as the catalogue's extra entries and frmFonts at the given size.
void relayout(float width, float height, const QStringList &extraNames = {})
{
    unloadFontLabels();
    for (const QString &n : extraNames)
        addFamily(n);
    frmFonts::instance()->setSizeTwips(width, height);
    LayoutFontLabels();
    ShowPage(1);
}

bool hasInk(const QImage &image, const QRect &rect)
{
    const QRect r = rect & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                return true;
        }
    }
    return false;
}

QString countCaption(int pages)
{
    return QStringLiteral("There are %1 pages containing %2 installed fonts.")
        .arg(pages)
        .arg(FontEngine::instance().screenFontCount());
}

} // namespace

class TestPages : public QObject {
    Q_OBJECT
public:
    static void initMain()
    {
        FontSetOptions options;
        options.names = QStringList {"Gamma", "beta", "Beta"};
        options.broken = QStringList {"Broken Face"};
        options.symbol = QStringList {"Symbolic"};
        FontSet::install(options);
    }

private slots:
    void init();
    void cleanup();
    void firstLayout();
    void pageButtons_data();
    void pageButtons();
    void showPage();
    void pageRowScrolls();
    void pageClickFocusesFonts();
    void keyboardCurrentLabel();
    void keyboardPageButtons();
    void sampleTextLayout();
    void preparedPagesFollowChanges();
    void firstPageCountAhead_data();
    void firstPageCountAhead();
    void accessibleChildren();
};

void TestPages::init()
{
    resetProgramState();
    viewState.TwipsPerPixelX = 15;
    viewState.TwipsPerPixelY = 15;
    frmMain *f = frmMain::load();
    f->show();
    QVERIFY(QTest::qWaitForWindowActive(f));
    QTRY_VERIFY(f->firstLayoutDone());
}

void TestPages::cleanup()
{
    resetProgramState();
}

void TestPages::firstLayout()
{
    frmMain *main = frmMain::instance();
    frmFonts *fonts = frmFonts::instance();
    const QStringList names = child<SortedListBox>(main, "lstFonts")->items();
    // The catalogue: every family the engine reports, sorted without regard to case, stable.
    QStringList reported = FontEngine::instance().familyNames();
    std::stable_sort(reported.begin(), reported.end(), SortedListBox::lessNoCase);
    QCOMPARE(names, reported);
    QCOMPARE(names.join(u',').toLower(), QStringLiteral("beta,beta,broken face,dejavu sans,gamma,symbolic"));
    QCOMPARE(fonts->size(), child<QMdiArea>(main, "mdiArea")->size());
    QCOMPARE(viewState.FontTotal, int(names.size()));
    QCOMPARE(FontPages::instance().lblFontUBound(), viewState.FontTotal - 1);
    QCOMPARE(viewState.LabelCaptions, names);

    // Sizes measured in one batch equal those of each label on its own.
    std::vector<float> widths, heights;
    for (int i = 0; i < viewState.FontTotal; ++i) {
        const FontLabel &l = FontPages::instance().lblFont(i);
        QCOMPARE(l.Caption, names[i]);
        QCOMPARE(l.FontName, names[i]);
        QCOMPARE(l.FontSize, 12.0F);
        const FontEngine::Metrics m = FontEngine::instance().measure(names[i], names[i], pixelSize(12));
        QCOMPARE(l.Width, Twips::fromPxX(m.advance));
        QCOMPARE(l.Height, Twips::fromPxY(m.lineHeight()));
        widths.push_back(l.Width);
        heights.push_back(l.Height);
    }
    const float widest = *std::max_element(widths.begin(), widths.end());
    QCOMPARE(viewState.WidestLabel, int(std::nearbyint(widest)));

    LabelLayout::Input in {fonts->innerWidth(), fonts->innerHeight(), 360, 360, widest, heights};
    const LabelLayout::Result expected = LabelLayout::layout(in);
    QCOMPARE(FontPages::instance().lblFont(0).Left, 360.0F);
    QCOMPARE(FontPages::instance().lblFont(0).Top, 360.0F);
    for (int j = 1; j < viewState.FontTotal; ++j) {
        QCOMPARE(FontPages::instance().lblFont(j).Left, float(expected.places[std::size_t(j)].left));
        QCOMPARE(FontPages::instance().lblFont(j).Top, float(expected.places[std::size_t(j)].top));
    }
    QCOMPARE(viewState.PageFirstLabel, expected.pageFirstLabel);
    QCOMPARE(viewState.PageLastLabel, expected.pageLastLabel);

    // Page 1 is shown, with its button marked and the captions on the strip.
    QCOMPARE(shownLabels(), indexRange(0, viewState.PageLastLabel[0]));
    QCOMPARE(main->cmdPage(0)->backColor(), Colors::cyan());
    QVERIFY(child<QLabel>(main, "lblViewPage")->isVisible());
    QVERIFY(child<QLabel>(main, "lblFontNum")->isVisible());
    QCOMPARE(child<QLabel>(main, "lblFontNum")->text(), countCaption(viewState.LastPage + 1));
    QCOMPARE(child<QLabel>(main, "lblFontNum")->width(),
             child<QLabel>(main, "lblFontNum")->sizeHint().width());
    const int centre = child<QWidget>(main, "picTools")->width() / 2;
    QVERIFY(qAbs(child<QLabel>(main, "lblFontNum")->geometry().center().x() - centre) <= 1);
}

void TestPages::pageButtons_data()
{
    QTest::addColumn<bool>("onePage");
    QTest::addColumn<QList<int>>("lefts");
    QTest::newRow("one page") << true << QList<int> {60};
    QTest::newRow("four pages") << false << QList<int> {60, 375, 690, 1005};
}

void TestPages::pageButtons()
{
    QFETCH(bool, onePage);
    QFETCH(QList<int>, lefts);
    frmMain *main = frmMain::instance();
    const int pages = int(lefts.size());
    if (onePage) {
        relayout(19200, 11000);
    } else {
        // Too narrow for a column, and room for two labels of the set's one height: two labels a
        // page, eight labels.
        const float h = FontPages::instance().labelHeight(0);
        const float twoLabels = 15 * std::ceil((std::nearbyint(360 + h) + 360) / 15);
        QStringList extra;
        for (int i = child<SortedListBox>(main, "lstFonts")->ListCount(); i < 2 * pages; ++i)
            extra << child<SortedListBox>(main, "lstFonts")
                         ->List(0); // a name reported twice gets a label of its own
        relayout(735, twoLabels, extra);
    }

    QCOMPARE(viewState.LastPage, pages - 1);
    QCOMPARE(main->cmdPageUBound(), pages - 1);
    for (int i = 0; i < pages; ++i) {
        GraphicalButton *b = main->cmdPage(i);
        QCOMPARE(b->text(), QString::number(i + 1));
        QCOMPARE(Twips::geometry(b), QRectF(lefts[i], 300, 315, 255));
        QVERIFY(b->isVisible());
        QCOMPARE(b->backColor(), i == 0 ? Colors::cyan() : Colors::lightGrey());
    }
    QCOMPARE(child<QLabel>(main, "lblFontNum")->text(), countCaption(pages));
}

void TestPages::showPage()
{
    frmMain *main = frmMain::instance();
    frmFonts *fonts = frmFonts::instance();
    QStringList extra;
    for (int i = child<SortedListBox>(main, "lstFonts")->ListCount(); i < 7; ++i)
        extra << child<SortedListBox>(main, "lstFonts")->List(i % 3);
    relayout(735, 735, extra); // one label a page
    QCOMPARE(viewState.LastPage, 6);
    // A label showing other text is still named by its font in the tool tip.
    FontPages::instance().setLabelCaption(2, QStringLiteral("Sample text"));

    for (const int page : {3, 5, 1, 5, 5, 7}) {
        ShowPage(page);
        const int first = viewState.PageFirstLabel[std::size_t(page - 1)];
        const int last = viewState.PageLastLabel[std::size_t(page - 1)];
        QCOMPARE(shownLabels(), indexRange(first, last));
        for (int i = first; i <= last; ++i)
            QCOMPARE(FontPages::instance().lblFont(i).ToolTipText,
                     FontPages::instance().lblFont(i).FontName + QStringLiteral(": Click to Sample"));
        for (int b = 0; b <= main->cmdPageUBound(); ++b)
            QCOMPARE(main->cmdPage(b)->backColor(), b == page - 1 ? Colors::cyan() : Colors::lightGrey());
        // Every shown label is painted, the damaged and the symbol font included.
        const QImage shot = fonts->grab().toImage();
        for (int i = first; i <= last; ++i)
            QVERIFY2(hasInk(shot, fonts->labelRectPx(i)),
                     qPrintable(FontPages::instance().lblFont(i).FontName));
    }
    QCOMPARE(FontPages::instance().lblFont(2).ToolTipText,
             child<SortedListBox>(main, "lstFonts")->List(2) + QStringLiteral(": Click to Sample"));
}

void TestPages::pageRowScrolls()
{
    frmMain *main = frmMain::instance();
    // Where a button stands on the strip, in pixels.
    auto left = [main](int i) {
        return main->cmdPage(i)->mapTo(child<QWidget>(main, "picTools"), QPoint(0, 0)).x();
    };
    auto inView = [&](int i) {
        return left(i) >= 0
            && left(i) + main->cmdPage(i)->width() <= child<QToolButton>(main, "cmdPagesBack")->x();
    };
    QStringList extra;
    for (int i = child<SortedListBox>(main, "lstFonts")->ListCount(); i < 200; ++i)
        extra << child<SortedListBox>(main, "lstFonts")->List(0);
    relayout(735, 735, extra); // one label a page: 200 buttons, far wider than the strip
    const int last = viewState.LastPage;
    QCOMPARE(last, 199);
    QVERIFY(child<QToolButton>(main, "cmdPagesBack")->isVisible()
            && child<QToolButton>(main, "cmdPagesOn")->isVisible());
    QCOMPARE(left(0), Twips::toPxX(60));
    QVERIFY(!child<QToolButton>(main, "cmdPagesBack")->isEnabled());
    QVERIFY(!inView(last));

    // The arrow brings the later buttons into view, up to the last one, and no further.
    int clicks = 0;
    while (child<QToolButton>(main, "cmdPagesOn")->isEnabled() && clicks < 200) {
        QTest::mouseClick(child<QToolButton>(main, "cmdPagesOn"), Qt::LeftButton);
        ++clicks;
    }
    QVERIFY(clicks > 1);
    QVERIFY(inView(last));
    QVERIFY(child<QToolButton>(main, "cmdPagesBack")->isEnabled());
    QTest::mouseClick(main->cmdPage(last), Qt::LeftButton);
    QCOMPARE(
        shownLabels(),
        indexRange(viewState.PageFirstLabel[std::size_t(last)], viewState.PageLastLabel[std::size_t(last)]));
    QCOMPARE(main->cmdPage(last)->backColor(), Colors::cyan());

    // Showing a page brings its button into view; the wheel moves the row a button a notch.
    ShowPage(1);
    QCOMPARE(left(0), Twips::toPxX(60));
    QVERIFY(!child<QToolButton>(main, "cmdPagesBack")->isEnabled());
    // (A wheel turned over a button reaches the row behind it; a sent event does not travel up.)
    QWidget *row = main->cmdPage(1)->parentWidget();
    const QPoint at = main->cmdPage(1)->geometry().center();
    QWheelEvent wheel(QPointF(at), QPointF(row->mapToGlobal(at)), QPoint(), QPoint(0, -240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(row, &wheel);
    QCOMPARE(left(0), Twips::toPxX(60) - 2 * main->cmdPage(0)->width());
    ShowPage(150);
    QVERIFY(inView(149));

    // A layout whose buttons fit shows no arrows and starts the row at its margin again.
    relayout(19200, 11000);
    QCOMPARE(viewState.LastPage, 0);
    QVERIFY(child<QToolButton>(main, "cmdPagesBack")->isHidden()
            && child<QToolButton>(main, "cmdPagesOn")->isHidden());
    QCOMPARE(left(0), Twips::toPxX(60));
}

void TestPages::pageClickFocusesFonts()
{
    frmMain *main = frmMain::instance();
    frmFonts *fonts = frmFonts::instance();
    relayout(735, 735); // one label a page
    QVERIFY(viewState.LastPage >= 1);
    main->activateWindow();
    main->setFocus();
    QVERIFY(!fonts->hasFocus());
    QTest::mouseClick(main->cmdPage(1), Qt::LeftButton);
    QCOMPARE(shownLabels(), indexRange(viewState.PageFirstLabel[1], viewState.PageLastLabel[1]));
    QVERIFY(!FontPages::instance().lblFont(0).Visible);
    QTRY_VERIFY(fonts->hasFocus());
}

// Keyboard use of the labels: the current label, marked, moves in list order and on to the pages
// next to it; Enter and Space act as a click; the scrolling keys keep their meaning.
void TestPages::keyboardCurrentLabel()
{
    frmMain *main = frmMain::instance();
    frmFonts *fonts = frmFonts::instance();
    relayout(2500, 1300);
    QVERIFY(viewState.LastPage >= 1);
    const int first0 = viewState.PageFirstLabel[0];
    const int last0 = viewState.PageLastLabel[0];
    const int first1 = viewState.PageFirstLabel[1];
    QVERIFY2(last0 > first0, "page 1 should hold several labels");
    main->activateWindow();
    fonts->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(fonts->hasFocus());
    QTRY_COMPARE(FontPages::instance().currentLabel(),
                 first0); // with the focus, the page's first label is marked

    QSignalSpy changed(&FontPages::instance(), &FontPages::currentLabelChanged);
    QTest::keyClick(fonts, Qt::Key_Right);
    QCOMPARE(FontPages::instance().currentLabel(), first0 + 1);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.last().at(0).toInt(), first0 + 1);
    QTest::keyClick(fonts, Qt::Key_End);
    QCOMPARE(FontPages::instance().currentLabel(), last0);

    // The mark: a frame in the highlight colour around the label, in the picture on screen.
    const QRect r = fonts->labelRectPx(last0);
    const QImage shot = fonts->grab().toImage();
    QCOMPARE(QColor(shot.pixel(r.left() - 2, r.center().y())), fonts->palette().color(QPalette::Highlight));
    QCOMPARE(QColor(shot.pixel(r.right() + 2, r.center().y())), fonts->palette().color(QPalette::Highlight));

    // Past the page's last label to the next page, and back.
    QTest::keyClick(fonts, Qt::Key_Right);
    QCOMPARE(shownLabels(), indexRange(first1, viewState.PageLastLabel[1]));
    QCOMPARE(FontPages::instance().currentLabel(), first1);
    QVERIFY(main->cmdPage(1)->backColor() == Colors::cyan());
    QTest::keyClick(fonts, Qt::Key_Left);
    QCOMPARE(shownLabels(), indexRange(first0, last0));
    QCOMPARE(FontPages::instance().currentLabel(), last0);
    QTest::keyClick(fonts, Qt::Key_Home);
    QCOMPARE(FontPages::instance().currentLabel(), first0);
    QTest::keyClick(fonts, Qt::Key_Left); // before the first page: nothing to go to
    QCOMPARE(FontPages::instance().currentLabel(), first0);

    // Up and Down still scroll the window.
    QTest::keyClick(fonts, Qt::Key_Down);
    QCOMPARE(child<QScrollBar>(main, "VScroll1")->value(), 360);
    QCOMPARE(FontPages::instance().currentLabel(), first0);
    QTest::keyClick(fonts, Qt::Key_Up);
    QCOMPARE(child<QScrollBar>(main, "VScroll1")->value(), 0);

    // The last page's last label is the end.
    ShowPage(viewState.LastPage + 1);
    QCOMPARE(FontPages::instance().currentLabel(), -1); // its label went out of view
    QTest::keyClick(fonts, Qt::Key_End);
    QTest::keyClick(fonts, Qt::Key_Right);
    QCOMPARE(FontPages::instance().currentLabel(), viewState.FontTotal - 1);

    // Only a shown label can be marked.
    FontPages::instance().setCurrentLabel(first0);
    QCOMPARE(FontPages::instance().currentLabel(), viewState.FontTotal - 1);
    FontPages::instance().setCurrentLabel(-1);
    QCOMPARE(FontPages::instance().currentLabel(), -1);

    // Enter and Space do what a click does.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        FontPages::instance().setCurrentLabel(viewState.FontTotal - 1);
        QSignalSpy clicked(fonts, &frmFonts::labelClicked);
        QTest::keyClick(fonts, key);
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.first().at(0).toInt(), viewState.FontTotal - 1);
        QVERIFY(frmSample::instance());
        QCOMPARE(frmSample::instance()->sampleFontName(0),
                 FontPages::instance().lblFont(viewState.FontTotal - 1).FontName);
        main->activateWindow();
        fonts->setFocus(Qt::OtherFocusReason);
    }
}

// Tab goes on from the labels to the page buttons; Space or Enter there turns the page.
void TestPages::keyboardPageButtons()
{
    frmMain *main = frmMain::instance();
    frmFonts *fonts = frmFonts::instance();
    relayout(735, 735); // one label a page
    QVERIFY(viewState.LastPage >= 2);
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main));
    fonts->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(fonts->hasFocus());
    QTest::keyClick(fonts, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), main->cmdPage(0));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), main->cmdPage(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(shownLabels(), indexRange(viewState.PageFirstLabel[1], viewState.PageLastLabel[1]));
    QTRY_VERIFY(fonts->hasFocus()); // as after a click
    QCOMPARE(FontPages::instance().currentLabel(), viewState.PageFirstLabel[1]);
    QTest::keyClick(fonts, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), main->cmdPage(2));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(shownLabels(), indexRange(viewState.PageFirstLabel[2], viewState.PageLastLabel[2]));
    // Shift+Tab from the labels goes back to the buttons too.
    QTRY_VERIFY(fonts->hasFocus());
    QTest::keyClick(fonts, Qt::Key_Backtab);
    QVERIFY(qobject_cast<GraphicalButton *>(QApplication::focusWidget()));
}

void TestPages::sampleTextLayout()
{
    QStringList captions;
    for (int i = 0; i < viewState.FontTotal; ++i)
        captions << QStringLiteral("sample %1").arg(i);
    viewState.SampleAllActive = true;
    viewState.LabelCaptions = captions;
    viewState.WidestLabel = 2000;
    for (int i = 0; i < viewState.FontTotal; ++i)
        FontPages::instance().setLabelAutoSize(i, false);
    FontPages::instance().setLabelWidth(0, 2000);
    // One label a column and three columns a page: 720 + 3 * 2000.
    relayout(6720, 735);

    QCOMPARE(viewState.LabelCaptions, captions);
    QCOMPARE(viewState.WidestLabel, 2000);
    QCOMPARE(viewState.LastPage, (viewState.FontTotal + 2) / 3 - 1);
    const QList<int> lefts {360, 2720, 5080};
    for (int i = 0; i < viewState.FontTotal; ++i) {
        const FontLabel &l = FontPages::instance().lblFont(i);
        QCOMPARE(l.Caption, captions[i]);
        QCOMPARE(l.FontName, child<SortedListBox>(frmMain::instance(), "lstFonts")->List(i));
        QVERIFY(!l.AutoSize);
        QCOMPARE(l.Width, 2000.0F);
        QCOMPARE(l.Height, 300.0F);
        QCOMPARE(l.Left, float(lefts[i % 3]));
        QCOMPARE(l.Top, 360.0F);
    }
}

// Pages made ahead in the background show what the labels hold when they are turned to: after the
// sample text goes on every label, and after Reset Labels, exactly as pages drawn from cold.
void TestPages::preparedPagesFollowChanges()
{
    frmFonts *fonts = frmFonts::instance();
    FontEngine &engine = FontEngine::instance();
    relayout(735, 735); // one label a page
    QVERIFY(viewState.LastPage >= 3);
    const auto turnTo = [&](int page) {
        ShowPage(page);
        const QImage shot = fonts->grab().toImage(); // the paint hands the next pages to the engine
        engine.waitForPreparedInk();
        return shot;
    };
    const auto cold = [&] {
        engine.clearCaches();
        return fonts->grab().toImage();
    };
    turnTo(1);
    const QImage names = turnTo(2);
    QCOMPARE(names, cold());

    frmSample *sample = frmSample::load();
    sample->setSampleText(viewState.SampleTarget, QStringLiteral("Wxyz"));
    cmdSampleAll_Click();
    turnTo(1);
    const QImage sampled = turnTo(2);
    QVERIFY(sampled != names);
    QCOMPARE(sampled, cold());

    ResetLabels();
    turnTo(1);
    QCOMPARE(turnTo(2), names);
    QCOMPARE(FontPages::instance().lblFont(viewState.PageFirstLabel[1]).Caption,
             FontPages::instance().lblFont(viewState.PageFirstLabel[1]).FontName);
}

void TestPages::firstPageCountAhead_data()
{
    QTest::addColumn<float>("width");
    QTest::addColumn<float>("height");
    QTest::newRow("one label a page") << 735.0F << 735.0F;
    QTest::newRow("a short wide page") << 30000.0F << 1500.0F;
    QTest::newRow("a tall narrow page") << 3000.0F << 12000.0F;
    QTest::newRow("every label on page 1") << 60000.0F << 40000.0F;
}

// What is worked out ahead of the frame, while the frame is built, is page 1 of the layout that
// follows, and its measurements are the layout's: the layout measures nothing again.
void TestPages::firstPageCountAhead()
{
    QFETCH(float, width);
    QFETCH(float, height);
    QStringList extra;
    for (int i = 0; i < 40; ++i)
        extra << QStringLiteral("Family %1 of Some Length").arg(i * 7, 3, 10, QLatin1Char('0'));
    for (const QString &n : extra)
        addFamily(n);
    FontEngine &engine = FontEngine::instance();
    engine.forgetMeasurements();
    const int count = FontPages::firstPageCount(FontPages::instance().families(), width, height);
    const int measured = engine.measureCount();
    relayout(width, height);
    QCOMPARE(count, viewState.PageLastLabel.at(0) + 1);
    QCOMPARE(engine.measureCount(), measured);
}

void TestPages::accessibleChildren()
{
    frmFonts *fonts = frmFonts::instance();
    relayout(19200, 735); // every label in a column of its own, one page
    ShowPage(1);
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(fonts);
    QVERIFY(window);
    QCOMPARE(window->childCount(), viewState.FontTotal);
    QSignalSpy clicked(fonts, &frmFonts::labelClicked);
    for (int i = 0; i < viewState.FontTotal; ++i) {
        QAccessibleInterface *child = window->child(i);
        QVERIFY(child && child->isValid());
        QCOMPARE(child->parent(), window);
        QCOMPARE(window->indexOfChild(child), i);
        QCOMPARE(child->text(QAccessible::Name), FontPages::instance().lblFont(i).Caption);
        QCOMPARE(child->text(QAccessible::Description), FontPages::instance().lblFont(i).ToolTipText);
        const QRect r = fonts->labelRectPx(i);
        QCOMPARE(child->rect(), QRect(fonts->mapToGlobal(r.topLeft()), r.size()));
        QCOMPARE(window->childAt(child->rect().center().x(), child->rect().center().y()), child);
        QVERIFY(child->actionInterface());
        child->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(clicked.size(), i + 1);
        QCOMPARE(clicked.last().first().toInt(), i);
    }

    // On another page the window's children are that page's labels; the others are gone.
    QAccessibleInterface *first = window->child(0);
    relayout(735, 735);
    ShowPage(2);
    QCOMPARE(window->childCount(), 1);
    QCOMPARE(window->child(0)->text(QAccessible::Name), FontPages::instance().lblFont(1).Caption);
    QVERIFY(!first->isValid());
}

QTEST_MAIN(TestPages)
#include "tst_pages.moc"
