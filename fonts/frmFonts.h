// SPDX-License-Identifier: MIT
#pragma once

#include <QAccessible>
#include <QWidget>

#include <chrono>
#include <initializer_list>
#include <vector>

#include "shell/Forms.h"

class FontPages;
class QMdiArea;
class QMdiSubWindow;
class QPainter;

// The borderless child window of the frame in which the font labels are shown. The labels are
// windowless: records owned here, painted here, clicked and tool-tipped by hit-testing, and
// offered to assistive technology as children of this window.
class frmFonts final : public QWidget, public Form {
    Q_OBJECT
public:
    // The loaded window, loading it on first use; it is shown inside the frame's area `area`.
    static frmFonts *load(QMdiArea *area = nullptr);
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

    // The model this window paints and hit-tests from.
    const FontPages &pages() const { return m_pages; }

    // Index of the visible label at a point of this window (pixels), or -1.
    int labelAt(const QPoint &pos) const;
    // The label's rectangle in pixels of this window.
    QRect labelRectPx(int index) const;
    // What a click on the label does (mouse, the keyboard, or the press action of assistive
    // technology): it is asked for through labelClicked.
    void clickLabel(int index);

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
    // Page Up, Page Down and the arrow keys Up and Down: the printable sheet scrolls.
    void scrollKeyPressed(Qt::Key key);
    // Left and Right: the current label moves by one in list order, onto the next page past the end.
    void moveRequested(int step);
    // "Font Information…" of a label's context menu.
    void fontInformationRequested(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // A label's menu: "Sample This Font" (as a click) and "Font Information…".
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    bool event(QEvent *event) override;

private:
    frmFonts();
    QWidget *box() const;
    void currentLabelChanged(int index);
    // The area a label may paint on: a self-sizing label's ink can overhang its box.
    QRect paintRectPx(int index) const;
    // The focus frame around the current label.
    QRect markRectPx(int index) const;
    void notifyFocusedLabel();
    // What can be seen of a label's line in this window, in the pixels its image is made in.
    QRect inkBounds(int index) const;
    void repaintLabel(int index);
    void visibilityChanged();
    void notifyAccessibility();

    friend class FontsAccessible;
    QAccessibleInterface *accessibleLabel(int index) const;
    void dropAccessibleLabel(int index);

    FontPages &m_pages;
    QMdiSubWindow *m_sub = nullptr;
    int m_pressed = -1;
    int m_marked = -1; // the label the focus frame was last painted around
    bool m_markPending = false;
    bool m_accessibilityNotePending = false;
    // Hands the preparing thread the labels of prepareInkFirst, then those of prepareInkAhead.
    void queueInkAhead();

    // The steps of a paint: the labels it exposes, with the image each needs; the current one
    // first on a quick paint (returns until when images may be made); drawing those whose images
    // are ready, and the focus frame; leaving the rest to the paint that follows.
    struct ExposedLabels;
    ExposedLabels collectExposed(const QRect &exposed) const;
    std::chrono::steady_clock::time_point quickPaintFirst(ExposedLabels &shown);
    void drawLabels(QPainter &p, const ExposedLabels &shown, const std::vector<std::size_t> &left) const;
    void drawFocusMark(QPainter &p, const QRect &exposed) const;
    void leaveToNextPaint(const QRect &exposed, const ExposedLabels &shown,
                          const std::vector<std::size_t> &left);

    std::vector<int> m_inkAhead; // labels to rasterize ahead, the pages around the one on view
    std::vector<int> m_inkFirst; // before those
    bool m_inkAheadDue = false; // queued after the next paint
    bool m_quickPaint = false; // see paintCurrentFirst
    // With the rest of the paint, the key that asked for it is answered within a frame of a 60 Hz
    // screen.
    std::chrono::milliseconds m_quickPaintTime {5};
    std::vector<int> m_waiting; // labels a paint left to the next ones
    // Assistive-technology interfaces of labels that were asked for, by label index (0: none).
    mutable std::vector<QAccessible::Id> m_accessibleIds;
};
