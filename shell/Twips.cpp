// SPDX-License-Identifier: MIT
#include "Twips.h"

#include <QVariant>
#include <QWidget>

#include "shell/Rounding.h"
#include "shell/ViewState.h"

namespace {

// Converts between twips and pixels with the factors in viewState, and places widgets by twips.
// setGeometry stores the exact rectangle as a property of the widget; geometry hands it back while
// it still matches the widget's pixels. The single-edge setters read through geometry and write
// through setGeometry, so the other three values pass through without pixel rounding.
constexpr float kDefaultTwipsPerPixel = 15.0F; // 96 DPI, used until start-up has read the screen
constexpr const char *kTwipsRect = "typoramaTwipsRect";

QRect pixelRect(const QRectF &t)
{
    return QRect(Twips::toPxX(t.left()), Twips::toPxY(t.top()), Twips::toPxX(t.width()),
                 Twips::toPxY(t.height()));
}

} // namespace

namespace Twips {

float perPixelX()
{
    // A factor still at 0 falls back to the default, which also keeps the divisions below from
    // dividing by zero.
    return viewState.TwipsPerPixelX > 0 ? viewState.TwipsPerPixelX : kDefaultTwipsPerPixel;
}

float perPixelY()
{
    return viewState.TwipsPerPixelY > 0 ? viewState.TwipsPerPixelY : kDefaultTwipsPerPixel;
}

int toPxX(double twips)
{
    // Halves go to the even pixel: at 15 twips per pixel, 22.5 and 37.5 twips both give 2.
    return roundHalfEven(twips / perPixelX());
}
int toPxY(double twips)
{
    return roundHalfEven(twips / perPixelY());
}
float fromPxX(double px)
{
    return float(px * perPixelX());
}
float fromPxY(double px)
{
    return float(px * perPixelY());
}

double devicePixelRatio()
{
    return viewState.DevicePixelRatio > 0 ? viewState.DevicePixelRatio : 1.0;
}

double perDevicePixelX()
{
    // With 15 twips per pixel and a ratio of 2, a screen pixel is 7.5 twips.
    return perPixelX() / devicePixelRatio();
}
double perDevicePixelY()
{
    return perPixelY() / devicePixelRatio();
}

QRectF geometry(const QWidget *w)
{
    const QVariant stored = w->property(kTwipsRect);
    if (stored.isValid()) {
        const QRectF t = stored.toRectF();
        // A mismatch means something else moved or resized the widget since, so the stored twips
        // are out of date and the pixels count.
        if (pixelRect(t) == w->geometry())
            return t;
    }
    const QRect g = w->geometry();
    return QRectF(fromPxX(g.x()), fromPxY(g.y()), fromPxX(g.width()), fromPxY(g.height()));
}

void setGeometry(QWidget *w, float left, float top, float width, float height)
{
    const QRectF t(left, top, width, height);
    w->setGeometry(pixelRect(t));
    // A width of 100 twips becomes 7 pixels, which alone would read back as 105; the property
    // keeps the 100.
    w->setProperty(kTwipsRect, t);
}

void setLeft(QWidget *w, float left)
{
    const QRectF g = geometry(w);
    setGeometry(w, left, float(g.top()), float(g.width()), float(g.height()));
}

void setTop(QWidget *w, float top)
{
    const QRectF g = geometry(w);
    setGeometry(w, float(g.left()), top, float(g.width()), float(g.height()));
}

void setWidth(QWidget *w, float width)
{
    const QRectF g = geometry(w);
    setGeometry(w, float(g.left()), float(g.top()), width, float(g.height()));
}

void setHeight(QWidget *w, float height)
{
    const QRectF g = geometry(w);
    setGeometry(w, float(g.left()), float(g.top()), float(g.width()), height);
}

} // namespace Twips
