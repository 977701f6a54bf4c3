// SPDX-License-Identifier: MIT
#include "Icons.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace {

QPixmap tile(int size, const QColor &paper, const QColor &ink, const QString &glyph, bool serif)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal m = size / 16.0;
    p.setPen(QPen(ink.darker(140), m));
    p.setBrush(paper);
    p.drawRoundedRect(QRectF(m, m, size - 2 * m, size - 2 * m), 2 * m, 2 * m);
    QFont f(serif ? QStringLiteral("serif") : QStringLiteral("sans-serif"));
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

QIcon appIcon() { return makeIcon(QColor(0xFF, 0xFC, 0xF0), QColor(0x1E, 0x3A, 0x8A), QStringLiteral("Aa"), true); }
QIcon sampleIcon() { return makeIcon(QColor(0x00, 0xFF, 0xFF), QColor(0x10, 0x10, 0x10), QStringLiteral("Ag"), true); }
QIcon helpIcon() { return makeIcon(QColor(0xFF, 0xF5, 0xC0), QColor(0x1E, 0x3A, 0x8A), QStringLiteral("?"), false); }

} // namespace Icons
