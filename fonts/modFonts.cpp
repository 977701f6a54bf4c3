// SPDX-License-Identifier: MIT
#include "modFonts.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include <algorithm>

#include "fonts/FontEngine.h"
#include "fonts/LabelLayout.h"
#include "fonts/frmFonts.h"
#include "fonts/modDisplay.h"
#include "shell/Colors.h"
#include "shell/GraphicalButton.h"
#include "shell/Rounding.h"
#include "shell/SortedListBox.h"
#include "shell/Twips.h"
#include "shell/ViewState.h"
#include "shell/frmMain.h"

namespace {
int g_shownPage = 0; // index of the page on view
// Pages made ahead after and before the page on view: turning through the pages in order finds
// them ready, and memory holds a few pages' images rather than every label's.
constexpr int kPagesAhead = 4;
constexpr int kPagesBehind = 1;
} // namespace

void PrepareFirstLabel()
{
    frmFonts *fonts = frmFonts::load();
    const SortedListBox *list = frmMain::load()->lstFonts;
    fonts->setLabelFontSize(0, viewState.LabelFontSize);
    fonts->setLabelHeight(0, 25 * viewState.LabelFontSize);
    fonts->setLabelFontName(0, list->List(0));
    fonts->setLabelCaption(0, list->List(0));
}

void LayoutFontLabels()
{
    ViewState &vs = viewState;
    frmFonts *fonts = frmFonts::load();
    const SortedListBox *list = frmMain::load()->lstFonts;
    // What was being prepared ahead belongs to the layout that is replaced; the images made stay.
    fonts->cancelInkAhead();

    vs.PageFirstLabel = {0};
    vs.PageLastLabel = {0};
    const float innerHeight = fonts->innerHeight();
    fonts->setLabelLeft(0, vs.LabelMargin);
    fonts->setLabelTop(0, vs.LabelTopMargin);
    vs.LastPage = 0;
    vs.FontTotal = list->ListCount();
    if (!vs.SampleAllActive)
        vs.LabelCaptions = QStringList(qsizetype(vs.FontTotal), QString());

    PrepareFirstLabel();
    // Without fonts there is nothing for label 0 to show.
    if (vs.FontTotal == 0)
        fonts->setLabelVisible(0, false);
    for (int i = 1; i < vs.FontTotal; ++i)
        fonts->loadLabel(i);

    const QStringList &names = list->items();
    for (int i = 0; i < vs.FontTotal; ++i) {
        fonts->setLabelFontName(i, names[i]);
        fonts->setLabelFontSize(i, vs.LabelFontSize);
        if (vs.SampleAllActive) {
            fonts->setLabelCaption(i, vs.LabelCaptions.value(i));
        } else {
            vs.LabelCaptions[i] = names[i];
            fonts->setLabelCaption(i, names[i]);
        }
    }
    // Every size the layout reads below, measured at once; the other display's sizes come with
    // them while the faces are open, so that switching displays measures nothing.
    fonts->measureLabels({kNormalLabelSize, kPrintableLabelSize});
    // What was measured is kept for the next start, once the page is on screen.
    QTimer::singleShot(1000, fonts, [] { FontEngine::instance().saveMeasurements(); });

    std::vector<float> heights(std::size_t(vs.FontTotal));
    for (int i = 0; i < vs.FontTotal; ++i)
        heights[std::size_t(i)] = fonts->labelHeight(i);

    float columnWidth = 0;
    if (vs.SampleAllActive) {
        columnWidth = float(vs.WidestLabel);
    } else {
        std::vector<float> widths(std::size_t(vs.FontTotal));
        for (int i = 0; i < vs.FontTotal; ++i)
            widths[std::size_t(i)] = fonts->labelWidth(i);
        columnWidth = LabelLayout::widest(widths);
        if (columnWidth > 0)
            vs.WidestLabel = roundHalfEven(double(columnWidth));
    }

    LabelLayout::Input in;
    in.innerWidth = fonts->innerWidth();
    in.innerHeight = innerHeight;
    in.labelMargin = vs.LabelMargin;
    in.labelTopMargin = vs.LabelTopMargin;
    in.columnWidth = columnWidth;
    in.heights = heights;
    const LabelLayout::Result pages = LabelLayout::layout(in);

    for (int j = 1; j < vs.FontTotal; ++j) {
        fonts->setLabelTop(j, float(pages.places[std::size_t(j)].top));
        fonts->setLabelLeft(j, float(pages.places[std::size_t(j)].left));
    }
    vs.LastPage = pages.lastPage;
    vs.PageFirstLabel = pages.pageFirstLabel;
    vs.PageLastLabel = pages.pageLastLabel;
    g_shownPage = 0;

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
    main->lblViewPage->show();

    const int pageCount = vs.LastPage + 1;
    main->lblFontNum->setText(QCoreApplication::translate("modFonts",
                                                          "There are %n pages containing %1 installed fonts.",
                                                          nullptr, pageCount)
                                  .arg(FontEngine::instance().screenFontCount()));
    main->lblFontNum->adjustSize();
    Twips::setLeft(main->lblFontNum, Twips::width(main->picTools) / 2 - Twips::width(main->lblFontNum) / 2);
    main->lblFontNum->show();
}

void ShowPage(int pageNumber)
{
    const ViewState &vs = viewState;
    frmMain *main = frmMain::load();
    frmFonts *fonts = frmFonts::load();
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

    const std::vector<int> shown = fonts->visibleLabels(); // a copy: hiding changes it
    for (const int i : shown)
        fonts->setLabelVisible(i, false);
    const int first = vs.PageFirstLabel[std::size_t(page)];
    const int last = vs.PageLastLabel[std::size_t(page)];
    for (int i = first; i <= last; ++i)
        fonts->setLabelToolTip(
            i,
            QCoreApplication::translate("modFonts", "%1: Click to Sample").arg(fonts->lblFont(i).FontName));
    for (int i = first; i <= last; ++i)
        fonts->setLabelVisible(i, true);
    g_shownPage = page;
    PrepareInkAhead();
}

void PrepareInkAhead()
{
    const ViewState &vs = viewState;
    frmFonts *fonts = frmFonts::instance();
    const int pages = int(std::min(vs.PageFirstLabel.size(), vs.PageLastLabel.size()));
    if (!fonts || pages == 0)
        return;
    std::vector<int> order;
    auto addPage = [&](int page) {
        if (page < 0 || page >= pages || page == g_shownPage)
            return;
        for (int i = vs.PageFirstLabel[std::size_t(page)]; i <= vs.PageLastLabel[std::size_t(page)]; ++i)
            order.push_back(i);
    };
    for (int k = 1; k <= kPagesAhead; ++k)
        addPage(g_shownPage + k);
    for (int k = 1; k <= kPagesBehind; ++k)
        addPage(g_shownPage - k);
    fonts->prepareInkAhead(order);
}

const QStringList &SortedFamilyNames()
{
    // The family list is read once per run, so it is sorted once too.
    static const QStringList sorted = [] {
        QStringList names = FontEngine::instance().familyNames();
        std::stable_sort(names.begin(), names.end(), SortedListBox::lessNoCase);
        return names;
    }();
    return sorted;
}

void PrepareFirstPageAhead()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QStringList &names = SortedFamilyNames();
    if (!screen || names.isEmpty())
        return;
    // How many fit is known only after the layout, so this takes as many short names as the
    // screen could hold. Those beyond page 1 are the next pages'.
    const double px = double(kNormalLabelSize) * 20.0 / Twips::perPixelY();
    const QSize area = screen->availableGeometry().size();
    const int rows = int(area.height() / (px * 2.5)) + 1;
    const int columns = int(area.width() / (px * 9.5)) + 1;
    const qsizetype count = std::min<qsizetype>(names.size(), qsizetype(rows) * columns);
    const qreal dpr = screen->devicePixelRatio();
    std::vector<FontEngine::InkJob> jobs;
    jobs.reserve(std::size_t(count));
    for (qsizetype i = 0; i < count; ++i)
        jobs.push_back({names[i], names[i], px * dpr, QRect()});
    FontEngine::instance().prepareInk(jobs);
}
