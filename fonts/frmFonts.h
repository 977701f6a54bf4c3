// SPDX-License-Identifier: MIT
#pragma once

#include <QAccessible>
#include <QWidget>

#include <chrono>
#include <initializer_list>
#include <vector>

#include "fonts/FontLabel.h"
#include "shell/Forms.h"

class QMdiSubWindow;

// The borderless child window of the frame in which the font labels are shown. The labels are
// windowless: records owned here, painted here, clicked and tool-tipped by hit-testing, and
// offered to assistive technology as children of this window.
class frmFonts final : public QWidget, public Form {
    Q_OBJECT
public:
    static frmFonts *load();
    static frmFonts *instance();
    ~frmFonts() override;

    void Show();
    void Hide();
    bool isShown() const;
    void setSizeTwips(float width, float height);
    void setTopTwips(float top);
    float topTwips() const;
    float innerWidth() const;
    float innerHeight() const;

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
    // Index of the visible label at a point of this window (pixels), or -1.
    int labelAt(const QPoint &pos) const;
    // The label's rectangle in pixels of this window.
    QRect labelRectPx(int index) const;
    // What a click on the label does (mouse, the keyboard, or the press action of assistive technology).
    void clickLabel(int index);

    // The keyboard's current label, marked by a focus frame: the index of a shown label, or -1.
    // Enter or Space act on it as a click; the arrow keys Left and Right, Home and End move it.
    int currentLabel() const { return m_current; }
    // Marks label `index` (a shown label, or -1 for none), tells assistive technology when this
    // window has the focus, and emits currentLabelChanged.
    void setCurrentLabel(int index);

    // Has the font engine rasterize these labels ahead, in this order, on a thread of its own, once
    // this window has painted what is on view (so that the work does not slow that paint). Replaces
    // what was asked before.
    void prepareInkAhead(const std::vector<int> &labels);
    // Has these labels rasterized ahead before those of prepareInkAhead: the places the user may
    // go to next from here. Queued at once when what is on view has been painted, else after that
    // paint. Replaced by each call; dropped by prepareInkAhead.
    void prepareInkFirst(const std::vector<int> &labels);
    // Drops the labels still to be rasterized ahead: the layout is about to change. An image made
    // for a label is drawn wherever the label is placed, so the images stay unless `dropImages`
    // (the labels' texts change).
    void cancelInkAhead(bool dropImages = false);

    // The next paint draws the current label first, then of the labels whose images are not made
    // yet as many as a frame's time allows, and leaves the others to a paint that follows at once.
    // For a key that turns to a found label: the view keeps up with the typing. A page turned to
    // otherwise is painted whole.
    void paintCurrentFirst();
    // Shown labels that a paint left to the paints that follow (0: everything on view is drawn).
    int labelsWaiting() const { return int(m_waiting.size()); }
    // How long such a paint may make label images (tests: 0 makes the current label alone).
    void setQuickPaintTime(std::chrono::milliseconds time);

signals:
    void labelClicked(int index);
    void currentLabelChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    bool event(QEvent *event) override;

private:
    frmFonts();
    void Form_Load();
    void measure(int index) const;
    FontLabel &label(int index);
    // The area a label may paint on: a self-sizing label's ink can overhang its box.
    QRect paintRectPx(int index) const;
    // The focus frame around the current label.
    QRect markRectPx(int index) const;
    void notifyFocusedLabel();
    // What can be seen of a label's line in this window, in the pixels its image is made in.
    QRect inkBounds(int index) const;
    void repaintLabel(int index);
    // Applies `change` to the label; a shown label is repainted where it was and where it now is.
    template<typename Change> void changeLabel(int index, Change change);
    void visibilityChanged();
    void notifyAccessibility();

    friend class FontsAccessible;
    QAccessibleInterface *accessibleLabel(int index) const;
    void dropAccessibleLabel(int index);

    QMdiSubWindow *m_sub = nullptr;
    mutable std::vector<FontLabel> m_labels;
    mutable std::vector<bool> m_sizeDirty;
    std::vector<bool> m_loaded;
    mutable std::vector<int> m_visible;
    mutable bool m_visibleDirty = true;
    int m_pressed = -1;
    int m_current = -1;
    bool m_markPending = false;
    bool m_accessibilityNotePending = false;
    // Hands the preparing thread the labels of prepareInkFirst, then those of prepareInkAhead.
    void queueInkAhead();

    std::vector<int> m_inkAhead; // labels to rasterize ahead, the pages around the one on view
    std::vector<int> m_inkFirst; // before those
    bool m_inkAheadDue = false;  // queued after the next paint
    bool m_quickPaint = false;  // see paintCurrentFirst
    // With the rest of the paint, the key that asked for it is answered within a frame of a 60 Hz
    // screen.
    std::chrono::milliseconds m_quickPaintTime {5};
    std::vector<int> m_waiting; // labels a paint left to the next ones
    // Assistive-technology interfaces of labels that were asked for, by label index (0: none).
    mutable std::vector<QAccessible::Id> m_accessibleIds;
};
