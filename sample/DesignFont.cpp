// SPDX-License-Identifier: MIT
#include "DesignFont.h"

#include <QFontDatabase>
#include <QHash>

#include "shell/SystemFonts.h"

QString shownFamily(const QString &family)
{
    // The fonts are read once per run, so are the answers.
    static QHash<QString, QString> shown;
    const auto known = shown.constFind(family);
    if (known != shown.constEnd())
        return *known;
    QString result = family;
    if (!QFontDatabase::hasFamily(family)) {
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
