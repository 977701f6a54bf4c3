// SPDX-License-Identifier: MIT
#include "Icons.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRegularExpression>

#include "shell/SystemFonts.h"

namespace {

// Every icon is a paper tile with an ink frame, drawn on a square of kArt units.
constexpr qreal kArt = 48;
constexpr qreal kFrame = kArt / 16;

const QColor kAppPaper(0xFF, 0xFC, 0xF0);
const QColor kAppInk(0x1E, 0x3A, 0x8A);

QColor frameColor(const QColor &ink)
{
    return ink.darker(140);
}

QRectF tileRect()
{
    return QRectF(kFrame, kFrame, kArt - 2 * kFrame, kArt - 2 * kFrame);
}

void paintTile(QPainter &p, const QColor &paper, const QColor &ink)
{
    p.setPen(QPen(frameColor(ink), kFrame));
    p.setBrush(paper);
    p.drawRoundedRect(tileRect(), 2 * kFrame, 2 * kFrame);
}

// "Aa" in a geometric bold sans, on a baseline at y 36: outlines clockwise, counters
// anticlockwise, so that the non-zero fill rule joins the strokes and keeps the counters open.
QPainterPath appGlyphs()
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);

    // Capital A: legs 3.8 wide, flat apex, crossbar from y 26 to 29.5.
    const qreal slope = 7.0 / 24.0; // run of a leg per unit of height
    const qreal left = 7.5, right = 25.5, top = 12, base = 36, leg = 3.8, barTop = 26, barBottom = 29.5;
    const qreal mid = (left + right) / 2;
    auto innerLeft = [&](qreal y) { return left + leg + slope * (base - y); };
    auto innerRight = [&](qreal y) { return right - leg - slope * (base - y); };
    const qreal counterTop = base - (mid - left - leg) / slope;
    path.addPolygon(QPolygonF({{mid - 2, top},
                               {mid + 2, top},
                               {right, base},
                               {right - leg, base},
                               {innerRight(barBottom), barBottom},
                               {innerLeft(barBottom), barBottom},
                               {left + leg, base},
                               {left, base},
                               {mid - 2, top}}));
    path.addPolygon(QPolygonF(
        {{mid, counterTop}, {innerLeft(barTop), barTop}, {innerRight(barTop), barTop}, {mid, counterTop}}));

    // Single-storey a: a bowl and a straight stem on the right, x-height from y 20.
    const QRectF bowl(27.5, 20, 12.5, 16);
    QPainterPath counter;
    counter.addEllipse(bowl.adjusted(3.6, 2.8, -3.6, -2.8));
    path.addEllipse(bowl);
    path.addPath(counter.toReversed());
    path.addRect(QRectF(36.7, 20, 3.8, 16));
    return path;
}

// Short numbers keep the SVG readable: 3 rather than 3.000.
QString svgNumber(qreal v)
{
    static const QRegularExpression trailingZeros(QStringLiteral("\\.?0+$"));
    return QString::number(v, 'f', 3).remove(trailingZeros);
}

QPixmap tile(int size, const QColor &paper, const QColor &ink, const QString &glyph, bool serif)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.save();
    p.scale(size / kArt, size / kArt);
    paintTile(p, paper, ink);
    p.restore();
    // The generic family named outright: Qt would look at every installed family to resolve it.
    static const QString serifFamily = fontconfigFamily(QStringLiteral("serif"));
    static const QString sansFamily = fontconfigFamily(QStringLiteral("sans-serif"));
    const QString &family = serif ? serifFamily : sansFamily;
    QFont f(family.isEmpty() ? (serif ? QStringLiteral("serif") : QStringLiteral("sans-serif")) : family);
    f.setPixelSize(int(size * 0.62));
    f.setBold(true);
    p.setFont(f);
    p.setPen(ink);
    p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, glyph);
    return pm;
}

QIcon makeIcon(const QColor &paper, const QColor &ink, const QString &glyph, bool serif)
{
    QIcon icon;
    for (int s : {16, 32, 48})
        icon.addPixmap(tile(s, paper, ink, glyph, serif));
    return icon;
}

} // namespace

namespace Icons {

QIcon appIcon()
{
    QIcon icon;
    for (int s : {16, 32, 48, 64}) {
        QPixmap pm(s, s);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paintAppIcon(p, s);
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

QIcon sampleIcon()
{
    // Drawn once: its letters take a font, and finding one looks at every installed face. Kept to
    // the end of the process, past the application object that its pixmaps must not outlive.
    static const QIcon *const icon =
        new QIcon(makeIcon(QColor(0x00, 0xFF, 0xFF), QColor(0x10, 0x10, 0x10), QStringLiteral("Ag"), true));
    return *icon;
}
QIcon helpIcon()
{
    return makeIcon(QColor(0xFF, 0xF5, 0xC0), QColor(0x1E, 0x3A, 0x8A), QStringLiteral("?"), false);
}

void paintAppIcon(QPainter &painter, int size)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / kArt, size / kArt);
    paintTile(painter, kAppPaper, kAppInk);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kAppInk);
    painter.drawPath(appGlyphs());
    painter.restore();
}

QByteArray appIconSvg()
{
    const QPainterPath glyphs = appGlyphs();
    QString d;
    for (int i = 0; i < glyphs.elementCount(); ++i) {
        const QPainterPath::Element e = glyphs.elementAt(i);
        const QString point = svgNumber(e.x) + QLatin1Char(' ') + svgNumber(e.y);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            d += (d.isEmpty() ? QStringLiteral("M") : QStringLiteral("Z M")) + point;
            break;
        case QPainterPath::LineToElement:
            d += QStringLiteral(" L") + point;
            break;
        case QPainterPath::CurveToElement:
            d += QStringLiteral(" C") + point;
            break;
        case QPainterPath::CurveToDataElement:
            d += QLatin1Char(' ') + point;
            break;
        }
    }
    d += QStringLiteral(" Z");

    const QRectF t = tileRect();
    const QString svg =
        QStringLiteral(
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" viewBox=\"0 0 %1 %1\">\n"
            "  <rect x=\"%2\" y=\"%3\" width=\"%4\" height=\"%5\" rx=\"%6\" ry=\"%6\" fill=\"%7\" "
            "stroke=\"%8\" "
            "stroke-width=\"%9\"/>\n"
            "  <path fill=\"%10\" fill-rule=\"nonzero\" d=\"%11\"/>\n"
            "</svg>\n")
            .arg(svgNumber(kArt), svgNumber(t.x()), svgNumber(t.y()), svgNumber(t.width()),
                 svgNumber(t.height()), svgNumber(2 * kFrame), kAppPaper.name(), frameColor(kAppInk).name(),
                 svgNumber(kFrame), kAppInk.name(), d);
    return svg.toUtf8();
}

} // namespace Icons
