// SPDX-License-Identifier: MIT
#include "modFonts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <utility>

#include "engine/FontEngine.h"
#include "fonts/FontPages.h"
#include "fonts/frmFonts.h"
#include "fonts/frmMain.h"
#include "shell/Colors.h"
#include "shell/GraphicalButton.h"
#include "shell/SortedListBox.h"
#include "shell/Twips.h"
#include "shell/ViewState.h"

namespace {
// Pages made ahead after and before the page on view: turning through the pages in order finds
// them ready, and memory holds a few pages' images rather than every label's.
constexpr int kPagesAhead = 2;
constexpr int kPagesBehind = 1;
bool g_inkAheadHeld = false;
bool g_inkAheadAsked = false;

// The count caption: the pages and the installed fonts (or the opened files' fonts), and how many
// of them are shown when only those that have the sample text are.
QString countCaption()
{
    const ViewState &vs = viewState;
    const int pageCount = vs.LastPage + 1;
    const FontPages &pages = FontPages::instance();
    if (pages.showsOpenedFiles())
        return QCoreApplication::translate(
                   "modFonts", "There are %n pages containing %1 fonts from %2 files.", nullptr, pageCount)
            .arg(pages.shownFamilies().size())
            .arg(pages.openedFiles().size());
    const int installed = FontEngine::instance().screenFontCount();
    if (!FontPages::instance().isNarrowed())
        return QCoreApplication::translate("modFonts", "There are %n pages containing %1 installed fonts.",
                                           nullptr, pageCount)
            .arg(installed);
    if (vs.FontTotal == 0)
        return QCoreApplication::translate("modFonts", "No installed font has every character of the text.");
    return QCoreApplication::translate("modFonts", "There are %n pages containing %1 of %2 installed fonts.",
                                       nullptr, pageCount)
        .arg(vs.FontTotal)
        .arg(installed);
}

} // namespace

void PrepareFirstLabel()
{
    FontPages::instance().prepareFirstLabel();
}

void LayoutFontLabels()
{
    FontPages &pages = FontPages::instance();
    frmFonts *fonts = frmFonts::load();
    // What was being prepared ahead belongs to the layout that is replaced; the images made stay.
    fonts->cancelInkAhead();
    pages.setArea(fonts->innerWidth(), fonts->innerHeight());
    pages.layOut();
    // What was measured is kept for the next start, once the page is on screen.
    QTimer::singleShot(1000, fonts, [] { FontEngine::instance().saveMeasurements(); });
    CreatePageButtons();
}

void CreatePageButtons()
{
    const ViewState &vs = viewState;
    frmMain *main = frmMain::load();
    for (int i = 1; i <= vs.LastPage; ++i) {
        GraphicalButton *button = main->loadPageButton(i);
        button->setText(QString::number(i + 1));
        const GraphicalButton *before = main->cmdPage(i - 1);
        Twips::setLeft(button, Twips::left(before) + Twips::width(before));
        button->show();
    }
    main->cmdPage(0)->setBackColor(Colors::cyan());
    main->cmdPage(0)->show();
    main->showPageButton(0);

    main->showCountCaption(countCaption());
}

void ShowPage(int pageNumber)
{
    const ViewState &vs = viewState;
    frmMain *main = frmMain::load();
    FontPages &pages = FontPages::instance();
    const int page = pageNumber - 1;
    // Callers pass 1 or the number of an existing button; anything else is a slip to ignore.
    Q_ASSERT(page >= 0 && page <= vs.LastPage && page <= main->cmdPageUBound());
    if (page < 0 || std::size_t(page) >= vs.PageFirstLabel.size()
        || std::size_t(page) >= vs.PageLastLabel.size() || page > main->cmdPageUBound())
        return;

    // Each button gets its final colour at once: a colour change restyles the button.
    const int lastButton = main->cmdPageUBound();
    for (int b = 0; b <= lastButton; ++b)
        main->cmdPage(b)->setBackColor(b == page ? Colors::cyan() : Colors::lightGrey());
    main->showPageButton(page);

    const std::vector<int> shown = pages.visibleLabels(); // a copy: hiding changes it
    for (const int i : shown)
        pages.setLabelVisible(i, false);
    const int first = vs.PageFirstLabel[std::size_t(page)];
    const int last = vs.PageLastLabel[std::size_t(page)];
    for (int i = first; i <= last; ++i)
        pages.setLabelToolTip(
            i, QCoreApplication::translate("modFonts", "%1: Click to Sample").arg(pages.lblFont(i).FontName));
    for (int i = first; i <= last; ++i)
        pages.setLabelVisible(i, true);
    if (page != pages.shownPage())
        g_inkAheadHeld = false;
    pages.setShownPage(page);
    PrepareInkAhead();
}

void HoldInkAhead()
{
    g_inkAheadHeld = true;
    g_inkAheadAsked = false;
}

void ReleaseInkAhead()
{
    if (!std::exchange(g_inkAheadHeld, false))
        return;
    if (std::exchange(g_inkAheadAsked, false))
        PrepareInkAhead();
}

void PrepareInkAhead()
{
    const FontPages &pages = FontPages::instance();
    frmFonts *fonts = frmFonts::instance();
    if (!fonts || pages.pageCount() == 0)
        return;
    if (g_inkAheadHeld) {
        g_inkAheadAsked = true;
        return;
    }
    const int shown = pages.shownPage();
    std::vector<int> order;
    auto addPage = [&](int page) {
        if (page == shown)
            return;
        const std::vector<int> labels = pages.labelsOfPage(page);
        order.insert(order.end(), labels.begin(), labels.end());
    };
    for (int k = 1; k <= kPagesAhead; ++k)
        addPage(shown + k);
    for (int k = 1; k <= kPagesBehind; ++k)
        addPage(shown - k);
    fonts->prepareInkAhead(order);
}

namespace {
QStringList sortedNames()
{
    QStringList names = FontEngine::instance().familyNames();
    std::stable_sort(names.begin(), names.end(), SortedListBox::lessNoCase);
    return names;
}

QStringList &sortedFamilies()
{
    // Sorted once for each time the family list is read.
    static QStringList sorted = sortedNames();
    return sorted;
}
} // namespace

const QStringList &SortedFamilyNames()
{
    return sortedFamilies();
}

void SortFamilyNamesAgain()
{
    sortedFamilies() = sortedNames();
}

FirstPageGuess GuessFirstPage()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    // The frame's menus, tool strip and borders take some of it: a little more than page 1 is made.
    const QSize area = screen->availableGeometry().size();
    const double px = double(kNormalLabelSize) * 20.0 / Twips::perPixelY();
    return {Twips::fromPxX(area.width()), Twips::fromPxY(area.height()), px * screen->devicePixelRatio()};
}

namespace {
std::vector<FontEngine::InkJob> firstPageJobs(const FirstPageGuess &guess, const QStringList &names)
{
    if (guess.width <= 0 || guess.height <= 0)
        return {};
    const qsizetype count = FontPages::firstPageCount(names, guess.width, guess.height);
    std::vector<FontEngine::InkJob> jobs;
    jobs.reserve(std::size_t(count));
    for (qsizetype i = 0; i < count; ++i)
        jobs.push_back({names[i], names[i], guess.pixelSize, QRect()});
    return jobs;
}
} // namespace

void PrepareFirstPageAhead(const FirstPageGuess &guess)
{
    const std::vector<FontEngine::InkJob> jobs = firstPageJobs(guess, SortedFamilyNames());
    // The installed fonts' page 1 is the same on the next start unless a font changes.
    FontEngine::instance().keepInkBetweenStarts(jobs);
    FontEngine::instance().prepareInk(jobs);
}

void PrepareFirstPageAhead(const FirstPageGuess &guess, const QStringList &names)
{
    FontEngine::instance().prepareInk(firstPageJobs(guess, names));
}
