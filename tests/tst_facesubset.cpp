// SPDX-License-Identifier: MIT
// A face cut down to a text (subsetFace), and the holds that print pages from such cuts: the text's
// glyphs outlined, advanced and kerned as by the whole face, under every name the face has, for a
// fraction of its file. What the whole face does is read from the installed files by FreeType,
// fontconfig and HarfBuzz.
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontInfo>
#include <QtTest>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fcfreetype.h>
#include <hb.h>

#include <memory>

#include "FontSet.h"
#include "RealDesigns.h"
#include "engine/FaceSubset.h"
#include "engine/FontEngine.h"
#include "engine/OwnedFaces.h"

using namespace RealDesigns;

namespace {

// The page of labels a face is printed with: its own line, and the lines of the others.
const QString kPage = QStringLiteral("Cut Rowan\nCut Yew\n") + kLarch;

QByteArray readFile(const QByteArray &path)
{
    QFile f(QFile::decodeName(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A glyph as FreeType reads it, in font units: its advance and outline.
struct Outline {
    long advance = 0;
    std::vector<std::pair<long, long>> points;
    QByteArray tags;
    std::vector<short> contours;
    bool operator==(const Outline &) const = default;
};

// One face of a font file in memory, as FreeType, fontconfig and HarfBuzz read it.
class Face {
public:
    Face(const QByteArray &bytes, int index)
        : m_bytes(bytes)
    {
        FT_Init_FreeType(&m_library);
        if (FT_New_Memory_Face(m_library, reinterpret_cast<const FT_Byte *>(m_bytes.constData()),
                               FT_Long(m_bytes.size()), index, &m_face)
            != 0)
            m_face = nullptr;
        m_blob = hb_blob_create(m_bytes.constData(), unsigned(m_bytes.size()), HB_MEMORY_MODE_READONLY,
                                nullptr, nullptr);
        m_hbFace = hb_face_create(m_blob, unsigned(index));
        m_font = hb_font_create(m_hbFace);
    }
    ~Face()
    {
        hb_font_destroy(m_font);
        hb_face_destroy(m_hbFace);
        hb_blob_destroy(m_blob);
        if (m_face)
            FT_Done_Face(m_face);
        FT_Done_FreeType(m_library);
    }
    Face(const Face &) = delete;
    Face &operator=(const Face &) = delete;

    bool isValid() const { return m_face != nullptr; }

    // Every family, style, full and PostScript name fontconfig lists for the face.
    QStringList names() const
    {
        QStringList out;
        FcPattern *pattern =
            FcFreeTypeQueryFace(m_face, reinterpret_cast<const FcChar8 *>("face"), 0, nullptr);
        FcChar8 *value = nullptr;
        for (const char *object : {FC_FAMILY, FC_FAMILYLANG, FC_STYLE, FC_FULLNAME, FC_POSTSCRIPT_NAME}) {
            for (int i = 0; FcPatternGetString(pattern, object, i, &value) == FcResultMatch; ++i)
                out << QLatin1String(object) + QLatin1Char('=')
                        + QString::fromUtf8(reinterpret_cast<char *>(value));
        }
        FcPatternDestroy(pattern);
        return out;
    }

    Outline outline(unsigned glyph) const
    {
        Outline o;
        if (FT_Load_Glyph(m_face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
            return o;
        const FT_Outline &ft = m_face->glyph->outline;
        o.advance = m_face->glyph->advance.x;
        for (int i = 0; i < ft.n_points; ++i) {
            o.points.emplace_back(ft.points[i].x, ft.points[i].y);
            o.tags.append(char(ft.tags[i] & 3));
        }
        o.contours.assign(ft.contours, ft.contours + ft.n_contours);
        return o;
    }

    // The line shaped as HarfBuzz shapes it with the face: per glyph its cluster, its place, its
    // outline.
    struct Shaped {
        unsigned cluster;
        hb_position_t advance, xOffset, yOffset;
        Outline outline;
        bool operator==(const Shaped &) const = default;
    };
    std::vector<Shaped> shape(const QString &line) const
    {
        hb_buffer_t *buffer = hb_buffer_create();
        hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t *>(line.utf16()), int(line.size()), 0,
                            int(line.size()));
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(m_font, buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t *glyphs = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t *positions = hb_buffer_get_glyph_positions(buffer, &count);
        std::vector<Shaped> out;
        for (unsigned i = 0; i < count; ++i)
            out.push_back({glyphs[i].cluster, positions[i].x_advance, positions[i].x_offset,
                           positions[i].y_offset, outline(glyphs[i].codepoint)});
        hb_buffer_destroy(buffer);
        return out;
    }

private:
    QByteArray m_bytes;
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
    hb_blob_t *m_blob = nullptr;
    hb_face_t *m_hbFace = nullptr;
    hb_font_t *m_font = nullptr;
};

} // namespace

class TestFaceSubset : public QObject {
    Q_OBJECT
public:
    static void initMain()
    {
        FontSetOptions options;
        options.infoFonts = fontsDescription();
        FontSet::install(options);
    }

private slots:
    void cutDrawsTheTextAsTheWholeFace_data();
    void cutDrawsTheTextAsTheWholeFace();
    void printedFacesAreHeldCut();
};

void TestFaceSubset::cutDrawsTheTextAsTheWholeFace_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("line");
    // Accented letters made of other glyphs, a ligature, kerning pairs, an old kerning table.
    QTest::addRow("first face of a TrueType collection")
        << kRowan << QStringLiteral("Cut Rowan: AVATAR fin \u00E9t\u00E9");
    QTest::addRow("second face, its family in the typographic names")
        << kYew << QStringLiteral("Cut Yew \u00DCbergr\u00F6\u00DFe, To Wa");
    QTest::addRow("CFF outlines, the typographic family in Japanese alone")
        << kLarch << QStringLiteral("Larch AVATAR \u00C5ngstr\u00F6m");
}

void TestFaceSubset::cutDrawsTheTextAsTheWholeFace()
{
    QFETCH(QString, family);
    QFETCH(QString, line);
    const std::optional<StyledFace> styled = FontEngine::instance().styledFace(family, false, false);
    QVERIFY(styled);
    const QByteArray file = styled->ref.file;
    const QByteArray cut = subsetFace(file, styled->ref.index, line, kPage);
    QVERIFY(!cut.isEmpty());
    // A fraction of the file: a collection's other face, and the glyphs of other characters, left out.
    QVERIFY2(cut.size() * 4 < QFileInfo(QFile::decodeName(file)).size(), QByteArray::number(cut.size()));

    const Face whole(readFile(file), styled->ref.index);
    const Face part(cut, 0);
    QVERIFY(whole.isValid() && part.isValid());
    QCOMPARE(part.names(), whole.names());
    QVERIFY(part.names().contains(QStringLiteral("family=") + family));
    const std::vector<Face::Shaped> expected = whole.shape(line);
    QVERIFY(expected.size() >= std::size_t(line.size()) - 2);
    QVERIFY(expected == part.shape(line));
    // The characters of the other lines, which the face may draw as a fallback face.
    for (const QString &other : kPage.split(QLatin1Char('\n')))
        QVERIFY2(whole.shape(other) == part.shape(other), qPrintable(other));
}

// A page is printed from cuts of its faces: a copy of each face that draws the page's text as the
// whole face does, for a fraction of the files; a face whose whole file is held already is drawn
// from that copy; all go once no hold claims them.
void TestFaceSubset::printedFacesAreHeldCut()
{
    OwnedFaces &owned = OwnedFaces::instance();
    owned.dropUnused();
    QCOMPARE(owned.fileCount(), 0);
    qint64 fileBytes = 0;
    {
        std::vector<OwnedFaces::Hold> holds;
        for (const QString &family : {kRowan, kLarch}) {
            const std::optional<StyledFace> styled = FontEngine::instance().styledFace(family, false, false);
            QVERIFY(styled);
            fileBytes += QFileInfo(QFile::decodeName(styled->ref.file)).size();
            const QString line = family + QStringLiteral(" AVATAR");
            holds.push_back(owned.holdForText(family, false, false, line, kPage));
            QVERIFY(holds.back().isOwn());
            QFont font(family);
            holds.back().applyTo(font);
            // Qt names a face by its family in the language of the desktop.
            const QStringList names = Face(readFile(styled->ref.file), styled->ref.index).names();
            QVERIFY2(names.contains(QStringLiteral("family=") + QFontInfo(font).family()),
                     qPrintable(QFontInfo(font).family()));
            QCOMPARE(QFontInfo(font).styleName(), styled->style);
        }
        QCOMPARE(owned.fileCount(), 2);
        QVERIFY2(owned.byteCount() > 0 && owned.byteCount() * 4 < fileBytes,
                 qPrintable(QStringLiteral("%1 of %2 bytes").arg(owned.byteCount()).arg(fileBytes)));

        // The whole file held for another text (the sample window): the next page is drawn from it.
        const OwnedFaces::Hold whole = owned.hold(kLarch, false, false);
        const qint64 withWhole = owned.byteCount();
        const OwnedFaces::Hold again =
            owned.holdForText(kLarch, false, false, QStringLiteral("Larch"), kPage);
        QVERIFY(again.isOwn());
        QCOMPARE(owned.byteCount(), withWhole);
        QCOMPARE(owned.fileCount(), 3);
    }
    owned.dropUnused();
    QCOMPARE(owned.fileCount(), 0);
    QCOMPARE(owned.byteCount(), 0);
}

QTEST_MAIN(TestFaceSubset)
#include "tst_facesubset.moc"
