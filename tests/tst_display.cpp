// SPDX-License-Identifier: MIT
// Rebuilding the pages: Reset Labels, the normal and the printable display, and scrolling frmFonts
// with the scroll bar and the page and arrow keys.
#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QStyleOptionSlider>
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
#include "shell/Colors.h"
#include "shell/GraphicalButton.h"
#include "shell/SortedListBox.h"
#include "shell/Twips.h"
#include "shell/ViewState.h"

namespace {

// Looked up at each call rather than kept, because start() loads the frame again for each test
// that needs it.
frmMain *frame()
{
    return frmMain::instance();
}

frmFonts *fonts()
{
    return frmFonts::instance();
}

// A point is 20 twips, so this turns points into twips and then into pixels. With the 15 twips per
// pixel that start() sets, 12 points give 16 pixels and 16 points give about 21.33. The result
// stays a double, so the fraction reaches the measuring code.
double pixelSize(float points)
{
    return double(points) * 20.0 / Twips::perPixelY();
}

// Everything a layout decides, to compare two layouts.
struct Pages {
    // The two vectors are indexed by page and hold label indexes; the two lists below are indexed
    // by label.
    std::vector<int> first;
    std::vector<int> last;
    QList<QRectF> rects;
    QStringList captions;
    // The defaulted comparison goes member by member. QRectF compares its coordinates
    // approximately, so rounding noise in a place or size does not make two layouts differ.
    bool operator==(const Pages &) const = default;
};

Pages currentPages()
{
    // The page vectors are copied, so the snapshot stays as it was when a later command rebuilds
    // the pages.
    Pages p {viewState.PageFirstLabel, viewState.PageLastLabel, {}, {}};
    // The upper bound is itself a valid index, hence the <= here.
    for (int i = 0; i <= FontPages::instance().lblFontUBound(); ++i) {
        const FontLabel &l = FontPages::instance().lblFont(i);
        p.rects << QRectF(l.Left, l.Top, l.Width, l.Height);
        p.captions << l.Caption;
    }
    return p;
}

// What "Sample Text with All Labels" leaves on the labels.
void putTextOnAllLabels(const QString &text)
{
    for (int i = 0; i < viewState.FontTotal; ++i) {
        // AutoSize goes off before the width and the caption are set, so that the label keeps the
        // common column width instead of fitting itself to the new text.
        FontPages::instance().setLabelAutoSize(i, false);
        FontPages::instance().setLabelWidth(i, float(viewState.WidestLabel));
        FontPages::instance().setLabelCaption(i, text);
        // The caption is stored in viewState as well as on the label, because rebuilding the
        // display takes the captions from there: modesKeepSampleText expects the text to survive a
        // change of mode.
        viewState.LabelCaptions[i] = text;
    }
    viewState.SampleAllActive = true;
}

// The places and pages the layout must give for the labels' present sizes in frmFonts as it is.
// The column width is the widest label's, or the stored one while the labels show the sample text.
void verifyLayout()
{
    std::vector<float> heights, widths;
    for (int i = 0; i < viewState.FontTotal; ++i) {
        heights.push_back(FontPages::instance().labelHeight(i));
        widths.push_back(FontPages::instance().labelWidth(i));
    }
    // While the sample text shows, the labels' own widths say nothing about the font names, so the
    // stored width counts. Otherwise the unrounded maximum is used for the layout, although
    // viewState keeps it as a whole number.
    const float columnWidth =
        viewState.SampleAllActive ? float(viewState.WidestLabel) : LabelLayout::widest(widths);
    // nearbyint() rounds halves to the even neighbour in the default rounding mode: 1852.5 gives
    // 1852 and 1853.5 gives 1854. Adding a half and truncating would give 1853 for the first and
    // fail here.
    if (!viewState.SampleAllActive)
        QCOMPARE(viewState.WidestLabel, int(std::nearbyint(columnWidth)));
    // The inner size is read from frmFonts at this moment, so the check must come after the
    // command that changes the mode.
    const LabelLayout::Input in {fonts()->innerWidth(), fonts()->innerHeight(),
                                 viewState.LabelMargin, viewState.LabelTopMargin,
                                 columnWidth,           heights};
    const LabelLayout::Result expected = LabelLayout::layout(in);
    // The first label is checked against the margins directly, which holds the start of the layout
    // to a value that does not come from layout().
    QCOMPARE(FontPages::instance().lblFont(0).Left, viewState.LabelMargin);
    QCOMPARE(FontPages::instance().lblFont(0).Top, viewState.LabelTopMargin);
    for (int j = 1; j < viewState.FontTotal; ++j) {
        QCOMPARE(FontPages::instance().lblFont(j).Left, float(expected.places[std::size_t(j)].left));
        QCOMPARE(FontPages::instance().lblFont(j).Top, float(expected.places[std::size_t(j)].top));
    }
    QCOMPARE(viewState.LastPage, expected.lastPage);
    QCOMPARE(viewState.PageFirstLabel, expected.pageFirstLabel);
    QCOMPARE(viewState.PageLastLabel, expected.pageLastLabel);
    // Page numbers and button indexes both start at 0, so the last button has the index of the
    // last page.
    QCOMPARE(frame()->cmdPageUBound(), viewState.LastPage);
}

// Page 1 shown, with its button marked, and frmFonts shown again.
void verifyPageOne()
{
    QVERIFY(fonts()->isShown());
    // Page 1 has index 0 and starts at label 0. The comparison is exact: a label of another page
    // left visible fails it as much as a missing one.
    QCOMPARE(shownLabels(), indexRange(0, viewState.PageLastLabel[0]));
    for (int b = 0; b <= frame()->cmdPageUBound(); ++b)
        QCOMPARE(frame()->cmdPage(b)->backColor(), b == 0 ? Colors::cyan() : Colors::lightGrey());
}

// Centre of a part of the scroll bar (arrows, track, thumb), in its own pixels.
QPoint scrollBarPoint(QScrollBar *bar, QStyle::SubControl part)
{
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.subControls = QStyle::SC_All;
    opt.orientation = bar->orientation();
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, part, bar).center();
}

// The user dragging the scroll bar's thumb to a value.
void dragThumbTo(int value)
{
    QScrollBar *bar = child<QScrollBar>(frame(), "VScroll1");
    // With the slider marked as down, setSliderPosition() emits sliderMoved() as a real drag does;
    // setting the value directly would not.
    bar->setSliderDown(true);
    bar->setSliderPosition(value);
    // frmFonts follows the thumb while it is dragged.
    QCOMPARE(fonts()->topTwips(), -float(value));
    bar->setSliderDown(false);
}

// A key pressed as the user presses it: to whichever widget of the frame has the focus.
void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(frame()->windowHandle(), key, modifiers);
}

// Records what frmFonts looks like whenever its window is hidden, moved or shown, and counts its
// paints. A move while hidden reaches the window only when it is shown again.
class RebuildWatch final : public QObject {
public:
    struct Moment {
        QEvent::Type type;
        // The upper bound of the label array at that moment, which tells whether the old labels
        // were still there or the new ones already complete.
        int lastLabel;
        QList<int> shown;
    };
    QList<Moment> moments;
    int paints = 0;

    // Two objects are watched because the events are split: paints are counted on frmFonts itself,
    // while hiding, moving and showing happen to the parent widget that holds it. Create the watch
    // after the setup, or the setup's events are recorded too. QObject removes the filters when
    // the watch is destroyed.
    RebuildWatch()
    {
        fonts()->installEventFilter(this);
        fonts()->parentWidget()->installEventFilter(this);
    }
    QList<QEvent::Type> types() const
    {
        QList<QEvent::Type> t;
        for (const Moment &m : moments)
            t << m.type;
        return t;
    }

protected:
    // Runs before the watched object handles the event, so a moment shows the labels as they were
    // when the event arrived. Returning false lets the event go on, and the display behaves as if
    // nobody watched.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (watched == fonts() && type == QEvent::Paint)
            ++paints;
        else if (watched != fonts() && (type == QEvent::Show || type == QEvent::Hide || type == QEvent::Move))
            moments.append({type, FontPages::instance().lblFontUBound(), shownLabels()});
        return false;
    }
};

} // namespace

// QTest calls init() and cleanup() around each data row, not just around each test function, so a
// row never inherits the mode or the scroll value of the row before.
class TestDisplay : public QObject {
    Q_OBJECT
public:
    // QTEST_MAIN calls this before it creates the QApplication, so the font set is installed
    // before Qt starts up its fonts.
    static void initMain()
    {
        FontSetOptions options;
        options.count = 24;
        FontSet::install(options);
    }

private slots:
    void init();
    void cleanup();
    void keyScrollValue_data();
    void keyScrollValue();
    void modeSettings();
    void keyScrolling_data();
    void keyScrolling();
    void scrollBarClicks();
    void normalKeepsScrollValue();
    void resetAfterSampleText_data();
    void resetAfterSampleText();
    void modesKeepSampleText();
    void rebuildHiddenAndPaintedOnce_data();
    void rebuildHiddenAndPaintedOnce();
    void switchingBackGivesSamePages();
    void onePage();

private:
    // Starts the program with every family of the set listed `copies` times, enough for several
    // pages in both displays.
    void start(int copies);
};

void TestDisplay::start(int copies)
{
    // The order matters: the reset comes first so that it cannot undo the twips set next, and
    // those are in place before the frame is loaded and measures anything in them. A fixed 15
    // makes the expected twips independent of the screen.
    resetProgramState();
    viewState.TwipsPerPixelX = 15;
    viewState.TwipsPerPixelY = 15;
    frmMain *f = frmMain::load();
    // The names are copied before the loop adds to the list. With 12 copies the loop runs 11
    // times, since loading the frame already listed each name once; with 1 copy it adds nothing.
    const QStringList names = child<SortedListBox>(f, "lstFonts")->items();
    for (int c = 1; c < copies; ++c) {
        for (const QString &n : names)
            addFamily(n); // a name listed twice gets a label of its own
    }
    f->show();
    // Focus and key events need an active window, and the labels get their places in a first
    // layout that may come after show(). Both are waited for before a test looks at the pages.
    QVERIFY(QTest::qWaitForWindowActive(f));
    QTRY_VERIFY(f->firstLayoutDone());
}

void TestDisplay::init()
{
    // KeyScrollValue() is computed from its arguments alone, so its rows skip the cost of starting
    // the program. The test function name is all that init() has to tell them apart.
    if (QByteArray(QTest::currentTestFunction()) == "keyScrollValue")
        return;
    start(12);
    // Several tests change pages or count on more than one page button, so a single page here
    // would make them pass without proving anything.
    QVERIFY(viewState.LastPage >= 1);
}

void TestDisplay::cleanup()
{
    resetProgramState();
}

// The steps are 360 for an arrow key and 7920 for a page key, and the result is held between 0 and
// 7920. From 7800, Down would reach 8160 and gives 7920; from 200, Up would reach -160 and gives
// 0.
void TestDisplay::keyScrollValue_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("page down from top") << Qt::Key_PageDown << 0 << 7920;
    QTest::newRow("page down near bottom") << Qt::Key_PageDown << 7800 << 7920;
    QTest::newRow("page down at bottom") << Qt::Key_PageDown << 7920 << 7920;
    QTest::newRow("page up from bottom") << Qt::Key_PageUp << 7920 << 0;
    QTest::newRow("page up from middle") << Qt::Key_PageUp << 3960 << 0;
    QTest::newRow("down from top") << Qt::Key_Down << 0 << 360;
    QTest::newRow("down near bottom") << Qt::Key_Down << 7800 << 7920;
    QTest::newRow("down at bottom") << Qt::Key_Down << 7920 << 7920;
    QTest::newRow("up at 200") << Qt::Key_Up << 200 << 0;
    QTest::newRow("up at 360") << Qt::Key_Up << 360 << 0;
    // One above the step, so nothing is cut off: 361 - 360 = 1. Together with the row for 360 it
    // fixes where the lower limit takes over.
    QTest::newRow("up at 361") << Qt::Key_Up << 361 << 1;
    QTest::newRow("up at bottom") << Qt::Key_Up << 7920 << 7560;
    // -1 means that the key does not scroll. It lies outside the range, so it cannot be mistaken
    // for a position, while 0 would send the sheet to the top.
    QTest::newRow("left arrow") << Qt::Key_Left << 3960 << -1;
    QTest::newRow("home") << Qt::Key_Home << 3960 << -1;
}

void TestDisplay::keyScrollValue()
{
    QFETCH(Qt::Key, key);
    QFETCH(int, value);
    QFETCH(int, expected);
    QCOMPARE(KeyScrollValue(key, value), expected);
}

void TestDisplay::modeSettings()
{
    frmMain *f = frame();
    QScrollBar *bar = child<QScrollBar>(f, "VScroll1");
    // Measured once at the start, so the last check also shows that the normal display returns to
    // the size it had before the printable one.
    const QSize inner = child<QMdiArea>(f, "mdiArea")->size();
    // Checks everything that should follow from the mode. The checks inside return from the lambda
    // and not from the test, so the test asks currentTestFailed() after a call before it goes on.
    const auto verifyMode = [&](bool printable) {
        QCOMPARE(viewState.PrintableView, printable);
        QCOMPARE(child<QAction>(f, "mnuViewNormal")->isEnabled(), printable);
        QCOMPARE(child<QAction>(f, "mnuViewPrintable")->isEnabled(), !printable);
        QCOMPARE(child<QAction>(f, "mnuFilePrint")->isEnabled(), printable);
        QVERIFY(child<QAction>(f, "mnuEditReset")->isEnabled());
        QCOMPARE(child<QWidget>(f, "picRight")->isVisible(), printable);
        QCOMPARE(viewState.LabelFontSize, printable ? 16.0F : 12.0F);
        QCOMPARE(viewState.LabelMargin, printable ? 720.0F : 360.0F);
        QCOMPARE(viewState.LabelTopMargin, printable ? 720.0F : 360.0F);
        // The last label is looked at because it is the last one built: a rebuild that stopped
        // early or kept old labels would show here.
        QCOMPARE(FontPages::instance().lblFont(viewState.FontTotal - 1).FontSize, viewState.LabelFontSize);
        QCOMPARE(fonts()->topTwips(), 0.0F);
        QCOMPARE(fonts()->parentWidget()->x(), 0);
        if (printable) {
            QCOMPARE(fonts()->innerWidth(), 12240.0F);
            QCOMPARE(fonts()->innerHeight(), 15840.0F);
            // A white sheet.
            QCOMPARE(fonts()->palette().color(fonts()->backgroundRole()), QColor(Qt::white));
        } else {
            // The whole inner area of the frame, the strip of the scroll bar included.
            QCOMPARE(fonts()->size(), inner);
        }
        verifyLayout();
        verifyPageOne();
        // The rebuild hides frmFonts, which takes the focus away; it has to come back or the
        // scroll keys would go elsewhere.
        QVERIFY(fonts()->hasFocus());
    };

    // Until the printable display is chosen the scroll bar keeps its first settings.
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), 32767);
    QCOMPARE(bar->singleStep(), 1);
    QCOMPARE(bar->pageStep(), 1);
    QCOMPARE(bar->value(), 0);
    child<QAction>(f, "mnuEditReset")->trigger();
    // Reset Labels in the normal display must leave the scroll bar's range alone.
    QCOMPARE(bar->maximum(), 32767);
    verifyMode(false);
    if (QTest::currentTestFailed())
        return;

    child<QAction>(f, "mnuViewPrintable")->trigger();
    QCOMPARE(bar->minimum(), 0);
    // The range is half the sheet height, 15840 / 2 = 7920, and an arrow click moves half of that,
    // 3960.
    QCOMPARE(bar->maximum(), 7920);
    QCOMPARE(bar->pageStep(), 7920);
    QCOMPARE(bar->singleStep(), 3960);
    QCOMPARE(bar->value(), 0);
    QCOMPARE(bar->height(), child<QMdiArea>(f, "mdiArea")->height());
    verifyMode(true);
    if (QTest::currentTestFailed())
        return;

    // Reset Labels keeps the mode, the sheet and the menus.
    child<QAction>(f, "mnuEditReset")->trigger();
    verifyMode(true);
    if (QTest::currentTestFailed())
        return;

    child<QAction>(f, "mnuViewNormal")->trigger();
    // Going back to the normal display hides the scroll bar but does not restore its first
    // settings.
    QCOMPARE(bar->maximum(), 7920);
    QCOMPARE(bar->pageStep(), 7920);
    QCOMPARE(bar->singleStep(), 3960);
    verifyMode(false);
}

void TestDisplay::keyScrolling_data()
{
    QTest::addColumn<int>("thumb");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("expected");
    const QList<int> pageDown {Qt::Key_PageDown};
    QTest::newRow("page down from top") << 0 << pageDown << Qt::KeyboardModifiers() << 7920;
    QTest::newRow("page down and up")
        << 0 << QList<int> {Qt::Key_PageDown, Qt::Key_PageUp} << Qt::KeyboardModifiers() << 0;
    QTest::newRow("down after thumb at 7800")
        << 7800 << QList<int> {Qt::Key_Down} << Qt::KeyboardModifiers() << 7920;
    QTest::newRow("page down after thumb at 7800") << 7800 << pageDown << Qt::KeyboardModifiers() << 7920;
    // The count constructor, in round brackets, makes 21 equal keys; braces would make a list of
    // two numbers. 21 * 360 = 7560 is still inside the range, 22 * 360 = 7920 meets its end
    // exactly, and a 23rd key changes nothing.
    QTest::newRow("21 downs") << 0 << QList<int>(21, Qt::Key_Down) << Qt::KeyboardModifiers() << 7560;
    QTest::newRow("22 downs") << 0 << QList<int>(22, Qt::Key_Down) << Qt::KeyboardModifiers() << 7920;
    QTest::newRow("23 downs") << 0 << QList<int>(23, Qt::Key_Down) << Qt::KeyboardModifiers() << 7920;
    QTest::newRow("up at 200") << 200 << QList<int> {Qt::Key_Up} << Qt::KeyboardModifiers() << 0;
    QTest::newRow("shift is ignored")
        << 0 << QList<int> {Qt::Key_Down} << Qt::KeyboardModifiers(Qt::ShiftModifier) << 360;
    // Home, End and Left move the keyboard's current label (Space acts on it: tst_pages), not the page.
    QTest::newRow("other keys do not scroll")
        << 3960 << QList<int> {Qt::Key_Home, Qt::Key_End, Qt::Key_Left, Qt::Key_Right, Qt::Key_A}
        << Qt::KeyboardModifiers() << 3960;
}

void TestDisplay::keyScrolling()
{
    QFETCH(int, thumb);
    QFETCH(QList<int>, keys);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, expected);
    child<QAction>(frame(), "mnuViewPrintable")->trigger();
    // A thumb of 0 means no drag, as the bar already stands there after the command.
    if (thumb)
        dragThumbTo(thumb);
    // The keys go to whichever widget has the focus: after the command and the drag, frmFonts.
    for (const int key : keys)
        pressKey(Qt::Key(key), modifiers);
    QCOMPARE(child<QScrollBar>(frame(), "VScroll1")->value(), expected);
    QCOMPARE(fonts()->topTwips(), -float(expected));
    QVERIFY(fonts()->hasFocus());
}

void TestDisplay::scrollBarClicks()
{
    child<QAction>(frame(), "mnuViewPrintable")->trigger();
    QScrollBar *bar = child<QScrollBar>(frame(), "VScroll1");
    // The point is worked out again for each click, because the clicks before it have moved the
    // thumb.
    const auto click = [&](QStyle::SubControl part) {
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, scrollBarPoint(bar, part));
    };
    QList<int> values;
    QList<float> tops;
    for (const QStyle::SubControl part :
         {QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarAddLine,
          QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarSubLine}) {
        click(part);
        values << bar->value();
        tops << fonts()->topTwips();
    }
    // The third step down stops at the maximum: 7920 + 3960 is cut back to 7920. The two steps up
    // then pass the same places in reverse.
    QCOMPARE(values, (QList<int> {3960, 7920, 7920, 3960, 0}));
    QCOMPARE(tops, (QList<float> {-3960, -7920, -7920, -3960, 0}));

    // A click on the track moves a whole step: from the top to the bottom of the range at once.
    click(QStyle::SC_ScrollBarAddPage);
    QCOMPARE(bar->value(), 7920);
    QCOMPARE(fonts()->topTwips(), -7920.0F);
    click(QStyle::SC_ScrollBarSubPage);
    QCOMPARE(bar->value(), 0);

    // After an arrow click frmFonts has the focus, so the next key needs no click on it.
    click(QStyle::SC_ScrollBarAddLine);
    QVERIFY(fonts()->hasFocus());
    pressKey(Qt::Key_PageDown);
    // The arrow click left the bar at 3960, and the page key's 7920 on top of that is cut back to
    // the maximum.
    QCOMPARE(bar->value(), 7920);
    QCOMPARE(fonts()->topTwips(), -7920.0F);
}

void TestDisplay::normalKeepsScrollValue()
{
    frmMain *f = frame();
    child<QAction>(f, "mnuViewPrintable")->trigger();
    pressKey(Qt::Key_PageDown);
    QCOMPARE(fonts()->topTwips(), -7920.0F);

    child<QAction>(f, "mnuViewNormal")->trigger();
    QCOMPARE(fonts()->topTwips(), 0.0F);
    // The bar and frmFonts now disagree: the sheet is back at the top while the hidden bar still
    // holds 7920. The keys below start from the bar's value.
    QCOMPARE(child<QScrollBar>(f, "VScroll1")->value(), 7920);
    QVERIFY(!child<QWidget>(f, "picRight")->isVisible());
    // The keys act in the normal display too, from the value the scroll bar kept; a key that leaves
    // the value as it is still moves frmFonts to it.
    pressKey(Qt::Key_Down);
    // 7920 + 360 is cut back to 7920. QScrollBar emits no valueChanged() for an equal value, so
    // frmFonts has to be moved by the key handling itself.
    QCOMPARE(child<QScrollBar>(f, "VScroll1")->value(), 7920);
    QCOMPARE(fonts()->topTwips(), -7920.0F);
    pressKey(Qt::Key_Up);
    QCOMPARE(child<QScrollBar>(f, "VScroll1")->value(), 7560);
    QCOMPARE(fonts()->topTwips(), -7560.0F);
    pressKey(Qt::Key_PageUp);
    QCOMPARE(fonts()->topTwips(), 0.0F);
}

void TestDisplay::resetAfterSampleText_data()
{
    QTest::addColumn<bool>("printable");
    QTest::newRow("normal display") << false;
    QTest::newRow("printable display, scrolled down") << true;
}

void TestDisplay::resetAfterSampleText()
{
    QFETCH(bool, printable);
    frmMain *f = frame();
    if (printable) {
        child<QAction>(f, "mnuViewPrintable")->trigger();
        pressKey(Qt::Key_PageDown);
        QCOMPARE(fonts()->topTwips(), -7920.0F);
    }
    const QStringList names = child<SortedListBox>(f, "lstFonts")->items();
    const int widest = viewState.WidestLabel;
    // Leaves page 1 first, so that verifyPageOne() proves the reset went back to it.
    ShowPage(2);
    // A column width far from the measured one, so that the columns must be recomputed.
    viewState.WidestLabel = 3 * widest;
    putTextOnAllLabels(QStringLiteral("Hello"));
    // Taken before the reset, since the size to keep depends on the mode of the row.
    const QSize size = fonts()->size();

    pressKey(Qt::Key_R, Qt::ControlModifier);

    QVERIFY(!viewState.SampleAllActive);
    QCOMPARE(viewState.LabelCaptions, names);
    QCOMPARE(viewState.WidestLabel, widest);
    for (int i = 0; i < viewState.FontTotal; ++i) {
        const FontLabel &l = FontPages::instance().lblFont(i);
        QCOMPARE(l.Caption, names[i]);
        QVERIFY(l.AutoSize);
        // The family name is both the font and the text, as a label shows its name in its own
        // font. Measuring afresh shows that the labels fitted themselves again and kept nothing of
        // the width given to them above.
        const FontEngine::Metrics m =
            FontEngine::instance().measure(names[i], names[i], pixelSize(l.FontSize));
        QCOMPARE(l.Width, Twips::fromPxX(m.advance));
        QCOMPARE(l.Height, Twips::fromPxY(m.lineHeight()));
    }
    verifyLayout();
    verifyPageOne();
    // Page 1 at the top of the sheet; mode, size and menus as they were.
    QCOMPARE(fonts()->topTwips(), 0.0F);
    QCOMPARE(child<QScrollBar>(f, "VScroll1")->value(), 0);
    QCOMPARE(fonts()->size(), size);
    QCOMPARE(viewState.PrintableView, printable);
    QCOMPARE(viewState.LabelFontSize, printable ? 16.0F : 12.0F);
    QCOMPARE(child<QAction>(f, "mnuFilePrint")->isEnabled(), printable);
    QCOMPARE(child<QWidget>(f, "picRight")->isVisible(), printable);
}

void TestDisplay::modesKeepSampleText()
{
    frmMain *f = frame();
    const QStringList names = child<SortedListBox>(f, "lstFonts")->items();
    putTextOnAllLabels(QStringLiteral("Hello"));
    const int widest = viewState.WidestLabel;
    const QStringList captions = viewState.LabelCaptions;

    // The printable display comes first because the test starts in the normal one, so both steps
    // are real changes of mode.
    for (QAction *mode : {child<QAction>(f, "mnuViewPrintable"), child<QAction>(f, "mnuViewNormal")}) {
        mode->trigger();
        // Read after the trigger: it is the size of the mode just entered, 16 and then 12.
        const float size = viewState.LabelFontSize;
        QVERIFY(viewState.SampleAllActive);
        QCOMPARE(viewState.LabelCaptions, captions);
        QCOMPARE(viewState.WidestLabel, widest);
        for (int i = 0; i < viewState.FontTotal; ++i) {
            const FontLabel &l = FontPages::instance().lblFont(i);
            QCOMPARE(l.Caption, QStringLiteral("Hello"));
            QCOMPARE(l.FontName, names[i]);
            QCOMPARE(l.FontSize, size);
            QVERIFY(!l.AutoSize);
            QCOMPARE(l.Width, float(widest));
            // The height follows the font size although the width is fixed: 25 * 16 = 400 twips in
            // the printable display and 25 * 12 = 300 in the normal one.
            QCOMPARE(l.Height, 25 * size);
        }
        verifyLayout();
        verifyPageOne();
        if (QTest::currentTestFailed())
            return;
    }
}

void TestDisplay::rebuildHiddenAndPaintedOnce_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("scrolled");
    QTest::addColumn<QList<QEvent::Type>>("events");
    const QEvent::Type hide = QEvent::Hide, move = QEvent::Move, show = QEvent::Show;
    QTest::newRow("reset labels") << QStringLiteral("mnuEditReset") << false << QList {hide, show};
    // The scroll bar is reset while frmFonts is still shown.
    QTest::newRow("reset labels, sheet scrolled down")
        << QStringLiteral("mnuEditReset") << true << QList {move, hide, show};
    QTest::newRow("printable display") << QStringLiteral("mnuViewPrintable") << false << QList {hide, show};
    // Here the move comes between hiding and showing, because the sheet is put back to the top
    // while hidden and the window hears of it when it is shown again.
    QTest::newRow("normal display, sheet scrolled down")
        << QStringLiteral("mnuViewNormal") << true << QList {hide, move, show};
}

void TestDisplay::rebuildHiddenAndPaintedOnce()
{
    QFETCH(QString, command);
    QFETCH(bool, scrolled);
    QFETCH(QList<QEvent::Type>, events);
    if (scrolled) {
        child<QAction>(frame(), "mnuViewPrintable")->trigger();
        pressKey(Qt::Key_PageDown);
    }
    // Lets paints still due from the setup happen before the watch starts counting.
    QTest::qWait(50);
    const int before = FontPages::instance().lblFontUBound();
    RebuildWatch watch;
    frame()->findChild<QAction *>(command)->trigger();

    // Hidden before the first label went, shown again only with page 1 in place.
    QCOMPARE(watch.types(), events);
    // Hide is not at a fixed place: in the row with the scrolled sheet and Reset Labels a move
    // comes first, so it has index 1 there. The comparison above has already made sure that it is
    // present.
    const qsizetype hidden = watch.types().indexOf(QEvent::Hide);
    QCOMPARE(watch.moments[hidden].lastLabel, before);
    QCOMPARE(watch.moments.last().lastLabel, viewState.FontTotal - 1);
    QCOMPARE(watch.moments.last().shown, indexRange(0, viewState.PageLastLabel[0]));
    // trigger() returns before the event loop runs, so a paint counted by now would have been
    // forced in the middle of the rebuild.
    QCOMPARE(watch.paints, 0);
    QTRY_COMPARE(watch.paints, 1);
    // The wait gives a second paint time to arrive; checking at once would miss one that is still
    // queued.
    QTest::qWait(100);
    QCOMPARE(watch.paints, 1);
}

void TestDisplay::switchingBackGivesSamePages()
{
    frmMain *f = frame();
    const Pages normal = currentPages();
    child<QAction>(f, "mnuViewPrintable")->trigger();
    const Pages printable = currentPages();
    // Without this the comparisons below would also pass if the commands did nothing.
    QVERIFY(printable.rects != normal.rects);
    QVERIFY(viewState.LastPage >= 1);

    child<QAction>(f, "mnuViewNormal")->trigger();
    QVERIFY(currentPages() == normal);
    child<QAction>(f, "mnuViewPrintable")->trigger();
    QVERIFY(currentPages() == printable);
}

void TestDisplay::onePage()
{
    // init() has already started the program with 12 copies. start() resets everything first, so
    // this begins anew with one label per family, and the frame must be fetched after it.
    start(1);
    frmMain *f = frame();
    const auto verifyOnePage = [&] {
        QCOMPARE(viewState.LastPage, 0);
        QCOMPARE(f->cmdPageUBound(), 0);
        // Counts the button objects themselves, so a button left over from an earlier layout is
        // noticed even if the upper bound is right.
        QCOMPARE(child<QWidget>(f, "picTools")->findChildren<GraphicalButton *>().size(), 1);
        QCOMPARE(f->cmdPage(0)->backColor(), Colors::cyan());
        QCOMPARE(shownLabels(), indexRange(0, viewState.FontTotal - 1));
    };
    verifyOnePage();
    for (QAction *command : {child<QAction>(f, "mnuViewPrintable"), child<QAction>(f, "mnuEditReset"),
                             child<QAction>(f, "mnuViewNormal")}) {
        command->trigger();
        verifyOnePage();
        if (QTest::currentTestFailed())
            return;
    }
}

QTEST_MAIN(TestDisplay)
#include "tst_display.moc"
