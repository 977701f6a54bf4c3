// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QPushButton>

// A command button in graphical style: its background colour shows.
class GraphicalButton : public QPushButton {
    Q_OBJECT
public:
    explicit GraphicalButton(QWidget *parent = nullptr);

    void setBackColor(const QColor &color);
    // Back to the system's button-face colour.
    void setButtonFace();
    QColor backColor() const;
    bool hasButtonFace() const { return !m_back.isValid(); }

private:
    QColor m_back; // invalid: button face
};
