// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

#include <vector>

#include "fonts/FontLabel.h"
#include "shell/Forms.h"

class QMdiSubWindow;

// The borderless child window of the frame in which the font labels are shown. The labels are
// windowless: records owned here, painted here, clicked and tool-tipped by hit-testing.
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
    // Creates element `index` (one past the last) as a hidden copy of element 0's settings.
    void loadLabel(int index);
    // Destroys element `index` (never 0).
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

    // Index of the visible label at a point of this window (pixels), or -1.
    int labelAt(const QPoint &pos) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    frmFonts();
    void Form_Load();
    void measure(int index) const;
    QRect labelRectPx(int index) const;

    QMdiSubWindow *m_sub = nullptr;
    mutable std::vector<FontLabel> m_labels;
    mutable std::vector<bool> m_sizeDirty;
    int m_pressed = -1;
};
