// SPDX-License-Identifier: MIT
#include "DesignFont.h"

#include <QFontDatabase>
#include <QHash>
#include <QStringList>

#include "shell/SystemFonts.h"

QString shownFamily(const QString &family)
{
    // The fonts are read once per run, so are the answers.
    static QHash<QString, QString> shown;
    const auto known = shown.constFind(family);
    if (known != shown.constEnd())
        return *known;
    QString result = family;
    // fontconfig knows no alias for this bitmap sans and gives the broad default sans, about an
    // eighth wider: button captions sized for the design no longer fit. Its widths are Arial's.
    static const QHash<QString, QStringList> standIns {
        {QStringLiteral("MS Sans Serif"),
         {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
          QStringLiteral("Arimo")}},
    };
    if (!QFontDatabase::hasFamily(family)) {
        for (const QString &standIn : standIns.value(family)) {
            if (QFontDatabase::hasFamily(standIn)) {
                shown.insert(family, standIn);
                return standIn;
            }
        }
        const QString matched = fontconfigFamily(family);
        if (!matched.isEmpty() && QFontDatabase::hasFamily(matched))
            result = matched;
    }
    shown.insert(family, result);
    return result;
}

QFont designFont(const QString &family, qreal points, bool bold, bool italic)
{
    QFont f(shownFamily(family));
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}
