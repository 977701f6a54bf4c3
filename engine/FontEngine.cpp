// SPDX-License-Identifier: MIT
#include "FontEngine.h"

#include <QCache>
#include <QHash>
#include <QPainter>
#include <QSet>
#include <QThread>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include <malloc.h>

#include "engine/FaceSession.h"
#include "engine/FontCatalogue.h"
#include "engine/MappedFontGuard.h"
#include "engine/MetricsStore.h"
#include "engine/TextCoverage.h"

namespace {
// Label images: a label takes 2 to 3 KB, so this holds a dozen pages of labels, whatever the
// number of families.
constexpr qsizetype kInkCacheBytes = 8 * 1024 * 1024;
// Label images too big for the cache above (a font of enormous glyphs or advances, seen only in
// part): a few of them are kept as they were clipped, so that a paint does not make them again.
constexpr qsizetype kBigInkBytes = 12 * 1024 * 1024;
// Beyond the visible area, what a label image still holds on each side.
constexpr int kInkMargin = 32;
// Faces kept open on the UI thread between calls: those of the labels being drawn.
constexpr int kOpenFaces = 16;
// Measured texts kept: every family's name at the sizes of both displays, many times over.
constexpr qsizetype kKeptMetrics = 200000;
// Threads that measure and rasterize together. Each holds a FreeType library, its faces and an
// allocator arena of its own, so more of them would make memory grow with the machine's cores;
// four already make a page of labels within a frame.
constexpr unsigned kMaxWorkers = 4;

unsigned workerThreads()
{
    // The cores this process may run on (its affinity), not all the machine's.
    return std::clamp(unsigned(std::max(1, QThread::idealThreadCount())), 1U, kMaxWorkers);
}

// Faces named by reference (the styles of a family shown together) and their images: a family's
// styles and a few lines of one of them at large sizes.
constexpr int kOpenFaceViews = 4;
constexpr qsizetype kFaceViewInkBytes = 16 * 1024 * 1024;

// A measurement's key: the strings are the callers' own, shared (a label's text is often its
// family's name), so a lookup builds none.
struct MetricsKey {
    QString family;
    QString text;
    quint64 sizeBits = 0;
    bool boxes = false;
    bool operator==(const MetricsKey &) const = default;
    friend size_t qHash(const MetricsKey &k, size_t seed = 0)
    {
        return qHashMulti(seed, k.family, k.text, k.sizeBits, k.boxes);
    }
};

MetricsKey metricsKey(const QString &family, const QString &text, double pixelSize,
                      FontEngine::MissingGlyphs missing = FontEngine::MissingGlyphs::FromFallback)
{
    return {family, text, std::bit_cast<quint64>(pixelSize), missing == FontEngine::MissingGlyphs::AsBoxes};
}

QString faceKey(const FaceRef &face)
{
    return QString::fromUtf8(face.file) + QChar(0x1f) + QString::number(face.index);
}

// Whether an image made for `made` serves a line whose visible part is now `bounds`.
bool inkServes(const TextInk &ink, const QRect &bounds)
{
    const QRect &made = ink.bounds;
    return !ink.clipped || made == bounds || (!bounds.isEmpty() && made.contains(bounds));
}

// What can be seen of a line whose box starts at lineAt: the painter's device, within the clip
// when there is one. Empty when the painter's transformation is more than a move.
QRect visibleBounds(const QPainter &painter, const QPoint &lineAt, const QRectF &clip)
{
    const QPaintDevice *device = painter.device();
    const QTransform toDevice = painter.deviceTransform();
    if (!device || toDevice.type() > QTransform::TxTranslate)
        return QRect();
    // A widget paints into its window's buffer, moved by its place in the window: the device's
    // own corner is where the painter's origin before its own transformations lands.
    const QPointF corner = toDevice.map(painter.worldTransform().inverted().map(QPointF(0, 0)));
    const QPoint offset = (toDevice.map(QPointF(lineAt)) - corner).toPoint();
    // A widget measures itself in logical pixels; the painter may draw in the screen's own.
    const QSize area = (QSizeF(device->width(), device->height()) * device->devicePixelRatioF()).toSize();
    return FontEngine::inkBounds(area, offset, clip.toAlignedRect().translated(offset - lineAt));
}

void paintInk(QPainter &painter, const QPoint &lineAt, const TextInk &ink, const QRectF &clip,
              const QList<QRgb> &table)
{
    if (ink.width <= 0 || ink.height <= 0)
        return;
    const QPoint at(lineAt.x() + ink.left, lineAt.y() + ink.top);
    const bool clipped = !clip.isEmpty();
    if (clipped) {
        painter.save();
        painter.setClipRect(clip, Qt::IntersectClip);
    }
    if (!ink.picture.isNull()) {
        painter.drawImage(at, ink.picture);
    } else {
        // The coverage buffer itself, seen as an indexed image whose colours are the ink at every alpha.
        QImage image(ink.coverage.data(), ink.width, ink.height, ink.stride, QImage::Format_Indexed8);
        image.setColorTable(table);
        painter.drawImage(at, image);
    }
    if (clipped)
        painter.restore();
}

std::optional<FaceRef> matchSansSerif(QString *family)
{
    std::optional<FaceRef> ref;
    FcPattern *pattern = FcNameParse(reinterpret_cast<const FcChar8 *>("sans-serif"));
    if (!pattern)
        return ref;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern *match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8 *file = nullptr;
        int index = 0;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            ref = FaceRef {QByteArray(reinterpret_cast<const char *>(file)), index};
            FcChar8 *name = nullptr;
            if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch)
                *family = QString::fromUtf8(reinterpret_cast<const char *>(name));
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return ref;
}
} // namespace

struct FontEngine::Private {
    std::optional<FontCatalogue> catalogue;
    // The configuration that listed the catalogue's faces, kept for as long: their character sets
    // are its own.
    FcConfig *listedBy = nullptr;
    // Font files the user opened: their families come before the installed ones of the same name.
    std::optional<FontCatalogue> opened;
    std::vector<FontRecord> openedRecords;
    // What opened faces map (their records carry no character set), read when first asked; owned.
    QHash<QPair<QByteArray, int>, FcCharSet *> openedCharsets;
    int screenCount = 0;
    bool fallbackResolved = false;
    std::optional<FaceRef> fallbackRef;
    QString fallbackFamily;
    std::unique_ptr<FaceSession> main;
    // Faces named by reference and their images, on the UI thread only.
    std::unique_ptr<FaceSession> views;
    QCache<QString, std::shared_ptr<TextInk>> viewInks {kFaceViewInkBytes};
    std::vector<std::unique_ptr<FaceSession>> helpers; // for the other threads of measureAll
    QRgb tableInk = 0;
    QList<QRgb> colorTable;

    // Measurements kept; a layout after the first measures nothing it measured before.
    std::mutex metricsMutex;
    QHash<MetricsKey, Metrics> metrics;
    // The labels' own measurements kept between runs, and the labels whose images are kept with
    // them (under metricsMutex).
    MetricsStore store;
    std::vector<InkJob> keptInk;
    bool keptInkStored = false; // every one of them is in the store as it was made
    std::atomic<int> measures {0};

    std::optional<Metrics> knownMetrics(const MetricsKey &key)
    {
        std::lock_guard lock(metricsMutex);
        const auto it = metrics.constFind(key);
        return it == metrics.cend() ? std::nullopt : std::optional<Metrics>(*it);
    }

    // A label showing its family's own name is the same on every start: those are kept in the
    // store; other texts (a user's sample text) are not written anywhere.
    static bool storable(const QString &family, const QString &text, MissingGlyphs missing)
    {
        return family == text && missing == MissingGlyphs::FromFallback;
    }

    // The measurement from the store, now kept in memory too.
    std::optional<Metrics> storedMetrics(const QString &family, const std::optional<FaceRef> &face,
                                         const QString &text, double pixelSize,
                                         MissingGlyphs missing = MissingGlyphs::FromFallback)
    {
        if (!storable(family, text, missing))
            return std::nullopt;
        std::lock_guard lock(metricsMutex);
        const std::optional<TextMetrics> m = store.find(face, text, pixelSize);
        if (!m)
            return std::nullopt;
        const Metrics result {m->advance, m->ascent, m->descent};
        if (metrics.size() >= kKeptMetrics)
            metrics.clear();
        metrics.insert(metricsKey(family, text, pixelSize, missing), result);
        return result;
    }

    Metrics measured(FaceSession &session, const QString &family, const std::optional<FaceRef> &face,
                     const QString &text, double pixelSize,
                     MissingGlyphs missing = MissingGlyphs::FromFallback)
    {
        ++measures;
        const TextMetrics m = session.measure(face, text, pixelSize, missing == MissingGlyphs::AsBoxes);
        const Metrics result {m.advance, m.ascent, m.descent};
        std::lock_guard lock(metricsMutex);
        if (metrics.size() >= kKeptMetrics)
            metrics.clear();
        metrics.insert(metricsKey(family, text, pixelSize, missing), result);
        if (storable(family, text, missing))
            store.insert(face, text, pixelSize, m);
        return result;
    }

    // Label images, shared with the preparing thread.
    std::mutex inkMutex;
    QCache<QString, std::shared_ptr<TextInk>> inks {kInkCacheBytes};
    QCache<QString, std::shared_ptr<TextInk>> bigInks {kBigInkBytes};
    std::atomic<int> renders {0};

    // The thread that rasterizes labels ahead of their drawing, and its queue.
    struct Pending {
        QString key;
        std::optional<FaceRef> face;
        QString text;
        double pixelSize = 0;
        QRect bounds;
        MissingGlyphs missing = MissingGlyphs::FromFallback;
    };
    std::thread preparer;
    std::mutex queueMutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Pending> queue;
    bool busy = false;
    bool stopping = false;
    // While a paint makes its missing images on every core, the preparing thread waits: its work
    // for later would take a core from the page about to be shown.
    int held = 0;
    std::unique_ptr<FaceSession> preparerSession;

    ~Private()
    {
        if (preparer.joinable()) {
            {
                std::lock_guard lock(queueMutex);
                stopping = true;
                queue.clear();
            }
            wake.notify_all();
            preparer.join();
        }
        if (listedBy)
            FcConfigDestroy(listedBy);
        forgetOpenedCharsets();
    }

    void forgetOpenedCharsets()
    {
        for (FcCharSet *charset : std::as_const(openedCharsets)) {
            if (charset)
                FcCharSetDestroy(charset);
        }
        openedCharsets.clear();
    }

    // The characters a face maps: fontconfig's list has them; an opened file is asked once.
    const FcCharSet *charsetOf(const FaceRef &face)
    {
        if (face.charset)
            return face.charset;
        const QPair<QByteArray, int> key(face.file, face.index);
        if (const auto it = openedCharsets.constFind(key); it != openedCharsets.cend())
            return *it;
        FcCharSet *charset = nullptr;
        int count = 0;
        if (FcPattern *p = FcFreeTypeQuery(reinterpret_cast<const FcChar8 *>(face.file.constData()),
                                           face.index, nullptr, &count)) {
            FcCharSet *own = nullptr;
            if (FcPatternGetCharSet(p, FC_CHARSET, 0, &own) == FcResultMatch)
                charset = FcCharSetCopy(own);
            FcPatternDestroy(p);
        }
        openedCharsets.insert(key, charset);
        return charset;
    }

    static QString inkKey(const QString &family, const QString &text, double pixelSize,
                          MissingGlyphs missing = MissingGlyphs::FromFallback)
    {
        const QChar mode(missing == MissingGlyphs::AsBoxes ? 0x1e : 0x1f);
        return family + QChar(0x1f) + QString::number(std::bit_cast<quint64>(pixelSize), 16) + mode + text;
    }

    // A label image made for `bounds`: one that was clipped to other bounds does not do.
    std::shared_ptr<TextInk> cachedInk(const QString &key, const QRect &bounds)
    {
        std::lock_guard lock(inkMutex);
        const std::shared_ptr<TextInk> *ink = inks.object(key);
        if (!ink)
            ink = bigInks.object(key);
        if (!ink)
            return nullptr;
        return inkServes(**ink, bounds) ? *ink : nullptr;
    }

    void storeInk(const QString &key, const std::shared_ptr<TextInk> &ink)
    {
        const qsizetype cost = qsizetype(std::max<std::size_t>(ink->bytes(), 64));
        std::lock_guard lock(inkMutex);
        // A big image would push out dozens of ordinary labels at once.
        if (cost <= kInkCacheBytes / 64) {
            bigInks.remove(key);
            inks.insert(key, new std::shared_ptr<TextInk>(ink), cost);
        } else {
            inks.remove(key);
            bigInks.insert(key, new std::shared_ptr<TextInk>(ink), cost);
        }
    }

    TextInk render(FaceSession &session, const std::optional<FaceRef> &face, const QString &text,
                   double pixelSize, QRgb color, const QRect &bounds, MissingGlyphs missing)
    {
        ++renders;
        TextInk ink = session.render(face, text, pixelSize, color, bounds, missing == MissingGlyphs::AsBoxes);
        ink.bounds = bounds; // what it was asked for, as the cache compares it
        return ink;
    }

    void prepareLoop()
    {
        std::unique_lock lock(queueMutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || (!queue.empty() && held == 0); });
            if (stopping)
                return;
            const Pending job = std::move(queue.front());
            queue.pop_front();
            busy = true;
            if (!preparerSession)
                preparerSession = std::make_unique<FaceSession>(fallbackRef, 1);
            lock.unlock();
            if (!cachedInk(job.key, job.bounds))
                storeInk(job.key,
                         std::make_shared<TextInk>(render(*preparerSession, job.face, job.text, job.pixelSize,
                                                          qRgb(0, 0, 0), job.bounds, job.missing)));
            lock.lock();
            busy = false;
            if (queue.empty()) {
                // What the images made ahead left free goes back to the system while nothing is
                // asked: otherwise each thread's allocator keeps it, and memory grows with the work.
                lock.unlock();
                malloc_trim(0);
                lock.lock();
                idle.notify_all();
            }
        }
    }

    // Stops the preparing thread between two labels and drops what it has still to do.
    void quietPreparer()
    {
        std::unique_lock lock(queueMutex);
        queue.clear();
        idle.wait(lock, [this] { return !busy; });
        preparerSession.reset();
    }

    const FontCatalogue &cat()
    {
        if (!catalogue) {
            listedBy = FcConfigReference(nullptr);
            catalogue = FontCatalogue::fromRecords(FontCatalogue::listRecords());
            screenCount = int(catalogue->names().size());
        }
        return *catalogue;
    }

    // The face of a family, an opened file's first; letter case is ignored only where no face has
    // the name as it is. Threads may call it while the catalogues stay as they are.
    std::optional<FaceRef> faceFor(const QString &family) const
    {
        if (opened) {
            if (std::optional<FaceRef> face = opened->exactFace(family))
                return face;
        }
        if (std::optional<FaceRef> face = catalogue->exactFace(family))
            return face;
        if (opened) {
            if (std::optional<FaceRef> face = opened->face(family))
                return face;
        }
        return catalogue->face(family);
    }

    // Measurements and label images are kept by family name: the name may now mean another face.
    void forgetFaces()
    {
        quietPreparer();
        main.reset();
        helpers.clear();
        {
            std::lock_guard lock(inkMutex);
            inks.clear();
            bigInks.clear();
        }
        std::lock_guard lock(metricsMutex);
        metrics.clear();
    }

    const std::optional<FaceRef> &fallback()
    {
        if (!fallbackResolved) {
            fallbackResolved = true;
            fallbackRef = matchSansSerif(&fallbackFamily);
        }
        return fallbackRef;
    }

    FaceSession &mainSession()
    {
        if (!main)
            main = std::make_unique<FaceSession>(fallback(), kOpenFaces);
        return *main;
    }

    FaceSession &viewSession()
    {
        if (!views)
            views = std::make_unique<FaceSession>(fallback(), kOpenFaceViews);
        return *views;
    }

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
    // The fonts of this run are outside files that can change under the program.
    installMappedFontGuard();
}

FontEngine::~FontEngine() = default;

QStringList FontEngine::familyNames()
{
    return d->cat().names();
}

bool FontEngine::reloadInstalled()
{
    d->cat();
    // A new configuration: fontconfig reads its files and looks at its folders again.
    FcInitReinitialize();
    FcConfig *config = FcConfigReference(nullptr);
    FontCatalogue fresh = FontCatalogue::fromRecords(FontCatalogue::listRecords());
    if (fresh.sameFaces(*d->catalogue)) {
        FcConfigDestroy(config);
        return false;
    }
    d->forgetFaces();
    d->catalogue = std::move(fresh);
    // The new faces' character sets are the new configuration's.
    if (d->listedBy)
        FcConfigDestroy(d->listedBy);
    d->listedBy = config;
    d->screenCount = int(d->catalogue->names().size());
    return true;
}

QStringList FontEngine::fontFolders()
{
    QStringList folders;
    FcConfig *config = FcConfigReference(nullptr);
    if (!config)
        return folders;
    for (FcStrList *list : {FcConfigGetFontDirs(config), FcConfigGetConfigDirs(config)}) {
        if (!list)
            continue;
        while (FcChar8 *dir = FcStrListNext(list)) {
            const QString folder = QString::fromLocal8Bit(reinterpret_cast<const char *>(dir));
            if (!folders.contains(folder))
                folders << folder;
        }
        FcStrListDone(list);
    }
    FcConfigDestroy(config);
    return folders;
}

void FontEngine::openFaces(const std::vector<FontRecord> &faces)
{
    d->cat();
    d->forgetFaces();
    d->forgetOpenedCharsets();
    d->openedRecords = faces;
    if (faces.empty())
        d->opened.reset();
    else
        d->opened = FontCatalogue::fromRecords(d->openedRecords);
}

const std::vector<FontRecord> &FontEngine::openedFaces() const
{
    return d->openedRecords;
}

QStringList FontEngine::openedFamilyNames() const
{
    return d->opened ? d->opened->names() : QStringList();
}

std::optional<FaceRef> FontEngine::faceFor(const QString &family)
{
    d->cat();
    return d->faceFor(family);
}

int FontEngine::screenFontCount()
{
    d->cat();
    // Fontconfig notices fonts added or removed since it read its configuration; the catalogue of
    // this run stays as it is, only the count follows the system.
    if (!FcConfigUptoDate(nullptr) && FcInitReinitialize())
        d->screenCount = int(FontCatalogue::fromRecords(FontCatalogue::listRecords()).names().size());
    return d->screenCount;
}

QString FontEngine::fallbackFamily()
{
    d->fallback();
    return d->fallbackFamily;
}

std::optional<StyledFace> FontEngine::styledFace(const QString &family, bool bold, bool italic)
{
    // Fontconfig's weights and slants: regular 80, bold 200; upright 0, italic 100.
    const int weight = bold ? 200 : 80;
    const int slant = italic ? 100 : 0;
    const FontCatalogue &installed = d->cat();
    // The opened files first, as faceFor finds a family's face.
    std::optional<StyledFace> face;
    if (d->opened && (d->opened->exactFace(family) || !installed.exactFace(family)))
        face = d->opened->styledFace(family, weight, slant);
    if (face) {
        face->opened = true;
        return face;
    }
    return installed.styledFace(family, weight, slant);
}

FontEngine::Metrics FontEngine::measure(const QString &family, const QString &text, double pixelSize,
                                        MissingGlyphs missing)
{
    if (const std::optional<Metrics> known = d->knownMetrics(metricsKey(family, text, pixelSize, missing)))
        return *known;
    d->cat();
    const std::optional<FaceRef> face = d->faceFor(family);
    if (const std::optional<Metrics> stored = d->storedMetrics(family, face, text, pixelSize, missing))
        return *stored;
    return d->measured(d->mainSession(), family, face, text, pixelSize, missing);
}

QStringList FontEngine::familiesWithText(const QStringList &families, const QString &text)
{
    d->cat();
    const TextCoverage needed(text);
    QStringList found;
    for (const QString &family : families) {
        const std::optional<FaceRef> face = d->faceFor(family);
        const FcCharSet *charset = face ? d->charsetOf(*face) : nullptr;
        if (needed.coveredBy([charset](char32_t c) { return charset && FcCharSetHasChar(charset, c); }))
            found << family;
    }
    return found;
}

void FontEngine::measureAll(std::span<MeasureJob> jobs, std::span<const double> alsoAt)
{
    d->cat();
    const Private &faces = *d;
    FaceSession &main = d->mainSession();
    std::vector<std::size_t> missing;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        MeasureJob &job = jobs[i];
        if (const std::optional<Metrics> known =
                d->knownMetrics(metricsKey(job.family, job.text, job.pixelSize, job.missing))) {
            job.result = *known;
            continue;
        }
        const std::optional<FaceRef> face = faces.faceFor(job.family);
        if (const std::optional<Metrics> stored =
                d->storedMetrics(job.family, face, job.text, job.pixelSize, job.missing)) {
            job.result = *stored;
            for (const double size : alsoAt)
                d->storedMetrics(job.family, face, job.text, size, job.missing);
            continue;
        }
        missing.push_back(i);
    }
    const std::size_t threads = missing.size() < 64 ? 1 : workerThreads();
    while (d->helpers.size() + 1 < threads)
        d->helpers.push_back(std::make_unique<FaceSession>(d->fallback(), 1));

    constexpr std::size_t chunk = 16;
    std::atomic<std::size_t> next {0};
    auto work = [&](FaceSession &session) {
        for (;;) {
            const std::size_t begin = next.fetch_add(chunk, std::memory_order_relaxed);
            if (begin >= missing.size())
                return;
            const std::size_t end = std::min(missing.size(), begin + chunk);
            for (std::size_t k = begin; k < end; ++k) {
                MeasureJob &job = jobs[missing[k]];
                const std::optional<FaceRef> face = faces.faceFor(job.family);
                job.result = d->measured(session, job.family, face, job.text, job.pixelSize, job.missing);
                for (const double size : alsoAt) {
                    if (size != job.pixelSize
                        && !d->knownMetrics(metricsKey(job.family, job.text, size, job.missing))
                        && !d->storedMetrics(job.family, face, job.text, size, job.missing))
                        d->measured(session, job.family, face, job.text, size, job.missing);
                }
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
    // The workers' allocators give back what measuring left free (see prepareLoop).
    if (threads > 1)
        malloc_trim(0);
}

void FontEngine::prepareInk(std::span<const InkJob> jobs)
{
    d->cat();
    d->fallback(); // fontconfig is asked on this thread only
    // Page 1's images to be kept stay asked for after these until the store has them all: a layout
    // that replaces what was asked must not leave the next start without them.
    std::vector<InkJob> kept;
    {
        std::lock_guard lock(d->metricsMutex);
        if (!d->keptInkStored)
            kept = d->keptInk;
    }
    // Those already made or asked for here are not asked twice.
    if (!kept.empty()) {
        QSet<QString> asked;
        for (const InkJob &job : jobs)
            asked.insert(Private::inkKey(job.family, job.text, job.pixelSize, job.missing));
        std::erase_if(kept, [&](const InkJob &job) {
            const QString key = Private::inkKey(job.family, job.text, job.pixelSize, job.missing);
            return asked.contains(key) || d->cachedInk(key, job.bounds);
        });
    }
    {
        std::lock_guard lock(d->queueMutex);
        d->queue.clear();
        for (const std::span<const InkJob> some : {jobs, std::span<const InkJob>(kept)}) {
            for (const InkJob &job : some) {
                if (!job.text.isEmpty() && job.pixelSize > 0)
                    d->queue.push_back({Private::inkKey(job.family, job.text, job.pixelSize, job.missing),
                                        d->faceFor(job.family), job.text, job.pixelSize, job.bounds,
                                        job.missing});
            }
        }
    }
    if (jobs.empty() && kept.empty() && !d->preparer.joinable())
        return;
    if (!d->preparer.joinable())
        d->preparer = std::thread([this] { d->prepareLoop(); });
    d->wake.notify_one();
}

std::vector<std::size_t> FontEngine::rasterizeAll(std::span<const InkJob> jobs,
                                                  std::chrono::steady_clock::time_point until)
{
    d->cat();
    const Private &faces = *d;
    FaceSession &main = d->mainSession();
    std::vector<std::size_t> missing;
    for (std::size_t k = 0; k < jobs.size(); ++k) {
        const InkJob &job = jobs[k];
        if (!job.text.isEmpty() && job.pixelSize > 0
            && !d->cachedInk(Private::inkKey(job.family, job.text, job.pixelSize, job.missing), job.bounds))
            missing.push_back(k);
    }
    const std::size_t threads = missing.size() < 8 ? 1 : workerThreads();
    while (d->helpers.size() + 1 < threads)
        d->helpers.push_back(std::make_unique<FaceSession>(d->fallback(), 1));

    if (missing.empty())
        return {};
    // The preparing thread waits until this page is done (it finishes the label it is making).
    {
        std::lock_guard lock(d->queueMutex);
        ++d->held;
    }
    struct Release {
        Private *d;
        ~Release()
        {
            {
                std::lock_guard lock(d->queueMutex);
                --d->held;
            }
            d->wake.notify_one();
        }
    } release {d.get()};

    // The first job is always made; past `until` no thread starts another.
    std::atomic<std::size_t> next {0};
    std::vector<char> made(missing.size(), 0);
    auto work = [&](FaceSession &session) {
        for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < missing.size();) {
            if (i > 0 && std::chrono::steady_clock::now() >= until)
                break;
            const InkJob &job = jobs[missing[i]];
            d->storeInk(
                Private::inkKey(job.family, job.text, job.pixelSize, job.missing),
                std::make_shared<TextInk>(d->render(session, faces.faceFor(job.family), job.text,
                                                    job.pixelSize, qRgb(0, 0, 0), job.bounds, job.missing)));
            made[i] = 1;
        }
    };
    std::vector<std::thread> pool;
    for (std::size_t t = 0; t + 1 < threads; ++t)
        pool.emplace_back(work, std::ref(*d->helpers[t]));
    work(main);
    for (std::thread &t : pool)
        t.join();
    std::vector<std::size_t> left;
    for (std::size_t i = 0; i < missing.size(); ++i) {
        if (!made[i])
            left.push_back(missing[i]);
    }
    return left;
}

void FontEngine::waitForPreparedInk()
{
    std::unique_lock lock(d->queueMutex);
    d->idle.wait(lock, [this] { return d->queue.empty() && !d->busy; });
}

void FontEngine::draw(QPainter &painter, const QPointF &topLeft, const QString &family, const QString &text,
                      double pixelSize, const QColor &color, const QRectF &clip, MissingGlyphs missing)
{
    if (text.isEmpty() || pixelSize <= 0)
        return;
    const QRgb inkColor = color.rgba();
    const QString key = Private::inkKey(family, text, pixelSize, missing);
    const QPoint lineAt(qRound(topLeft.x()), qRound(topLeft.y()));
    const QRect bounds = visibleBounds(painter, lineAt, clip);
    std::shared_ptr<TextInk> ink = d->cachedInk(key, bounds);
    if (ink && !ink->picture.isNull() && ink->pictureInk != inkColor)
        ink.reset(); // a colour picture carries the text colour it was made with
    if (!ink) {
        d->cat();
        ink = std::make_shared<TextInk>(
            d->render(d->mainSession(), d->faceFor(family), text, pixelSize, inkColor, bounds, missing));
        d->storeInk(key, ink);
    }
    paintInk(painter, lineAt, *ink, clip, d->tableFor(inkColor));
}

std::optional<FaceRef> FontEngine::faceOf(const QString &family)
{
    return d->cat().face(family);
}

FontEngine::Metrics FontEngine::measureFace(const FaceRef &face, const QString &text, double pixelSize)
{
    const TextMetrics m = d->viewSession().measure(face, text, pixelSize);
    return Metrics {m.advance, m.ascent, m.descent};
}

void FontEngine::drawFace(QPainter &painter, const QPointF &topLeft, const FaceRef &face, const QString &text,
                          double pixelSize, const QColor &color, const QRectF &clip)
{
    if (text.isEmpty() || pixelSize <= 0)
        return;
    const QRgb inkColor = color.rgba();
    const QString key = Private::inkKey(faceKey(face), text, pixelSize);
    const QPoint lineAt(qRound(topLeft.x()), qRound(topLeft.y()));
    const QRect bounds = visibleBounds(painter, lineAt, clip);
    std::shared_ptr<TextInk> ink;
    if (const std::shared_ptr<TextInk> *kept = d->viewInks.object(key);
        kept && inkServes(**kept, bounds) && ((*kept)->picture.isNull() || (*kept)->pictureInk == inkColor))
        ink = *kept;
    if (!ink) {
        ink = std::make_shared<TextInk>(d->render(d->viewSession(), face, text, pixelSize, inkColor, bounds,
                                                  MissingGlyphs::FromFallback));
        const qsizetype cost = qsizetype(std::max<std::size_t>(ink->bytes(), 64));
        if (cost <= kFaceViewInkBytes / 4)
            d->viewInks.insert(key, new std::shared_ptr<TextInk>(ink), cost);
    }
    paintInk(painter, lineAt, *ink, clip, d->tableFor(inkColor));
}

void FontEngine::closeFaceViews()
{
    d->views.reset();
    d->viewInks.clear();
}

int FontEngine::openFaceViews() const
{
    return d->views ? d->views->openFaceCount() : 0;
}

QRect FontEngine::inkBounds(const QSize &area, const QPoint &lineTopLeft, const QRect &clip)
{
    QRect visible(QPoint(0, 0), area);
    if (!clip.isEmpty())
        visible &= clip;
    return visible.adjusted(-kInkMargin, -kInkMargin, kInkMargin, kInkMargin).translated(-lineTopLeft);
}

int FontEngine::renderCount() const
{
    return d->renders;
}

void FontEngine::dropInk()
{
    std::lock_guard lock(d->inkMutex);
    d->inks.clear();
    d->bigInks.clear();
}

void FontEngine::clearCaches()
{
    d->quietPreparer();
    d->main.reset();
    d->helpers.clear();
    closeFaceViews();
    std::lock_guard lock(d->inkMutex);
    d->inks.clear();
    d->bigInks.clear();
}

void FontEngine::forgetMeasurements()
{
    std::lock_guard lock(d->metricsMutex);
    d->metrics.clear();
    d->store.clear();
    d->keptInk.clear();
    d->keptInkStored = false;
}

void FontEngine::keepMeasurementsIn(const QString &path)
{
    const std::optional<FaceRef> &fallback = d->fallback();
    std::lock_guard lock(d->metricsMutex);
    d->store.open(path, fallback);
}

void FontEngine::keepInkBetweenStarts(std::span<const InkJob> jobs)
{
    d->cat();
    std::lock_guard lock(d->metricsMutex);
    d->keptInk.clear();
    std::size_t taken = 0;
    for (const InkJob &job : jobs) {
        if (!job.bounds.isEmpty() || job.pixelSize <= 0
            || !Private::storable(job.family, job.text, job.missing))
            continue;
        d->keptInk.push_back(job);
        const QString key = Private::inkKey(job.family, job.text, job.pixelSize, job.missing);
        std::optional<TextInk> ink = d->store.findInk(d->faceFor(job.family), job.text, job.pixelSize);
        if (ink && !d->cachedInk(key, job.bounds))
            d->storeInk(key, std::make_shared<TextInk>(std::move(*ink)));
        taken += ink ? 1 : 0;
    }
    d->keptInkStored = taken == d->keptInk.size();
}

bool FontEngine::saveMeasurements()
{
    std::lock_guard lock(d->metricsMutex);
    // Nothing to look at when the store gave every image: a later start's save costs nothing.
    if (!d->keptInk.empty() && !d->keptInkStored) {
        // An image no longer in memory is kept as the store has it.
        std::vector<MetricsStore::KeptInk> inks;
        for (const InkJob &job : d->keptInk) {
            const std::optional<FaceRef> face = d->faceFor(job.family);
            const std::shared_ptr<TextInk> made =
                d->cachedInk(Private::inkKey(job.family, job.text, job.pixelSize, job.missing), job.bounds);
            std::optional<TextInk> ink =
                made ? std::optional<TextInk>(*made) : d->store.findInk(face, job.text, job.pixelSize);
            if (ink)
                inks.push_back({face, job.text, job.pixelSize, std::move(*ink)});
        }
        d->keptInkStored = inks.size() == d->keptInk.size();
        d->store.keepInks(std::move(inks));
    }
    return d->store.save();
}

int FontEngine::measureCount() const
{
    return d->measures;
}
