// SPDX-License-Identifier: MIT
#include "modFind.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <vector>

#include "fonts/FontFinder.h"
#include "fonts/FontPages.h"
#include "fonts/frmFonts.h"
#include "fonts/frmMain.h"
#include "fonts/modFonts.h"
#include "shell/ViewState.h"

namespace {
FontFinder g_finder;
QPointer<QTimer> g_ahead; // prepares the pages the next key may turn to, once the view is painted

// How many pages the next keys may turn to are made ahead: some hundred labels, about what the
// preparing thread makes between two keys of quick typing.
constexpr int kMatchPagesAhead = 5;

// Only the laid-out labels can be shown: the names of their families are searched (not the
// captions), those of the families left out when the labels show only the fonts that have the
// sample text among them.
bool prepareFinder()
{
    const FontPages &pages = FontPages::instance();
    if (!frmFonts::instance() || viewState.FontTotal <= 0 || pages.pageCount() == 0)
        return false;
    g_finder.setNames(pages.shownFamilies());
    return true;
}

int pageOfLabel(int index)
{
    return FontPages::instance().pageOfLabel(index);
}

// The sheet of the printable display is moved by the scroll bar; the label's whole height comes
// into view, with the sheet's top margin above it where the range allows.
void scrollLabelIntoView(int index)
{
    frmMain *frame = frmMain::instance();
    const frmFonts *fonts = frmFonts::instance();
    const FontLabel &l = FontPages::instance().lblFont(index);
    const double shownTop = -double(fonts->topTwips());
    const double shownHeight = double(frame->innerHeight());
    const double top = double(l.Top);
    const double bottom = top + double(l.Height);
    double wanted = shownTop;
    if (top < shownTop)
        wanted = top - double(viewState.LabelTopMargin);
    else if (bottom > shownTop + shownHeight)
        wanted = bottom - shownHeight + double(viewState.LabelTopMargin);
    const int value = std::clamp(int(std::lround(wanted)), frame->scrollMinimum(), frame->scrollMaximum());
    if (value == frame->scrollValue())
        return;
    // The scroll handler gives frmFonts the keyboard; the user goes on typing in the field.
    const QPointer<QWidget> focus = QApplication::focusWidget();
    frame->setScrollValue(value);
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
}

// Has the pages a search may turn to next from the label found made ahead: F3 finds the next match
// of the same text, Shift+F3 the previous one, and a letter typed more the label found or the first
// name after it where the text goes on with that letter.
void prepareNextMatches(const QString &text)
{
    frmFonts *fonts = frmFonts::instance();
    const FontPages &model = FontPages::instance();
    const int current = model.currentLabel();
    if (!fonts || current < 0 || text.isEmpty() || !prepareFinder())
        return;
    const int shown = pageOfLabel(current);
    std::vector<int> pages;
    auto add = [&](int index) {
        const int page = index >= 0 ? pageOfLabel(index) : -1;
        if (page >= 0 && page != shown && int(pages.size()) < kMatchPagesAhead
            && std::find(pages.begin(), pages.end(), page) == pages.end())
            pages.push_back(page);
    };
    add(g_finder.find(text, current, FontFinder::Direction::Next, false).index);
    add(g_finder.find(text, current, FontFinder::Direction::Previous, false).index);
    for (const int index : g_finder.nextLetterMatches(text, current))
        add(index);
    std::vector<int> labels;
    for (const int page : pages) {
        const std::vector<int> onPage = model.labelsOfPage(page);
        labels.insert(labels.end(), onPage.begin(), onPage.end());
    }
    fonts->prepareInkFirst(labels);
}
} // namespace

void ConnectFindBar(FindBar *bar)
{
    g_ahead = new QTimer(bar);
    g_ahead->setSingleShot(true);
    g_ahead->setInterval(0);
    QObject::connect(g_ahead, &QTimer::timeout, bar, [bar] {
        if (bar->isOpen())
            prepareNextMatches(bar->text());
    });
    QObject::connect(bar, &FindBar::findRequested, bar,
                     [bar](const QString &text, FindBar::Step step) { FindFont(bar, text, step); });
    QObject::connect(bar, &FindBar::openRequested, bar, [bar] { OpenFoundFont(bar); });
    // The names are folded for the search once, when the bar opens, not at the first key.
    QObject::connect(bar, &FindBar::placeChanged, bar, [bar] {
        if (bar->isOpen())
            prepareFinder();
    });
}

void FindFont(FindBar *bar, const QString &text, FindBar::Step step)
{
    if (text.isEmpty() || !prepareFinder()) {
        bar->showOutcome(FindBar::Outcome::None);
        return;
    }
    const FontPages &pages = FontPages::instance();
    const auto direction =
        step == FindBar::Step::Previous ? FontFinder::Direction::Previous : FontFinder::Direction::Next;
    // Typing keeps the label found as long as it still matches; the buttons move on.
    const FontFinder::Match found =
        g_finder.find(text, pages.currentLabel(), direction, step == FindBar::Step::AsTyped);
    if (found.index < 0 || found.index >= viewState.FontTotal) {
        bar->showOutcome(FindBar::Outcome::NoMatch);
        return;
    }
    ShowFoundLabel(found.index);
    if (g_ahead)
        g_ahead->start();
    if (!found.wrapped)
        bar->showOutcome(FindBar::Outcome::Found);
    else
        bar->showOutcome(direction == FontFinder::Direction::Next ? FindBar::Outcome::WrappedToFirst
                                                                  : FindBar::Outcome::WrappedToLast);
}

void OpenFoundFont(FindBar *bar)
{
    frmFonts *fonts = frmFonts::instance();
    if (!fonts || !prepareFinder())
        return;
    const int current = FontPages::instance().currentLabel();
    if (bar->outcome() != FindBar::Outcome::NoMatch && g_finder.matches(current, bar->text()))
        fonts->clickLabel(current);
}

void ShowFoundLabel(int index)
{
    frmFonts *fonts = frmFonts::instance();
    FontPages &pages = FontPages::instance();
    if (!fonts || index < 0 || index >= viewState.FontTotal)
        return;
    // Only the page on view has its labels shown.
    if (!pages.lblFont(index).Visible) {
        const int page = pageOfLabel(index);
        if (page < 0 || page > viewState.LastPage)
            return;
        ShowPage(page + 1);
    }
    if (pages.isPrintable())
        scrollLabelIntoView(index);
    pages.setCurrentLabel(index);
    // The key is answered at once: the label found first, the rest of a page not made yet after it.
    fonts->paintCurrentFirst();
}
