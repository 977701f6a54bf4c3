// SPDX-License-Identifier: MIT
#pragma once

#include <QRectF>

class QWidget;

// Geometry of controls is given in twips (1440 per inch) and converted with the screen's
// twips per pixel, as recorded in viewState at start-up.
namespace Twips {

float perPixelX();
float perPixelY();
int toPxX(double twips);
int toPxY(double twips);
float fromPxX(double px);
float fromPxY(double px);
// Screen pixels per pixel of the program, as recorded at start-up (1 until then), and twips per
// screen pixel: for what is measured in the screen's own pixels.
double devicePixelRatio();
double perDevicePixelX();
double perDevicePixelY();

// Places a control and remembers the exact twips, so that reading them back is lossless
// while the control stays where it was put.
void setGeometry(QWidget *w, float left, float top, float width, float height);
void setLeft(QWidget *w, float left);
void setTop(QWidget *w, float top);
void setWidth(QWidget *w, float width);
void setHeight(QWidget *w, float height);
QRectF geometry(const QWidget *w);
inline float left(const QWidget *w)
{
    return float(geometry(w).left());
}
inline float top(const QWidget *w)
{
    return float(geometry(w).top());
}
inline float width(const QWidget *w)
{
    return float(geometry(w).width());
}
inline float height(const QWidget *w)
{
    return float(geometry(w).height());
}

} // namespace Twips
