// SPDX-License-Identifier: MIT
#include "modDisplay.h"

#include <QScrollBar>

#include <algorithm>

#include "fonts/frmFonts.h"
#include "fonts/modFonts.h"
#include "shell/ViewState.h"
#include "shell/frmMain.h"

namespace {

// The printable sheet is US Letter; the scroll range is half a sheet, so Page Down reaches the
// bottom in one step, and the arrow keys move a quarter inch.
constexpr float kSheetWidth = 12240;
constexpr float kSheetHeight = 15840;
constexpr int kScrollMax = 7920;
constexpr int kScrollLarge = 7920;
// Step of the scroll bar itself, a quarter of the sheet (15840 / 4 = 3960), so two steps cover the
// whole range. The arrow keys handled by frmFonts_KeyDown move by kArrowStep instead.
constexpr int kScrollSmall = 3960;
constexpr int kArrowStep = 360;

enum class Mode { Normal, Printable };

// The order matters: PrintableView is set before SetupPrintScroll reads it, and the window size,
// label size and margins are set before LayoutFontLabels reads them. ShowPage comes last because
// it needs the page tables and page buttons the layout makes.
void switchDisplay(Mode mode)
{
    frmMain *frame = frmMain::load();
    frmFonts *fonts = frmFonts::load();
    const bool printable = mode == Mode::Printable;
    frame->setDisplayModeMenus(printable);
    viewState.PrintableView = printable;
    SetupPrintScroll();
    fonts->Hide();
    UnloadFontLabels();
    if (printable) {
        // At 1440 twips to the inch this is 8.5 by 11 inches, whatever the size of the frame; the
        // margin of 720 is half an inch.
        fonts->setSizeTwips(kSheetWidth, kSheetHeight);
        viewState.LabelFontSize = kPrintableLabelSize;
        viewState.LabelMargin = 720;
        viewState.LabelTopMargin = 720;
    } else {
        // A printable sheet that was scrolled has a negative top, and SetupPrintScroll only hides
        // the strip in this mode, so the top is reset here.
        fonts->setTopTwips(0);
        // Read after the scroll strip is hidden, so frmFonts also covers the strip's place.
        frame->applyLayout();
        fonts->setSizeTwips(frame->innerWidth(), frame->innerHeight());
        viewState.LabelFontSize = kNormalLabelSize;
        viewState.LabelMargin = 360;
        viewState.LabelTopMargin = 360;
    }
    PrepareFirstLabel();
    LayoutFontLabels();
    ShowPage(1);
    fonts->Show();
}

} // namespace

void UnloadFontLabels()
{
    frmFonts *fonts = frmFonts::load();
    // Removing from the end leaves the same array as removing 1, 2, … in turn, without shifting.
    for (int i = fonts->lblFontUBound(); i >= 1; --i)
        fonts->unloadLabel(i);
    frmMain *frame = frmMain::load();
    for (int i = frame->cmdPageUBound(); i >= 1; --i)
        frame->unloadPageButton(i);
}

void SetupPrintScroll()
{
    frmMain *frame = frmMain::load();
    if (!viewState.PrintableView) {
        // The bar keeps its old range and value while hidden; they are set afresh when the strip
        // is next shown.
        frame->picRight->hide();
        return;
    }
    frame->picRight->show();
    QScrollBar *bar = frame->VScroll1;
    bar->setMaximum(kScrollMax);
    bar->setMinimum(0);
    bar->setPageStep(kScrollLarge);
    bar->setSingleStep(kScrollSmall);
    bar->setValue(0);
}

void ScrollFontsView()
{
    frmFonts *fonts = frmFonts::instance();
    frmMain *frame = frmMain::instance();
    if (!fonts || !frame)
        return;
    // The sign is turned round: at value 360 the window's top is at -360, which brings a lower
    // part of the sheet into view.
    fonts->setTopTwips(-float(frame->VScroll1->value()));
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

// For v from 0 to kScrollMax the result stays in that range: Down at 7700 gives min(8060, 7920) =
// 7920, and Up at 300 gives 0. A real position is thus never negative, which leaves -1 free as the
// mark for other keys.
int KeyScrollValue(int keyCode, int v)
{
    switch (keyCode) {
    case kVkPageUp:
        return v <= kScrollLarge ? 0 : v - kScrollLarge;
    case kVkPageDown:
        return std::min(v + kScrollLarge, kScrollMax);
    case kVkUp:
        return v <= kArrowStep ? 0 : v - kArrowStep;
    case kVkDown:
        return std::min(v + kArrowStep, kScrollMax);
    default:
        return -1;
    }
}

void frmFonts_KeyDown(int keyCode)
{
    frmMain *frame = frmMain::instance();
    if (!frame)
        return;
    const int next = KeyScrollValue(keyCode, frame->VScroll1->value());
    if (next < 0)
        return;
    frame->VScroll1->setValue(next);
    // QScrollBar signals no change when the value stays the same, so this direct call still places
    // the window and takes the focus at either end of the range.
    ScrollFontsView();
}

void MoveCurrentLabel(int step)
{
    frmFonts *fonts = frmFonts::instance();
    if (!fonts || fonts->visibleLabels().empty())
        return;
    const std::vector<int> &shown = fonts->visibleLabels();
    const int current = fonts->currentLabel();
    const auto at = std::find(shown.begin(), shown.end(), current);
    if (at == shown.end()) {
        fonts->setCurrentLabel(step > 0 ? shown.front() : shown.back());
        return;
    }
    // The difference is signed, so stepping back from the first label gives -1 and fails the range
    // check instead of wrapping round.
    const auto pos = (at - shown.begin()) + step;
    if (pos >= 0 && pos < std::ptrdiff_t(shown.size())) {
        fonts->setCurrentLabel(shown[std::size_t(pos)]);
        return;
    }
    // Past the page's end: the neighbouring page, if there is one, from its near end.
    const ViewState &vs = viewState;
    const int pages = int(std::min(vs.PageFirstLabel.size(), vs.PageLastLabel.size()));
    int page = 0;
    while (page < pages
           && !(vs.PageFirstLabel[std::size_t(page)] <= current
                && current <= vs.PageLastLabel[std::size_t(page)]))
        ++page;
    // With labels 0 to 9 on page index 0 and label 9 current, a step of 1 gives next = 1;
    // ShowPage(2) then shows that page, as it counts from 1, and label 10 becomes current if that
    // page starts there.
    const int next = page + (step > 0 ? 1 : -1);
    if (page >= pages || next < 0 || next >= pages || next > frmMain::load()->cmdPageUBound())
        return;
    ShowPage(next + 1);
    // Read again because ShowPage has replaced the set of visible labels.
    const std::vector<int> &now = fonts->visibleLabels();
    if (!now.empty())
        fonts->setCurrentLabel(step > 0 ? now.front() : now.back());
}

void ResetLabels()
{
    frmFonts *fonts = frmFonts::load();
    fonts->setLabelVisible(0, false);
    fonts->setLabelAutoSize(0, true);
    // Must be cleared before LayoutFontLabels, which then puts the font names back as captions and
    // measures the column width anew. Label size and margins are left alone, so the display mode
    // stays as it was.
    viewState.SampleAllActive = false;
    SetupPrintScroll();
    fonts->Hide();
    UnloadFontLabels();
    LayoutFontLabels();
    ShowPage(1);
    fonts->Show();
}

void NormalDisplay()
{
    switchDisplay(Mode::Normal);
}

void PrintableDisplay()
{
    switchDisplay(Mode::Printable);
}
