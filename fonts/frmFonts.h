// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

#include "shell/Forms.h"

class QMdiSubWindow;

// The borderless child window of the frame in which the font labels are shown.
class frmFonts final : public QWidget, public Form {
    Q_OBJECT
public:
    static frmFonts *load();
    static frmFonts *instance();
    ~frmFonts() override;

    void Show();
    void Hide();
    void setSizeTwips(float width, float height);
    void setTopTwips(float top);
    float innerWidth() const;
    float innerHeight() const;

private:
    frmFonts();
    void Form_Load();
    QMdiSubWindow *m_sub = nullptr;
};
