// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

#include "engine/FontCatalogue.h"

// One face of a family as fontconfig lists it: a face of a file, a face of a collection, or a
// named instance of a variable font (its index then carries the instance in the upper 16 bits).
struct FaceStyle {
    FaceRef ref;
    QString style; // fontconfig's style name
    int weight = 80; // fontconfig's weight, width and slant
    int width = 100;
    int slant = 0;
    QString format; // fontconfig's font format
    QStringList languages; // fontconfig's language codes, sorted
};

// Every face of a family, sorted by width, then weight, then slant (then style name and file).
// The family is a name of the font list: a family name of the faces, or "Name [Foundry]" for the
// faces of one foundry. The default pattern fontconfig adds for a variable font with its ranges is
// left out: its default instance is listed as a face of its own.
std::vector<FaceStyle> familyStyles(const QString &family);
// The same for a family of font files that are not installed, from their faces' records (their
// languages are not known); empty when no face of `faces` belongs to the family.
std::vector<FaceStyle> familyStyles(const QString &family, const std::vector<FontRecord> &faces);

enum class FaceFormat { Unknown, TrueType, OpenTypeCff, OpenTypeCff2, Type1, Pcf, Bdf, Woff, Woff2, Other };

struct FaceAxis {
    QString tag;
    QString name; // from the name table; empty when the font names none
    double minimum = 0;
    double defaultValue = 0;
    double maximum = 0;
};

// What a font file says about one of its faces, read through FreeType. Names are taken from the
// name table (Windows English first, then any English, then the first record that can be read);
// for Type 1 and bitmap fonts from their own properties. Whatever the file holds, reading costs
// bounded time and memory, and the face is closed again before this returns.
struct FaceDetails {
    bool opened = false; // FreeType could open the face; nothing below is known otherwise
    FaceFormat format = FaceFormat::Unknown;
    QString formatName; // FreeType's name of the format, for FaceFormat::Other
    bool variable = false;
    int facesInFile = 0; // faces of the file (collections have more than one)
    int faceInFile = 0; // this face's place among them, from 1
    std::map<int, QString> names; // by name ID: 0, 3, 5, 8, 9, 11, 12, 13 and 14, where given
    QString vendorId; // OS/2 achVendID, without padding
    std::optional<int> embedding; // OS/2 fsType
    int glyphs = -1; // -1: unknown
    int characters = -1; // code points the face maps to a glyph; -1: unknown
    std::vector<FaceAxis> axes;

    QString name(int id) const
    {
        const auto it = names.find(id);
        return it == names.end() ? QString() : it->second;
    }
};

FaceDetails readFaceDetails(const FaceRef &face);

// Name IDs of the name table that readFaceDetails reads.
namespace NameId {
constexpr int Copyright = 0;
constexpr int UniqueId = 3;
constexpr int Version = 5;
constexpr int Manufacturer = 8;
constexpr int Designer = 9;
constexpr int VendorUrl = 11;
constexpr int DesignerUrl = 12;
constexpr int Licence = 13;
constexpr int LicenceUrl = 14;
} // namespace NameId
