// SPDX-License-Identifier: MIT
#include "FaceSubset.h"

#include <QList>

#include <hb-subset.h>
#include <hb.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "engine/FileBytes.h"

namespace {

constexpr quint64 kLargestFile = quint64(512) << 20;
// Each round of the cut reads the outlines of the glyphs it keeps, and a glyph made of others
// (a composite, an accented CFF glyph) names more; no font nests them this deep.
constexpr int kMostRounds = 8;

constexpr hb_tag_t tagOf(const char (&name)[5])
{
    return HB_TAG(name[0], name[1], name[2], name[3]);
}

// Tables the cut leaves out, and so never reads: embedded bitmaps (a printed page is drawn from
// outlines), SVG glyphs and baselines (Qt uses neither), justification, a signature that would no
// longer match, and old printer and hinting data.
constexpr hb_tag_t kDropped[] = {tagOf("EBDT"), tagOf("EBLC"), tagOf("EBSC"), tagOf("SVG "), tagOf("BASE"),
                                 tagOf("JSTF"), tagOf("DSIG"), tagOf("PCLT"), tagOf("LTSH")};
// Tables that shape text and that the subsetter cannot renumber: Apple's and Graphite's layout, and
// the old kerning table. A face with one of them keeps every glyph index, so they stay as they are.
constexpr hb_tag_t kShapingAsIs[] = {tagOf("kern"), tagOf("kerx"), tagOf("morx"), tagOf("mort"),
                                     tagOf("trak"), tagOf("feat"), tagOf("ankr"), tagOf("Feat"),
                                     tagOf("Glat"), tagOf("Gloc"), tagOf("Silf"), tagOf("Sill")};

template<std::size_t N> bool isAmong(const hb_tag_t (&tags)[N], hb_tag_t tag)
{
    return std::find(std::begin(tags), std::end(tags), tag) != std::end(tags);
}

// The file as large as it is, in memory that the system backs only where bytes were read into it:
// what was not read reads as zeros and costs nothing. Handed to HarfBuzz as one blob.
class SparseFile {
public:
    SparseFile() = default;
    SparseFile(const SparseFile &) = delete;
    SparseFile &operator=(const SparseFile &) = delete;
    ~SparseFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        hb_blob_destroy(m_blob);
    }

    bool open(const QByteArray &path)
    {
        // Never waits on what is not a regular file (a FIFO is not opened for reading).
        m_fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        struct stat st { };
        if (m_fd < 0 || ::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 12
            || quint64(st.st_size) > kLargestFile)
            return false;
        m_size = quint64(st.st_size);
        void *memory = ::mmap(nullptr, m_size, PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (memory == MAP_FAILED)
            return false;
        m_data = static_cast<unsigned char *>(memory);
        m_blob = hb_blob_create(reinterpret_cast<const char *>(m_data), unsigned(m_size),
                                HB_MEMORY_MODE_READONLY, new Memory {memory, m_size}, [](void *user) {
                                    const auto *mapped = static_cast<Memory *>(user);
                                    ::munmap(mapped->start, mapped->size);
                                    delete mapped;
                                });
        // A blob HarfBuzz could not make has given the memory up already.
        if (hb_blob_get_length(m_blob) == 0) {
            m_data = nullptr;
            m_size = 0;
            return false;
        }
        return true;
    }

    quint64 size() const { return m_size; }
    hb_blob_t *blob() const { return m_blob; }

    // Reads [offset, offset + length) of the file into the image, as far as the file goes. A file
    // cut short meanwhile leaves zeros.
    void read(quint64 offset, quint64 length)
    {
        if (offset >= m_size)
            return;
        length = std::min(length, m_size - offset);
        readFileBytes(m_fd, offset, m_data + offset, length);
    }

    // Big-endian numbers of the image; 0 beyond its end.
    quint32 number(quint64 at, unsigned bytes) const
    {
        quint32 n = 0;
        for (unsigned i = 0; i < bytes; ++i)
            n = (n << 8) | (at + i < m_size ? m_data[at + i] : 0u);
        return n;
    }
    quint32 u8(quint64 at) const { return number(at, 1); }
    quint32 u16(quint64 at) const { return number(at, 2); }
    quint32 u32(quint64 at) const { return number(at, 4); }

private:
    struct Memory {
        void *start;
        quint64 size;
    };
    int m_fd = -1;
    unsigned char *m_data = nullptr;
    quint64 m_size = 0;
    hb_blob_t *m_blob = nullptr;
};

struct Table {
    hb_tag_t tag = 0;
    quint64 offset = 0;
    quint64 length = 0;
};

// The table directory of face `index`, read into the image.
std::optional<std::vector<Table>> readDirectory(SparseFile &file, int index)
{
    file.read(0, 12);
    quint64 face = 0;
    if (file.u32(0) == tagOf("ttcf")) {
        if (index < 0 || quint64(index) >= file.u32(8))
            return std::nullopt;
        file.read(12 + 4 * quint64(index), 4);
        face = file.u32(12 + 4 * quint64(index));
        file.read(face, 12);
    } else if (index != 0) {
        return std::nullopt;
    }
    const quint32 version = file.u32(face);
    if (version != 0x00010000 && version != tagOf("OTTO") && version != tagOf("true"))
        return std::nullopt;
    const quint32 count = file.u16(face + 4);
    file.read(face + 12, 16 * quint64(count));
    std::vector<Table> tables;
    for (quint32 i = 0; i < count; ++i) {
        const quint64 at = face + 12 + 16 * quint64(i);
        tables.push_back({file.u32(at), file.u32(at + 8), file.u32(at + 12)});
    }
    return tables;
}

const Table *findTable(const std::vector<Table> &tables, hb_tag_t tag)
{
    const auto it =
        std::find_if(tables.begin(), tables.end(), [tag](const Table &t) { return t.tag == tag; });
    return it == tables.end() ? nullptr : &*it;
}

// Where the outline of each glyph lies in the file: glyph g from offset(g) to offset(g + 1) past
// `base`. The offsets are the TrueType glyph locations, or the CFF CharStrings index.
struct Outlines {
    quint64 base = 0;
    quint64 offsets = 0; // where the offsets start
    unsigned offsetSize = 0; // bytes of each; 0: no outlines to read glyph by glyph
    unsigned scale = 1; // short glyph locations count words
    quint32 glyphs = 0;
    // Whether a glyph may be made of others (a TrueType composite, an accented CFF glyph), whose
    // outlines are then read in a later round; CID-keyed CFF glyphs never are.
    enum class Parts { None, Composites, Accents } parts = Parts::None;

    quint64 offset(const SparseFile &file, quint32 glyph) const
    {
        return base + quint64(file.number(offsets + quint64(glyph) * offsetSize, offsetSize)) * scale;
    }
};

// A CFF INDEX at `at`: its header and offsets read into the image. Outlines of its entries.
std::optional<Outlines> readIndex(SparseFile &file, quint64 at)
{
    file.read(at, 3);
    Outlines index;
    index.glyphs = file.u16(at);
    index.offsetSize = file.u8(at + 2);
    if (index.glyphs == 0 || index.offsetSize < 1 || index.offsetSize > 4)
        return std::nullopt;
    index.offsets = at + 3;
    file.read(index.offsets, quint64(index.glyphs + 1) * index.offsetSize);
    // Offsets count from 1, from the byte before the data.
    index.base = index.offsets + quint64(index.glyphs + 1) * index.offsetSize - 1;
    return index;
}

// The operand of operator `op` in a CFF DICT that lies wholly in the image.
std::optional<qint64> dictOperand(const SparseFile &file, quint64 at, quint64 end, quint32 op)
{
    std::optional<qint64> last;
    while (at < end) {
        const quint32 b = file.u8(at);
        if (b <= 21) {
            const quint32 found = b == 12 ? 1200 + file.u8(at + 1) : b;
            at += b == 12 ? 2 : 1;
            if (found == op)
                return last;
            last.reset();
        } else if (b == 28) {
            last = qint16(file.u16(at + 1));
            at += 3;
        } else if (b == 29) {
            last = qint32(file.u32(at + 1));
            at += 5;
        } else if (b == 30) { // a real number: nibbles up to an 0xf
            for (++at; at < end && (file.u8(at) & 0x0f) != 0x0f && (file.u8(at) & 0xf0) != 0xf0; ++at) { }
            ++at;
            last.reset();
        } else if (b >= 32 && b <= 246) {
            last = qint64(b) - 139;
            at += 1;
        } else if (b >= 247 && b <= 254) {
            const qint64 n = (qint64(b >= 251 ? b - 251 : b - 247) << 8) + file.u8(at + 1) + 108;
            last = b >= 251 ? -n : n;
            at += 2;
        } else {
            at += 1;
        }
    }
    return std::nullopt;
}

// A CFF table read but for its glyph programs, and where those lie.
std::optional<Outlines> readCff(SparseFile &file, const Table &cff)
{
    file.read(cff.offset, 4);
    const std::optional<Outlines> names = readIndex(file, cff.offset + file.u8(cff.offset + 2));
    if (!names)
        return std::nullopt;
    const std::optional<Outlines> top = readIndex(file, names->offset(file, names->glyphs));
    if (!top)
        return std::nullopt;
    const quint64 dict = top->offset(file, 0);
    const quint64 dictEnd = top->offset(file, 1);
    if (dictEnd < dict || dictEnd - dict > (quint64(1) << 16))
        return std::nullopt;
    file.read(dict, dictEnd - dict);
    const std::optional<qint64> charStrings = dictOperand(file, dict, dictEnd, 17);
    if (!charStrings || *charStrings <= 0 || quint64(*charStrings) >= cff.length)
        return std::nullopt;
    std::optional<Outlines> glyphs = readIndex(file, cff.offset + quint64(*charStrings));
    if (!glyphs)
        return std::nullopt;
    // The registry of a CID-keyed font.
    constexpr quint32 kRos = 1230;
    glyphs->parts = dictOperand(file, dict, dictEnd, kRos) ? Outlines::Parts::None : Outlines::Parts::Accents;
    // All the rest: the dictionaries, the subroutines the programs call, the character set.
    const quint64 from = std::clamp(glyphs->offset(file, 0), cff.offset, cff.offset + cff.length);
    const quint64 to = std::clamp(glyphs->offset(file, glyphs->glyphs), from, cff.offset + cff.length);
    file.read(cff.offset, from - cff.offset);
    file.read(to, cff.offset + cff.length - to);
    return glyphs;
}

// The TrueType glyph locations, read with the other tables already.
std::optional<Outlines> trueTypeOutlines(const SparseFile &file, const std::vector<Table> &tables)
{
    const Table *glyf = findTable(tables, tagOf("glyf"));
    const Table *loca = findTable(tables, tagOf("loca"));
    const Table *head = findTable(tables, tagOf("head"));
    if (!glyf || !loca || !head || head->length < 54)
        return std::nullopt;
    Outlines outlines;
    outlines.base = glyf->offset;
    outlines.offsets = loca->offset;
    const bool longOffsets = file.u16(head->offset + 50) != 0;
    outlines.offsetSize = longOffsets ? 4 : 2;
    outlines.scale = longOffsets ? 1 : 2;
    outlines.glyphs = quint32(loca->length / outlines.offsetSize);
    outlines.glyphs = outlines.glyphs > 0 ? outlines.glyphs - 1 : 0;
    outlines.parts = Outlines::Parts::Composites;
    return outlines;
}

// Every table of the face but those the cut leaves out, its glyph outlines left for later; where
// they lie. Nothing when the face has no outlines the cut can keep.
std::optional<Outlines> readTables(SparseFile &file, const std::vector<Table> &tables)
{
    const Table *cff = findTable(tables, tagOf("CFF "));
    for (const Table &t : tables) {
        if (!isAmong(kDropped, t.tag) && t.tag != tagOf("glyf") && &t != cff)
            file.read(t.offset, t.length);
    }
    if (findTable(tables, tagOf("glyf")))
        return trueTypeOutlines(file, tables);
    if (cff)
        return readCff(file, *cff);
    // CFF2 outlines are read whole: few fonts have them, none of them large.
    if (findTable(tables, tagOf("CFF2")))
        return Outlines {};
    return std::nullopt;
}

// Reads the outlines of the glyphs the plan keeps that were not read yet; whether one of them may
// be made of others, which the next plan then keeps too.
bool readKeptOutlines(SparseFile &file, const Outlines &outlines, hb_subset_plan_t *plan,
                      std::vector<bool> &read)
{
    bool parts = false;
    const auto readGlyph = [&](hb_codepoint_t g) {
        if (outlines.offsetSize == 0 || g >= outlines.glyphs || read[g])
            return;
        const quint64 from = outlines.offset(file, g);
        const quint64 to = outlines.offset(file, g + 1);
        if (to > from && to - from <= file.size())
            file.read(from, to - from);
        read[g] = true;
        // A TrueType glyph of a negative number of contours is a composite.
        parts |= outlines.parts == Outlines::Parts::Accents
            || (outlines.parts == Outlines::Parts::Composites && to > from && qint16(file.u16(from)) < 0);
    };
    // The kept glyphs are numbered from 0 in the cut, unless they keep their indices.
    const hb_map_t *newToOld = hb_subset_plan_new_to_old_glyph_mapping(plan);
    const unsigned kept = hb_map_get_population(newToOld);
    hb_codepoint_t numbered = 0;
    for (; numbered < kept && hb_map_has(newToOld, numbered); ++numbered)
        readGlyph(hb_map_get(newToOld, numbered));
    if (numbered < kept) {
        const hb_map_t *oldToNew = hb_subset_plan_old_to_new_glyph_mapping(plan);
        for (hb_codepoint_t g = 0; g < outlines.glyphs; ++g) {
            if (hb_map_has(oldToNew, g))
                readGlyph(g);
        }
    }
    return parts;
}

// The characters whose glyphs can draw `text` in a face that maps them. Qt gives a character to
// the face only where the face maps it, and the shaper may still draw it with others that the
// face maps: composed or decomposed, mirrored in right-to-left text, as a presentation form (Arabic
// in a face without Arabic layout, Hebrew with its points), as a space, a hyphen for a
// non-breaking one.
void addCharacters(hb_set_t *characters, const QString &text)
{
    const QString forms[] = {text, text.normalized(QString::NormalizationForm_D),
                             text.normalized(QString::NormalizationForm_C)};
    for (const QString &form : forms) {
        for (const char32_t c : form.toUcs4()) {
            hb_set_add(characters, c);
            hb_set_add(characters, QChar::mirroredChar(c));
            // A symbol font maps its characters at U+F0xx, where Qt looks for U+00xx too.
            if (c < 0x100)
                hb_set_add(characters, 0xF000 | c);
        }
    }
    hb_set_add(characters, U' ');
    if (hb_set_has(characters, 0x2011))
        hb_set_add(characters, 0x2010);
    // Presentation forms and what each is made of, gathered once.
    static const std::vector<std::pair<char32_t, QList<uint>>> presentationForms = [] {
        std::vector<std::pair<char32_t, QList<uint>>> forms;
        for (const auto &[first, last] : {std::pair(0xFB00u, 0xFDFFu), std::pair(0xFE70u, 0xFEFFu)}) {
            for (char32_t c = first; c <= last; ++c) {
                if (QList<uint> parts = QChar::decomposition(c).toUcs4(); !parts.isEmpty())
                    forms.emplace_back(c, std::move(parts));
            }
        }
        return forms;
    }();
    for (const auto &[form, parts] : presentationForms) {
        if (std::all_of(parts.begin(), parts.end(), [&](uint p) { return hb_set_has(characters, p); }))
            hb_set_add(characters, form);
    }
}

// The characters by which fontconfig tells whether the face is monospaced: the first, in the order
// of the character map, with each of the first three advance widths it finds (widths within 3% of
// each other counting as one). Qt takes a face for monospaced as fontconfig does, and then falls
// back to monospaced faces for the characters the face lacks.
void addSpacingWitnesses(hb_set_t *characters, hb_face_t *face)
{
    hb_set_t *mapped = hb_set_create();
    hb_face_collect_unicodes(face, mapped);
    hb_font_t *font = hb_font_create(face);
    std::vector<hb_position_t> widths;
    for (hb_codepoint_t c = HB_SET_VALUE_INVALID; widths.size() < 3 && hb_set_next(mapped, &c);) {
        hb_codepoint_t glyph = 0;
        if (!hb_font_get_nominal_glyph(font, c, &glyph))
            continue;
        const hb_position_t width = hb_font_get_glyph_h_advance(font, glyph);
        const auto alike = [width](hb_position_t w) {
            return std::abs(width - w) <= std::max(std::abs(width), std::abs(w)) / 33;
        };
        if (width != 0 && std::none_of(widths.begin(), widths.end(), alike)) {
            widths.push_back(width);
            hb_set_add(characters, c);
        }
    }
    hb_font_destroy(font);
    hb_set_destroy(mapped);
}

// What the cut keeps: the characters that draw the text, every name in every language, every
// layout feature (Qt applies no others than the shaper's defaults, but a face's kerning may hang
// on a feature the subsetter would drop with its script). As is: every glyph at its index, and the
// layout tables whole.
hb_subset_input_t *subsetInput(hb_face_t *face, const QString &text, bool asIs)
{
    hb_subset_input_t *input = hb_subset_input_create_or_fail();
    if (!input)
        return nullptr;
    addCharacters(hb_subset_input_unicode_set(input), text);
    addSpacingWitnesses(hb_subset_input_unicode_set(input), face);
    for (const hb_subset_sets_t all :
         {HB_SUBSET_SETS_NAME_ID, HB_SUBSET_SETS_NAME_LANG_ID, HB_SUBSET_SETS_LAYOUT_FEATURE_TAG}) {
        hb_set_clear(hb_subset_input_set(input, all));
        hb_set_invert(hb_subset_input_set(input, all));
    }
    hb_set_t *dropped = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
    hb_set_clear(dropped);
    for (const hb_tag_t tag : kDropped)
        hb_set_add(dropped, tag);
    // The face's own box for a character no face has, the old Macintosh names too, and the
    // character ranges the face claims as it claims them.
    unsigned flags = HB_SUBSET_FLAGS_NOTDEF_OUTLINE | HB_SUBSET_FLAGS_NAME_LEGACY
        | HB_SUBSET_FLAGS_NO_PRUNE_UNICODE_RANGES;
    if (asIs) {
        flags |= HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_PASSTHROUGH_UNRECOGNIZED;
        for (const hb_tag_t tag : {tagOf("GDEF"), tagOf("GSUB"), tagOf("GPOS")})
            hb_set_add(hb_subset_input_set(input, HB_SUBSET_SETS_NO_SUBSET_TABLE_TAG), tag);
        // The last glyph keeps the glyph count, which the tables kept whole may be checked against.
        if (const unsigned count = hb_face_get_glyph_count(face); count > 0)
            hb_set_add(hb_subset_input_glyph_set(input), count - 1);
    }
    hb_subset_input_set_flags(input, flags);
    return input;
}

// A cut: the font file of the face cut down, and which glyph of it each kept glyph became.
struct Cut {
    QByteArray font;
    hb_map_t *glyphs = nullptr; // old index to new

    Cut() = default;
    Cut(const Cut &) = delete;
    Cut &operator=(const Cut &) = delete;
    Cut(Cut &&other) noexcept
        : font(std::move(other.font))
        , glyphs(std::exchange(other.glyphs, nullptr))
    {
    }
    Cut &operator=(Cut &&other) noexcept
    {
        std::swap(font, other.font);
        std::swap(glyphs, other.glyphs);
        return *this;
    }
    ~Cut() { hb_map_destroy(glyphs); }
};

// What a cut keeps beside what HarfBuzz's subsetter makes of the face.
struct Keep {
    bool asIs = false; // every glyph at its index, the layout tables whole
    // An empty bitmap location table where the face has embedded bitmaps: Qt takes the line
    // height of such a face from FreeType, of any other from its tables, which may differ.
    bool bitmaps = false;
};

// The cut of `face`, reading the outlines of what each round keeps until a round needs no more.
Cut cut(SparseFile &file, hb_face_t *face, const Outlines &outlines, const QString &text, Keep keep)
{
    hb_subset_input_t *input = subsetInput(face, text, keep.asIs);
    if (!input)
        return {};
    std::vector<bool> read(outlines.glyphs, false);
    hb_subset_plan_t *plan = nullptr;
    for (int round = 0; round < kMostRounds && !plan; ++round) {
        plan = hb_subset_plan_create_or_fail(face, input);
        if (plan && readKeptOutlines(file, outlines, plan, read)) {
            hb_subset_plan_destroy(plan);
            plan = nullptr;
        }
    }
    hb_subset_input_destroy(input);
    Cut result;
    if (!plan)
        return result;
    hb_face_t *subset = hb_subset_plan_execute_or_fail(plan);
    result.glyphs = hb_map_copy(hb_subset_plan_old_to_new_glyph_mapping(plan));
    hb_subset_plan_destroy(plan);
    if (!subset)
        return result;
    if (keep.bitmaps) {
        static const char noStrikes[] = {0, 2, 0, 0, 0, 0, 0, 0}; // version 2.0, no sizes
        hb_blob_t *table =
            hb_blob_create(noStrikes, sizeof noStrikes, HB_MEMORY_MODE_READONLY, nullptr, nullptr);
        hb_face_builder_add_table(subset, tagOf("EBLC"), table);
        hb_blob_destroy(table);
    }
    hb_blob_t *blob = hb_face_reference_blob(subset);
    unsigned length = 0;
    const char *data = hb_blob_get_data(blob, &length);
    result.font = QByteArray(data, qsizetype(length));
    hb_blob_destroy(blob);
    hb_face_destroy(subset);
    return result;
}

// The runs of `text` (lines) that Qt shapes with a face: those of the characters the face maps (the
// others go to fallback faces), cut where the script changes.
QStringList runsOf(hb_font_t *font, const QString &text)
{
    QStringList runs;
    QString run;
    QChar::Script script = QChar::Script_Common;
    for (const char32_t c : text.toUcs4()) {
        hb_codepoint_t glyph = 0;
        const QChar::Script s = QChar::script(c);
        const bool joins = s <= QChar::Script_Common || script <= QChar::Script_Common || s == script;
        if (c == U'\n' || !hb_font_get_nominal_glyph(font, c, &glyph) || !joins) {
            if (!run.isEmpty())
                runs << run;
            run.clear();
            script = QChar::Script_Common;
        }
        if (glyph == 0)
            continue;
        run += QString::fromUcs4(&c, 1);
        if (s > QChar::Script_Common)
            script = s;
    }
    if (!run.isEmpty())
        runs << run;
    return runs;
}

struct Shaped {
    std::vector<hb_glyph_info_t> glyphs;
    std::vector<hb_glyph_position_t> positions;
};

Shaped shape(hb_font_t *font, const QString &run)
{
    hb_buffer_t *buffer = hb_buffer_create();
    hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t *>(run.utf16()), int(run.size()), 0,
                        int(run.size()));
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t *glyphs = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t *positions = hb_buffer_get_glyph_positions(buffer, &count);
    Shaped shaped {{glyphs, glyphs + count}, {positions, positions + count}};
    hb_buffer_destroy(buffer);
    return shaped;
}

// Whether HarfBuzz shapes the text with the cut exactly as with the whole face: the same glyphs
// (as the cut numbers them), in the same places. A cut whose glyphs have no part in a lookup or a
// table of the face's layout loses it, and the shaper may then place marks or kern its own way.
bool shapesAlike(hb_face_t *whole, const Cut &cut, const QString &text)
{
    hb_blob_t *blob = hb_blob_create(cut.font.constData(), unsigned(cut.font.size()), HB_MEMORY_MODE_READONLY,
                                     nullptr, nullptr);
    hb_face_t *face = hb_face_create(blob, 0);
    hb_font_t *cutFont = hb_font_create(face);
    hb_font_t *wholeFont = hb_font_create(whole);
    bool alike = true;
    for (const QString &run : runsOf(wholeFont, text)) {
        const Shaped a = shape(wholeFont, run);
        const Shaped b = shape(cutFont, run);
        alike = alike && a.glyphs.size() == b.glyphs.size();
        for (std::size_t i = 0; alike && i < a.glyphs.size(); ++i) {
            const hb_glyph_position_t &p = a.positions[i];
            const hb_glyph_position_t &q = b.positions[i];
            alike = a.glyphs[i].cluster == b.glyphs[i].cluster
                && hb_map_get(cut.glyphs, a.glyphs[i].codepoint) == b.glyphs[i].codepoint
                && p.x_advance == q.x_advance && p.y_advance == q.y_advance && p.x_offset == q.x_offset
                && p.y_offset == q.y_offset;
        }
    }
    hb_font_destroy(wholeFont);
    hb_font_destroy(cutFont);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    return alike;
}

} // namespace

QByteArray subsetFace(const QByteArray &path, int index, const QString &text, const QString &more)
{
    SparseFile file;
    if (!file.open(path))
        return {};
    const std::optional<std::vector<Table>> tables = readDirectory(file, index);
    if (!tables)
        return {};
    const std::optional<Outlines> outlines = readTables(file, *tables);
    if (!outlines)
        return {};
    Keep keep;
    for (const Table &t : *tables) {
        keep.asIs |= isAmong(kShapingAsIs, t.tag);
        keep.bitmaps |= t.tag == tagOf("EBLC") || t.tag == tagOf("CBLC") || t.tag == tagOf("bdat");
    }
    hb_face_t *face = hb_face_create(file.blob(), unsigned(index));
    const QString characters = more.isEmpty() ? text : text + QLatin1Char('\n') + more;
    Cut subset = cut(file, face, *outlines, characters, keep);
    // Where the cut would shape the text otherwise, its layout stays whole; where even that is not
    // enough (a shaper that makes up layout from every character the face maps), nothing is cut.
    bool alike = !subset.font.isEmpty() && shapesAlike(face, subset, text);
    if (!alike && !keep.asIs && !subset.font.isEmpty()) {
        keep.asIs = true;
        subset = cut(file, face, *outlines, characters, keep);
        alike = !subset.font.isEmpty() && shapesAlike(face, subset, text);
    }
    hb_face_destroy(face);
    return alike ? subset.font : QByteArray();
}
