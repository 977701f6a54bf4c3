// SPDX-License-Identifier: MIT
// Finding a font by name: the matching rules, and the find bar driven with real key events on a
// generated font set (pages turned, the label marked, next/previous and wrapping, no match, the
// printable sheet scrolled, Enter sampling, the sample text on the labels, where the bar stands).
#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

#include "FontSet.h"
#include "TestSupport.h"
#include "engine/FontEngine.h"
#include "fonts/FontFinder.h"
#include "fonts/FontPages.h"
#include "fonts/frmFonts.h"
#include "fonts/frmMain.h"
#include "fonts/modDisplay.h"
#include "fonts/modFind.h"
#include "fonts/modFonts.h"
#include "sample/frmSample.h"
#include "sample/modSampling.h"
#include "shell/Colors.h"
#include "shell/FindBar.h"
#include "shell/GraphicalButton.h"
#include "shell/SortedListBox.h"
#include "shell/ViewState.h"

namespace {

const QString kCafeNova = QStringLiteral("Caf\u00E9 Nova");
const QString kCafeRoyal = QStringLiteral("Cafe Royal");
const QString kWideGothic = QStringLiteral("\uFF37\uFF49\uFF44\uFF45 Gothic"); // full-width "Wide"

QStringList plainNames()
{
    QStringList names;
    for (int i = 1; i <= 40; ++i)
        names << QStringLiteral("Plain %1").arg(i, 2, 10, QLatin1Char('0'));
    return names;
}

// Types `text` into `w` key by key, each key carrying its character as a keyboard or an input
// method delivers it (also for letters that no key of a US keyboard gives).
void typeText(QWidget *w, const QString &text)
{
    for (const QChar c : text) {
        const Qt::Key key = c.isLetterOrNumber() && c.unicode() < 0x80
            ? Qt::Key(c.toUpper().unicode())
            : (c == u' ' ? Qt::Key_Space : Qt::Key_unknown);
        QTest::sendKeyEvent(QTest::Click, w, key, QString(c), Qt::NoModifier);
    }
}

int indexOf(const QString &family)
{
    return int(child<SortedListBox>(frmMain::instance(), "lstFonts")->items().indexOf(family));
}

int pageOf(int label)
{
    for (int p = 0; p <= viewState.LastPage; ++p) {
        if (label >= viewState.PageFirstLabel[std::size_t(p)]
            && label <= viewState.PageLastLabel[std::size_t(p)])
            return p;
    }
    return -1;
}

// The page on view, from what the user sees: its labels shown and its button cyan.
void verifyPageShown(int page)
{
    QCOMPARE(
        shownLabels(),
        indexRange(viewState.PageFirstLabel[std::size_t(page)], viewState.PageLastLabel[std::size_t(page)]));
    frmMain *main = frmMain::instance();
    for (int b = 0; b <= main->cmdPageUBound(); ++b)
        QCOMPARE(main->cmdPage(b)->backColor(), b == page ? Colors::cyan() : Colors::lightGrey());
}

// Lays the labels out anew on a window of the given size.
void relayout(float width, float height)
{
    UnloadFontLabels();
    frmFonts::instance()->setSizeTwips(width, height);
    LayoutFontLabels();
    ShowPage(1);
}

FindBar *openBar()
{
    frmMain *main = frmMain::instance();
    QTest::keyClick(main, Qt::Key_F, Qt::ControlModifier);
    // The box, where the bar stands in one, becomes the active window first.
    static_cast<void>(QTest::qWaitFor(
        [main] { return QApplication::focusWidget() == child<FindBar>(main, "findBar")->txtFind; }));
    return child<FindBar>(main, "findBar");
}

bool isErrorTinted(const QLineEdit *field)
{
    const QColor base = field->palette().color(QPalette::Base);
    const QColor normal = field->parentWidget()->palette().color(QPalette::Base);
    return base != normal && base.red() > base.green() + 20 && base.red() > base.blue() + 20;
}

} // namespace

class TestFind : public QObject {
    Q_OBJECT
public:
    static void initMain()
    {
        FontSetOptions options;
        options.names = plainNames() + QStringList {kCafeNova, kCafeRoyal, kWideGothic};
        FontSet::install(options);
    }

private slots:
    void fold_data();
    void fold();
    void find_data();
    void find();
    void nextLetterMatches_data();
    void nextLetterMatches();

    void init();
    void cleanup();
    void findTurnsToPageAndMarks();
    void typedQueries_data();
    void typedQueries();
    void nextPreviousAndWrapping();
    void noMatchChangesNothing();
    void printableScrollsLabelIntoView();
    void enterSamplesFoundFont();
    void sampleTextOnLabels();
    void matchDrawnFirst();
    void nextMatchesMadeAhead();
    void closing();
    void placeOnStripOrBox();
};

void TestFind::fold_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("found");
    QTest::newRow("letter case") << "DejaVu Sans"
                                 << "DEJAVU" << true;
    QTest::newRow("any part of the name") << "Noto Serif Display"
                                          << "rif disp" << true;
    QTest::newRow("accent in the name") << "Caf\u00E9 Nova"
                                        << "cafe" << true;
    QTest::newRow("accent in the query") << "Cafe Nova"
                                         << "caf\u00E9" << true;
    QTest::newRow("capital with accent") << "\u00C9cole"
                                         << "ecole" << true;
    QTest::newRow("decomposed accent") << "Cafe\u0301 Nova"
                                       << "CAF\u00C9 N" << true;
    QTest::newRow("full-width name") << "\uFF21\uFF22\uFF23 Mincho"
                                     << "abc" << true;
    QTest::newRow("full-width query") << "ABC Mincho"
                                      << "\uFF41\uFF42\uFF43" << true;
    QTest::newRow("ligature") << "\uFB01ne Sans"
                              << "fine" << true;
    QTest::newRow("sharp s") << "Stra\u00DFe Grotesk"
                             << "STRASSE" << true;
    QTest::newRow("other word") << "Noto Sans"
                                << "serif" << false;
    QTest::newRow("blank matters") << "Noto Sans"
                                   << "notosans" << false;
    QTest::newRow("a letter, not an accent") << "\u00D8resund"
                                             << "oresund" << false;
    QTest::newRow("empty query") << "Noto Sans"
                                 << "" << false;
    QTest::newRow("only an accent") << "Caf\u00E9"
                                    << "\u0301" << false;
}

void TestFind::fold()
{
    QFETCH(QString, name);
    QFETCH(QString, query);
    QFETCH(bool, found);
    FontFinder finder;
    finder.setNames({name});
    QCOMPARE(finder.matches(0, query), found);
    QCOMPARE(finder.find(query, -1, FontFinder::Direction::Next, true).index, found ? 0 : -1);
}

void TestFind::find_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("previous");
    QTest::addColumn<bool>("inclusive");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("wrapped");
    // Names: 0 Alpha, 1 Beta, 2 Alphabet, 3 Gamma, 4 Delta.
    QTest::newRow("as typed, the current one still matches") << "alpha" << 2 << false << true << 2 << false;
    QTest::newRow("as typed, on from the current one") << "gam" << 1 << false << true << 3 << false;
    QTest::newRow("as typed, past the end") << "gam" << 4 << false << true << 3 << true;
    QTest::newRow("next") << "alpha" << 0 << false << false << 2 << false;
    QTest::newRow("next past the end") << "alpha" << 2 << false << false << 0 << true;
    QTest::newRow("previous") << "alpha" << 2 << true << false << 0 << false;
    QTest::newRow("previous past the start") << "alpha" << 0 << true << false << 2 << true;
    QTest::newRow("next, the one match") << "gamma" << 3 << false << false << 3 << true;
    QTest::newRow("no current, next") << "ta" << -1 << false << false << 1 << false;
    QTest::newRow("no current, previous") << "ta" << -1 << true << false << 4 << false;
    QTest::newRow("no current, as typed") << "ta" << -1 << false << true << 1 << false;
    QTest::newRow("no match") << "zeta" << 1 << false << false << -1 << false;
    QTest::newRow("no match, no current") << "zeta" << -1 << true << false << -1 << false;
    // "Alpha" then "Beta" hold "ab" only across the two names.
    QTest::newRow("not across two names") << "ab" << -1 << false << false << 2 << false;
    QTest::newRow("not across two names, back") << "ab" << 4 << true << false << 2 << false;
    QTest::newRow("not across, past the start") << "ab" << 1 << true << false << 2 << true;
    QTest::newRow("previous, as typed, the current one") << "alphabet" << 2 << true << true << 2 << false;
    QTest::newRow("previous at the last letters") << "ta" << 4 << true << true << 4 << false;
    QTest::newRow("a control character")
        << QString("al") + QChar(0) + "b" << -1 << false << false << -1 << false;
}

void TestFind::find()
{
    QFETCH(QString, query);
    QFETCH(int, from);
    QFETCH(bool, previous);
    QFETCH(bool, inclusive);
    QFETCH(int, index);
    QFETCH(bool, wrapped);
    FontFinder finder;
    finder.setNames({"Alpha", "Beta", "Alphabet", "Gamma", "Delta"});
    const FontFinder::Match m = finder.find(
        query, from, previous ? FontFinder::Direction::Previous : FontFinder::Direction::Next, inclusive);
    QCOMPARE(m.index, index);
    QCOMPARE(m.wrapped, wrapped);
    // The same list again is not folded anew; a changed one is.
    finder.setNames({"Alpha", "Beta", "Alphabet", "Gamma", "Delta"});
    QCOMPARE(finder
                 .find(query, from, previous ? FontFinder::Direction::Previous : FontFinder::Direction::Next,
                       inclusive)
                 .index,
             index);
    finder.setNames({"Zeta"});
    QCOMPARE(finder.find("zeta", -1, FontFinder::Direction::Next, true).index, 0);
}

void TestFind::nextLetterMatches_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("from");
    QTest::addColumn<QList<int>>("names");
    // Names: 0 Mono Sans, 1 Mono Serif, 2 Monoline, 3 Sans Mono, 4 Mono Sans Bold.
    // After "mono": a space in three names, "l" in one, the end of the name in one.
    QTest::newRow("the likelier letter first") << "mono" << 1 << QList<int> {1, 2};
    QTest::newRow("wrapping around") << "mono" << 3 << QList<int> {4, 2};
    QTest::newRow("one letter") << "MONOL" << 0 << QList<int> {2};
    // After "o": "n" in every name, a space in three, "l" in two; the first two both in name 0.
    QTest::newRow("a name once") << "o" << 0 << QList<int> {0, 2};
    QTest::newRow("only at the ends") << "sans mono" << 0 << QList<int> {};
    QTest::newRow("no match") << "zeta" << 0 << QList<int> {};
}

void TestFind::nextLetterMatches()
{
    QFETCH(QString, query);
    QFETCH(int, from);
    QFETCH(QList<int>, names);
    FontFinder finder;
    finder.setNames({"Mono Sans", "Mono Serif", "Monoline", "Sans Mono", "Mono Sans Bold"});
    const std::vector<int> found = finder.nextLetterMatches(query, from);
    QCOMPARE(QList<int>(found.begin(), found.end()), names);
}

void TestFind::init()
{
    if (QByteArray(QTest::currentTestFunction()) == "fold"
        || QByteArray(QTest::currentTestFunction()) == "find"
        || QByteArray(QTest::currentTestFunction()) == "nextLetterMatches")
        return;
    resetProgramState();
    viewState.TwipsPerPixelX = 15;
    viewState.TwipsPerPixelY = 15;
    frmMain *f = frmMain::load();
    ConnectFindBar(child<FindBar>(f, "findBar"));
    f->show();
    QVERIFY(QTest::qWaitForWindowActive(f));
    QTRY_VERIFY(f->firstLayoutDone());
}

void TestFind::cleanup()
{
    resetProgramState();
}

void TestFind::findTurnsToPageAndMarks()
{
    frmMain *main = frmMain::instance();
    QCOMPARE(child<QAction>(main, "mnuEditFind")->text(), QStringLiteral("&Find Font\u2026"));
    QCOMPARE(child<QAction>(main, "mnuEditFind")->shortcut(), QKeySequence("Ctrl+F"));
    QVERIFY(child<QMenu>(main, "mnuEdit")->actions().contains(child<QAction>(main, "mnuEditFind")));
    relayout(735, 735); // one label a page
    const int target = indexOf(kWideGothic);
    QVERIFY(target > 0);
    QVERIFY(pageOf(target) > 0);
    QCOMPARE(FontPages::instance().currentLabel(), -1);

    FindBar *bar = openBar();
    QVERIFY(bar->isOpen());
    QCOMPARE(bar->txtFind->accessibleName(), QStringLiteral("Find Font"));
    QTRY_COMPARE(QApplication::focusWidget(), bar->txtFind);
    typeText(bar->txtFind, QStringLiteral("wide"));
    verifyPageShown(pageOf(target));
    QCOMPARE(FontPages::instance().currentLabel(), target);
    QVERIFY(bar->lblFindNote->text().isEmpty());
    QVERIFY(!isErrorTinted(bar->txtFind));
    // The user goes on typing: the keyboard stays in the field.
    QCOMPARE(QApplication::focusWidget(), bar->txtFind);

    // Back to the first page by a page button; the next search from there turns again.
    QTest::mouseClick(main->cmdPage(0), Qt::LeftButton);
    verifyPageShown(0);
    QTest::keyClick(bar->txtFind, Qt::Key_Backspace);
    verifyPageShown(pageOf(target));
    QCOMPARE(FontPages::instance().currentLabel(), target);
}

void TestFind::typedQueries_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("family");
    QTest::newRow("letter case") << "GOTHIC" << kWideGothic;
    QTest::newRow("accent in the name") << "cafe n" << kCafeNova;
    QTest::newRow("accent in the query") << "caf\u00E9 r" << kCafeRoyal;
    QTest::newRow("full-width name") << "wide" << kWideGothic;
    QTest::newRow("full-width query") << "\uFF2E\uFF2F\uFF36\uFF21" << kCafeNova;
    QTest::newRow("middle of the name") << "ain 3"
                                        << "Plain 30";
}

void TestFind::typedQueries()
{
    QFETCH(QString, typed);
    QFETCH(QString, family);
    relayout(735, 735);
    FindBar *bar = openBar();
    typeText(bar->txtFind, typed);
    QCOMPARE(bar->txtFind->text(), typed);
    const int target = indexOf(family);
    QVERIFY(target >= 0);
    QCOMPARE(FontPages::instance().currentLabel(), target);
    verifyPageShown(pageOf(target));
}

void TestFind::nextPreviousAndWrapping()
{
    frmMain *main = frmMain::instance();
    frmFonts *fonts = frmFonts::instance();
    relayout(735, 735);
    // Both café families, in list order.
    const int first = std::min(indexOf(kCafeNova), indexOf(kCafeRoyal));
    const int second = std::max(indexOf(kCafeNova), indexOf(kCafeRoyal));
    FindBar *bar = openBar();
    typeText(bar->txtFind, QStringLiteral("caf"));
    QCOMPARE(FontPages::instance().currentLabel(), first);

    QTest::mouseClick(bar->cmdFindNext, Qt::LeftButton);
    QCOMPARE(FontPages::instance().currentLabel(), second);
    verifyPageShown(pageOf(second));
    QVERIFY(bar->lblFindNote->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), bar->txtFind); // a click on a button leaves it there

    QTest::keyClick(bar->txtFind, Qt::Key_F3);
    QCOMPARE(FontPages::instance().currentLabel(), first);
    QCOMPARE(bar->lblFindNote->text(), QStringLiteral("Wrapped to the first font"));
    verifyPageShown(pageOf(first));

    QTest::keyClick(bar->txtFind, Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(FontPages::instance().currentLabel(), second);
    QCOMPARE(bar->lblFindNote->text(), QStringLiteral("Wrapped to the last font"));

    QTest::mouseClick(bar->cmdFindPrevious, Qt::LeftButton);
    QCOMPARE(FontPages::instance().currentLabel(), first);
    QVERIFY(bar->lblFindNote->text().isEmpty());

    // F3 and Shift+F3 from the font window, the bar closed: it opens and goes on with its text.
    QTest::keyClick(bar->txtFind, Qt::Key_Escape);
    QVERIFY(!bar->isOpen());
    QTest::mouseClick(main->cmdPage(0), Qt::LeftButton);
    QTRY_VERIFY(fonts->hasFocus());
    QTest::keyClick(fonts, Qt::Key_F3);
    QVERIFY(bar->isOpen());
    QCOMPARE(FontPages::instance().currentLabel(), second);
    verifyPageShown(pageOf(second));
    QTest::keyClick(main->cmdPage(0), Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(FontPages::instance().currentLabel(), first);
}

void TestFind::noMatchChangesNothing()
{
    relayout(735, 735);
    FindBar *bar = openBar();
    typeText(bar->txtFind, QStringLiteral("plain 12"));
    const int found = indexOf(QStringLiteral("Plain 12"));
    QCOMPARE(FontPages::instance().currentLabel(), found);
    const QList<int> shown = shownLabels();

    typeText(bar->txtFind, QStringLiteral("x"));
    QCOMPARE(bar->lblFindNote->text(), QStringLiteral("No font named like \u201Cplain 12x\u201D"));
    QVERIFY(isErrorTinted(bar->txtFind));
    QCOMPARE(FontPages::instance().currentLabel(), found);
    QCOMPARE(shownLabels(), shown);
    QTest::keyClick(bar->txtFind, Qt::Key_F3);
    QCOMPARE(FontPages::instance().currentLabel(), found);
    QCOMPARE(shownLabels(), shown);
    QCOMPARE(bar->lblFindNote->text(), QStringLiteral("No font named like \u201Cplain 12x\u201D"));

    // Mended, the field is plain again; emptied, nothing is searched and nothing is flagged.
    QTest::keyClick(bar->txtFind, Qt::Key_Backspace);
    QVERIFY(!isErrorTinted(bar->txtFind));
    QVERIFY(bar->lblFindNote->text().isEmpty());
    bar->txtFind->selectAll();
    QTest::keyClick(bar->txtFind, Qt::Key_Delete);
    QVERIFY(bar->txtFind->text().isEmpty());
    QVERIFY(!isErrorTinted(bar->txtFind));
    QCOMPARE(FontPages::instance().currentLabel(), found);
}

void TestFind::printableScrollsLabelIntoView()
{
    frmMain *main = frmMain::instance();
    frmFonts *fonts = frmFonts::instance();
    PrintableDisplay();
    // On screen means inside the frame's inner area.
    const auto onScreen = [&](int label) {
        const QRect r = fonts->labelRectPx(label).translated(
            fonts->mapTo(child<QMdiArea>(main, "mdiArea"), QPoint(0, 0)));
        return child<QMdiArea>(main, "mdiArea")->rect().contains(r);
    };
    int low = viewState.PageFirstLabel[0];
    for (int i = low; i <= viewState.PageLastLabel[0]; ++i) {
        if (FontPages::instance().lblFont(i).Top > FontPages::instance().lblFont(low).Top)
            low = i;
    }
    QVERIFY2(!onScreen(low), "the lowest label of the sheet starts out of view");

    FindBar *bar = openBar();
    typeText(bar->txtFind, child<SortedListBox>(main, "lstFonts")->List(low));
    QCOMPARE(FontPages::instance().currentLabel(), low);
    QVERIFY(child<QScrollBar>(main, "VScroll1")->value() > 0);
    QCOMPARE(fonts->topTwips(), -float(child<QScrollBar>(main, "VScroll1")->value()));
    QVERIFY(onScreen(low));
    QCOMPARE(QApplication::focusWidget(), bar->txtFind);

    // And back up to the top of the sheet.
    bar->txtFind->selectAll();
    typeText(bar->txtFind, child<SortedListBox>(main, "lstFonts")->List(0));
    QCOMPARE(FontPages::instance().currentLabel(), 0);
    QVERIFY(onScreen(0));
    QCOMPARE(child<QScrollBar>(main, "VScroll1")->value(), 0);
}

void TestFind::enterSamplesFoundFont()
{
    relayout(735, 735);
    FindBar *bar = openBar();
    typeText(bar->txtFind, QStringLiteral("nothing like it"));
    QTest::keyClick(bar->txtFind, Qt::Key_Return);
    QVERIFY(!frmSample::instance());

    bar->txtFind->selectAll();
    typeText(bar->txtFind, QStringLiteral("royal"));
    QCOMPARE(FontPages::instance().currentLabel(), indexOf(kCafeRoyal));
    QTest::keyClick(bar->txtFind, Qt::Key_Return);
    frmSample *sample = frmSample::instance();
    QVERIFY(sample);
    QCOMPARE(sample->windowTitle(), QStringLiteral("Sampling \u2068") + kCafeRoyal + u'\u2069');
    QCOMPARE(sample->txtSample(0)->font().family(), kCafeRoyal);
}

void TestFind::sampleTextOnLabels()
{
    relayout(735, 735);
    frmSample *sample = frmSample::load();
    sample->setSampleText(viewState.SampleTarget, QStringLiteral("Gothic"));
    cmdSampleAll_Click();
    QVERIFY(viewState.SampleAllActive);
    QCOMPARE(FontPages::instance().lblFont(indexOf(kCafeNova)).Caption, QStringLiteral("Gothic"));

    // The families are found by name; the text every label shows finds only the family named so.
    frmMain::instance()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frmMain::instance()));
    FindBar *bar = openBar();
    typeText(bar->txtFind, QStringLiteral("nova"));
    QCOMPARE(FontPages::instance().currentLabel(), indexOf(kCafeNova));
    verifyPageShown(pageOf(indexOf(kCafeNova)));
    bar->txtFind->selectAll();
    typeText(bar->txtFind, QStringLiteral("gothic"));
    QCOMPARE(FontPages::instance().currentLabel(), indexOf(kWideGothic));
    QTest::keyClick(bar->txtFind, Qt::Key_F3);
    QCOMPARE(FontPages::instance().currentLabel(), indexOf(kWideGothic));
    QCOMPARE(bar->lblFindNote->text(), QStringLiteral("Wrapped to the first font"));
}

void TestFind::closing()
{
    frmMain *main = frmMain::instance();
    frmFonts *fonts = frmFonts::instance();
    QTest::mouseClick(main->cmdPage(0), Qt::LeftButton);
    QTRY_VERIFY(fonts->hasFocus());
    FindBar *bar = openBar();
    QTRY_COMPARE(QApplication::focusWidget(), bar->txtFind);
    typeText(bar->txtFind, QStringLiteral("zzz"));
    QVERIFY(isErrorTinted(bar->txtFind));
    QTest::keyClick(bar->txtFind, Qt::Key_Escape);
    QVERIFY(!bar->isOpen());
    QVERIFY(!bar->isVisible());
    QVERIFY(!bar->box() || !bar->box()->isVisible());
    QTRY_VERIFY(fonts->hasFocus()); // back where the keyboard was

    // Opened again: the text is kept and selected, the warning gone; the close button closes too.
    openBar();
    QCOMPARE(bar->txtFind->text(), QStringLiteral("zzz"));
    QCOMPARE(bar->txtFind->selectedText(), QStringLiteral("zzz"));
    QVERIFY(!isErrorTinted(bar->txtFind));
    QTest::mouseClick(bar->cmdFindClose, Qt::LeftButton);
    QVERIFY(!bar->isOpen());
    QVERIFY(!bar->isVisible());

    // Where the window system takes the selection away (no window manager activates the bar's
    // box), the first key still replaces the old text; a key after the first edits as usual.
    openBar();
    bar->txtFind->deselect();
    typeText(bar->txtFind, QStringLiteral("qu"));
    QCOMPARE(bar->txtFind->text(), QStringLiteral("qu"));
    bar->close();
    openBar();
    bar->txtFind->deselect();
    QTest::keyClick(bar->txtFind, Qt::Key_End);
    typeText(bar->txtFind, QStringLiteral("iz"));
    QCOMPARE(bar->txtFind->text(), QStringLiteral("quiz"));
    bar->close();
}

void TestFind::placeOnStripOrBox()
{
    frmMain *main = frmMain::instance();
    relayout(735, 735); // more page buttons than a strip can hold
    main->setWindowState(Qt::WindowNoState);
    main->resize(1900, 600);
    QTRY_COMPARE(child<QWidget>(main, "picTools")->width(), 1900);
    FindBar *bar = openBar();
    QVERIFY(bar->inStrip());
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->geometry().right(), child<QWidget>(main, "picTools")->width() - 1);
    QCOMPARE(bar->height(), child<QWidget>(main, "picTools")->height());
    QVERIFY(bar->x() > child<QLabel>(main, "lblFontNum")->geometry().right());
    // Every control of the bar can be seen in the strip.
    for (QWidget *w : std::initializer_list<QWidget *> {bar->txtFind, bar->cmdFindNext, bar->cmdFindPrevious,
                                                        bar->cmdFindClose})
        QVERIFY(bar->rect().contains(w->geometry()));

    // Narrower, the bar still beside the centred count caption, but the page buttons do not fit
    // beside it: the row's arrows stand left of the bar, and the last button comes into view there.
    const int narrow = 2 * (bar->width() + child<QLabel>(main, "lblFontNum")->width() / 2 + 8);
    const int buttonsRight = main->cmdPage(viewState.LastPage)->geometry().right();
    QVERIFY(buttonsRight > narrow - bar->width());
    main->resize(narrow, 600);
    QTRY_COMPARE(child<QWidget>(main, "picTools")->width(), narrow);
    QVERIFY(bar->inStrip());
    QCOMPARE(bar->geometry().right(), narrow - 1);
    QVERIFY(child<QToolButton>(main, "cmdPagesOn")->isVisible());
    QVERIFY(child<QToolButton>(main, "cmdPagesOn")->geometry().right() < bar->x());
    ShowPage(viewState.LastPage + 1);
    const GraphicalButton *last = main->cmdPage(viewState.LastPage);
    QVERIFY(last->mapTo(child<QWidget>(main, "picTools"), QPoint(last->width(), 0)).x()
            <= child<QToolButton>(main, "cmdPagesBack")->x());

    // Too narrow beside the count caption: a box of its own, with the text kept.
    typeText(bar->txtFind, QStringLiteral("gothic"));
    main->resize(700, 600);
    QTRY_VERIFY(bar->box() && bar->box()->isVisible());
    QVERIFY(!bar->inStrip());
    QCOMPARE(bar->window(), bar->box());
    QCOMPARE(bar->txtFind->text(), QStringLiteral("gothic"));
    QCOMPARE(bar->stripRoomRight(), child<QWidget>(main, "picTools")->width());
    QTest::keyClick(bar->txtFind, Qt::Key_F3);
    QCOMPARE(FontPages::instance().currentLabel(), indexOf(kWideGothic));
    QCOMPARE(bar->lblFindNote->text(), QStringLiteral("Wrapped to the first font"));
    QTest::keyClick(bar->txtFind, Qt::Key_Escape);
    QVERIFY(!bar->box()->isVisible());

    // Wide again: back on the strip.
    main->resize(1900, 600);
    QTRY_COMPARE(child<QWidget>(main, "picTools")->width(), 1900);
    openBar();
    QVERIFY(bar->inStrip());
    QVERIFY(!bar->box()->isVisible());
}

// How many pixels inside label `index`'s box differ from the background, in what the window last
// put on the screen.
static int inkPixels(int index)
{
    frmFonts *fonts = frmFonts::instance();
    QWidget *window = fonts->window();
    const QImage shot = window->screen()->grabWindow(window->winId()).toImage();
    const QRect box =
        fonts->labelRectPx(index).translated(fonts->mapTo(window, QPoint(0, 0))).adjusted(2, 2, -2, -2);
    const QRgb base = fonts->palette().color(QPalette::Base).rgb();
    int ink = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x)
            ink += shot.pixel(x, y) != base ? 1 : 0;
    }
    return ink;
}

// A key that finds a label on a page whose images are not made yet is answered at once with the
// label found; the others follow by themselves.
void TestFind::matchDrawnFirst()
{
    frmFonts *fonts = frmFonts::instance();
    FontEngine &engine = FontEngine::instance();
    relayout(3000, 1500);
    const int target = indexOf(kWideGothic);
    const int page = pageOf(target);
    QVERIFY(page > 0);
    const int other = viewState.PageFirstLabel[std::size_t(page)] == target
        ? viewState.PageLastLabel[std::size_t(page)]
        : viewState.PageFirstLabel[std::size_t(page)];
    QVERIFY(other != target);
    FindBar *bar = openBar();
    QTest::qWait(50);
    engine.waitForPreparedInk();
    engine.clearCaches();
    fonts->setQuickPaintTime(std::chrono::milliseconds(0)); // only the label found in the first paint

    const int made = engine.renderCount();
    typeText(bar->txtFind, QStringLiteral("wide"));
    QCOMPARE(FontPages::instance().currentLabel(), target);
    fonts->repaint();
    QCOMPARE(engine.renderCount(), made + 1);
    const int onPage = int(shownLabels().size());
    QCOMPARE(fonts->labelsWaiting(), onPage - 1);
    QVERIFY(inkPixels(target) > 0);
    QCOMPARE(inkPixels(other), 0);

    QTRY_COMPARE(fonts->labelsWaiting(), 0);
    QVERIFY(inkPixels(other) > 0);
    // Every label of the page was made once; the next paint finds them all.
    engine.waitForPreparedInk();
    const int done = engine.renderCount();
    QVERIFY(done >= made + onPage);
    fonts->repaint();
    QCOMPARE(engine.renderCount(), done);

    // A page turned by its button is painted whole.
    engine.clearCaches();
    frmMain::instance()->cmdPage(0)->click();
    fonts->repaint();
    QCOMPARE(fonts->labelsWaiting(), 0);
    QVERIFY(inkPixels(viewState.PageFirstLabel[0]) > 0);
}

// While the user reads what was found, the pages that F3 and Shift+F3 turn to are made.
void TestFind::nextMatchesMadeAhead()
{
    frmFonts *fonts = frmFonts::instance();
    FontEngine &engine = FontEngine::instance();
    relayout(3000, 735); // one label a page, with room for its whole name
    FindBar *bar = openBar();
    QTest::qWait(50);
    engine.waitForPreparedInk();
    engine.clearCaches();
    typeText(bar->txtFind, QStringLiteral("plain 0"));
    const int found = indexOf(QStringLiteral("Plain 01"));
    QCOMPARE(FontPages::instance().currentLabel(), found);
    // Shift+F3 goes round to "Plain 09", further than the pages made around the one on view.
    const int previous = indexOf(QStringLiteral("Plain 09"));
    QVERIFY(pageOf(previous) - pageOf(found) > 5);
    QTest::qWait(50);
    engine.waitForPreparedInk();
    QTest::keyClick(bar->txtFind, Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(FontPages::instance().currentLabel(), previous);
    // Nothing else is made meanwhile: what the paint makes is counted alone.
    fonts->cancelInkAhead();
    engine.waitForPreparedInk();
    const int made = engine.renderCount();
    fonts->repaint();
    QCOMPARE(engine.renderCount(), made);
}

QTEST_MAIN(TestFind)
#include "tst_find.moc"
