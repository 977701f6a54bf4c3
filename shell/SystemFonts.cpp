// SPDX-License-Identifier: MIT
#include "SystemFonts.h"

#include <fontconfig/fontconfig.h>

// Builds a fontconfig pattern from the name, applies the configured substitutions and the defaults
// that FcFontMatch expects beforehand, and returns the first family of the best match.
QString fontconfigFamily(const QString &family)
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
        // value points into match, so the QString copy has to be made before this.
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return matched;
}
