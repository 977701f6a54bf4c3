// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/FontCatalogue.h"

struct FT_FaceRec_;
struct FT_LibraryRec_;
struct FT_MemoryRec_;
struct hb_buffer_t;

struct TextMetrics {
    double advance = 0; // pixels
    double ascent = 0;
    double descent = 0;
};

// The ink of one line of text, placed relative to the top left corner of its line box.
struct TextInk {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int stride = 0; // bytes per row of `coverage`
    std::vector<uchar> coverage; // 8-bit antialiased coverage, when every glyph is plain
    QImage picture; // premultiplied colour picture, when a glyph has colours of its own
    QRgb pictureInk = 0; // the text colour baked into `picture`
    QRect bounds; // the part of the line that was allowed to be rasterized
    bool clipped = false; // whether ink lay beyond `bounds` and was left out
    std::size_t bytes() const { return coverage.size() + std::size_t(picture.sizeInBytes()); }
};

// The FreeType and HarfBuzz state of one thread: its library, the fallback face, and the few faces
// it keeps open between calls (fewer when they are large: a CJK face holds megabytes of tables).
// Faces are read through pread (a small file whole, a larger one in blocks as it is used), never
// mapped, so that threads do not contend and a file cut short under an open face gives read errors
// rather than a crash.
class FaceSession {
public:
    FaceSession(std::optional<FaceRef> fallback, int keepOpen);
    ~FaceSession();
    FaceSession(const FaceSession &) = delete;
    FaceSession &operator=(const FaceSession &) = delete;

    // Advance on one line (HarfBuzz, unhinted, kerned) and the line's ascent and descent, taken from
    // the family's face. Characters the face lacks are shaped with the fallback face; a face that
    // cannot be opened or has no ink is replaced by the fallback face altogether. With `boxes`, the
    // face's own glyphs alone are used: each character it lacks is a hollow box about as tall as
    // its capitals (all of them, for a face that cannot be used), a blank it lacks a space.
    TextMetrics measure(const std::optional<FaceRef> &face, const QString &text, double pixelSize,
                        bool boxes = false);
    // Rasterized text: grayscale antialiasing, light hinting, glyphs at quarter-pixel positions, the
    // baseline at the rounded ascent. Colour glyphs make a picture in `ink`. Only ink within
    // `bounds` (pixels relative to the top left corner of the line box; none given: an area around
    // the line) is rasterized, and the image stays within a few megabytes whatever the font.
    // `boxes` as for measure.
    TextInk render(const std::optional<FaceRef> &face, const QString &text, double pixelSize, QRgb ink,
                   const QRect &bounds = QRect(), bool boxes = false);
    // Opens the face on its own, read as the labels' faces are and with the same character map
    // chosen, hands it to `use` and closes it again: for reading what a file says about itself.
    // False, without calling `use`, when FreeType cannot open it.
    bool inspect(const FaceRef &ref, const std::function<void(FT_FaceRec_ *)> &use);
    // Faces kept open between calls now, the fallback face not counted.
    int openFaceCount() const { return int(m_open.size()); }

    struct Face; // an open face; defined where FreeType is at hand

private:
    struct Run;
    Face *acquire(const FaceRef &ref, double pixelSize);
    Face *fallback(double pixelSize);
    std::unique_ptr<Face> open(const FaceRef &ref) const;
    bool prepare(Face &face, double pixelSize) const;
    std::vector<Run> runs(Face *primary, Face *fallback, const QString &text) const;
    // Shapes the line run by run, each with the face that has its characters, and hands every
    // shaped run to `use(face, glyph infos, glyph positions, count)`. Measuring and drawing share
    // it, so that a label is drawn as wide as it was measured.
    // Characters the face lacks (runs of ownRuns) go to `missing(run)` instead.
    template<typename Use, typename Missing>
    void shapeLine(const std::vector<Run> &lineRuns, const QString &text, Use &&use, Missing &&missing);
    std::vector<Run> ownRuns(Face *primary, const QString &text) const;
    void checkInk(Face &face, const QString &text) const;
    void lineMetrics(const Face &face, double pixelSize, TextMetrics *m) const;
    bool lineBox(const std::optional<FaceRef> &ref, const QString &text, double pixelSize, Face **primary,
                 Face **fb, TextMetrics *m);

    struct Memory; // FreeType's allocator for this session, counting what its faces hold
    std::unique_ptr<Memory> m_memory;
    FT_LibraryRec_ *m_library = nullptr;
    std::optional<FaceRef> m_fallbackRef;
    std::unique_ptr<Face> m_fallback;
    bool m_fallbackTried = false;
    std::vector<std::unique_ptr<Face>> m_open; // most recently used first
    std::size_t m_keepOpen;
    hb_buffer_t *m_buffer = nullptr;
};
