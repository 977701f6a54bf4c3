// SPDX-License-Identifier: MIT
#include "FontCatalogue.h"

#include <QScopeGuard>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MULTIPLE_MASTERS_H
#include <fontconfig/fcfreetype.h>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <tuple>

#include "engine/FileBytes.h"

namespace {

int styleRank(const QString &style)
{
    if (style.compare(QLatin1String("Regular"), Qt::CaseInsensitive) == 0)
        return 0;
    for (const char *s : {"Normal", "Book", "Roman", "Plain", "Standard"}) {
        if (style.compare(QLatin1String(s), Qt::CaseInsensitive) == 0)
            return 1;
    }
    return style.isEmpty() ? 2 : 3;
}

int formatRank(const QString &format)
{
    if (format == QLatin1String("TrueType") || format == QLatin1String("CFF"))
        return 0;
    if (format.contains(QLatin1String("Type 1")))
        return 1;
    return 2;
}

struct Candidate {
    const FontRecord *record;
    QString style; // the style that goes with the name this candidate is listed under
    QString qtStyle; // the style Qt lists it under: a translated name is an alias of the first
};

auto choiceKey(const Candidate &c)
{
    const FontRecord &r = *c.record;
    return std::make_tuple(r.slant == 0 ? 0 : 1, std::abs(r.weight - 80), std::abs(r.width - 100),
                           styleRank(c.style), formatRank(r.format), r.file, r.index);
}

std::vector<FontCatalogue::Styled> styledOf(const std::vector<Candidate> &candidates)
{
    std::vector<FontCatalogue::Styled> out;
    out.reserve(candidates.size());
    for (const Candidate &c : candidates) {
        const FontRecord &r = *c.record;
        out.push_back({{{r.file, r.index}, c.qtStyle, r.families[0], r.foundry},
                       r.weight,
                       r.slant,
                       r.width,
                       styleRank(c.style),
                       formatRank(r.format)});
    }
    return out;
}

FaceRef best(const std::vector<Candidate> &candidates)
{
    const auto it =
        std::min_element(candidates.begin(), candidates.end(),
                         [](const Candidate &a, const Candidate &b) { return choiceKey(a) < choiceKey(b); });
    return FaceRef {it->record->file, it->record->index, it->record->charset};
}

// Names in first-seen order, each with its candidate faces.
struct Groups {
    QStringList order;
    QHash<QString, std::vector<Candidate>> candidates;
    void add(const QString &name, const Candidate &c)
    {
        auto it = candidates.find(name);
        if (it == candidates.end()) {
            order << name;
            it = candidates.insert(name, {});
        }
        it->push_back(c);
    }
};

QStringList stringValues(FcPattern *p, const char *object)
{
    QStringList out;
    FcChar8 *value = nullptr;
    for (int i = 0; FcPatternGetString(p, object, i, &value) == FcResultMatch; ++i)
        out << QString::fromUtf8(reinterpret_cast<const char *>(value));
    return out;
}

std::optional<FontRecord> recordOf(FcPattern *p)
{
    FcChar8 *file = nullptr;
    if (FcPatternGetString(p, FC_FILE, 0, &file) != FcResultMatch)
        return std::nullopt;
    FontRecord r;
    r.file = QByteArray(reinterpret_cast<const char *>(file));
    r.families = stringValues(p, FC_FAMILY);
    if (r.families.isEmpty())
        return std::nullopt;
    r.styles = stringValues(p, FC_STYLE);
    if (r.families.size() > 1)
        r.familyLangs = stringValues(p, FC_FAMILYLANG);
    FcChar8 *value = nullptr;
    if (FcPatternGetString(p, FC_FOUNDRY, 0, &value) == FcResultMatch)
        r.foundry = QString::fromUtf8(reinterpret_cast<const char *>(value));
    if (FcPatternGetString(p, FC_FONTFORMAT, 0, &value) == FcResultMatch)
        r.format = QString::fromLatin1(reinterpret_cast<const char *>(value));
    FcPatternGetInteger(p, FC_INDEX, 0, &r.index);
    // Variable fonts give ranges here; they keep the regular defaults.
    FcPatternGetInteger(p, FC_WEIGHT, 0, &r.weight);
    FcPatternGetInteger(p, FC_SLANT, 0, &r.slant);
    FcPatternGetInteger(p, FC_WIDTH, 0, &r.width);
    return r;
}

// Files up to this size are read whole for FreeType.
constexpr qint64 kWholeFileBytes = 1024 * 1024;

unsigned long readStream(FT_Stream stream, unsigned long offset, unsigned char *buffer, unsigned long count)
{
    if (count == 0) // a seek: non-zero means failure
        return offset > stream->size ? 1 : 0;
    return readFileBytes(int(stream->descriptor.value), offset, buffer, count);
}

// The records of one face of a file and of its named instances, in the order and with the indices
// fontconfig gives them when it lists an installed file: the face itself, each named instance that
// differs from it, then a variable font as a whole. False when the face cannot be read at all.
bool addFaceRecords(FT_Face face, const QByteArray &file, unsigned faceNumber,
                    std::vector<FontRecord> &records)
{
    FT_MM_Var *mm = nullptr;
    unsigned instances = unsigned(face->style_flags >> 16);
    if (instances > 0 && FT_Get_MM_Var(face, &mm) != 0) {
        mm = nullptr;
        instances = 0;
    }
    constexpr unsigned kWhole = 0x8000;
    bool read = true;
    for (unsigned instance = 0;;) {
        bool skip = false;
        if (instance == kWhole) {
            FT_Set_Var_Design_Coordinates(face, 0, nullptr);
        } else if (instance > 0) {
            const FT_Var_Named_Style &style = mm->namedstyle[instance - 1];
            skip = true;
            for (FT_UInt a = 0; a < mm->num_axis; ++a)
                skip = skip && style.coords[a] == mm->axis[a].def;
            if (!skip)
                FT_Set_Var_Design_Coordinates(face, mm->num_axis, style.coords);
        }
        if (!skip) {
            FcPattern *p = FcFreeTypeQueryFace(face, reinterpret_cast<const FcChar8 *>(file.constData()),
                                               (instance << 16) + faceNumber, nullptr);
            if (p) {
                if (std::optional<FontRecord> r = recordOf(p))
                    records.push_back(std::move(*r));
                FcPatternDestroy(p);
            } else if (instance != kWhole) {
                read = false;
                break;
            }
        }
        if (instance < instances)
            ++instance;
        else if (instance == instances)
            instance = kWhole;
        else
            break;
    }
    if (mm)
        FT_Done_MM_Var(face->glyph->library, mm);
    return read;
}

} // namespace

FontCatalogue FontCatalogue::fromRecords(const std::vector<FontRecord> &records)
{
    Groups listed;
    Groups aliases;
    // Tables that grow one name at a time rehash over and over: thousands of families at a start.
    listed.candidates.reserve(qsizetype(records.size()));
    for (const FontRecord &r : records) {
        if (r.families.isEmpty())
            continue;
        const QString style0 = r.styles.value(0);
        const QString lang0 = r.familyLangs.value(0);
        listed.add(r.families[0], {&r, style0, style0});
        // Further names in the same language with their own style name are families of their own
        // (the "Light" of a typographic family); names in other languages are translations.
        for (qsizetype k = 1; k < r.families.size(); ++k) {
            const QString style = r.styles.value(k, style0);
            if (r.familyLangs.value(k, lang0) == lang0 && style != style0)
                listed.add(r.families[k], {&r, style, style});
            else
                aliases.add(r.families[k], {&r, style, style0});
        }
    }

    FontCatalogue cat;
    cat.m_names.reserve(listed.order.size());
    cat.m_faces.reserve(listed.order.size());
    cat.m_styles.reserve(listed.order.size() + aliases.order.size());
    cat.m_folded.reserve(listed.order.size() + aliases.order.size());
    for (const QString &name : std::as_const(listed.order)) {
        const std::vector<Candidate> &all = listed.candidates[name];
        QStringList foundries;
        for (const Candidate &c : all) {
            if (!foundries.contains(c.record->foundry, Qt::CaseInsensitive))
                foundries << c.record->foundry;
        }
        if (foundries.size() < 2) {
            cat.m_names << name;
            cat.m_faces.insert(name, best(all));
            cat.m_styles.insert(name, styledOf(all));
            continue;
        }
        for (const QString &foundry : std::as_const(foundries)) {
            std::vector<Candidate> some;
            std::copy_if(all.begin(), all.end(), std::back_inserter(some), [&](const Candidate &c) {
                return c.record->foundry.compare(foundry, Qt::CaseInsensitive) == 0;
            });
            const QString decorated =
                foundry.isEmpty() ? name : name + QStringLiteral(" [") + foundry + QLatin1Char(']');
            cat.m_names << decorated;
            cat.m_faces.insert(decorated, best(some));
            cat.m_styles.insert(decorated, styledOf(some));
        }
        // The plain name still draws, with the best face of any foundry.
        cat.m_aliases.insert(name, best(all));
        cat.m_styles.insert(name, styledOf(all));
    }
    for (const QString &name : std::as_const(aliases.order)) {
        if (!cat.m_faces.contains(name)) {
            cat.m_aliases.insert(name, best(aliases.candidates[name]));
            cat.m_styles.insert(name, styledOf(aliases.candidates[name]));
        }
    }
    for (auto it = cat.m_aliases.cbegin(); it != cat.m_aliases.cend(); ++it)
        cat.m_folded.insert(it.key().toCaseFolded(), it.key());
    for (auto it = cat.m_faces.cbegin(); it != cat.m_faces.cend(); ++it)
        cat.m_folded.insert(it.key().toCaseFolded(), it.key());
    return cat;
}

std::optional<FaceRef> FontCatalogue::exactFace(const QString &family) const
{
    for (const QHash<QString, FaceRef> *map : {&m_faces, &m_aliases}) {
        const auto it = map->constFind(family);
        if (it != map->cend())
            return *it;
    }
    return std::nullopt;
}

std::optional<FaceRef> FontCatalogue::face(const QString &family) const
{
    if (std::optional<FaceRef> exact = exactFace(family))
        return exact;
    const auto folded = m_folded.constFind(family.toCaseFolded());
    if (folded == m_folded.cend())
        return std::nullopt;
    const auto it = m_faces.constFind(*folded);
    return it != m_faces.cend() ? *it : m_aliases.value(*folded);
}

const std::vector<FontCatalogue::Styled> *FontCatalogue::styles(const QString &family) const
{
    auto it = m_styles.constFind(family);
    if (it == m_styles.cend()) {
        const auto folded = m_folded.constFind(family.toCaseFolded());
        if (folded != m_folded.cend())
            it = m_styles.constFind(*folded);
    }
    return it == m_styles.cend() ? nullptr : &*it;
}

std::optional<StyledFace> FontCatalogue::styledFace(const QString &family, int weight, int slant) const
{
    const std::vector<Styled> *all = styles(family);
    if (!all || all->empty())
        return std::nullopt;
    auto key = [weight, slant](const Styled &s) {
        return std::make_tuple((s.slant == 0) == (slant == 0) ? 0 : 1, std::abs(s.weight - weight),
                               std::abs(s.width - 100), s.styleRank, s.formatRank, s.face.ref.file,
                               s.face.ref.index);
    };
    return std::min_element(all->begin(), all->end(),
                            [&](const Styled &a, const Styled &b) { return key(a) < key(b); })
        ->face;
}

std::vector<FontRecord> FontCatalogue::listRecords()
{
    std::vector<FontRecord> records;
    // The configuration's own font sets: the same patterns a listing of every font returns, read in
    // place rather than copied and sorted into a new set.
    FcConfig *config = FcConfigReference(nullptr);
    if (!config)
        return records;
    for (const FcSetName which : {FcSetSystem, FcSetApplication}) {
        FcFontSet *set = FcConfigGetFonts(config, which);
        if (!set)
            continue;
        records.reserve(records.size() + std::size_t(set->nfont));
        for (int i = 0; i < set->nfont; ++i) {
            std::optional<FontRecord> r = recordOf(set->fonts[i]);
            // Faces that Qt was given from memory (the program's own copies, see OwnedFaces) are
            // named ":qmemoryfonts/N" there: no installed font.
            if (!r || !r->file.startsWith('/'))
                continue;
            FcCharSet *charset = nullptr;
            if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &charset) == FcResultMatch)
                r->charset = charset;
            records.push_back(std::move(*r));
        }
    }
    FcConfigDestroy(config);
    return records;
}

std::vector<FontRecord> FontCatalogue::queryFile(const QByteArray &file)
{
    std::vector<FontRecord> records;
    // Not blocking: should a FIFO have taken the file's place since its caller looked, the open
    // does not wait for a writer, and the check below turns it away.
    const int fd = ::open(file.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return records;
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    struct stat st { };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0)
        return records;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return records;
    const auto doneLibrary = qScopeGuard([library] { FT_Done_FreeType(library); });

    // A small file is read whole; a larger one is read as FreeType asks, never mapped.
    QByteArray whole;
    if (st.st_size <= kWholeFileBytes) {
        whole.resize(qsizetype(st.st_size));
        whole.truncate(qsizetype(readFileBytes(fd, 0, reinterpret_cast<unsigned char *>(whole.data()),
                                               static_cast<unsigned long>(st.st_size))));
        if (whole.isEmpty())
            return records;
    }
    FT_StreamRec stream {};
    auto openFace = [&](FT_Long index, FT_Face *face) {
        FT_Open_Args args {};
        if (!whole.isEmpty()) {
            args.flags = FT_OPEN_MEMORY;
            args.memory_base = reinterpret_cast<const FT_Byte *>(whole.constData());
            args.memory_size = FT_Long(whole.size());
        } else {
            stream = FT_StreamRec {};
            stream.size = static_cast<unsigned long>(st.st_size);
            stream.descriptor.value = fd;
            stream.read = readStream;
            args.flags = FT_OPEN_STREAM;
            args.stream = &stream;
        }
        return FT_Open_Face(library, &args, index, face) == 0;
    };
    FT_Face face = nullptr;
    if (!openFace(0, &face))
        return records;
    const FT_Long faces = face->num_faces;
    for (FT_Long n = 0; n < faces; ++n) {
        if (n > 0 && !openFace(n, &face))
            break;
        const bool read = addFaceRecords(face, file, unsigned(n), records);
        FT_Done_Face(face);
        if (!read)
            break;
    }
    return records;
}
