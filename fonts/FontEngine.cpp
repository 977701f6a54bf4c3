// SPDX-License-Identifier: MIT
#include "FontEngine.h"

#include <QCache>
#include <QPainter>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>

#include "fonts/FaceSession.h"
#include "fonts/FontCatalogue.h"

namespace {
// Label images of a few pages; a page of 250 labels takes well under one megabyte.
constexpr qsizetype kInkCacheBytes = 8 * 1024 * 1024;
// Faces kept open on the UI thread between calls: those of the labels being drawn.
constexpr int kOpenFaces = 16;

// Asks fontconfig for the face it would use for "sans-serif". Empty when the pattern cannot be
// made, nothing matches or the match names no file; the index stays 0 when the match has none.
std::optional<FaceRef> matchSansSerif()
{
    std::optional<FaceRef> ref;
    FcPattern *pattern = FcNameParse(reinterpret_cast<const FcChar8 *>("sans-serif"));
    if (!pattern)
        return ref;
    // FcFontMatch expects a pattern that has been through both substitutions, the configuration's
    // rules first and then the defaults.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern *match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8 *file = nullptr;
        int index = 0;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            // The file name belongs to `match`, so it is copied before the pattern is destroyed.
            ref = FaceRef {QByteArray(reinterpret_cast<const char *>(file)), index};
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return ref;
}
} // namespace

// What the engine keeps between calls, built when first asked for. None of the builders takes a
// lock, so they must not run on two threads at once.
struct FontEngine::Private {
    std::optional<FontCatalogue> catalogue;
    int screenCount = 0;
    // Kept apart from `fallbackRef`, so that a match that found nothing is remembered too and not
    // tried at each call.
    bool fallbackResolved = false;
    std::optional<FaceRef> fallbackRef;
    std::unique_ptr<FaceSession> main;
    std::vector<std::unique_ptr<FaceSession>> helpers; // for the other threads of measureAll
    QCache<QString, TextInk> inks {kInkCacheBytes};
    // The colour `colorTable` was built for; it says nothing while the table is empty.
    QRgb tableInk = 0;
    QList<QRgb> colorTable;

    const FontCatalogue &cat()
    {
        if (!catalogue) {
            catalogue = FontCatalogue::fromRecords(FontCatalogue::listRecords());
            screenCount = int(catalogue->names().size());
        }
        return *catalogue;
    }

    const std::optional<FaceRef> &fallback()
    {
        if (!fallbackResolved) {
            fallbackResolved = true;
            fallbackRef = matchSansSerif();
        }
        return fallbackRef;
    }

    // Also makes the session anew after clearCaches, with the fallback face found before.
    FaceSession &mainSession()
    {
        if (!main)
            main = std::make_unique<FaceSession>(fallback(), kOpenFaces);
        return *main;
    }

    // Entry i is the ink with its alpha scaled by coverage i: for an ink of alpha 128, entry 255
    // has alpha 128 and entry 128 has 64. Only the last colour's table is kept, so the reference
    // shows other colours after a call with another ink.
    const QList<QRgb> &tableFor(QRgb ink)
    {
        if (colorTable.isEmpty() || tableInk != ink) {
            tableInk = ink;
            colorTable.resize(256);
            for (int i = 0; i < 256; ++i)
                colorTable[i] = qRgba(qRed(ink), qGreen(ink), qBlue(ink), qAlpha(ink) * i / 255);
        }
        return colorTable;
    }
};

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
    return d->cat().names();
}

int FontEngine::screenFontCount()
{
    // Sets `screenCount` on the first call, which would otherwise return 0.
    d->cat();
    // Fontconfig notices fonts added or removed since it read its configuration; the catalogue of
    // this run stays as it is, only the count follows the system.
    if (!FcConfigUptoDate(nullptr) && FcInitReinitialize())
        d->screenCount = int(FontCatalogue::fromRecords(FontCatalogue::listRecords()).names().size());
    return d->screenCount;
}

FontEngine::Metrics FontEngine::measure(const QString &family, const QString &text, double pixelSize)
{
    const TextMetrics m = d->mainSession().measure(d->cat().face(family), text, pixelSize);
    return Metrics {m.advance, m.ascent, m.descent};
}

// Measures all jobs, sharing them among the calling thread and helpers, and returns when every
// result is written. Catalogue, fallback and sessions are made before any thread starts; the
// threads then share the catalogue through a const reference, and each has a session to itself.
void FontEngine::measureAll(std::span<MeasureJob> jobs)
{
    const FontCatalogue &cat = d->cat();
    FaceSession &main = d->mainSession();
    // hardware_concurrency may return 0; the lower bound of 1 also keeps `threads - 1` below from
    // wrapping around.
    const unsigned cores = std::clamp(std::thread::hardware_concurrency(), 1U, 8U);
    const std::size_t threads = jobs.size() < 64 ? 1 : cores;
    while (d->helpers.size() + 1 < threads)
        d->helpers.push_back(std::make_unique<FaceSession>(d->fallback(), 1));

    constexpr std::size_t chunk = 16;
    std::atomic<std::size_t> next {0};
    auto work = [&](FaceSession &session) {
        for (;;) {
            // Each range goes to one thread, so results need no lock. With 100 jobs the ranges
            // begin at 0, 16 and so on to 96, the last cut to end at 100. Relaxed order is enough:
            // the counter only hands out ranges, and join makes the results visible to the caller.
            const std::size_t begin = next.fetch_add(chunk, std::memory_order_relaxed);
            if (begin >= jobs.size())
                return;
            const std::size_t end = std::min(jobs.size(), begin + chunk);
            for (std::size_t i = begin; i < end; ++i) {
                MeasureJob &job = jobs[i];
                const TextMetrics m = session.measure(cat.face(job.family), job.text, job.pixelSize);
                job.result = Metrics {m.advance, m.ascent, m.descent};
            }
        }
    };
    std::vector<std::thread> pool;
    pool.reserve(threads - 1);
    for (std::size_t t = 0; t + 1 < threads; ++t)
        pool.emplace_back(work, std::ref(*d->helpers[t]));
    work(main);
    for (std::thread &t : pool)
        t.join();
}

// Paints the text from its cached ink, rendering it first on a miss. The position is rounded to
// whole pixels, so one ink serves wherever the label stands.
void FontEngine::draw(QPainter &painter, const QPointF &topLeft, const QString &family, const QString &text,
                      double pixelSize, const QColor &color, const QRectF &clip)
{
    if (text.isEmpty() || pixelSize <= 0)
        return;
    const QRgb inkColor = color.rgba();
    // 17 digits tell any two doubles apart. The colour is left out of the key, because plain
    // coverage is coloured only when it is painted.
    const QString key = family + QChar(0x1f) + QString::number(pixelSize, 'g', 17) + QChar(0x1f) + text;
    TextInk *ink = d->inks.object(key);
    if (ink && !ink->picture.isNull() && ink->pictureInk != inkColor)
        ink = nullptr; // a colour picture carries the text colour it was made with
    std::unique_ptr<TextInk> uncached;
    if (!ink) {
        auto made = std::make_unique<TextInk>(d->mainSession().render(d->cat().face(family), text, pixelSize, inkColor));
        // At least 64, so that inks with few or no bytes still count towards the cache's limit.
        const qsizetype cost = qsizetype(std::max<std::size_t>(made->bytes(), 64));
        // QCache deletes at once an object that costs more than its whole limit, which would leave
        // `ink` dangling. An ink above a quarter of it (2 MB) is used for this call alone, so it
        // does not push out many small ones either.
        if (cost <= kInkCacheBytes / 4) {
            ink = made.release();
            // The cache owns the ink from here on. A picture of another colour under the same key
            // is deleted by this, so each key keeps the latest colour only.
            d->inks.insert(key, ink, cost);
        } else {
            uncached = std::move(made);
            ink = uncached.get();
        }
    }
    if (ink->width <= 0 || ink->height <= 0)
        return;

    const QPoint at(qRound(topLeft.x()) + ink->left, qRound(topLeft.y()) + ink->top);
    // An empty `clip` means no clipping, not that nothing is drawn.
    const bool clipped = !clip.isEmpty();
    if (clipped) {
        painter.save();
        painter.setClipRect(clip, Qt::IntersectClip);
    }
    if (!ink->picture.isNull()) {
        painter.drawImage(at, ink->picture);
    } else {
        // The coverage buffer itself, seen as an indexed image whose colours are the ink at every alpha.
        QImage image(ink->coverage.data(), ink->width, ink->height, ink->stride, QImage::Format_Indexed8);
        // The image borrows the buffer of `ink`; nothing may be inserted into the cache before it
        // is drawn, since that could delete the ink.
        image.setColorTable(d->tableFor(inkColor));
        painter.drawImage(at, image);
    }
    if (clipped)
        painter.restore();
}

// Closes the sessions and drops the inks; the catalogue, the fallback face and the font count
// stay. References to a session must not be kept across this call.
void FontEngine::clearCaches()
{
    d->main.reset();
    d->helpers.clear();
    d->inks.clear();
}
