// SPDX-License-Identifier: MIT
#include "FontPages.h"

#include <QSet>

#include <algorithm>
#include <cmath>

#include "engine/FontEngine.h"
#include "fonts/LabelLayout.h"
#include "shell/Rounding.h"
#include "shell/Twips.h"
#include "shell/ViewState.h"

namespace {

// A pixel size as the engine takes it: whole pixels.
double wholePixels(double pixelSize)
{
    return pixelSize > 0 ? std::max(1.0, std::floor(pixelSize + 0.5)) : 0;
}

// The size a label's face is measured at, and the twips of one of those pixels.
struct LabelScale {
    double pixelSize = 0;
    double twipsPerPixelX = 0;
    double twipsPerPixelY = 0;
};

// A label is measured with its face at the size its picture is made at: its points on this screen
// in whole screen pixels. Where those are a whole number of the program's pixels (always unscaled,
// 12 points at 1.5x and 2x), it is the same face measured in the program's pixels, as before and as
// kept from earlier starts; where not (16 points at 1.5x are 32 screen pixels, not 21 of the
// program's, 31.5 on the screen), it is measured in screen pixels.
LabelScale labelScale(float points)
{
    const double px = labelPixelSize(points);
    const double ratio = Twips::devicePixelRatio();
    const double screenPx = wholePixels(px * ratio);
    if (wholePixels(px) * ratio == screenPx)
        return {px, Twips::perPixelX(), Twips::perPixelY()};
    return {screenPx, Twips::perDevicePixelX(), Twips::perDevicePixelY()};
}

// A self-sizing label takes its caption's advance and line height, but never a size that cannot be
// seen, hovered or clicked: a face whose advances are all zero, a name of zero-width characters, or
// a face without a usable line still get a box of some pixels.
float labelWidthTwips(const FontEngine::Metrics &m, const LabelScale &s)
{
    const double px = m.advance >= 1 ? m.advance : std::max(1.0, std::round(s.pixelSize / 2));
    return float(px * s.twipsPerPixelX);
}

float labelHeightTwips(const FontEngine::Metrics &m, const LabelScale &s)
{
    const double px = m.lineHeight() >= 1 ? m.lineHeight() : std::max(1.0, std::round(s.pixelSize));
    return float(px * s.twipsPerPixelY);
}

} // namespace

double labelPixelSize(float points)
{
    // 20 twips per point, then twips to pixels.
    return double(points) * 20.0 / Twips::perPixelY();
}

FontPages &FontPages::instance()
{
    static FontPages pages;
    return pages;
}

FontPages::FontPages()
{
    reset();
}

void FontPages::reset()
{
    if (!m_openedFiles.isEmpty())
        FontEngine::instance().openFaces({});
    m_families.clear();
    m_installed.clear();
    m_openedFiles.clear();
    m_areaWidth = 0;
    m_areaHeight = 0;
    m_labels.assign(1, FontLabel());
    m_sizeDirty.assign(1, true);
    m_loaded.assign(1, true);
    m_visible.clear();
    m_visibleDirty = true;
    m_shownPage = 0;
    m_current = -1;
    m_shown.clear();
    m_shownFor.clear();
    m_shownKnown = false;
    m_narrowed = false;
    m_onlyWithText = false;
    m_sampleText.clear();
}

void FontPages::setFamilies(const QStringList &sorted)
{
    const bool changed = sorted != m_installed;
    m_installed = sorted;
    if (!showsOpenedFiles())
        setShownFamilies(sorted);
    else if (changed)
        emit familiesChanged(); // the installed ones that follow them in a sample window's list
}

void FontPages::setShownFamilies(const QStringList &sorted)
{
    if (sorted == m_families)
        return;
    m_families = sorted;
    m_shownKnown = false;
    // A sample text written onto the labels stays on them, however many there are now.
    ViewState &vs = viewState;
    if (vs.SampleAllActive)
        vs.LabelCaptions = QStringList(qsizetype(m_families.size()), vs.LabelCaptions.value(0));
    emit familiesChanged();
}

void FontPages::showOpenedFonts(const std::vector<FontRecord> &faces, const QStringList &files)
{
    if (faces.empty() || files.isEmpty()) {
        showInstalledFonts();
        return;
    }
    FontEngine::instance().openFaces(faces);
    QStringList names = FontEngine::instance().openedFamilyNames();
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    m_openedFiles = files;
    // The same names from other files are other faces: the list is told in any case.
    m_families.clear();
    setShownFamilies(names);
}

void FontPages::showInstalledFonts()
{
    if (!showsOpenedFiles())
        return;
    FontEngine::instance().openFaces({});
    m_openedFiles.clear();
    m_families.clear();
    setShownFamilies(m_installed);
}

QStringList FontPages::sampleFamilies() const
{
    if (!showsOpenedFiles())
        return m_families;
    QStringList all = m_families;
    const QSet<QString> shown(m_families.begin(), m_families.end());
    for (const QString &name : m_installed) {
        if (!shown.contains(name))
            all << name;
    }
    return all;
}

void FontPages::setOnlyFamiliesWithText(bool only)
{
    m_onlyWithText = only && showsSampleText();
    emit onlyFamiliesWithTextChanged(m_onlyWithText);
}

FontEngine::MissingGlyphs FontPages::missingGlyphs() const
{
    return showsSampleText() ? FontEngine::MissingGlyphs::AsBoxes : FontEngine::MissingGlyphs::FromFallback;
}

void FontPages::updateShownFamilies()
{
    m_narrowed = m_onlyWithText && viewState.SampleAllActive;
    if (!m_narrowed || (m_shownKnown && m_shownFor == m_sampleText))
        return;
    m_shown = FontEngine::instance().familiesWithText(m_families, m_sampleText);
    m_shownFor = m_sampleText;
    m_shownKnown = true;
}

void FontPages::setArea(float width, float height)
{
    m_areaWidth = width;
    m_areaHeight = height;
}

int FontPages::firstPageCount(const QStringList &families, float width, float height)
{
    if (families.isEmpty())
        return 0;
    const LabelScale scale = labelScale(kNormalLabelSize);
    std::vector<FontEngine::MeasureJob> jobs;
    jobs.reserve(std::size_t(families.size()));
    for (const QString &family : families)
        jobs.push_back({family, family, scale.pixelSize, {}, FontEngine::MissingGlyphs::FromFallback});
    // The printable display's size too, as the layout measures it (its own size it has already).
    const double alsoAt[] = {labelScale(kPrintableLabelSize).pixelSize};
    FontEngine::instance().measureAll(jobs, alsoAt);
    std::vector<float> widths;
    std::vector<float> heights;
    widths.reserve(jobs.size());
    heights.reserve(jobs.size());
    for (const FontEngine::MeasureJob &job : jobs) {
        widths.push_back(labelWidthTwips(job.result, scale));
        heights.push_back(labelHeightTwips(job.result, scale));
    }
    LabelLayout::Input in;
    in.innerWidth = width;
    in.innerHeight = height;
    in.labelMargin = kNormalLabelMargin;
    in.labelTopMargin = kNormalLabelMargin;
    in.columnWidth = LabelLayout::widest(widths);
    in.heights = heights;
    return LabelLayout::layout(in).pageLastLabel.front() + 1;
}

const FontLabel &FontPages::lblFont(int index) const
{
    measure(index);
    return m_labels.at(std::size_t(index));
}

FontLabel &FontPages::label(int index)
{
    return m_labels.at(std::size_t(index));
}

bool FontPages::isLabelLoaded(int index) const
{
    return index >= 0 && index < int(m_loaded.size()) && m_loaded[std::size_t(index)];
}

void FontPages::loadLabel(int index)
{
    Q_ASSERT(index > 0 && index <= int(m_labels.size()) && !isLabelLoaded(index));
    if (index <= 0 || index > int(m_labels.size()) || isLabelLoaded(index))
        return;
    measure(0);
    FontLabel copy = m_labels.front();
    copy.Visible = false;
    if (index == int(m_labels.size())) {
        m_labels.push_back(std::move(copy));
        m_sizeDirty.push_back(false);
        m_loaded.push_back(true);
    } else {
        m_labels[std::size_t(index)] = std::move(copy);
        m_sizeDirty[std::size_t(index)] = false;
        m_loaded[std::size_t(index)] = true;
    }
}

void FontPages::unloadLabel(int index)
{
    if (index <= 0 || !isLabelLoaded(index))
        return;
    setLabelVisible(index, false);
    emit labelUnloaded(index);
    m_loaded[std::size_t(index)] = false;
    // Elements keep their indices; trailing destroyed elements are released.
    while (m_labels.size() > 1 && !m_loaded.back()) {
        m_labels.pop_back();
        m_sizeDirty.pop_back();
        m_loaded.pop_back();
    }
}

void FontPages::measure(int index) const
{
    const auto i = std::size_t(index);
    if (i >= m_labels.size() || !m_sizeDirty[i] || !m_labels[i].AutoSize)
        return;
    FontLabel &l = m_labels[i];
    const LabelScale scale = labelScale(l.FontSize);
    const FontEngine::Metrics m =
        FontEngine::instance().measure(l.FontName, l.Caption, scale.pixelSize, missingGlyphs());
    l.Width = labelWidthTwips(m, scale);
    l.Height = labelHeightTwips(m, scale);
    m_sizeDirty[i] = false;
}

void FontPages::measureLabels(std::initializer_list<float> alsoAt)
{
    std::vector<int> indices;
    std::vector<LabelScale> scales;
    std::vector<FontEngine::MeasureJob> jobs;
    for (std::size_t i = 0; i < m_labels.size(); ++i) {
        const FontLabel &l = m_labels[i];
        if (!m_sizeDirty[i] || !l.AutoSize)
            continue;
        indices.push_back(int(i));
        scales.push_back(labelScale(l.FontSize));
        jobs.push_back({l.FontName, l.Caption, scales.back().pixelSize, {}, missingGlyphs()});
    }
    if (jobs.empty())
        return;
    std::vector<double> alsoAtPx;
    for (const float points : alsoAt)
        alsoAtPx.push_back(labelScale(points).pixelSize);
    FontEngine::instance().measureAll(jobs, alsoAtPx);
    for (std::size_t k = 0; k < jobs.size(); ++k) {
        FontLabel &l = m_labels[std::size_t(indices[k])];
        l.Width = labelWidthTwips(jobs[k].result, scales[k]);
        l.Height = labelHeightTwips(jobs[k].result, scales[k]);
        m_sizeDirty[std::size_t(indices[k])] = false;
    }
}

// Only a shown label is painted, so only its changes are told.
template<typename Change> void FontPages::changeLabel(int index, Change change)
{
    FontLabel &l = label(index);
    const bool shown = l.Visible;
    if (shown)
        emit labelAboutToChange(index);
    change(l);
    if (shown)
        emit labelChanged(index);
}

// A change of caption, font or size re-sizes a self-sizing label.
void FontPages::setLabelCaption(int index, const QString &caption)
{
    changeLabel(index, [&](FontLabel &l) {
        l.Caption = caption;
        m_sizeDirty[std::size_t(index)] = l.AutoSize;
    });
}

void FontPages::setLabelFontName(int index, const QString &name)
{
    changeLabel(index, [&](FontLabel &l) {
        l.FontName = name;
        m_sizeDirty[std::size_t(index)] = l.AutoSize;
    });
}

void FontPages::setLabelFontSize(int index, float points)
{
    changeLabel(index, [&](FontLabel &l) {
        l.FontSize = points;
        m_sizeDirty[std::size_t(index)] = l.AutoSize;
    });
}

void FontPages::setLabelAutoSize(int index, bool autoSize)
{
    FontLabel &l = label(index);
    if (l.AutoSize == autoSize)
        return;
    // Switching sizing off keeps the size the label has for its current caption.
    measure(index);
    changeLabel(index, [&](FontLabel &changed) {
        changed.AutoSize = autoSize;
        m_sizeDirty[std::size_t(index)] = autoSize;
    });
}

void FontPages::setLabelLeft(int index, float left)
{
    changeLabel(index, [&](FontLabel &l) { l.Left = left; });
}

void FontPages::setLabelTop(int index, float top)
{
    changeLabel(index, [&](FontLabel &l) { l.Top = top; });
}

void FontPages::setLabelWidth(int index, float width)
{
    measure(index);
    changeLabel(index, [&](FontLabel &l) { l.Width = width; });
}

void FontPages::setLabelHeight(int index, float height)
{
    measure(index);
    changeLabel(index, [&](FontLabel &l) { l.Height = height; });
}

void FontPages::setLabelVisible(int index, bool visible)
{
    FontLabel &l = label(index);
    if (l.Visible == visible)
        return;
    if (!visible && index == m_current)
        setCurrentLabel(-1);
    if (!visible)
        emit labelAboutToChange(index);
    l.Visible = visible;
    m_visibleDirty = true;
    if (visible)
        emit labelChanged(index);
    emit labelVisibilityChanged(index);
}

void FontPages::setLabelToolTip(int index, const QString &tip)
{
    label(index).ToolTipText = tip;
}

float FontPages::labelWidth(int index) const
{
    return lblFont(index).Width;
}

float FontPages::labelHeight(int index) const
{
    return lblFont(index).Height;
}

const std::vector<int> &FontPages::visibleLabels() const
{
    if (m_visibleDirty) {
        m_visible.clear();
        for (std::size_t i = 0; i < m_labels.size(); ++i) {
            if (m_labels[i].Visible)
                m_visible.push_back(int(i));
        }
        m_visibleDirty = false;
    }
    return m_visible;
}

int FontPages::pageCount() const
{
    return int(std::min(viewState.PageFirstLabel.size(), viewState.PageLastLabel.size()));
}

int FontPages::pageOfLabel(int index) const
{
    const std::vector<int> &firsts = viewState.PageFirstLabel;
    const auto after = std::upper_bound(firsts.begin(), firsts.end(), index);
    const int page = int(after - firsts.begin()) - 1;
    return page >= 0 && page < pageCount() && index <= viewState.PageLastLabel[std::size_t(page)] ? page : -1;
}

std::vector<int> FontPages::labelsOfPage(int page) const
{
    std::vector<int> labels;
    if (page < 0 || page >= pageCount())
        return labels;
    for (int i = viewState.PageFirstLabel[std::size_t(page)]; i <= viewState.PageLastLabel[std::size_t(page)];
         ++i)
        labels.push_back(i);
    return labels;
}

void FontPages::setPages(int lastPage, std::vector<int> firstLabels, std::vector<int> lastLabels)
{
    viewState.LastPage = lastPage;
    viewState.PageFirstLabel = std::move(firstLabels);
    viewState.PageLastLabel = std::move(lastLabels);
    m_shownPage = 0;
    emit layoutChanged();
}

void FontPages::setShownPage(int page)
{
    m_shownPage = page;
    emit pageShown(page);
}

void FontPages::setCurrentLabel(int index)
{
    if (index >= 0 && !(isLabelLoaded(index) && m_labels[std::size_t(index)].Visible))
        return;
    if (index == m_current)
        return;
    m_current = index;
    emit currentLabelChanged(index);
}

bool FontPages::isPrintable() const
{
    return viewState.PrintableView;
}

void FontPages::setPrintable(bool printable)
{
    viewState.PrintableView = printable;
    emit displayModeChanged(printable);
}

bool FontPages::showsSampleText() const
{
    return viewState.SampleAllActive;
}

void FontPages::prepareFirstLabel()
{
    const float size = viewState.LabelFontSize;
    setLabelFontSize(0, size);
    setLabelHeight(0, 25 * size);
    setLabelFontName(0, shownFamilies().value(0));
    setLabelCaption(0, shownFamilies().value(0));
}

void FontPages::layOut()
{
    ViewState &vs = viewState;
    vs.PageFirstLabel = {0};
    vs.PageLastLabel = {0};
    setLabelLeft(0, vs.LabelMargin);
    setLabelTop(0, vs.LabelTopMargin);
    vs.LastPage = 0;
    updateShownFamilies();
    const QStringList &families = shownFamilies();
    vs.FontTotal = int(families.size());
    if (!vs.SampleAllActive)
        vs.LabelCaptions = QStringList(qsizetype(vs.FontTotal), QString());
    // Fewer families may have been shown before: the others' labels take the text too.
    while (vs.SampleAllActive && vs.LabelCaptions.size() < vs.FontTotal)
        vs.LabelCaptions << m_sampleText;

    prepareFirstLabel();
    // Without fonts there is nothing for label 0 to show.
    if (vs.FontTotal == 0)
        setLabelVisible(0, false);
    for (int i = 1; i < vs.FontTotal; ++i)
        loadLabel(i);
    for (int i = 0; i < vs.FontTotal; ++i) {
        setLabelFontName(i, families[i]);
        setLabelFontSize(i, vs.LabelFontSize);
        if (vs.SampleAllActive) {
            setLabelCaption(i, vs.LabelCaptions.value(i));
        } else {
            vs.LabelCaptions[i] = families[i];
            setLabelCaption(i, families[i]);
        }
    }
    // Every size the layout reads below, measured at once, the other display's with them.
    measureLabels({kNormalLabelSize, kPrintableLabelSize});

    LabelLayout::Input in;
    in.innerWidth = m_areaWidth;
    in.innerHeight = m_areaHeight;
    in.labelMargin = vs.LabelMargin;
    in.labelTopMargin = vs.LabelTopMargin;
    std::vector<float> heights(std::size_t(vs.FontTotal));
    for (int i = 0; i < vs.FontTotal; ++i)
        heights[std::size_t(i)] = labelHeight(i);
    in.heights = heights;
    if (vs.SampleAllActive) {
        in.columnWidth = float(vs.WidestLabel);
    } else {
        std::vector<float> widths(std::size_t(vs.FontTotal));
        for (int i = 0; i < vs.FontTotal; ++i)
            widths[std::size_t(i)] = labelWidth(i);
        in.columnWidth = LabelLayout::widest(widths);
        if (in.columnWidth > 0)
            vs.WidestLabel = roundHalfEven(double(in.columnWidth));
    }
    const LabelLayout::Result pages = LabelLayout::layout(in);
    for (int j = 1; j < vs.FontTotal; ++j) {
        setLabelTop(j, float(pages.places[std::size_t(j)].top));
        setLabelLeft(j, float(pages.places[std::size_t(j)].left));
    }
    setPages(pages.lastPage, pages.pageFirstLabel, pages.pageLastLabel);
}

void FontPages::applySampleText(const QString &text)
{
    ViewState &vs = viewState;
    const bool wasShown = vs.SampleAllActive;
    m_sampleText = text;
    emit captionsAboutToChange();
    const int n = std::min(vs.FontTotal, lblFontUBound() + 1);
    if (vs.LabelCaptions.size() < n)
        vs.LabelCaptions.resize(n);
    for (int i = 0; i < n; ++i) {
        // Settle the size the label has now; it keeps its height once it stops sizing itself.
        labelHeight(i);
        setLabelAutoSize(i, false);
        setLabelWidth(i, float(vs.WidestLabel));
        setLabelCaption(i, text);
        vs.LabelCaptions[i] = text;
    }
    // Those of families not shown now, for when they are again.
    for (qsizetype i = n; i < vs.LabelCaptions.size(); ++i)
        vs.LabelCaptions[i] = text;
    vs.SampleAllActive = true;
    emit captionsChanged();
    if (!wasShown)
        emit sampleTextShownChanged(true);
    if (m_narrowed && !(m_shownKnown && m_shownFor == text))
        emit shownFamiliesOutdated();
}

void FontPages::clearSampleText()
{
    const bool wasShown = viewState.SampleAllActive;
    viewState.SampleAllActive = false;
    m_sampleText.clear();
    if (m_onlyWithText)
        setOnlyFamiliesWithText(false);
    if (wasShown)
        emit sampleTextShownChanged(false);
}
