// SPDX-License-Identifier: MIT
#include "FontInfo.h"

#include <QByteArray>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BDF_H
#include FT_FONT_FORMATS_H
#include FT_MULTIPLE_MASTERS_H
#include FT_TRUETYPE_TABLES_H
#include FT_TYPE1_TABLES_H

#include <algorithm>
#include <array>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

#include "engine/FaceSession.h"

namespace {

// A name table holds at most 65,535 records of at most 64 KB each, all of them within 128 KB of
// string storage: anything beyond this is not a name table worth reading.
constexpr FT_ULong kMaxNameTableBytes = 1024 * 1024;
// Records of one name ID that are tried before the first one that reads as text is given up on:
// thousands of empty or undecodable records cost no more than a few.
constexpr int kMaxDecodes = 16;
// Properties of Type 1 and bitmap fonts are C strings; a name is not longer than a name record.
constexpr std::size_t kMaxPropertyBytes = 65535;
// Upper bound on the axes readAxes copies, whatever count the font claims.
constexpr FT_UInt kMaxAxes = 64;
// The highest Unicode code point. countCharacters stops beyond it, which also bounds its loop.
constexpr FT_ULong kLastCodePoint = 0x10FFFF;

// The name IDs readOpened looks up in an sfnt face's name table. Faces without that table get what
// readOwnNames finds instead.
constexpr std::array<int, 9> kNameIds {NameId::Copyright,    NameId::UniqueId, NameId::Version,
                                       NameId::Manufacturer, NameId::Designer, NameId::VendorUrl,
                                       NameId::DesignerUrl,  NameId::Licence,  NameId::LicenceUrl};

// Mac OS Roman, bytes 0x80 to 0xFF.
constexpr std::array<char16_t, 128> kMacRoman {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5,
    0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4,
    0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6,
    0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265,
    0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF,
    0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5,
    0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044,
    0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9,
    0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7};

// Values are read by position until fontconfig has no more, so a property the pattern lacks gives
// an empty list. The strings belong to the pattern and are copied here.
QStringList stringValues(FcPattern *p, const char *object)
{
    QStringList out;
    FcChar8 *value = nullptr;
    for (int i = 0; FcPatternGetString(p, object, i, &value) == FcResultMatch; ++i)
        out << QString::fromUtf8(reinterpret_cast<const char *>(value));
    return out;
}

// The first value of the property, or `fallback` when it is absent or cannot be read as one
// integer, as with a range.
int intValue(FcPattern *p, const char *object, int fallback)
{
    int value = fallback;
    return FcPatternGetInteger(p, object, 0, &value) == FcResultMatch ? value : fallback;
}

// The language codes of a pattern in sorted order; empty when it records none.
QStringList languages(FcPattern *p)
{
    QStringList out;
    FcLangSet *langs = nullptr;
    if (FcPatternGetLangSet(p, FC_LANG, 0, &langs) != FcResultMatch || !langs)
        return out;
    // The language set belongs to the pattern, but the string set made from it is the caller's and
    // must be destroyed here, as must the list that walks it.
    FcStrSet *set = FcLangSetGetLangs(langs);
    if (!set)
        return out;
    if (FcStrList *list = FcStrListCreate(set)) {
        while (FcChar8 *code = FcStrListNext(list))
            out << QString::fromUtf8(reinterpret_cast<const char *>(code));
        FcStrListDone(list);
    }
    FcStrSetDestroy(set);
    out.sort();
    return out;
}

// The place of `name` among a face's family names, or -1. Compared as fontconfig keeps them, so
// that the patterns of other families cost no conversion.
int familyIndex(FcPattern *p, const QByteArray &name)
{
    // Bytes are compared exactly, so letter case counts.
    FcChar8 *value = nullptr;
    for (int i = 0; FcPatternGetString(p, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
        if (name == reinterpret_cast<const char *>(value))
            return i;
    }
    return -1;
}

// What a list name stands for: a family name of the faces, or "Name [Foundry]" for the faces of
// one foundry named Name.
struct Wanted {
    QByteArray family;
    // Empty when the list name has no " [Foundry]" ending, which turns the foundry search in
    // collect off.
    QByteArray base;
    QString foundry;
};

// A face of the wanted family goes into `exact`, one of the foundry's into `ofFoundry`. The style
// goes with the family name where the font gives one per family name.
void collect(FcPattern *p, const Wanted &wanted, std::vector<FaceStyle> *exact,
             std::vector<FaceStyle> *ofFoundry)
{
    // Fontconfig lists a variable font as one pattern with ranges of weight and width, and also as
    // its named instances. Only the pattern of ranges is skipped, since it is no single style.
    FcBool variable = FcFalse;
    if (FcPatternGetBool(p, FC_VARIABLE, 0, &variable) == FcResultMatch && variable)
        return;
    int k = familyIndex(p, wanted.family);
    std::vector<FaceStyle> *into = exact;
    // The foundry reading is tried only when the whole name is no family of this face, so a family
    // really called "Foo [Bar]" is still found as itself.
    if (k < 0 && !wanted.base.isEmpty()) {
        FcChar8 *value = nullptr;
        const QString own = FcPatternGetString(p, FC_FOUNDRY, 0, &value) == FcResultMatch
            ? QString::fromUtf8(reinterpret_cast<const char *>(value))
            : QString();
        // The foundry is compared without letter case, the family name with it. A face that states
        // no foundry counts as having an empty one.
        k = own.compare(wanted.foundry, Qt::CaseInsensitive) == 0 ? familyIndex(p, wanted.base) : -1;
        into = ofFoundry;
    }
    FcChar8 *file = nullptr;
    if (k < 0 || FcPatternGetString(p, FC_FILE, 0, &file) != FcResultMatch)
        return;
    FaceStyle s;
    s.ref = FaceRef {QByteArray(reinterpret_cast<const char *>(file)), intValue(p, FC_INDEX, 0)};
    const QStringList styles = stringValues(p, FC_STYLE);
    // Styles pair with family names only when there are as many of each. With families "Foo", "Foo
    // Light" and styles "Light", "Regular", k = 1 gives "Regular"; with the single style "Light"
    // it gives "Light".
    s.style = styles.size() == stringValues(p, FC_FAMILY).size() ? styles.value(k) : styles.value(0);
    // The fallbacks are fontconfig's regular weight, normal width and upright slant.
    s.weight = intValue(p, FC_WEIGHT, 80);
    s.width = intValue(p, FC_WIDTH, 100);
    s.slant = intValue(p, FC_SLANT, 0);
    FcChar8 *format = nullptr;
    if (FcPatternGetString(p, FC_FONTFORMAT, 0, &format) == FcResultMatch)
        s.format = QString::fromLatin1(reinterpret_cast<const char *>(format));
    s.languages = languages(p);
    into->push_back(std::move(s));
}

} // namespace

// The styles of an installed family. One pass over the fonts fills both lists; faces found by
// foundry count only when no face carries the whole name. An unknown name gives an empty result.
std::vector<FaceStyle> familyStyles(const QString &family)
{
    std::vector<FaceStyle> exact;
    std::vector<FaceStyle> ofFoundry;
    Wanted wanted {family.toUtf8(), {}, {}};
    if (family.endsWith(QLatin1Char(']'))) {
        // For "Foo [Bar]", 9 characters long, `open` is 3: the base is "Foo" and the foundry the 9
        // - 3 - 3 = 3 characters from position 5, "Bar". An ending with nothing before it is not
        // split.
        const qsizetype open = family.lastIndexOf(QLatin1String(" ["));
        if (open > 0) {
            wanted.base = family.left(open).toUtf8();
            wanted.foundry = family.mid(open + 2, family.size() - open - 3);
        }
    }
    // Holds a reference to the current configuration, so that its font sets stay valid during the
    // loop even if another one becomes current. It is released once collect has copied what it
    // needs.
    FcConfig *config = FcConfigReference(nullptr);
    if (!config)
        return exact;
    // Fonts the system configuration lists and fonts added by the application are separate sets;
    // either may be null.
    for (const FcSetName which : {FcSetSystem, FcSetApplication}) {
        if (FcFontSet *set = FcConfigGetFonts(config, which)) {
            for (int i = 0; i < set->nfont; ++i)
                collect(set->fonts[i], wanted, &exact, &ofFoundry);
        }
    }
    FcConfigDestroy(config);
    std::vector<FaceStyle> &faces = exact.empty() ? ofFoundry : exact;
    // File and index come last so that faces alike in all else still have a fixed order, whatever
    // order fontconfig lists them in.
    std::sort(faces.begin(), faces.end(), [](const FaceStyle &a, const FaceStyle &b) {
        return std::forward_as_tuple(a.width, a.weight, a.slant, a.style, a.ref.file, a.ref.index)
            < std::forward_as_tuple(b.width, b.weight, b.slant, b.style, b.ref.file, b.ref.index);
    });
    // `faces` is a reference to one of the two local vectors, so without the move the whole list
    // would be copied.
    return std::move(faces);
}

// The same for faces given as records, without asking fontconfig. A face matches by any of its
// family names, or by its first one with the foundry in brackets; both kinds go into one list, and
// its first style name is used.
std::vector<FaceStyle> familyStyles(const QString &family, const std::vector<FontRecord> &faces)
{
    std::vector<FaceStyle> found;
    for (const FontRecord &r : faces) {
        const QString main = r.families.value(0);
        const bool named = r.families.contains(family)
            || (!r.foundry.isEmpty() && family == main + QStringLiteral(" [") + r.foundry + QLatin1Char(']'));
        if (!named)
            continue;
        FaceStyle face;
        face.ref = FaceRef {r.file, r.index, nullptr};
        face.style = r.styles.value(0);
        face.weight = r.weight;
        face.width = r.width;
        face.slant = r.slant;
        face.format = r.format;
        found.push_back(std::move(face));
    }
    // The same order as for installed families, so both kinds of list read alike.
    std::sort(found.begin(), found.end(), [](const FaceStyle &a, const FaceStyle &b) {
        return std::forward_as_tuple(a.width, a.weight, a.slant, a.style, a.ref.file, a.ref.index)
            < std::forward_as_tuple(b.width, b.weight, b.slant, b.style, b.ref.file, b.ref.index);
    });
    return found;
}

namespace {

// The name table as it is in the file, read once and within bounds; a name is decoded only when
// it is the one chosen.
class NameTable {
public:
    explicit NameTable(FT_Face ft)
    {
        // With a null buffer and length 0, FreeType only reports the table's size. Every early
        // return leaves m_count at 0, so pick then finds nothing.
        FT_ULong length = 0;
        if (!FT_IS_SFNT(ft)
            || FT_Load_Sfnt_Table(ft, FT_MAKE_TAG('n', 'a', 'm', 'e'), 0, nullptr, &length) != 0)
            return;
        length = std::min(length, kMaxNameTableBytes);
        m_data.resize(qsizetype(length));
        if (length < 6
            || FT_Load_Sfnt_Table(ft, FT_MAKE_TAG('n', 'a', 'm', 'e'), 0,
                                  reinterpret_cast<FT_Byte *>(m_data.data()), &length)
                != 0) {
            m_data.clear();
            return;
        }
        // The header takes 6 bytes and each record 12, so the stated count is cut to what was
        // read: 100 bytes hold at most (100 - 6) / 12 = 7 records.
        m_count = std::min<int>(u16(2), int((length - 6) / 12));
        m_storage = u16(4);
        // In a format 1 table the count of language tags follows the last record, and the tag
        // records start 2 bytes later.
        if (u16(0) == 1 && 6 + 12 * m_count + 2 <= int(length)) {
            m_tagCount = u16(6 + 12 * m_count);
            m_tags = 6 + 12 * m_count + 2;
        }
    }

    // The best record of `id` that reads as text: Windows US English, other Windows English, any
    // other English, then the first.
    QString pick(int id) const
    {
        QString best;
        // One worse than any rank, so the first readable record is taken whatever its language.
        // After that only a strictly better rank replaces it: of ranks 3, 1, 1, 0, all readable,
        // the third is never decoded.
        int bestRank = 4;
        int decodes = 0;
        for (int i = 0; i < m_count && bestRank > 0 && decodes < kMaxDecodes; ++i) {
            const int at = 6 + 12 * i;
            if (u16(at + 6) != id || u16(at + 8) == 0)
                continue;
            const int rank = this->rank(u16(at), u16(at + 4));
            if (rank >= bestRank)
                continue;
            ++decodes;
            const QString text = decode(u16(at), u16(at + 2), m_storage + u16(at + 10), u16(at + 8));
            // An unreadable record leaves bestRank as it was, so a later record of the same rank
            // still gets its turn.
            if (!text.isEmpty()) {
                best = text;
                bestRank = rank;
            }
        }
        return best;
    }

private:
    // A big-endian number, or 0 outside the table. Callers use offsets from the font itself and
    // rely on this instead of checking each one.
    int u16(int at) const
    {
        if (at < 0 || at + 2 > m_data.size())
            return 0;
        return (uchar(m_data[at]) << 8) | uchar(m_data[at + 1]);
    }

    // Whether a language tag of a format 1 table is English ("en", "en-GB", ...).
    bool englishTag(int language) const
    {
        // Languages from 0x8000 on are positions in the tag list, whose records are 4 bytes:
        // length, then offset. 0x8002 is the third, at m_tags + 8. Tags are stored as UTF-16,
        // hence platform 0 for decode.
        const int k = language - 0x8000;
        if (k < 0 || k >= m_tagCount)
            return false;
        const QString tag = decode(0, 0, m_storage + u16(m_tags + 4 * k + 2), u16(m_tags + 4 * k));
        return tag.compare(QLatin1String("en"), Qt::CaseInsensitive) == 0
            || tag.startsWith(QLatin1String("en-"), Qt::CaseInsensitive);
    }

    int rank(int platform, int language) const
    {
        if (platform == 3 && language == 0x0409)
            return 0;
        // Below 0x8000 the low ten bits are the primary language: British English, 0x0809, gives
        // 0x09 like US English.
        if (platform == 3 && (language < 0x8000 ? (language & 0x3FF) == 0x09 : englishTag(language)))
            return 1;
        // Language 0 on the Macintosh platform is English; the Unicode platform can tell its
        // language only by a tag.
        if ((platform == 1 && language == 0) || (platform == 0 && englishTag(language)))
            return 2;
        return 3;
    }

    // The text of a record, or an empty string for an encoding that cannot be read.
    QString decode(int platform, int encoding, int offset, int length) const
    {
        // The sum cannot overflow: offset and length are made of 16-bit values, three at most.
        if (offset < 0 || length <= 0 || offset + length > m_data.size())
            return {};
        const auto *bytes = reinterpret_cast<const uchar *>(m_data.constData()) + offset;
        QString text;
        const bool utf16 = platform == 0
            || (platform == 3 && (encoding == 0 || encoding == 1 || encoding == 10))
            || (platform == 2 && encoding == 1);
        if (utf16) {
            text.reserve(length / 2);
            // An odd last byte is dropped. Surrogate pairs pass through unchanged, as QString
            // holds UTF-16 too.
            for (int i = 0; i + 1 < length; i += 2)
                text += QChar(char16_t((bytes[i] << 8) | bytes[i + 1]));
        } else if (platform == 1 && encoding == 0) {
            text.reserve(length);
            for (int i = 0; i < length; ++i)
                text += QChar(bytes[i] < 0x80 ? char16_t(bytes[i]) : kMacRoman[bytes[i] - 0x80]);
        } else if (platform == 2) {
            text = QString::fromLatin1(reinterpret_cast<const char *>(bytes), length);
        } else {
            return {};
        }
        // A record of nothing but NULs and spaces becomes empty here, so pick treats it as
        // unreadable.
        return text.remove(QChar(0)).trimmed();
    }

    QByteArray m_data;
    // Records that lie wholly within m_data, not the number the table states.
    int m_count = 0;
    int m_storage = 0;
    int m_tagCount = 0;
    int m_tags = 0;
};

// Text of a C string property, read as Latin-1 and cut at kMaxPropertyBytes; null gives an empty
// string.
QString propertyText(const char *value)
{
    if (!value)
        return {};
    const std::size_t length = strnlen(value, kMaxPropertyBytes);
    return QString::fromLatin1(value, qsizetype(length)).remove(QChar(0)).trimmed();
}

// Names of faces without a name table. Both sources are asked whatever the format, since FreeType
// returns an error where one does not apply.
void readOwnNames(FT_Face ft, FaceDetails &d)
{
    PS_FontInfoRec info {};
    if (FT_Get_PS_Font_Info(ft, &info) == 0) {
        d.names[NameId::Version] = propertyText(info.version);
        d.names[NameId::Copyright] = propertyText(info.notice);
    }
    BDF_PropertyRec prop {};
    for (const auto &[name, id] :
         {std::pair {"COPYRIGHT", NameId::Copyright}, std::pair {"FOUNDRY", NameId::Manufacturer}}) {
        // The value is a union: only an atom holds a string pointer, and an integer property read
        // as one would be a wild address.
        if (FT_Get_BDF_Property(ft, name, &prop) == 0 && prop.type == BDF_PROPERTY_TYPE_ATOM)
            d.names[id] = propertyText(prop.u.atom);
    }
    // The assignments above also store empty texts; removing them means that a name present has
    // something to show.
    std::erase_if(d.names, [](const auto &entry) { return entry.second.isEmpty(); });
}

// The container is told from the file's first bytes, the rest from FreeType. `name` is set only
// when the format is none of those listed.
FaceFormat formatOf(FT_Face ft, const QByteArray &file, QString *name)
{
    // WOFF and WOFF2 are unpacked by FreeType, which then reports what they hold.
    char magic[4] = {};
    // O_NONBLOCK keeps the open from waiting on a FIFO. The check for a regular file is made on
    // the open descriptor, so it concerns the very file that is read.
    const int fd = ::open(file.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0) {
        struct stat st { };
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)
            || ::pread(fd, magic, sizeof magic, 0) != sizeof magic)
            std::memset(magic, 0, sizeof magic);
        ::close(fd);
    }
    if (std::memcmp(magic, "wOFF", 4) == 0)
        return FaceFormat::Woff;
    if (std::memcmp(magic, "wOF2", 4) == 0)
        return FaceFormat::Woff2;
    const char *format = FT_Get_Font_Format(ft);
    const QLatin1String f(format ? format : "");
    if (f == QLatin1String("TrueType"))
        return FaceFormat::TrueType;
    // FreeType reports "CFF" for bare CFF files too; those are no sfnt and end up as Other, with
    // the name "CFF".
    if (f == QLatin1String("CFF") && FT_IS_SFNT(ft)) {
        FT_ULong length = 0;
        const bool cff2 = FT_Load_Sfnt_Table(ft, FT_MAKE_TAG('C', 'F', 'F', '2'), 0, nullptr, &length) == 0;
        return cff2 ? FaceFormat::OpenTypeCff2 : FaceFormat::OpenTypeCff;
    }
    if (f == QLatin1String("Type 1"))
        return FaceFormat::Type1;
    if (f == QLatin1String("PCF"))
        return FaceFormat::Pcf;
    if (f == QLatin1String("BDF"))
        return FaceFormat::Bdf;
    *name = QString(f);
    return f.isEmpty() ? FaceFormat::Unknown : FaceFormat::Other;
}

// Code points of the face's character map (Unicode where it has one) that lead to a glyph.
int countCharacters(FT_Face ft)
{
    // -1 tells a face without a character map from one whose map is empty, which counts 0.
    if (!ft->charmap)
        return -1;
    int count = 0;
    FT_UInt glyph = 0;
    // FreeType walks the map in ascending order and sets the glyph to 0 when no character is left.
    for (FT_ULong code = FT_Get_First_Char(ft, &glyph); glyph != 0 && code <= kLastCodePoint;
         code = FT_Get_Next_Char(ft, code, &glyph))
        ++count;
    return count;
}

// The four bytes of a tag, highest first: 0x77676874 becomes "wght". Bytes that are not printable
// ASCII become "?", so the text always has four characters.
QString tagText(FT_ULong tag)
{
    QString text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto c = char16_t((tag >> shift) & 0xFF);
        text += c >= 0x20 && c < 0x7F ? QChar(c) : QChar(u'?');
    }
    return text;
}

void readAxes(FT_Face ft, const NameTable &names, FaceDetails &d)
{
    FT_MM_Var *mm = nullptr;
    if (!FT_HAS_MULTIPLE_MASTERS(ft) || FT_Get_MM_Var(ft, &mm) != 0 || !mm)
        return;
    for (FT_UInt i = 0; i < std::min(mm->num_axis, kMaxAxes); ++i) {
        const FT_Var_Axis &a = mm->axis[i];
        FaceAxis axis;
        axis.tag = tagText(a.tag);
        // An sfnt font names its axes through the name table; a Type 1 font has the name as a
        // string.
        axis.name = FT_IS_SFNT(ft) ? names.pick(int(a.strid)) : propertyText(a.name);
        // Axis values are 16.16 fixed-point: 26214400 / 65536 = 400.
        axis.minimum = double(a.minimum) / 65536.0;
        axis.defaultValue = double(a.def) / 65536.0;
        axis.maximum = double(a.maximum) / 65536.0;
        d.axes.push_back(std::move(axis));
    }
    // FT_Get_MM_Var allocated this description, and it must be freed through the library that the
    // face belongs to.
    FT_Done_MM_Var(ft->glyph->library, mm);
}

void readOpened(FT_Face ft, const FaceRef &ref, FaceDetails &d)
{
    // Set only here, so it tells details read from an open face from mere defaults.
    d.opened = true;
    d.format = formatOf(ft, ref.file, &d.formatName);
    d.variable = FT_HAS_MULTIPLE_MASTERS(ft);
    d.facesInFile = int(std::max<FT_Long>(ft->num_faces, 1));
    // The low 16 bits are the face's place in the file and the high ones a named instance: index
    // 0x20001 is instance 2 of the second face, so this gives 2.
    d.faceInFile = (ref.index & 0xFFFF) + 1;
    const NameTable names(ft);
    if (FT_IS_SFNT(ft)) {
        for (const int id : kNameIds) {
            const QString text = names.pick(id);
            if (!text.isEmpty())
                d.names[id] = text;
        }
    } else {
        readOwnNames(ft, d);
    }
    // FreeType marks a missing OS/2 table with version 0xFFFF; embedding and vendorId then keep
    // their defaults.
    if (const auto *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
        os2 && os2->version != 0xFFFF) {
        d.embedding = int(os2->fsType);
        // Four letters, padded with spaces; anything that is no printable letter is left out.
        for (const FT_Char c : os2->achVendID) {
            if (c >= 0x20 && c < 0x7F)
                d.vendorId += QChar(char16_t(c));
        }
        d.vendorId = d.vendorId.trimmed();
    }
    d.glyphs = int(std::max<FT_Long>(ft->num_glyphs, 0));
    d.characters = countCharacters(ft);
    readAxes(ft, names, d);
}

} // namespace

FaceDetails readFaceDetails(const FaceRef &face)
{
    FaceDetails details;
    FaceSession session(std::nullopt, 1);
    // The face is used only inside the callback, and readOpened copies all it needs into
    // `details`, so nothing returned points into the face. If the callback is not run, the
    // defaults are returned.
    session.inspect(face, [&](FT_Face ft) { readOpened(ft, face, details); });
    return details;
}
