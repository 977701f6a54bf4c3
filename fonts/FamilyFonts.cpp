// SPDX-License-Identifier: MIT
#include "FamilyFonts.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QHash>

#include "engine/FontEngine.h"

namespace {

// The opened files Qt was given, by path, with the id Qt knows each by.
QHash<QByteArray, int> &givenToQt()
{
    static QHash<QByteArray, int> files;
    return files;
}

void giveToQt(const QList<QByteArray> &files)
{
    for (const QByteArray &file : files) {
        if (!givenToQt().contains(file))
            givenToQt().insert(file, QFontDatabase::addApplicationFont(QFile::decodeName(file)));
    }
}

} // namespace

void setFontFamily(QFont &font, const QString &family)
{
    const std::optional<FontEngine::OpenedFace> opened = FontEngine::instance().openedFace(family);
    if (!opened) {
        font.setFamily(family);
        return;
    }
    giveToQt(opened->familyFiles);
    // Qt takes "Family [Foundry]" for the family's faces of that foundry alone. Where the foundries
    // are the same too, Qt draws with the face it was given last: the opened one.
    font.setFamily(opened->foundry.isEmpty()
                       ? opened->family
                       : opened->family + QStringLiteral(" [") + opened->foundry + QLatin1Char(']'));
}

void prepareFamilyFonts(const QStringList &families)
{
    const FontEngine &engine = FontEngine::instance();
    for (const QString &family : families) {
        if (const std::optional<FontEngine::OpenedFace> opened = engine.openedFace(family))
            giveToQt(opened->familyFiles);
    }
}

void forgetOpenedFamilyFonts()
{
    for (const int id : std::as_const(givenToQt())) {
        if (id >= 0)
            QFontDatabase::removeApplicationFont(id);
    }
    givenToQt().clear();
}

void refreshQtFontList()
{
    // Qt reads its list again after a change of the fonts it was given: one given and taken back.
    const std::optional<FaceRef> face =
        FontEngine::instance().faceFor(FontEngine::instance().fallbackFamily());
    if (!face)
        return;
    const int id = QFontDatabase::addApplicationFont(QFile::decodeName(face->file));
    if (id >= 0)
        QFontDatabase::removeApplicationFont(id);
}
