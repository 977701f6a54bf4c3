// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QStringList>

#include <initializer_list>
#include <vector>

#include "engine/FontEngine.h"
#include "fonts/FontLabel.h"

// The font pages: the family list, the label array lblFont, the page split, the page on view, the
// current label and the display mode. The one owner of that state: the font window paints and
// hit-tests from it, the modules read and change it, and it says what changed through its signals.
// The page fields of viewState (FontTotal, LastPage, PageFirstLabel, PageLastLabel, LabelCaptions,
// WidestLabel, SampleAllActive, PrintableView) are written here and nowhere else.
class FontPages final : public QObject {
    Q_OBJECT
public:
    static FontPages &instance();
    Q_DISABLE_COPY_MOVE(FontPages)

    // Back to the state at program start: no families, element 0 alone, no page, no current label.
    void reset();

    // The families shown as labels, in the font list's order (letter case ignored, stable): the
    // installed ones, or those of the font files the user opened.
    const QStringList &families() const { return m_families; }
    int familyCount() const { return int(m_families.size()); }
    // The installed families, in the font list's order; shown unless opened files are.
    const QStringList &installedFamilies() const { return m_installed; }
    void setFamilies(const QStringList &sorted);

    // The faces of font files the user opened (as the engine read them) shown instead of the
    // installed families; `files` are the files they come from. Replaces what was opened before.
    void showOpenedFonts(const std::vector<FontRecord> &faces, const QStringList &files);
    // The installed families shown again.
    void showInstalledFonts();
    bool showsOpenedFiles() const { return !m_openedFiles.isEmpty(); }
    const QStringList &openedFiles() const { return m_openedFiles; }
    // The families a sample area can take: those shown, then the installed ones not among them.
    QStringList sampleFamilies() const;

    // The families the last layout made labels of, in the font list's order: label i shows family
    // i of these. Every family; or, while the labels show a sample text and only the families that
    // have it are asked for, those whose face maps every character of it (isNarrowed). Find, the
    // keys, printing and sampling thus work on the labels alone, whatever they show.
    const QStringList &shownFamilies() const { return m_narrowed ? m_shown : m_families; }
    bool isNarrowed() const { return m_narrowed; }
    // Whether the next layout is to show only the families that have the sample text. Holds only
    // while the labels show one: it ends with the names.
    bool onlyFamiliesWithText() const { return m_onlyWithText; }
    void setOnlyFamiliesWithText(bool only);

    // The area the labels are laid out on (the font window's inner size), in twips.
    float areaWidth() const { return m_areaWidth; }
    float areaHeight() const { return m_areaHeight; }
    void setArea(float width, float height);
    // How many of `families`, in list order, page 1 of the normal display holds on an area of
    // `width` by `height` twips. They are measured as the layout measures them, and the engine
    // keeps what it measured, so the layout that follows measures nothing again. Reads no label
    // and no widget: for work ahead of the frame, on a thread that has the font engine to itself.
    static int firstPageCount(const QStringList &families, float width, float height);

    // The label array lblFont. Element 0 always exists.
    int lblFontUBound() const { return int(m_labels.size()) - 1; }
    const FontLabel &lblFont(int index) const;
    bool isLabelLoaded(int index) const;
    // Creates element `index` as a hidden copy of element 0's settings. The index is one past the
    // last element, or that of an element destroyed before.
    void loadLabel(int index);
    // Destroys element `index` (never 0). The other elements keep their indices.
    void unloadLabel(int index);

    void setLabelCaption(int index, const QString &caption);
    void setLabelFontName(int index, const QString &name);
    void setLabelFontSize(int index, float points);
    void setLabelAutoSize(int index, bool autoSize);
    void setLabelLeft(int index, float left);
    void setLabelTop(int index, float top);
    void setLabelWidth(int index, float width);
    void setLabelHeight(int index, float height);
    void setLabelVisible(int index, bool visible);
    void setLabelToolTip(int index, const QString &tip);
    // Size of the label; a self-sizing label is measured when it is read.
    float labelWidth(int index) const;
    float labelHeight(int index) const;
    // Measures every self-sizing label whose caption, font or size changed, in one batch; the
    // sizes are those that reading each label would give. The captions are measured at the point
    // sizes `alsoAt` too, for a later layout at one of them.
    void measureLabels(std::initializer_list<float> alsoAt = {});
    // Indices of the visible labels, ascending.
    const std::vector<int> &visibleLabels() const;

    // The page split, as the last layout made it (see setPages), and the page on view (0-based).
    int pageCount() const;
    int shownPage() const { return m_shownPage; }
    // The page that holds label `index`, or -1.
    int pageOfLabel(int index) const;
    // Labels first..last of a page, or an empty list for a page that does not exist.
    std::vector<int> labelsOfPage(int page) const;
    // Records a new page split; the first page is the one on view.
    void setPages(int lastPage, std::vector<int> firstLabels, std::vector<int> lastLabels);
    // Records the page on view; its labels are shown by the caller.
    void setShownPage(int page);

    // The keyboard's current label, marked by a focus frame: the index of a shown label, or -1.
    int currentLabel() const { return m_current; }
    // Makes label `index` (a shown label, or -1 for none) the current one; any other is ignored.
    void setCurrentLabel(int index);

    // The printable display (a letter-size sheet) or the normal one.
    bool isPrintable() const;
    void setPrintable(bool printable);

    // Element 0 as the first family at the display's label size, its height a first guess.
    void prepareFirstLabel();
    // Lays the shown families out as labels, in columns and pages, on the area, with the display's
    // margins and label size (viewState), as LayoutFontLabels does: the labels show their family
    // names, or the sample text while one is written onto them. Page 1 is the one on view; the
    // labels are left hidden but for element 0.
    void layOut();

    // The captions: the family names, or the sample text written onto every label.
    bool showsSampleText() const;
    // Writes `text` onto every label, at the widest label's width, until the names come back.
    void applySampleText(const QString &text);
    // The names come back at the next layout, with every family.
    void clearSampleText();
    // How the labels draw a character their face lacks: with the fallback face under the names,
    // as a box under a sample text (which is to show each face alone).
    FontEngine::MissingGlyphs missingGlyphs() const;

signals:
    // The families shown changed (installed fonts read again, files opened, or the installed
    // shown again; a layout follows), or the installed ones while opened files are shown.
    void familiesChanged();
    // A layout made a new page split (setPages).
    void layoutChanged();
    // Page `page` is on view.
    void pageShown(int page);
    void currentLabelChanged(int index);
    // A shown label is about to change its place, size or look, and has changed it: both are
    // places to repaint.
    void labelAboutToChange(int index);
    void labelChanged(int index);
    // A label was shown or hidden.
    void labelVisibilityChanged(int index);
    // A label was destroyed.
    void labelUnloaded(int index);
    // Every caption is about to be replaced (the sample text), and has been.
    void captionsAboutToChange();
    void captionsChanged();
    void displayModeChanged(bool printable);
    // The labels have begun or ceased to show a sample text.
    void sampleTextShownChanged(bool shown);
    void onlyFamiliesWithTextChanged(bool only);
    // The families the labels are laid out for are no longer those to show (another sample text
    // while only the families that have the text are shown): a new layout is due.
    void shownFamiliesOutdated();

private:
    FontPages();
    void measure(int index) const;
    FontLabel &label(int index);
    template<typename Change> void changeLabel(int index, Change change);
    void updateShownFamilies();

    void setShownFamilies(const QStringList &sorted);

    QStringList m_families;
    QStringList m_shown; // the families that have m_shownFor
    QString m_shownFor;
    bool m_shownKnown = false; // m_shown is that of m_shownFor and the present family list
    bool m_narrowed = false;
    bool m_onlyWithText = false;
    QString m_sampleText;
    QStringList m_installed;
    QStringList m_openedFiles;
    float m_areaWidth = 0;
    float m_areaHeight = 0;
    mutable std::vector<FontLabel> m_labels;
    mutable std::vector<bool> m_sizeDirty;
    std::vector<bool> m_loaded;
    mutable std::vector<int> m_visible;
    mutable bool m_visibleDirty = true;
    int m_shownPage = 0;
    int m_current = -1;
};

// Point size of the labels in the normal and in the printable display.
inline constexpr float kNormalLabelSize = 12;
inline constexpr float kPrintableLabelSize = 16;
// Left margin, gap between columns and margin above them in the normal and the printable display,
// in twips.
inline constexpr float kNormalLabelMargin = 360;
inline constexpr float kPrintableLabelMargin = 720;

// Pixel size of a label's face at `points` on this screen (20 twips per point).
double labelPixelSize(float points);
