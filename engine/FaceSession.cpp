// SPDX-License-Identifier: MIT
#include "FaceSession.h"

#include <QPainter>

#include "engine/FileBytes.h"
#include "engine/TextCoverage.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_MODULE_H
#include FT_BITMAP_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {
struct FaceFile;
}

struct FaceSession::Face {
    FaceRef ref;
    FT_Face ft = nullptr;
    hb_font_t *hbParent = nullptr; // HarfBuzz on the FreeType face
    hb_font_t *hb = nullptr; // the same, with advances as Qt takes them
    FT_Int32 loadFlags = FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING;
    FT_StreamRec stream {};
    std::unique_ptr<FaceFile> file;
    bool usable = false; // opened, with a character map, and (once checked) with ink
    bool inkChecked = false;
    bool color = false;
    bool embeddedBitmaps = false;
    double pixelSize = 0; // size the face is set to
    double scale = 1; // from the chosen bitmap strike to the requested size
    // Line metrics in font units, chosen the way Qt's engine chooses them.
    bool haveDesignMetrics = false;
    long designAscent = 0;
    long designDescent = 0;
    long designCapHeight = 0; // 0: not known
    bool capHeightLooked = false; // beyond the OS/2 table, at the letter H
    long unitsPerEm = 0;

    Face() = default;
    Face(const Face &) = delete;
    Face &operator=(const Face &) = delete;
    ~Face();
};

// What FreeType holds for a session's faces, in bytes. Faces stay open between calls while it is
// under this: a dozen ordinary faces (50 to 300 KB each), only one of the CJK faces of 65,535
// glyphs (2.5 MB each, mostly glyph offsets and metrics read in whole).
constexpr std::size_t kOpenFaceBytes = 2 * 1024 * 1024;

struct FaceSession::Memory {
    FT_MemoryRec_ rec {};
    std::size_t bytes = 0;

    static Memory *of(FT_Memory m) { return static_cast<Memory *>(m->user); }
    static void *alloc(FT_Memory m, long size)
    {
        void *p = std::malloc(std::size_t(size));
        if (p)
            of(m)->bytes += malloc_usable_size(p);
        return p;
    }
    static void free(FT_Memory m, void *block)
    {
        if (!block)
            return;
        of(m)->bytes -= malloc_usable_size(block);
        std::free(block);
    }
    static void *realloc(FT_Memory m, long, long newSize, void *block)
    {
        const std::size_t before = block ? malloc_usable_size(block) : 0;
        void *p = std::realloc(block, std::size_t(newSize));
        if (p)
            of(m)->bytes += malloc_usable_size(p) - before;
        return p;
    }
    Memory()
    {
        rec.user = this;
        rec.alloc = alloc;
        rec.free = free;
        rec.realloc = realloc;
    }
};

struct FaceSession::Run {
    // Shaped with `face`; or characters the face lacks: boxes, or blanks drawn as nothing.
    enum class Kind { Glyphs, Boxes, Blanks };
    int start = 0;
    int length = 0;
    Face *face = nullptr;
    Kind kind = Kind::Glyphs;
};

namespace {

// FreeType reads a face field by field; each read would be a system call. A few blocks of the
// file are kept instead: a small font is a few reads, a large one only the parts that are used.
// Opening a face touches a dozen scattered tables of which it reads a few bytes each, so the
// blocks are small: reading and copying whole large blocks from the page cache cost more than
// the few extra reads.
constexpr unsigned long kBlockSize = 8 * 1024;
constexpr std::size_t kBlocks = 16;

// A file up to this size is read whole with one system call and opened from memory: FreeType then
// takes its tables in place instead of reading and copying each of them, which costs more than the
// whole read for a small font. Larger files (half of all fonts are over 50 KB, CJK collections tens
// of megabytes) are read in blocks, as far as they are used.
constexpr unsigned long kWholeFileBytes = 128 * 1024;
// A gzip-compressed font (the X server's .pcf.gz bitmap fonts) is read whole and unpacked once:
// FreeType would unpack it through a stream that starts again from the top at every backward
// seek, several times for each label. Within these sizes; a larger one goes the stream's way.
constexpr unsigned long kWholeGzipBytes = 4 * 1024 * 1024;
constexpr unsigned long kMaxUnpackedBytes = 32 * 1024 * 1024;

bool isGzip(const unsigned char *bytes, unsigned long size)
{
    return size >= 2 && bytes[0] == 0x1f && bytes[1] == 0x8b;
}

// The unpacked bytes of a gzip file in memory, allocated through `memory`, or nullptr when it is
// damaged or unpacks to more than kMaxUnpackedBytes.
unsigned char *gunzip(FT_Memory memory, const unsigned char *packed, unsigned long packedSize,
                      unsigned long *unpackedSize)
{
    z_stream z {};
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK)
        return nullptr;
    z.next_in = const_cast<unsigned char *>(packed);
    z.avail_in = uInt(packedSize);
    unsigned long capacity = std::min(kMaxUnpackedBytes, std::max(packedSize * 4, 64UL * 1024));
    auto *out = static_cast<unsigned char *>(memory->alloc(memory, long(capacity)));
    int result = Z_OK;
    while (out && result == Z_OK) {
        if (z.total_out == capacity) {
            const unsigned long grown = std::min(kMaxUnpackedBytes, capacity * 2);
            if (grown == capacity)
                break;
            out = static_cast<unsigned char *>(memory->realloc(memory, long(capacity), long(grown), out));
            capacity = grown;
        }
        if (!out)
            break;
        z.next_out = out + z.total_out;
        z.avail_out = uInt(capacity - z.total_out);
        result = inflate(&z, Z_NO_FLUSH);
    }
    const bool done = out && result == Z_STREAM_END;
    *unpackedSize = z.total_out;
    inflateEnd(&z);
    if (!done && out) {
        memory->free(memory, out);
        return nullptr;
    }
    return out;
}

struct FaceFile {
    int fd = -1;
    // The whole file, for a small one, allocated through the session's FreeType memory so that it
    // counts with the face.
    FT_Memory memory = nullptr;
    unsigned char *whole = nullptr;
    struct Block {
        unsigned long start = 0;
        // Filled by the read itself: a vector would clear every new block first.
        std::unique_ptr<unsigned char[]> bytes;
        unsigned long size = 0; // bytes read into it; 0: empty
        unsigned long used = 0; // when it was last used, for eviction
        const unsigned char *data() const { return bytes.get(); }
    };
    std::array<Block, kBlocks> blocks;
    unsigned long clock = 0;

    ~FaceFile()
    {
        if (fd >= 0)
            ::close(fd);
        if (whole)
            memory->free(memory, whole);
    }

    unsigned long readDirect(unsigned long offset, unsigned char *buffer, unsigned long count) const
    {
        return readFileBytes(fd, offset, buffer, count);
    }

    const Block *block(unsigned long start, unsigned long fileSize)
    {
        Block *victim = &blocks[0];
        for (Block &b : blocks) {
            if (b.size > 0 && b.start == start) {
                b.used = ++clock;
                return &b;
            }
            if (b.size == 0 || b.used < victim->used)
                victim = &b;
        }
        const unsigned long want = std::min(kBlockSize, fileSize - start);
        if (!victim->bytes)
            victim->bytes.reset(new unsigned char[kBlockSize]);
        victim->size = readDirect(start, victim->bytes.get(), want);
        victim->start = start;
        victim->used = ++clock;
        return victim->size == 0 ? nullptr : victim;
    }
};

unsigned long readAt(FT_Stream stream, unsigned long offset, unsigned char *buffer, unsigned long count)
{
    if (count == 0) // a seek: non-zero means failure
        return offset > stream->size ? 1 : 0;
    auto *file = static_cast<FaceFile *>(stream->descriptor.pointer);
    if (!file || file->fd < 0)
        return 0;
    if (count >= kBlockSize)
        return file->readDirect(offset, buffer, count);
    unsigned long done = 0;
    while (done < count && offset + done < stream->size) {
        const unsigned long at = offset + done;
        const unsigned long start = at - at % kBlockSize;
        const FaceFile::Block *b = file->block(start, stream->size);
        if (!b || at - start >= b->size)
            break;
        const unsigned long n = std::min(count - done, b->size - (at - start));
        std::memcpy(buffer + done, b->data() + (at - start), n);
        done += n;
    }
    return done;
}

void closeStream(FT_Stream stream)
{
    auto *file = static_cast<FaceFile *>(stream->descriptor.pointer);
    if (file && file->fd >= 0) {
        ::close(file->fd);
        file->fd = -1;
    }
}

// Qt's fixed-point scaling: truncated to 1/64 before the division, which rounds half up.
double scaledMetric(long design, double pixelSize, long unitsPerEm)
{
    const qint64 a = qint64(std::abs(double(design)) * pixelSize * 64.0);
    const qint64 b = qint64(unitsPerEm) * 64;
    const qint64 v = ((a << 6) + (b >> 1)) / b;
    return double(design < 0 ? -v : v) / 64.0;
}

// Qt's font engines work at whole pixel sizes (16 points at 96 DPI are 21 pixels, not 21.33).
double wholePixels(double pixelSize)
{
    return pixelSize > 0 ? std::max(1.0, std::floor(pixelSize + 0.5)) : 0;
}

bool hasTable(FT_Face face, FT_ULong tag)
{
    FT_ULong length = 0;
    return FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) == 0 && length > 0;
}

bool keepsRun(hb_unicode_general_category_t cat)
{
    switch (cat) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_FORMAT:
        return true;
    default:
        return false;
    }
}

bool isNeutral(hb_unicode_general_category_t cat)
{
    switch (cat) {
    case HB_UNICODE_GENERAL_CATEGORY_SPACE_SEPARATOR:
    case HB_UNICODE_GENERAL_CATEGORY_CONNECT_PUNCTUATION:
    case HB_UNICODE_GENERAL_CATEGORY_DASH_PUNCTUATION:
    case HB_UNICODE_GENERAL_CATEGORY_OTHER_PUNCTUATION:
    case HB_UNICODE_GENERAL_CATEGORY_OPEN_PUNCTUATION:
    case HB_UNICODE_GENERAL_CATEGORY_CLOSE_PUNCTUATION:
    case HB_UNICODE_GENERAL_CATEGORY_INITIAL_PUNCTUATION:
    case HB_UNICODE_GENERAL_CATEGORY_FINAL_PUNCTUATION:
    case HB_UNICODE_GENERAL_CATEGORY_DECIMAL_NUMBER:
        return true;
    default:
        return false;
    }
}

char32_t codePointAt(const QString &text, int i, int *length)
{
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        *length = 2;
        return QChar::surrogateToUcs4(c, text.at(i + 1));
    }
    *length = 1;
    return c.unicode();
}

// Unhinted advances cut to 1/64 pixel, as Qt's FreeType engine takes them: HarfBuzz's own FreeType
// functions round instead, which adds up to a pixel over a long name.
void truncatedAdvances(hb_font_t *, void *faceData, unsigned count, const hb_codepoint_t *glyph,
                       unsigned glyphStride, hb_position_t *advance, unsigned advanceStride, void *)
{
    const auto *face = static_cast<const FaceSession::Face *>(faceData);
    for (unsigned i = 0; i < count; ++i) {
        FT_Fixed v = 0;
        if (FT_Get_Advance(face->ft, *glyph, face->loadFlags, &v) != 0)
            v = 0;
        *advance = hb_position_t(v >> 10);
        glyph = reinterpret_cast<const hb_codepoint_t *>(reinterpret_cast<const char *>(glyph) + glyphStride);
        advance = reinterpret_cast<hb_position_t *>(reinterpret_cast<char *>(advance) + advanceStride);
    }
}

hb_font_funcs_t *qtAdvanceFuncs()
{
    static hb_font_funcs_t *funcs = [] {
        hb_font_funcs_t *f = hb_font_funcs_create();
        hb_font_funcs_set_glyph_h_advances_func(f, truncatedAdvances, nullptr, nullptr);
        hb_font_funcs_make_immutable(f);
        return f;
    }();
    return funcs;
}

// One rendered glyph, placed on the line.
struct GlyphInk {
    int x = 0;
    int y = 0;
    QImage image; // Grayscale8 coverage, or ARGB32_Premultiplied for colour glyphs
};

// The hollow box that stands for a character a face lacks: as tall as the face's capitals (or
// seven tenths of its ascent where the font does not say), a little narrower, on the baseline.
struct BoxShape {
    int width = 0;
    int height = 0;
    int stroke = 1;
    double side = 0; // space before and after the box
    double advance = 0; // pixels
    double blank = 0; // advance of a blank the face lacks
};

// The height of the capitals in font units: the OS/2 table's, else that of the letter H.
long capHeight(FaceSession::Face &face)
{
    if (face.designCapHeight > 0 || face.capHeightLooked || !FT_IS_SCALABLE(face.ft))
        return face.designCapHeight;
    face.capHeightLooked = true;
    FT_UInt glyph = FT_Get_Char_Index(face.ft, 'H');
    if (glyph == 0 && face.ft->charmap && face.ft->charmap->encoding == FT_ENCODING_MS_SYMBOL)
        glyph = FT_Get_Char_Index(face.ft, 0xF000 + 'H');
    if (glyph != 0
        && FT_Load_Glyph(face.ft, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0
        && face.ft->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_BBox box;
        FT_Outline_Get_CBox(&face.ft->glyph->outline, &box);
        face.designCapHeight = std::max<long>(0, box.yMax);
    }
    return face.designCapHeight;
}

BoxShape boxShape(FaceSession::Face *face, double pixelSize, const TextMetrics &line)
{
    double cap = 0;
    if (face && face->unitsPerEm > 0 && capHeight(*face) > 0)
        cap = scaledMetric(face->designCapHeight, pixelSize, face->unitsPerEm);
    if (!(cap > 0) || cap > line.ascent + line.descent)
        cap = line.ascent * 0.7;
    BoxShape b;
    b.height = std::max(3, int(std::lround(cap)));
    b.width = std::max(3, int(std::lround(cap * 0.7)));
    b.stroke = std::max(1, int(std::lround(pixelSize / 16)));
    b.side = std::max(1.0, std::round(pixelSize * 0.06));
    b.advance = b.width + 2 * b.side;
    b.blank = pixelSize / 4;
    return b;
}

QImage boxImage(const BoxShape &b)
{
    QImage image(b.width, b.height, QImage::Format_Grayscale8);
    image.fill(0);
    for (int y = 0; y < b.height; ++y) {
        uchar *row = image.scanLine(y);
        const bool edge = y < b.stroke || y >= b.height - b.stroke;
        for (int x = 0; x < b.width; ++x)
            row[x] = edge || x < b.stroke || x >= b.width - b.stroke ? 255 : 0;
    }
    return image;
}

// Boxes (or blanks) for the characters start..start+length of the text, from the pen on; moves the
// pen past them. Only what lies within `limit` is kept; `cut` notes what was left out.
std::vector<GlyphInk> placeBoxes(const BoxShape &b, const QString &text, int start, int length, bool asBoxes,
                                 int baseline, const QRect &limit, double *pen, bool *cut)
{
    std::vector<GlyphInk> out;
    for (int i = start, len = 1; i < start + length; i += len) {
        const char32_t c = codePointAt(text, i, &len);
        if (!asBoxes) {
            *pen += QChar::isSpace(c) ? b.blank : 0;
            continue;
        }
        const QRect placed(int(std::lround(*pen + b.side)), baseline - b.height, b.width, b.height);
        *pen += b.advance;
        const QRect part = placed.intersected(limit);
        *cut = *cut || part != placed;
        if (part.isEmpty())
            continue;
        GlyphInk gi;
        gi.image = boxImage(b).copy(part.translated(-placed.topLeft()));
        gi.x = part.left();
        gi.y = part.top();
        out.push_back(std::move(gi));
    }
    return out;
}

} // namespace

FaceSession::Face::~Face()
{
    if (hb)
        hb_font_destroy(hb);
    if (hbParent)
        hb_font_destroy(hbParent);
    if (ft)
        FT_Done_Face(ft); // closes the stream
}

FaceSession::FaceSession(std::optional<FaceRef> fallback, int keepOpen)
    : m_fallbackRef(std::move(fallback))
    , m_keepOpen(std::size_t(std::max(1, keepOpen)))
{
    m_memory = std::make_unique<Memory>();
    FT_Library library = nullptr;
    if (FT_New_Library(&m_memory->rec, &library) == 0) {
        FT_Add_Default_Modules(library);
        FT_Set_Default_Properties(library);
        m_library = library;
    }
    m_buffer = hb_buffer_create();
}

FaceSession::~FaceSession()
{
    m_open.clear();
    m_fallback.reset();
    hb_buffer_destroy(m_buffer);
    if (m_library)
        FT_Done_Library(m_library);
}

namespace {

// How FreeType is to read the face's open file: a small or gzip-compressed file whole from memory
// (unpacked), a larger one in blocks through the stream. False when nothing can be read.
bool openArgs(FaceSession::Face &face, const struct stat &st, FT_Memory memory, FT_Open_Args *args)
{
    FaceFile &file = *face.file;
    unsigned char magic[2] {};
    const unsigned long fileSize = static_cast<unsigned long>(st.st_size);
    const bool gzip = fileSize <= kWholeGzipBytes && file.readDirect(0, magic, 2) == 2 && isGzip(magic, 2);
    if (fileSize <= kWholeFileBytes || gzip) {
        file.memory = memory;
        file.whole = static_cast<unsigned char *>(file.memory->alloc(file.memory, long(st.st_size)));
        if (!file.whole)
            return false;
        // A file cut short meanwhile is taken as far as it goes: FreeType finds it damaged.
        unsigned long size = file.readDirect(0, file.whole, fileSize);
        ::close(file.fd);
        file.fd = -1;
        if (size == 0)
            return false;
        unsigned long unpackedSize = 0;
        if (gzip) {
            if (unsigned char *unpacked = gunzip(file.memory, file.whole, size, &unpackedSize)) {
                file.memory->free(file.memory, file.whole);
                file.whole = unpacked;
                size = unpackedSize;
            }
        }
        args->flags = FT_OPEN_MEMORY;
        args->memory_base = file.whole;
        args->memory_size = FT_Long(size);
    } else {
        face.stream.size = static_cast<unsigned long>(st.st_size);
        face.stream.descriptor.pointer = face.file.get();
        face.stream.read = readAt;
        face.stream.close = closeStream;
        args->flags = FT_OPEN_STREAM;
        args->stream = &face.stream;
    }
    return true;
}

// The line's ascent and descent (and the capitals' height) as the font's own tables give them.
void readDesignMetrics(FaceSession::Face &face)
{
    FT_Face ft = face.ft;
    if (!FT_IS_SFNT(ft) || face.unitsPerEm <= 0)
        return;
    {
        if (const auto *hhea = static_cast<const TT_HoriHeader *>(FT_Get_Sfnt_Table(ft, FT_SFNT_HHEA));
            hhea && (hhea->Ascender != 0 || hhea->Descender != 0)) {
            face.haveDesignMetrics = true;
            face.designAscent = hhea->Ascender;
            face.designDescent = -hhea->Descender;
        }
        if (const auto *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
            os2 && os2->version != 0xFFFF) {
            if (os2->version >= 2 && os2->sCapHeight > 0)
                face.designCapHeight = os2->sCapHeight;
            constexpr FT_UShort useTypoMetrics = 1 << 7;
            if (os2->fsSelection & useTypoMetrics) {
                if (os2->sTypoAscender != 0 || os2->sTypoDescender != 0) {
                    face.haveDesignMetrics = true;
                    face.designAscent = os2->sTypoAscender;
                    face.designDescent = -os2->sTypoDescender;
                }
            } else if (os2->usWinAscent != 0 || os2->usWinDescent != 0) {
                face.haveDesignMetrics = true;
                face.designAscent = os2->usWinAscent;
                face.designDescent = os2->usWinDescent;
            }
        }
    }
}

} // namespace

std::unique_ptr<FaceSession::Face> FaceSession::open(const FaceRef &ref) const
{
    auto face = std::make_unique<Face>();
    face->ref = ref;
    if (!m_library)
        return face;
    face->file = std::make_unique<FaceFile>();
    face->file->fd = ::open(ref.file.constData(), O_RDONLY | O_CLOEXEC);
    struct stat st { };
    if (face->file->fd < 0 || ::fstat(face->file->fd, &st) != 0 || st.st_size <= 0)
        return face;
    FT_Open_Args args {};
    if (!openArgs(*face, st, &m_memory->rec, &args))
        return face;
    if (FT_Open_Face(m_library, &args, ref.index, &face->ft) != 0) {
        face->ft = nullptr; // FreeType has closed the stream
        return face;
    }
    FT_Face ft = face->ft;
    // Symbol fonts have no Unicode map; their letters sit at U+F020..U+F0FF, which HarfBuzz
    // reaches from the plain code points once the symbol map is selected.
    if (!ft->charmap || ft->charmap->encoding != FT_ENCODING_UNICODE) {
        if (FT_Select_Charmap(ft, FT_ENCODING_UNICODE) != 0)
            FT_Select_Charmap(ft, FT_ENCODING_MS_SYMBOL);
    }
    if (!ft->charmap || (!FT_IS_SCALABLE(ft) && ft->num_fixed_sizes <= 0))
        return face;
    face->color = FT_HAS_COLOR(ft);
    face->embeddedBitmaps = hasTable(ft, TTAG_EBLC) || hasTable(ft, TTAG_CBLC) || hasTable(ft, TTAG_sbix);
    face->unitsPerEm = ft->units_per_EM;
    readDesignMetrics(*face);
    face->usable = true;
    return face;
}

bool FaceSession::inspect(const FaceRef &ref, const std::function<void(FT_FaceRec_ *)> &use)
{
    const std::unique_ptr<Face> face = open(ref);
    if (!face->ft)
        return false;
    use(face->ft);
    return true;
}

bool FaceSession::prepare(Face &face, double pixelSize) const
{
    if (!face.usable)
        return false;
    if (face.pixelSize == pixelSize && face.hb)
        return true;
    FT_Face ft = face.ft;
    if (FT_IS_SCALABLE(ft)) {
        if (FT_Set_Char_Size(ft, 0, FT_F26Dot6(std::lround(pixelSize * 64.0)), 72, 72) != 0) {
            face.usable = false;
            return false;
        }
        face.scale = 1;
    } else {
        // Bitmap-only faces: the smallest strike not below the size, else the largest, scaled.
        int best = 0;
        for (int i = 0; i < ft->num_fixed_sizes; ++i) {
            const double ppem = ft->available_sizes[i].y_ppem / 64.0;
            const double bestPpem = ft->available_sizes[best].y_ppem / 64.0;
            const bool fits = ppem >= pixelSize;
            const bool bestFits = bestPpem >= pixelSize;
            if ((fits && (!bestFits || ppem < bestPpem)) || (!fits && !bestFits && ppem > bestPpem))
                best = i;
        }
        if (FT_Select_Size(ft, best) != 0) {
            face.usable = false;
            return false;
        }
        const double ppem = ft->available_sizes[best].y_ppem / 64.0;
        face.scale = ppem > 0 ? pixelSize / ppem : 1;
    }
    face.pixelSize = pixelSize;
    face.loadFlags = FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING | (face.color ? FT_LOAD_COLOR : 0);
    if (!face.hbParent) {
        face.hbParent = hb_ft_font_create_referenced(ft);
        hb_ft_font_set_load_flags(face.hbParent, face.loadFlags);
    } else {
        hb_ft_font_changed(face.hbParent);
    }
    // The sub-font takes the parent's scale when it is made.
    if (face.hb)
        hb_font_destroy(face.hb);
    face.hb = hb_font_create_sub_font(face.hbParent);
    hb_font_set_funcs(face.hb, qtAdvanceFuncs(), &face, nullptr);
    return true;
}

FaceSession::Face *FaceSession::acquire(const FaceRef &ref, double pixelSize)
{
    auto it = std::find_if(m_open.begin(), m_open.end(), [&](const auto &f) { return f->ref == ref; });
    if (it == m_open.end()) {
        if (m_open.size() >= m_keepOpen)
            m_open.pop_back();
        m_open.insert(m_open.begin(), open(ref));
        while (m_open.size() > 1 && m_memory->bytes > kOpenFaceBytes)
            m_open.pop_back();
    } else if (it != m_open.begin()) {
        std::rotate(m_open.begin(), it, it + 1);
    }
    Face *face = m_open.front().get();
    return prepare(*face, pixelSize) ? face : nullptr;
}

FaceSession::Face *FaceSession::fallback(double pixelSize)
{
    if (!m_fallbackTried) {
        m_fallbackTried = true;
        if (m_fallbackRef)
            m_fallback = open(*m_fallbackRef);
    }
    return m_fallback && prepare(*m_fallback, pixelSize) ? m_fallback.get() : nullptr;
}

// A face that opens but whose glyphs do not load (a damaged file) draws nothing; it is found out
// on the first visible character it maps and then left to the fallback face.
void FaceSession::checkInk(Face &face, const QString &text) const
{
    if (face.inkChecked)
        return;
    for (int i = 0, len = 1; i < text.size(); i += len) {
        const char32_t cp = codePointAt(text, i, &len);
        hb_codepoint_t glyph = 0;
        if (QChar::isSpace(cp) || !hb_font_get_nominal_glyph(face.hb, cp, &glyph))
            continue;
        face.inkChecked = true;
        const FT_Int32 flags = FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING | (face.color ? FT_LOAD_COLOR : 0);
        bool ink = FT_Load_Glyph(face.ft, glyph, flags) == 0;
        if (ink) {
            const FT_GlyphSlot slot = face.ft->glyph;
            ink = slot->format == FT_GLYPH_FORMAT_OUTLINE ? slot->outline.n_points > 0
                                                          : slot->bitmap.width > 0 && slot->bitmap.rows > 0;
        }
        face.usable = ink;
        return;
    }
}

std::vector<FaceSession::Run> FaceSession::runs(Face *primary, Face *fallback, const QString &text) const
{
    std::vector<Run> out;
    hb_unicode_funcs_t *unicode = hb_unicode_funcs_get_default();
    for (int i = 0, len = 1; i < text.size(); i += len) {
        const char32_t cp = codePointAt(text, i, &len);
        const hb_unicode_general_category_t cat = hb_unicode_general_category(unicode, cp);
        Face *face = nullptr;
        hb_codepoint_t glyph = 0;
        if (!out.empty() && keepsRun(cat)) {
            face = out.back().face; // marks and joiners stay with their base
        } else if (!out.empty() && isNeutral(cat)
                   && hb_font_get_nominal_glyph(out.back().face->hb, cp, &glyph)) {
            face = out.back().face; // spaces and punctuation do not split a run, nor its direction
        } else if (primary && (hb_font_get_nominal_glyph(primary->hb, cp, &glyph) || !fallback)) {
            face = primary;
        } else {
            face = fallback ? fallback : primary;
        }
        if (!out.empty() && out.back().face == face)
            out.back().length += len;
        else
            out.push_back(Run {i, len, face});
    }
    return out;
}

// The runs of a text in the face's own glyphs alone. A cluster the face has in one of its forms is
// shaped with it (shaping composes or decomposes it as the face needs); of a cluster it lacks, each
// character it maps is still its own, each other one a box, or a blank drawn as nothing.
std::vector<FaceSession::Run> FaceSession::ownRuns(Face *primary, const QString &text) const
{
    std::vector<Run> out;
    auto add = [&](int start, int length, Run::Kind kind) {
        if (!out.empty() && out.back().kind == kind)
            out.back().length += length;
        else
            out.push_back(Run {start, length, kind == Run::Kind::Glyphs ? primary : nullptr, kind});
    };
    auto maps = [primary](char32_t c) {
        hb_codepoint_t glyph = 0;
        return primary && hb_font_get_nominal_glyph(primary->hb, c, &glyph);
    };
    const TextCoverage coverage(text);
    for (const TextCoverage::Cluster &cluster : coverage.clusters()) {
        int len = 1;
        const char32_t first = codePointAt(text, cluster.start, &len);
        const bool blank = len == cluster.length && TextCoverage::needsNoGlyph(first);
        if (!blank && TextCoverage::covers(cluster, maps)) {
            add(cluster.start, cluster.length, Run::Kind::Glyphs);
            continue;
        }
        for (int i = cluster.start; i < cluster.start + cluster.length; i += len) {
            const char32_t c = codePointAt(text, i, &len);
            add(i, len,
                maps(c)                             ? Run::Kind::Glyphs
                    : TextCoverage::needsNoGlyph(c) ? Run::Kind::Blanks
                                                    : Run::Kind::Boxes);
        }
    }
    return out;
}

void FaceSession::lineMetrics(const Face &face, double pixelSize, TextMetrics *m) const
{
    if (face.haveDesignMetrics && !face.embeddedBitmaps) {
        m->ascent = scaledMetric(face.designAscent, pixelSize, face.unitsPerEm);
        m->descent = scaledMetric(face.designDescent, pixelSize, face.unitsPerEm);
    } else {
        m->ascent = face.ft->size->metrics.ascender / 64.0 * face.scale;
        m->descent = -face.ft->size->metrics.descender / 64.0 * face.scale;
    }
}

// Opens and checks the faces of the line; the ascent and descent of its line box, no advance.
// False when there is no face to draw with.
bool FaceSession::lineBox(const std::optional<FaceRef> &ref, const QString &text, double pixelSize,
                          Face **primary, Face **fb, TextMetrics *m)
{
    *primary = ref ? acquire(*ref, pixelSize) : nullptr;
    if (*primary) {
        checkInk(**primary, text);
        if (!(*primary)->usable)
            *primary = nullptr;
    }
    *fb = fallback(pixelSize);
    Face *line = *primary ? *primary : *fb;
    if (!line)
        return false;
    lineMetrics(*line, pixelSize, m);
    // A face whose ascender lies below its descender would make a line of no height, or of a
    // negative one: its text takes the fallback face's line, else one of its own size.
    if (m->ascent + m->descent < 1) {
        if (*fb && *fb != line)
            lineMetrics(**fb, pixelSize, m);
        if (m->ascent + m->descent < 1) {
            m->ascent = std::ceil(pixelSize * 0.8);
            m->descent = std::ceil(pixelSize * 0.2);
        }
    }
    return true;
}

template<typename Use, typename Missing>
void FaceSession::shapeLine(const std::vector<Run> &lineRuns, const QString &text, Use &&use,
                            Missing &&missing)
{
    const auto *utf16 = reinterpret_cast<const uint16_t *>(text.constData());
    for (const Run &run : lineRuns) {
        if (run.kind != Run::Kind::Glyphs) {
            missing(run);
            continue;
        }
        hb_buffer_clear_contents(m_buffer);
        hb_buffer_add_utf16(m_buffer, utf16, int(text.size()), unsigned(run.start), run.length);
        hb_buffer_guess_segment_properties(m_buffer);
        hb_shape(run.face->hb, m_buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t *info = hb_buffer_get_glyph_infos(m_buffer, &count);
        const hb_glyph_position_t *pos = hb_buffer_get_glyph_positions(m_buffer, &count);
        use(*run.face, info, pos, count);
    }
}

TextMetrics FaceSession::measure(const std::optional<FaceRef> &ref, const QString &text, double pixelSize,
                                 bool boxes)
{
    TextMetrics m;
    pixelSize = wholePixels(pixelSize);
    Face *primary = nullptr;
    Face *fb = nullptr;
    if (pixelSize <= 0 || !lineBox(ref, text, pixelSize, &primary, &fb, &m))
        return m;
    const BoxShape box = boxes ? boxShape(primary, pixelSize, m) : BoxShape();
    shapeLine(
        boxes ? ownRuns(primary, text) : runs(primary, fb, text), text,
        [&m](const Face &face, const hb_glyph_info_t *, const hb_glyph_position_t *pos, unsigned count) {
            qint64 sum = 0; // 26.6 pixels: a long line of wide glyphs passes 2^31
            for (unsigned g = 0; g < count; ++g)
                sum += pos[g].x_advance;
            m.advance += double(sum) / 64.0 * face.scale;
        },
        [&](const Run &run) {
            for (int i = run.start, len = 1; i < run.start + run.length; i += len) {
                const char32_t c = codePointAt(text, i, &len);
                m.advance += run.kind == Run::Kind::Boxes ? box.advance : QChar::isSpace(c) ? box.blank : 0;
            }
        });
    return m;
}

namespace {

// What one label image may cost at most, whatever the font: its coverage bytes, or a quarter of
// that in pixels of a colour picture. The same holds for every glyph image on the way.
constexpr qint64 kMaxInkBytes = 4 * 1024 * 1024;
// Glyph images kept before they are put together, beyond which they are merged at once.
constexpr qint64 kGlyphBudgetBytes = 2 * kMaxInkBytes;

// The part of the line that may be rasterized: the caller's visible area, cut down to a band of
// rows around the line box when that area is larger than the bound.
QRect inkLimit(const QRect &bounds, double lineHeight, qint64 maxPixels)
{
    QRect limit = bounds.isValid() ? bounds : QRect(-2048, -2048, 16384, 8192);
    if (qint64(limit.width()) * limit.height() <= maxPixels)
        return limit;
    if (limit.width() > maxPixels)
        limit.setWidth(int(maxPixels));
    const int rows = int(std::max<qint64>(1, maxPixels / limit.width()));
    // A band of rows centred on the line box, as far as it lies within the limit.
    const int centred = int(std::floor(lineHeight / 2)) - rows / 2;
    const int top = std::clamp(centred, limit.top(), std::max(limit.top(), limit.bottom() - rows + 1));
    return QRect(limit.left(), top, limit.width(), std::min(rows, limit.height()));
}

// Puts the glyph images together over `box`: one coverage buffer, or a colour picture when a
// glyph has colours of its own.
void composite(const std::vector<GlyphInk> &glyphs, const QRect &box, bool anyColor, QRgb inkColor,
               TextInk &ink)
{
    ink.left = box.left();
    ink.top = box.top();
    ink.width = box.width();
    ink.height = box.height();
    if (anyColor) {
        ink.picture = QImage(box.size(), QImage::Format_ARGB32_Premultiplied);
        ink.picture.fill(Qt::transparent);
        ink.pictureInk = inkColor;
        QPainter p(&ink.picture);
        for (const GlyphInk &g : glyphs) {
            const QPoint at(g.x - box.left(), g.y - box.top());
            if (g.image.format() == QImage::Format_Grayscale8) {
                QImage tinted(g.image.size(), QImage::Format_ARGB32_Premultiplied);
                tinted.fill(QColor::fromRgba(inkColor));
                QImage alpha = g.image; // coverage as alpha
                alpha.reinterpretAsFormat(QImage::Format_Alpha8);
                QPainter t(&tinted);
                t.setCompositionMode(QPainter::CompositionMode_DestinationIn);
                t.drawImage(0, 0, alpha);
                t.end();
                p.drawImage(at, tinted);
            } else {
                p.drawImage(at, g.image);
            }
        }
        return;
    }
    ink.stride = (ink.width + 3) & ~3;
    ink.coverage.assign(std::size_t(ink.stride) * std::size_t(ink.height), 0);
    for (const GlyphInk &g : glyphs) {
        for (int r = 0; r < g.image.height(); ++r) {
            const uchar *src = g.image.constScanLine(r);
            uchar *dst = ink.coverage.data() + std::size_t(g.y - box.top() + r) * std::size_t(ink.stride)
                + (g.x - box.left());
            for (int c = 0; c < g.image.width(); ++c)
                dst[c] = uchar(std::min(255, dst[c] + src[c]));
        }
    }
}

// The glyph's outline rasterized into just the part of its pixel box that lies in `part` (line
// pixels), for glyphs far larger than what can be seen of them.
QImage renderOutlinePart(FT_Library library, FT_Outline *outline, int originX, int baseline,
                         const QRect &part)
{
    QImage image(part.size(), QImage::Format_Grayscale8);
    image.fill(0);
    FT_Bitmap target;
    FT_Bitmap_Init(&target);
    target.rows = unsigned(part.height());
    target.width = unsigned(part.width());
    target.pitch = int(image.bytesPerLine());
    target.buffer = image.bits();
    target.num_grays = 256;
    target.pixel_mode = FT_PIXEL_MODE_GRAY;
    // The bitmap's bottom left corner is the outline's origin: move the part's corner there.
    FT_Outline_Translate(outline, -FT_Pos(part.left() - originX) * 64,
                         -FT_Pos(baseline - (part.bottom() + 1)) * 64);
    if (FT_Outline_Get_Bitmap(library, outline, &target) != 0)
        return QImage();
    return image;
}

// The glyph images of one line on their way to its image. Images past the budget are merged into
// one image over the limit, which is bounded.
class GlyphPile {
public:
    GlyphPile(const QRect &limit, QRgb inkColor)
        : m_limit(limit)
        , m_inkColor(inkColor)
    {
    }
    const QRect &limit() const { return m_limit; }
    void markCut() { m_cut = true; } // ink left out beyond the limit
    void markColor() { m_anyColor = true; } // a glyph with colours of its own is on the way

    void keep(GlyphInk gi)
    {
        m_bytes += gi.image.sizeInBytes();
        m_glyphs.push_back(std::move(gi));
        if (m_bytes <= kGlyphBudgetBytes)
            return;
        TextInk merged;
        composite(m_glyphs, m_limit, m_anyColor, m_inkColor, merged);
        GlyphInk all;
        all.x = m_limit.left();
        all.y = m_limit.top();
        if (m_anyColor) {
            all.image = merged.picture;
        } else {
            const QImage coverage(merged.coverage.data(), merged.width, merged.height, merged.stride,
                                  QImage::Format_Grayscale8);
            all.image = coverage.copy();
        }
        m_glyphs.clear();
        m_bytes = all.image.sizeInBytes();
        m_glyphs.push_back(std::move(all));
    }

    // The line's image: the glyph images put together over the box they cover.
    TextInk finish() const
    {
        TextInk ink;
        ink.bounds = m_limit;
        ink.clipped = m_cut;
        if (m_glyphs.empty())
            return ink;
        QRect box;
        for (const GlyphInk &g : m_glyphs)
            box |= QRect(QPoint(g.x, g.y), g.image.size());
        composite(m_glyphs, box, m_anyColor, m_inkColor, ink);
        return ink;
    }

private:
    QRect m_limit;
    QRgb m_inkColor;
    std::vector<GlyphInk> m_glyphs;
    qint64 m_bytes = 0;
    bool m_anyColor = false;
    bool m_cut = false;
};

// Loads the glyph at (x, y) pixels from the line's origin, at a quarter-pixel horizontal position:
// the whole pixel goes to the placement (`whole`), the rest into the outline.
bool loadPlaced(const FaceSession::Face &face, hb_codepoint_t glyph, double x, double y, int *whole)
{
    const bool scalable = FT_IS_SCALABLE(face.ft);
    const long quarters = std::lround(x * 4.0);
    *whole = int(std::floor(quarters / 4.0));
    FT_Vector delta {FT_Pos((quarters - *whole * 4L) * 16), FT_Pos(std::lround(y * 64.0))};
    FT_Set_Transform(face.ft, nullptr, scalable ? &delta : nullptr);
    const FT_Int32 flags =
        (scalable ? FT_LOAD_TARGET_LIGHT : FT_LOAD_DEFAULT) | (face.color ? FT_LOAD_COLOR : 0);
    const bool loaded = FT_Load_Glyph(face.ft, glyph, flags) == 0;
    FT_Set_Transform(face.ft, nullptr, nullptr);
    return loaded;
}

// An outline glyph that does not fit into the limit is rasterized only where it meets it. True
// when the glyph is done with (drawn in part, or nothing of it to draw), false when it fits and is
// to be rendered whole.
bool outlineBeyondLimit(FT_Library library, FT_GlyphSlot slot, int whole, int baseline, GlyphPile &pile)
{
    // The pixel box the glyph would be rendered into.
    FT_BBox cbox;
    FT_Outline_Get_CBox(&slot->outline, &cbox);
    const QRect glyphBox(QPoint(whole + int(cbox.xMin >> 6), baseline - int((cbox.yMax + 63) >> 6)),
                         QPoint(whole + int((cbox.xMax + 63) >> 6) - 1, baseline - int(cbox.yMin >> 6) - 1));
    if (glyphBox.isEmpty())
        return true; // no ink, as a space
    const QRect part = glyphBox.intersected(pile.limit());
    if (part.isEmpty()) {
        pile.markCut();
        return true;
    }
    if (pile.limit().contains(glyphBox.adjusted(-1, -1, 1, 1)))
        return false;
    pile.markCut();
    GlyphInk gi;
    gi.image = renderOutlinePart(library, &slot->outline, whole, baseline, part);
    gi.x = part.left();
    gi.y = part.top();
    if (!gi.image.isNull())
        pile.keep(std::move(gi));
    return true;
}

// Where the rendered glyph's image lands on the line: a bitmap strike's image scaled to the size.
QRect placement(const FT_GlyphSlotRec &slot, double scale, int whole, int baseline)
{
    const int w = int(slot.bitmap.width);
    const int h = int(slot.bitmap.rows);
    if (scale == 1)
        return QRect(QPoint(whole + slot.bitmap_left, baseline - slot.bitmap_top), QSize(w, h));
    const QSize scaled(std::max(1, int(std::lround(w * scale))), std::max(1, int(std::lround(h * scale))));
    return QRect(QPoint(whole + int(std::lround(slot.bitmap_left * scale)),
                        baseline - int(std::lround(slot.bitmap_top * scale))),
                 scaled);
}

// The rendered glyph as coverage (Grayscale8) or as a colour picture (ARGB32_Premultiplied); null
// for a pixel mode of another kind.
QImage bitmapImage(const FT_Bitmap &bm)
{
    const int w = int(bm.width);
    const int h = int(bm.rows);
    QImage image;
    if (bm.pixel_mode == FT_PIXEL_MODE_BGRA) {
        // FreeType's BGRA is premultiplied, as ARGB32_Premultiplied is in memory.
        image = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
        for (int r = 0; r < h; ++r)
            std::memcpy(image.scanLine(r), bm.buffer + r * bm.pitch, std::size_t(w) * 4);
    } else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY || bm.pixel_mode == FT_PIXEL_MODE_MONO) {
        image = QImage(w, h, QImage::Format_Grayscale8);
        for (int r = 0; r < h; ++r) {
            uchar *line = image.scanLine(r);
            const unsigned char *src = bm.buffer + r * bm.pitch;
            for (int c = 0; c < w; ++c)
                line[c] =
                    bm.pixel_mode == FT_PIXEL_MODE_GRAY ? src[c] : ((src[c >> 3] >> (7 - (c & 7))) & 1) * 255;
        }
    }
    return image;
}

// The part of the glyph's image that lies within `part` of the line, where the image is `placed`.
QImage visiblePart(const QImage &image, const QRect &placed, const QRect &part, double scale)
{
    if (scale == 1)
        return part != placed ? image.copy(part.translated(-placed.topLeft())) : image;
    if (part == placed)
        return image.scaled(placed.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Only the visible part is scaled: the source rows and columns that make it.
    const int w = image.width();
    const int h = image.height();
    const double sx = double(w) / placed.width();
    const double sy = double(h) / placed.height();
    const QRect from(QPoint(int(std::floor((part.left() - placed.left()) * sx)),
                            int(std::floor((part.top() - placed.top()) * sy))),
                     QPoint(std::min(w - 1, int(std::ceil((part.right() + 1 - placed.left()) * sx)) - 1),
                            std::min(h - 1, int(std::ceil((part.bottom() + 1 - placed.top()) * sy)) - 1)));
    return image.copy(from).scaled(part.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Rasterizes one glyph at (x, y) pixels from the line's origin into the pile, as far as it lies
// within the limit.
void renderGlyph(FT_Library library, const FaceSession::Face &face, hb_codepoint_t glyph, double x, double y,
                 int baseline, GlyphPile &pile)
{
    int whole = 0;
    if (!loadPlaced(face, glyph, x, y, &whole))
        return;
    const FT_GlyphSlot slot = face.ft->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE && outlineBeyondLimit(library, slot, whole, baseline, pile))
        return;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_LIGHT) != 0)
        return;
    const FT_Bitmap &bm = slot->bitmap;
    if (bm.width == 0 || bm.rows == 0)
        return;
    const QRect placed = placement(*slot, face.scale, whole, baseline);
    const QRect part = placed.intersected(pile.limit());
    if (part != placed)
        pile.markCut();
    if (part.isEmpty())
        return;
    const QImage image = bitmapImage(bm);
    if (image.isNull())
        return;
    if (image.format() == QImage::Format_ARGB32_Premultiplied)
        pile.markColor();
    GlyphInk gi;
    gi.image = visiblePart(image, placed, part, face.scale);
    gi.x = part.left();
    gi.y = part.top();
    pile.keep(std::move(gi));
}

} // namespace

TextInk FaceSession::render(const std::optional<FaceRef> &ref, const QString &text, double pixelSize,
                            QRgb inkColor, const QRect &bounds, bool boxes)
{
    TextMetrics metrics;
    pixelSize = wholePixels(pixelSize);
    Face *primary = nullptr;
    Face *fb = nullptr;
    if (pixelSize <= 0 || !lineBox(ref, text, pixelSize, &primary, &fb, &metrics))
        return TextInk();

    const bool colorPossible = (primary && primary->color) || (fb && fb->color);
    const qint64 maxPixels = colorPossible ? kMaxInkBytes / 4 : kMaxInkBytes;
    GlyphPile pile(inkLimit(bounds, metrics.ascent + metrics.descent, maxPixels), inkColor);
    const int baseline = int(std::lround(metrics.ascent));
    double pen = 0; // pixels from the start of the line
    const BoxShape missingBox = boxes ? boxShape(primary, pixelSize, metrics) : BoxShape();
    shapeLine(
        boxes ? ownRuns(primary, text) : runs(primary, fb, text), text,
        [&](const Face &face, const hb_glyph_info_t *info, const hb_glyph_position_t *pos, unsigned count) {
            for (unsigned g = 0; g < count; ++g) {
                const double x = pen + pos[g].x_offset / 64.0 * face.scale;
                const double y = pos[g].y_offset / 64.0 * face.scale;
                pen += pos[g].x_advance / 64.0 * face.scale;
                renderGlyph(m_library, face, info[g].codepoint, x, y, baseline, pile);
            }
        },
        [&](const Run &run) {
            bool cut = false;
            for (GlyphInk &gi : placeBoxes(missingBox, text, run.start, run.length,
                                           run.kind == Run::Kind::Boxes, baseline, pile.limit(), &pen, &cut))
                pile.keep(std::move(gi));
            if (cut)
                pile.markCut();
        });
    return pile.finish();
}
