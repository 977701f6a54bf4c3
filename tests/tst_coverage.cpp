// SPDX-License-Identifier: MIT
// Which fonts can write the sample text: View > Only Fonts That Have the Text on a generated set
// whose families lack chosen characters (the families expected are read from the fonts' own
// character maps by the fixture), the captions, the empty case, the ways back to every family, Find
// and the keys on the narrowed pages, and a character a face lacks drawn as a box of its own.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QtTest>

#include "FontSet.h"
#include "TestSupport.h"
#include "engine/FontEngine.h"
#include "fonts/FontPages.h"
#include "fonts/frmFonts.h"
#include "fonts/frmMain.h"
#include "fonts/modFind.h"
#include "fonts/modFonts.h"
#include "sample/frmSample.h"
#include "sample/modSampling.h"
#include "shell/FindBar.h"
#include "shell/GraphicalButton.h"
#include "shell/ViewState.h"

namespace {

// The "Probe" families get their characters from the ranges in initMain(); what each one lacks
// decides which texts it drops out for.
const QString kAscii = QStringLiteral("Probe Ascii");
const QString kCombining = QStringLiteral("Probe Combining"); // ASCII and the combining accents
const QString kPrecomposed = QStringLiteral("Probe Precomposed"); // ASCII and "é", no combining accents
const QString kNoCyrillic = QStringLiteral("Probe NoCyrillic");
const QString kNoDoubleAcute = QStringLiteral("Probe NoDoubleAcute"); // neither "ő" nor its accent
// Its letters are at symbol codes such as U+F041, and plain "A" is expected to be written with
// that twin.
const QString kSymbol = QStringLiteral("Probe Symbol");
const QString kColor = QStringLiteral("Probe Color");
const QString kNoFontHasIt = QStringLiteral("No installed font has every character of the text.");

QStringList allFamilies()
{
    // Read from the fixture once. Its order counts: the tests compare it with the model's list and
    // with the labels one by one.
    static const QStringList all = FontSet::families(FontSet::installedFolder());
    return all;
}

// The fixture's answer, from the fonts' character maps.
QStringList familiesWithText(const QString &text)
{
    // Kept by text, as the tests ask for the same text several times. When the fixture fails, its
    // message is in the list instead of families; narrowsToFamiliesWithText() checks for that.
    static QHash<QString, QStringList> known;
    if (!known.contains(text))
        known.insert(text, FontSet::familiesWithText(FontSet::installedFolder(), text));
    return known.value(text);
}

frmMain *frame()
{
    // Asked for anew on each call: resetProgramState() unloads the frame between tests, so a
    // stored pointer would outlive its window.
    return frmMain::instance();
}

QAction *onlyWithText()
{
    return child<QAction>(frame(), "mnuViewOnlyWithText");
}

QString countCaption()
{
    return child<QLabel>(frame(), "lblFontNum")->text();
}

QString narrowedCaption(int shown)
{
    // LastPage counts from 0, so 2 reads as "3 pages". It is the value at the time of the call:
    // build the caption after the labels are narrowed, not before.
    return QStringLiteral("There are %1 pages containing %2 of %3 installed fonts.")
        .arg(viewState.LastPage + 1)
        .arg(shown)
        .arg(allFamilies().size());
}

// "Sample Text with All Labels" as the user gives it: the text typed into the sample window.
void sampleAll(const QString &text)
{
    // Goes through the sample window's own button, so the text takes the same way to the labels as
    // a user's.
    frmSample *f = frmSample::load();
    f->setSampleText(viewState.SampleTarget, text);
    child<QPushButton>(f, "cmdSampleAll")->click();
}

bool allCaptionsAre(const QString &text)
{
    // Looks at the labels shown now, not at every family installed; with no label shown it is
    // true.
    for (int i = 0; i < viewState.FontTotal; ++i) {
        if (FontPages::instance().lblFont(i).Caption != text)
            return false;
    }
    return true;
}

bool isInk(const QImage &image, int x, int y, QRgb background)
{
    const QRgb p = image.pixel(x, y);
    // The sum of the three channel differences, 0 to 765, so that faint edges of smoothed strokes
    // do not count. On white, grey 200 gives 3 x 55 = 165 and is no ink, grey 190 gives 3 x 65 =
    // 195 and is.
    return std::abs(qRed(p) - qRed(background)) + std::abs(qGreen(p) - qGreen(background))
        + std::abs(qBlue(p) - qBlue(background))
        > 192;
}

QRect inkBox(const QImage &image, QRgb background)
{
    // Starts as a null rectangle, which a union ignores; without ink it is returned as such, and
    // isEmpty() tells that nothing was drawn.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (isInk(image, x, y, background))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// An outlined rectangle: ink at the middle of each side, none at the centre.
bool isHollowBox(const QImage &image, QRgb background)
{
    const QRect b = inkBox(image, background);
    // Below three pixels a side, the centre would fall on the outline itself.
    if (b.width() < 3 || b.height() < 3)
        return false;
    const QPoint c = b.center();
    // Five pixels decide, so a ring-shaped letter such as O would pass as well. Use it with
    // letters that have ink at the centre or none at the middle of a side.
    return !isInk(image, c.x(), c.y(), background) && isInk(image, b.left(), c.y(), background)
        && isInk(image, b.right(), c.y(), background) && isInk(image, c.x(), b.top(), background)
        && isInk(image, c.x(), b.bottom(), background);
}

// One line drawn by the engine, black on white.
QImage drawn(const QString &family, const QString &text, FontEngine::MissingGlyphs missing, double px = 40)
{
    // Room for a few letters: at 40 pixels the image is 160 x 80. Text and size must fit, as what
    // falls outside is lost to the comparisons.
    QImage image(int(px * 4), int(px * 2), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    FontEngine::instance().draw(p, QPointF(4, 4), family, text, px, Qt::black, QRectF(), missing);
    // Painting must be over before the image is handed on.
    p.end();
    return image;
}

} // namespace

// Every test begins with a fresh frame that shows all families, gives the labels a text through
// sampleAll() and then switches mnuViewOnlyWithText. What is expected comes from the fixture's
// reading of the font files, not from the engine under test.
class TestCoverage : public QObject {
    Q_OBJECT
public:
    // QTEST_MAIN calls this before it makes the application, so the font set is in place when Qt
    // first looks for fonts.
    static void initMain()
    {
        FontSetOptions options;
        options.count = 150; // enough for several pages of the families that have Latin letters
        options.symbol = {kSymbol};
        options.color = {kColor};
        // Each entry is a family name, "=" and the code points it keeps. kNoDoubleAcute jumps from
        // U+014F to U+0152 and from U+030A to U+030C, so it lacks U+0150, U+0151 and U+030B: "ő"
        // can be had neither whole nor from "o" and an accent.
        options.cover = {
            kAscii + QStringLiteral("=U+0020-007E"), kCombining + QStringLiteral("=U+0020-007E,U+0300-036F"),
            kPrecomposed + QStringLiteral("=U+0020-007E,U+00E9"),
            kNoCyrillic + QStringLiteral("=U+0020-007E,U+00A0-017F,U+0300-036F"),
            kNoDoubleAcute
                + QStringLiteral("=U+0020-007E,U+00A0-014F,U+0152-017F,U+0300-030A,U+030C-036F,U+0400-04FF")};
        FontSet::install(options);
    }

private slots:
    void init();
    void cleanup();
    void narrowsToFamiliesWithText_data();
    void narrowsToFamiliesWithText();
    void uncheckingAndResetShowEveryFamily();
    void newSampleTextNarrowsAgain();
    void noFamilyHasTheText();
    void findOnNarrowedPages();
    void keysOnNarrowedPages();
    void missingCharacterIsBox();
    void ownGlyphsAreNoBoxes_data();
    void ownGlyphsAreNoBoxes();
};

void TestCoverage::init()
{
    resetProgramState();
    // 15 twips a pixel is 1440 / 96, the scale of a 96 dpi screen. Set after the reset, which
    // clears viewState, and before the frame is loaded.
    viewState.TwipsPerPixelX = 15;
    viewState.TwipsPerPixelY = 15;
    frmMain *f = frmMain::load();
    // The frame is loaded directly and not through Main(), so the tests connect its find bar
    // themselves.
    ConnectFindBar(child<FindBar>(f, "findBar"));
    f->show();
    // Shown is not enough: the tests send keys and a shortcut and move the focus, which need an
    // active window.
    QVERIFY(QTest::qWaitForWindowActive(f));
    QTRY_VERIFY(f->firstLayoutDone());
    // The ground for the other comparisons: the program sees the fixture's families, no others,
    // and in the same order.
    QCOMPARE(FontPages::instance().families(), allFamilies());
}

void TestCoverage::cleanup()
{
    resetProgramState();
}

void TestCoverage::narrowsToFamiliesWithText_data()
{
    // The rows give no expected families; the test asks the fixture for them.
    QTest::addColumn<QString>("text");
    QTest::newRow("ASCII, symbol font by its twins") << QStringLiteral("Hello");
    QTest::newRow("double acute") << QStringLiteral("\u0150");
    QTest::newRow("Cyrillic") << QStringLiteral("\u0416\u0436");
    // This row and the next ask for one letter in its two spellings. kPrecomposed has U+00E9 but
    // no U+0301, kCombining the reverse, and a family counts when it can write the letter in
    // either way.
    QTest::newRow("é composed, or decomposed in the font") << QStringLiteral("\u00E9");
    QTest::newRow("é decomposed, or composed in the font") << QStringLiteral("e\u0301");
    // Needs U+030A or the composed U+00C5. kPrecomposed has neither, although it can write "é".
    QTest::newRow("A with ring decomposed") << QStringLiteral("A\u030A");
    QTest::newRow("symbol code point") << QStringLiteral("\uF041");
    QTest::newRow("mixed scripts with spaces") << QStringLiteral("\u0150\u0171 \u0416\u0436");
    // Tab, line break, em space and zero width joiner must not cost a family its place, even if
    // its character map lacks them.
    QTest::newRow("controls and blanks aside") << QStringLiteral("a\tb\nc\u2003d\u200D");
    QTest::newRow("no face has it") << QStringLiteral("\u65E5\u672C");
}

void TestCoverage::narrowsToFamiliesWithText()
{
    QFETCH(QString, text);
    const QStringList expected = familiesWithText(text);
    // Checked first, or a broken fixture would look like a wrong answer of the engine.
    QVERIFY(!expected.contains(QStringLiteral("families_with_text.py failed")));
    // The engine alone, before any window is involved: a failure here lies in the character maps,
    // one further down in the labels or captions.
    QCOMPARE(FontEngine::instance().familiesWithText(allFamilies(), text), expected);

    // The action has a meaning only once the labels share a sample text, so it is off until
    // sampleAll().
    QVERIFY(!onlyWithText()->isEnabled());
    sampleAll(text);
    QVERIFY(onlyWithText()->isEnabled());
    QVERIFY(!onlyWithText()->isChecked());
    // The text by itself leaves every family in place; the shortcut below is what narrows them.
    QCOMPARE(labelFamilies(), allFamilies());
    QTest::keyClick(frame(), Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(onlyWithText()->isChecked());
    QCOMPARE(labelFamilies(), expected);
    QVERIFY(allCaptionsAre(text));
    QCOMPARE(countCaption(), expected.isEmpty() ? kNoFontHasIt : narrowedCaption(int(expected.size())));
    // Button indices and pages both count from 0, so the highest button is the last page.
    QCOMPARE(frame()->cmdPageUBound(), viewState.LastPage);
    if (!expected.isEmpty())
        QCOMPARE(FontPages::instance().shownPage(), 0);
}

void TestCoverage::uncheckingAndResetShowEveryFamily()
{
    const QString text = QStringLiteral("\u0416\u0436");
    sampleAll(text);
    onlyWithText()->trigger();
    QCOMPARE(labelFamilies(), familiesWithText(text));

    // The same action switches back. The sample text stays on the labels, and the caption loses
    // its "of" part.
    onlyWithText()->trigger();
    QVERIFY(!onlyWithText()->isChecked());
    QCOMPARE(labelFamilies(), allFamilies());
    QVERIFY(allCaptionsAre(text));
    QCOMPARE(countCaption(),
             QStringLiteral("There are %1 pages containing %2 installed fonts.")
                 .arg(viewState.LastPage + 1)
                 .arg(allFamilies().size()));

    // The display switch keeps the narrowing; Reset Labels ends it with the sample text.
    onlyWithText()->trigger();
    child<QAction>(frame(), "mnuViewPrintable")->trigger();
    QVERIFY(FontPages::instance().isPrintable());
    QCOMPARE(labelFamilies(), familiesWithText(text));
    QVERIFY(allCaptionsAre(text));
    QCOMPARE(countCaption(), narrowedCaption(int(familiesWithText(text).size())));
    child<QAction>(frame(), "mnuEditReset")->trigger();
    QVERIFY(!viewState.SampleAllActive);
    QVERIFY(!onlyWithText()->isEnabled());
    QVERIFY(!onlyWithText()->isChecked());
    QCOMPARE(labelFamilies(), allFamilies());
    // Label i is family i again, which holds only while nothing is narrowed, and its caption is
    // the family's name instead of the sample text.
    for (int i = 0; i < viewState.FontTotal; ++i)
        QCOMPARE(FontPages::instance().lblFont(i).Caption, allFamilies()[i]);
    // The next sample text starts with every family.
    sampleAll(text);
    QVERIFY(!onlyWithText()->isChecked());
    QCOMPARE(labelFamilies(), allFamilies());
}

void TestCoverage::newSampleTextNarrowsAgain()
{
    sampleAll(QStringLiteral("\u0150"));
    onlyWithText()->trigger();
    QCOMPARE(labelFamilies(), familiesWithText(QStringLiteral("\u0150")));
    // More families have the new text than the old one: they come back with it.
    sampleAll(QStringLiteral("Hello"));
    // The switch stays on across a new text, and the families are chosen anew from all of them,
    // not from those left by the old text.
    QVERIFY(onlyWithText()->isChecked());
    QCOMPARE(labelFamilies(), familiesWithText(QStringLiteral("Hello")));
    QVERIFY(allCaptionsAre(QStringLiteral("Hello")));
    // Compared up to FontTotal, the number of labels in use. Labels that were not there under the
    // old text must have the new one too.
    QCOMPARE(viewState.LabelCaptions.mid(0, viewState.FontTotal),
             QStringList(QList<QString>(viewState.FontTotal, QStringLiteral("Hello"))));
    sampleAll(QStringLiteral("\u0416"));
    QCOMPARE(labelFamilies(), familiesWithText(QStringLiteral("\u0416")));
    QVERIFY(allCaptionsAre(QStringLiteral("\u0416")));
    QCOMPARE(countCaption(), narrowedCaption(int(familiesWithText(QStringLiteral("\u0416")).size())));
}

void TestCoverage::noFamilyHasTheText()
{
    const QString text = QStringLiteral("\u65E5\u672C");
    QVERIFY(familiesWithText(text).isEmpty());
    sampleAll(text);
    onlyWithText()->trigger();
    frmFonts *fonts = frmFonts::instance();
    // No label is in use, yet the window stays, can be drawn, and keeps its one page button, index
    // 0.
    QCOMPARE(viewState.FontTotal, 0);
    QVERIFY(FontPages::instance().visibleLabels().empty());
    QCOMPARE(countCaption(), kNoFontHasIt);
    QCOMPARE(frame()->cmdPageUBound(), 0);
    QVERIFY(fonts->isShown());
    QVERIFY(!fonts->grab().isNull());
    // The keys and Find find nothing to go to.
    fonts->setFocus();
    QTest::keyClick(fonts, Qt::Key_Right);
    QTest::keyClick(fonts, Qt::Key_End);
    // -1 stands for no current label; the keys must not move to a label that is not shown.
    QCOMPARE(FontPages::instance().currentLabel(), -1);
    FindBar *bar = child<FindBar>(frame(), "findBar");
    FindFont(bar, QStringLiteral("Probe"), FindBar::Step::AsTyped);
    // None, not NoMatch as in findOnNarrowedPages(): there a query fails among shown families,
    // here there are none to search.
    QCOMPARE(bar->outcome(), FindBar::Outcome::None);
    QCOMPARE(FontPages::instance().currentLabel(), -1);

    onlyWithText()->trigger();
    QCOMPARE(labelFamilies(), allFamilies());
    QVERIFY(!FontPages::instance().visibleLabels().empty());
    QVERIFY(allCaptionsAre(text));
}

void TestCoverage::findOnNarrowedPages()
{
    const QString text = QStringLiteral("\u0150");
    const QStringList shown = familiesWithText(text);
    sampleAll(text);
    onlyWithText()->trigger();
    FindBar *bar = child<FindBar>(frame(), "findBar");
    bar->open();
    auto type = [bar](const QString &query) {
        // Emptied first, so that the query is typed from its first letter and not added to the
        // last one.
        bar->txtFind->clear();
        QTest::keyClicks(bar->txtFind, query);
    };
    // F3 goes round the shown families whose names have the text, and no others.
    QStringList found;
    type(QStringLiteral("probe"));
    // Typing finds the first family and F3 each next one. The step that comes round to the first
    // again gives WrappedToFirst and ends the loop before that family is added twice. The limit of
    // 20 ends it if that never comes.
    while (bar->outcome() == FindBar::Outcome::Found && found.size() < 20) {
        const int current = FontPages::instance().currentLabel();
        QVERIFY(FontPages::instance().lblFont(current).Visible);
        found << FontPages::instance().lblFont(current).FontName;
        QTest::keyClick(bar->txtFind, Qt::Key_F3);
    }
    QCOMPARE(bar->outcome(), FindBar::Outcome::WrappedToFirst);
    const QStringList probes = shown.filter(QStringLiteral("Probe"));
    QCOMPARE(found, probes);
    // kAscii is installed but cannot write the text, so its full name finds nothing, although
    // other families match "probe".
    QVERIFY(!probes.contains(kAscii));
    type(kAscii);
    QCOMPARE(bar->outcome(), FindBar::Outcome::NoMatch);
    // Enter samples the face found.
    type(kNoCyrillic);
    QCOMPARE(bar->outcome(), FindBar::Outcome::Found);
    QTest::keyClick(bar->txtFind, Qt::Key_Return);
    QTRY_VERIFY(frmSample::instance() && frmSample::instance()->isVisible());
    // The name stands between U+2068 and U+2069, the Unicode isolates that keep its writing
    // direction from affecting the rest of the title.
    QCOMPARE(frmSample::instance()->windowTitle(),
             QStringLiteral("Sampling \u2068") + kNoCyrillic + QChar(0x2069));
}

void TestCoverage::keysOnNarrowedPages()
{
    const QString text = QStringLiteral("\u00E9");
    const QStringList shown = familiesWithText(text);
    sampleAll(text);
    onlyWithText()->trigger();
    // Without a second page the arrows would have no page to turn and the test would prove little.
    QVERIFY2(viewState.LastPage >= 1, "the families with the text fill more than one page");
    QVERIFY(shown.size() < allFamilies().size());
    frmFonts *fonts = frmFonts::instance();
    fonts->setFocus();
    // Taking the focus makes the first label current. It arrives through events, hence the wait.
    QTRY_COMPARE(FontPages::instance().currentLabel(), 0);
    // Right goes through the shown families in their order, page after page.
    QStringList visited {FontPages::instance().lblFont(0).FontName};
    // One key press fewer than there are families, as the first is current already. Each label
    // reached must be visible, so the page has to turn along with the keys.
    for (int step = 1; step < shown.size(); ++step) {
        QTest::keyClick(fonts, Qt::Key_Right);
        const int current = FontPages::instance().currentLabel();
        QVERIFY(FontPages::instance().lblFont(current).Visible);
        visited << FontPages::instance().lblFont(current).FontName;
    }
    QCOMPARE(visited, shown);
    QCOMPARE(FontPages::instance().shownPage(), viewState.LastPage);
    // At the last label Right stays where it is and does not go round to the first.
    QTest::keyClick(fonts, Qt::Key_Right);
    QCOMPARE(FontPages::instance().currentLabel(), int(shown.size()) - 1);
    // A page button shows that page of the shown families.
    QTest::mouseClick(frame()->cmdPage(1), Qt::LeftButton);
    // The first labels of the pages are numbered among the narrowed labels, not among all
    // families.
    QCOMPARE(FontPages::instance().visibleLabels().front(), viewState.PageFirstLabel[1]);
}

void TestCoverage::missingCharacterIsBox()
{
    using Missing = FontEngine::MissingGlyphs;
    const QRgb white = qRgb(255, 255, 255);
    // The engine: the face's own box instead of the fallback's letter, as tall as its capitals.
    const QImage box = drawn(kNoCyrillic, QStringLiteral("\u0416"), Missing::AsBoxes);
    const QImage borrowed = drawn(kNoCyrillic, QStringLiteral("\u0416"), Missing::FromFallback);
    QVERIFY(box != borrowed);
    QVERIFY(isHollowBox(box, white));
    // The fallback's letter must fail the same check, or isHollowBox() would prove nothing about
    // the box.
    QVERIFY(!isHollowBox(borrowed, white));
    const int capital = inkBox(drawn(kNoCyrillic, QStringLiteral("H"), Missing::AsBoxes), white).height();
    // One pixel of difference is allowed for rounding at the edges.
    QVERIFY2(std::abs(inkBox(box, white).height() - capital) <= 1,
             qPrintable(QStringLiteral("box %1, capital %2").arg(inkBox(box, white).height()).arg(capital)));

    // The label of that face, written with the text, shows the box.
    sampleAll(QStringLiteral("\u0416"));
    frmFonts *fonts = frmFonts::instance();
    const int label = int(labelFamilies().indexOf(kNoCyrillic));
    QVERIFY(label >= 0);
    // ShowPage() counts pages from 1, pageOfLabel() from 0. The label has to be on the shown page
    // to be in the picture taken below.
    ShowPage(FontPages::instance().pageOfLabel(label) + 1);
    QCoreApplication::processEvents();
    const QRect r = fonts->labelRectPx(label);
    // Brought to the format of `withFallback`, so that comparing the two is about pixels and not
    // about formats.
    const QImage shown = fonts->grab(r).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRgb base = fonts->palette().color(QPalette::Base).rgb();
    QVERIFY(isHollowBox(shown, base));
    // The same label drawn as under the names, with the fallback's letter, looks otherwise.
    QImage withFallback(shown.size(), QImage::Format_ARGB32_Premultiplied);
    withFallback.fill(base);
    QPainter p(&withFallback);
    // The size the label itself is drawn at, from its FontSize, so that a difference between the
    // pictures comes from the glyph.
    const double px = labelPixelSize(FontPages::instance().lblFont(label).FontSize);
    FontEngine::instance().draw(p, QPointF(0, 0), kNoCyrillic, QStringLiteral("\u0416"), px,
                                fonts->palette().color(QPalette::Text), QRectF(QPointF(0, 0), r.size()),
                                Missing::FromFallback);
    p.end();
    // An empty picture would differ from the label too, so there must be ink before the difference
    // counts.
    QVERIFY(!inkBox(withFallback, base).isEmpty());
    QVERIFY(withFallback != shown);
    QVERIFY(!isHollowBox(withFallback, base));
}

void TestCoverage::ownGlyphsAreNoBoxes_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("alike"); // drawn as the same glyphs of the face
    // U+F041 is 0xF000 + 0x41, and 0x41 is "A".
    QTest::newRow("symbol twin") << kSymbol << QStringLiteral("A") << QStringLiteral("\uF041");
    // The face has no U+0301, so the two characters can be drawn only as its one glyph for U+00E9.
    // The next row is the reverse: no U+00E9, but "e" and the accent.
    QTest::newRow("composed by shaping")
        << kPrecomposed << QStringLiteral("e\u0301") << QStringLiteral("\u00E9");
    QTest::newRow("decomposed by shaping")
        << kCombining << QStringLiteral("\u00E9") << QStringLiteral("e\u0301");
}

void TestCoverage::ownGlyphsAreNoBoxes()
{
    QFETCH(QString, family);
    QFETCH(QString, text);
    QFETCH(QString, alike);
    const QImage own = drawn(family, text, FontEngine::MissingGlyphs::AsBoxes);
    QVERIFY(!isHollowBox(own, qRgb(255, 255, 255)));
    // An empty picture is no hollow box either, so the check above needs this one.
    QVERIFY(!inkBox(own, qRgb(255, 255, 255)).isEmpty());
    // Equal to the pixel: both spellings must come out as the same glyphs in the same places.
    QCOMPARE(own, drawn(family, alike, FontEngine::MissingGlyphs::AsBoxes));
}

QTEST_MAIN(TestCoverage)
#include "tst_coverage.moc"
