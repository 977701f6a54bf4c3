// SPDX-License-Identifier: MIT
#include "modDisplay.h"

#include <algorithm>

#include "fonts/FontPages.h"
#include "fonts/frmFonts.h"
#include "fonts/frmMain.h"
#include "fonts/modFonts.h"
#include "shell/ViewState.h"

namespace {

// The printable sheet is US Letter; the scroll range is half a sheet, so Page Down reaches the
// bottom in one step, and the arrow keys move a quarter inch.
constexpr float kSheetWidth = 12240;
// Twips, 1440 to the inch: 15840 is 11 inches and the width of 12240 is 8.5.
constexpr float kSheetHeight = 15840;
constexpr int kScrollMax = 7920;
constexpr int kScrollLarge = 7920;
// Passed to the scroll bar as its small step; the Up and Down keys use kArrowStep through
// KeyScrollValue instead.
constexpr int kScrollSmall = 3960;
constexpr int kArrowStep = 360;

enum class Mode { Normal, Printable };

// Order matters here: the window gets its size and viewState its label metrics before
// LayoutFontLabels, which takes the layout area from frmFonts' inner size. frmFonts stays hidden
// while its labels are destroyed and made again.
void switchDisplay(Mode mode)
{
    frmMain *frame = frmMain::load();
    frmFonts *fonts = frmFonts::load();
    const bool printable = mode == Mode::Printable;
    frame->setDisplayModeMenus(printable);
    // Must come before SetupPrintScroll, which reads this flag to show or hide the scroll strip.
    FontPages::instance().setPrintable(printable);
    SetupPrintScroll();
    fonts->Hide();
    UnloadFontLabels();
    if (printable) {
        fonts->setSizeTwips(kSheetWidth, kSheetHeight);
        viewState.LabelFontSize = kPrintableLabelSize;
        viewState.LabelMargin = kPrintableLabelMargin;
        viewState.LabelTopMargin = kPrintableLabelMargin;
    } else {
        // Scrolling the printable sheet leaves the window at a negative top; the normal display
        // starts at 0.
        fonts->setTopTwips(0);
        // Read after the scroll strip is hidden, so frmFonts also covers the strip's place.
        frame->applyLayout();
        fonts->setSizeTwips(frame->innerWidth(), frame->innerHeight());
        viewState.LabelFontSize = kNormalLabelSize;
        viewState.LabelMargin = kNormalLabelMargin;
        viewState.LabelTopMargin = kNormalLabelMargin;
    }
    PrepareFirstLabel();
    LayoutFontLabels();
    ShowPage(1);
    fonts->Show();
}

} // namespace

void UnloadFontLabels()
{
    FontPages &pages = FontPages::instance();
    // Removing from the end leaves the same array as removing 1, 2, … in turn, without shifting.
    for (int i = pages.lblFontUBound(); i >= 1; --i)
        pages.unloadLabel(i);
    frmMain *frame = frmMain::load();
    // Button 0 stays because CreatePageButtons starts at 1 and places each button after the one
    // before it.
    for (int i = frame->cmdPageUBound(); i >= 1; --i)
        frame->unloadPageButton(i);
}

void SetupPrintScroll()
{
    frmMain *frame = frmMain::load();
    if (!FontPages::instance().isPrintable()) {
        frame->showScrollStrip(false);
        return;
    }
    frame->showScrollStrip(true);
    frame->setUpScrollBar(0, kScrollMax, kScrollLarge, kScrollSmall);
}

void ScrollFontsView()
{
    frmFonts *fonts = frmFonts::instance();
    frmMain *frame = frmMain::instance();
    if (!fonts || !frame)
        return;
    // The value is in twips: at 360 the window's top is at -360, so the sheet moves up a quarter
    // inch.
    fonts->setTopTwips(-float(frame->scrollValue()));
    fonts->setFocus(Qt::OtherFocusReason);
}

void VScroll1_Change()
{
    ScrollFontsView();
}

void VScroll1_Scroll()
{
    ScrollFontsView();
}

// Results are clamped to 0..kScrollMax, so -1 can't be mistaken for a position. From 5000, Page Up
// gives 0 and Page Down min(12920, 7920) = 7920; from 200, Up gives 0.
int KeyScrollValue(Qt::Key key, int v)
{
    switch (key) {
    case Qt::Key_PageUp:
        return v <= kScrollLarge ? 0 : v - kScrollLarge;
    case Qt::Key_PageDown:
        return std::min(v + kScrollLarge, kScrollMax);
    case Qt::Key_Up:
        return v <= kArrowStep ? 0 : v - kArrowStep;
    case Qt::Key_Down:
        return std::min(v + kArrowStep, kScrollMax);
    default:
        return -1;
    }
}

void frmFonts_KeyDown(Qt::Key key)
{
    frmMain *frame = frmMain::instance();
    if (!frame)
        return;
    const int next = KeyScrollValue(key, frame->scrollValue());
    if (next < 0)
        return;
    frame->setScrollValue(next);
    // ScrollFontsView reads the position back from the bar, so the value is set first.
    ScrollFontsView();
}

void MoveCurrentLabel(int step)
{
    FontPages &pages = FontPages::instance();
    const std::vector<int> &shown = pages.visibleLabels();
    if (shown.empty())
        return;
    const int current = pages.currentLabel();
    const auto at = std::find(shown.begin(), shown.end(), current);
    if (at == shown.end()) {
        pages.setCurrentLabel(step > 0 ? shown.front() : shown.back());
        return;
    }
    // Signed, so stepping back from the first label gives -1 and not a huge index. With five
    // labels shown, 4 + 1 = 5 also fails the range test and goes on to the next page.
    const auto pos = (at - shown.begin()) + step;
    if (pos >= 0 && pos < std::ptrdiff_t(shown.size())) {
        pages.setCurrentLabel(shown[std::size_t(pos)]);
        return;
    }
    // Past the page's end: the neighbouring page, if there is one, from its near end.
    const int page = pages.pageOfLabel(current);
    const int next = page + (step > 0 ? 1 : -1);
    // Page indexes count from 0 and ShowPage from 1; the button bound is tested too because
    // ShowPage refuses a page without a button.
    if (page < 0 || next < 0 || next >= pages.pageCount() || next > frmMain::load()->cmdPageUBound())
        return;
    ShowPage(next + 1);
    // Fetched after ShowPage, which hides the old page's labels and shows the new ones.
    const std::vector<int> &now = pages.visibleLabels();
    if (!now.empty())
        pages.setCurrentLabel(step > 0 ? now.front() : now.back());
}

void RebuildPages(bool namesBack, int pageNumber)
{
    frmFonts *fonts = frmFonts::load();
    FontPages &pages = FontPages::instance();
    if (namesBack) {
        // Label 0 outlives UnloadFontLabels, so its state is put back by hand.
        pages.setLabelVisible(0, false);
        pages.setLabelAutoSize(0, true);
        pages.clearSampleText();
    }
    SetupPrintScroll();
    fonts->Hide();
    UnloadFontLabels();
    LayoutFontLabels();
    // Tested after the new layout: page 7 falls back to page 1 when only 3 pages remain.
    ShowPage(pageNumber >= 1 && pageNumber <= pages.pageCount() ? pageNumber : 1);
    fonts->Show();
}

void OnlyFontsWithText(bool only)
{
    FontPages::instance().setOnlyFamiliesWithText(only);
    RebuildPages();
}

void ResetLabels()
{
    RebuildPages(true);
}

void NormalDisplay()
{
    switchDisplay(Mode::Normal);
}

void PrintableDisplay()
{
    switchDisplay(Mode::Printable);
}

void LayOutForFrame(bool again)
{
    frmMain *frame = frmMain::load();
    frmFonts *fonts = frmFonts::load();
    // On the first layout only element 0 exists, so there is nothing to unload.
    if (again)
        UnloadFontLabels();
    fonts->setSizeTwips(frame->innerWidth(), frame->innerHeight());
    LayoutFontLabels();
    ShowPage(1);
}

void PageButtonClicked(int index)
{
    ShowPage(index + 1);
    // ShowPage leaves the focus alone, which lets the find bar keep it while turning pages; a
    // button click hands it to the labels here.
    if (frmFonts *fonts = frmFonts::instance())
        fonts->setFocus(Qt::OtherFocusReason);
}
