// SPDX-License-Identifier: MIT
// Placeholder implementation on Qt's font engine, to be replaced by the FreeType path.
#include "FontEngine.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>

struct FontEngine::Private {};

FontEngine &FontEngine::instance()
{
    static FontEngine engine;
    return engine;
}

FontEngine::FontEngine()
    : d(std::make_unique<Private>())
{
}

FontEngine::~FontEngine() = default;

QStringList FontEngine::familyNames()
{
    return QFontDatabase::families();
}

int FontEngine::screenFontCount()
{
    return int(QFontDatabase::families().size());
}

static QFont fontFor(const QString &family, double pixelSize)
{
    QFont f(family);
    f.setPixelSize(qMax(1, int(pixelSize + 0.5)));
    return f;
}

FontEngine::Metrics FontEngine::measure(const QString &family, const QString &text, double pixelSize)
{
    const QFontMetricsF fm(fontFor(family, pixelSize));
    return Metrics {fm.horizontalAdvance(text), fm.ascent(), fm.descent()};
}

void FontEngine::measureAll(std::span<MeasureJob> jobs)
{
    for (MeasureJob &j : jobs)
        j.result = measure(j.family, j.text, j.pixelSize);
}

void FontEngine::draw(QPainter &painter, const QPointF &topLeft, const QString &family, const QString &text,
                      double pixelSize, const QColor &color, const QRectF &clip)
{
    painter.save();
    if (!clip.isEmpty())
        painter.setClipRect(clip);
    const QFont f = fontFor(family, pixelSize);
    painter.setFont(f);
    painter.setPen(color);
    painter.drawText(topLeft + QPointF(0, QFontMetricsF(f).ascent()), text);
    painter.restore();
}

void FontEngine::clearCaches() {}
