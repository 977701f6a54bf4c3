// SPDX-License-Identifier: MIT
#include "GraphicalButton.h"

GraphicalButton::GraphicalButton(QWidget *parent)
    : QPushButton(parent)
{
}

void GraphicalButton::setBackColor(const QColor &color)
{
    if (m_back == color)
        return;
    m_back = color;
    // A style sheet is the one way every widget style honours a button's background. The caption is
    // black on the fixed colours (light grey, cyan), whatever the desktop's palette gives as text.
    setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; color: black; border: 1px solid #808080; "
                       "border-radius: 1px; padding: 0px; }"
                       "QPushButton:pressed { border-style: inset; background-color: %2; }"
                       "QPushButton:focus { border: 2px dotted black; }")
            .arg(color.name(), color.darker(115).name()));
}

void GraphicalButton::setButtonFace()
{
    if (!m_back.isValid())
        return;
    m_back = QColor();
    setStyleSheet(QString());
}

QColor GraphicalButton::backColor() const
{
    return m_back.isValid() ? m_back : palette().color(QPalette::Button);
}
