// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

struct _FcCharSet;

// One face as fontconfig lists it.
struct FontRecord {
    QStringList families; // every family name of the face, the first is the main one
    QStringList familyLangs; // language of each family name
    QStringList styles; // style names, parallel to the family names where the font has them
    QString foundry;
    QByteArray file;
    int index = 0; // face index in the file (named instances in the upper bits)
    int weight = 80; // fontconfig weight, 80 is regular
    int slant = 0; // fontconfig slant, 0 is upright
    int width = 100; // fontconfig width, 100 is normal
    QString format; // "TrueType", "CFF", "Type 1", "PCF", ...
    // The characters the face maps, as fontconfig read them from its character map (kept in its
    // cache): fontconfig's own, valid while the configuration that listed the face lives.
    const _FcCharSet *charset = nullptr;
};

// Where the face used for a family lives, and what it maps (see FontRecord::charset; none when the
// face did not come from fontconfig's list).
struct FaceRef {
    QByteArray file;
    int index = 0;
    const _FcCharSet *charset = nullptr;
    bool operator==(const FaceRef &other) const { return file == other.file && index == other.index; }
};

// One face of a family, with the style name Qt lists it under for that family.
struct StyledFace {
    FaceRef ref;
    QString style;
    QString firstFamily; // the face's first family name: Qt's name for the face itself
    QString foundry; // as fontconfig names it, may be empty
    bool opened = false; // from a font file the user opened, not an installed one
};

// The installed families as Qt names them, each resolved once to the one face that draws it.
class FontCatalogue {
public:
    // Names and faces from the records. A family's face is its regular upright one: the nearest to
    // upright, then regular weight, then normal width, then the most regular style name, then an
    // OpenType or TrueType file before a Type 1 copy.
    static FontCatalogue fromRecords(const std::vector<FontRecord> &records);
    // The records of every font fontconfig lists at this moment, in its current configuration.
    static std::vector<FontRecord> listRecords();
    // The records of every face in one font file, as fontconfig would list them were the file
    // installed; none when FreeType cannot read it as a font or it is not a regular file. The file
    // is read, never mapped, so that threads reading files at once do not wait for each other.
    static std::vector<FontRecord> queryFile(const QByteArray &file);

    // One name per family, in the order of the records. Names that differ only in letter case are
    // distinct families; a family with faces from several foundries is listed once per foundry as
    // "Name [Foundry]".
    const QStringList &names() const { return m_names; }
    // The face for a listed name, else for another name of a face (a translated name), else for a
    // name equal but for letter case.
    std::optional<FaceRef> face(const QString &family) const;
    // The face of a name (found as face() finds it) nearest to a fontconfig weight and slant (80
    // regular, 200 bold; 0 upright, 100 italic): the nearest slant, then weight, then the rules of
    // face(), which gives the face for regular and upright. nullopt for an unknown name.
    std::optional<StyledFace> styledFace(const QString &family, int weight, int slant) const;

    // A face of a name with what the choice among them weighs.
    struct Styled {
        StyledFace face;
        int weight = 80;
        int slant = 0;
        int width = 100;
        int styleRank = 0;
        int formatRank = 0;
    };
    // Whether both list the same names with the same faces.
    bool sameFaces(const FontCatalogue &other) const
    {
        return m_names == other.m_names && m_faces == other.m_faces && m_aliases == other.m_aliases;
    }
    // The face for a listed name or another name of a face, letter case counting.
    std::optional<FaceRef> exactFace(const QString &family) const;

private:
    const std::vector<Styled> *styles(const QString &family) const;

    QStringList m_names;
    QHash<QString, FaceRef> m_faces; // listed names
    QHash<QString, FaceRef> m_aliases; // other names of faces
    QHash<QString, QString> m_folded; // every name in lower case, to the name
    QHash<QString, std::vector<Styled>> m_styles; // every face of every name
};
