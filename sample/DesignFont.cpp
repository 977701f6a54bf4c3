// SPDX-License-Identifier: MIT
#include "DesignFont.h"

#include <QFontDatabase>
#include <QHash>

#include <fontconfig/fontconfig.h>

namespace {

QString fontconfigMatch(const QString &family)
{
    QString matched;
    FcPattern *pattern = FcPatternCreate();
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(name.constData()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern *match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8 *value = nullptr;
        if (FcPatternGetString(match, FC_FAMILY, 0, &value) == FcResultMatch)
            matched = QString::fromUtf8(reinterpret_cast<const char *>(value));
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return matched;
}

} // namespace

QString shownFamily(const QString &family)
{
    // The fonts are read once per run, so are the answers.
    static QHash<QString, QString> shown;
    const auto known = shown.constFind(family);
    if (known != shown.constEnd())
        return *known;
    QString result = family;
    if (!QFontDatabase::hasFamily(family)) {
        const QString matched = fontconfigMatch(family);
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
