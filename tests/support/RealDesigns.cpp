// SPDX-License-Identifier: MIT
#include "RealDesigns.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace RealDesigns {

// Describes two font files as JSON for the font script: a collection of two faces, and a CFF font.
// The second collection face and the CFF font carry a typographic family name that differs from
// their plain "Cut ... Text" family.
QByteArray fontsDescription()
{
    constexpr int kWindows = 3;
    constexpr int kUnicode = 1;
    constexpr int kUsEnglish = 0x0409;
    constexpr int kJapanese = 0x0411;
    // Name IDs 16 and 17 are the typographic family and style. The CFF font has them in Japanese
    // only, so a reader that accepts just English records misses kLarch.
    const auto typographic = [&](const QString &family, int language) {
        return QJsonArray {QJsonArray {16, family, kWindows, kUnicode, language},
                           QJsonArray {17, QStringLiteral("Regular"), kWindows, kUnicode, language}};
    };
    const QJsonObject collection {
        {"kind", "ttc"},
        {"file", kCollectionFile},
        {"base", "DejaVuSans.ttf"},
        {"faces",
         QJsonArray {QJsonObject {{"family", kRowan}},
                     QJsonObject {{"family", "Cut Yew Text"}, {"records", typographic(kYew, kUsEnglish)}}}}};
    const QJsonObject larch {{"kind", "cff"},
                             {"file", kLarchFile},
                             {"base", "NimbusSans-Regular.otf"},
                             {"faces",
                              QJsonArray {QJsonObject {{"family", "Cut Larch Text"},
                                                       {"records", typographic(kLarch, kJapanese)}}}}};
    return QJsonDocument(QJsonArray {collection, larch}).toJson(QJsonDocument::Compact);
}

} // namespace RealDesigns
