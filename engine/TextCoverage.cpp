// SPDX-License-Identifier: MIT
#include "TextCoverage.h"

#include <QChar>

#include <algorithm>

namespace {

// Reads the code point that starts at UTF-16 unit `i`, which must lie inside the text, and puts
// into `length` the units it took: 2 for a surrogate pair, else 1. A lone surrogate comes back as
// its own value, so a caller that adds `length` still moves on.
char32_t codePointAt(const QString &text, qsizetype i, int *length)
{
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        *length = 2;
        return QChar::surrogateToUcs4(c, text.at(i + 1));
    }
    *length = 1;
    return c.unicode();
}

// The code points of one form in their order, less those that need no glyph. A blank gives an
// empty list, which covers() accepts for any face, since no character is left to ask for.
std::vector<char32_t> glyphCharacters(const QString &form)
{
    std::vector<char32_t> out;
    int len = 1;
    for (qsizetype i = 0; i < form.size(); i += len) {
        const char32_t c = codePointAt(form, i, &len);
        if (!TextCoverage::needsNoGlyph(c))
            out.push_back(c);
    }
    return out;
}

} // namespace

bool TextCoverage::needsNoGlyph(char32_t c)
{
    if (QChar::isSpace(c))
        return true;
    // Variation selectors choose a glyph of the character before them; shaping drops them.
    if ((c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF))
        return true;
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

bool TextCoverage::isMark(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return false;
    }
}

TextCoverage::TextCoverage(const QString &text)
{
    int len = 1;
    for (qsizetype i = 0; i < text.size();) {
        Cluster cluster;
        cluster.start = int(i);
        // The first character is taken without asking what it is: a mark at the very start of the
        // text, with nothing before it to join, opens a cluster of its own.
        codePointAt(text, i, &len);
        i += len;
        // The condition sets `markLength` before the increment uses it, so marks outside the BMP
        // are stepped over whole.
        for (int markLength = 1; i < text.size() && isMark(codePointAt(text, i, &markLength));
             i += markLength) { }
        cluster.length = int(i) - cluster.start;
        const QString written = text.mid(cluster.start, cluster.length);
        // U+00E9 as written gives {E9}; its composed form is the same and is dropped, its
        // decomposed form adds {65, 301}. A face with either form has the cluster.
        for (const QString &form : {written, written.normalized(QString::NormalizationForm_C),
                                    written.normalized(QString::NormalizationForm_D)}) {
            std::vector<char32_t> characters = glyphCharacters(form);
            if (std::find(cluster.forms.begin(), cluster.forms.end(), characters) == cluster.forms.end())
                cluster.forms.push_back(std::move(characters));
        }
        m_clusters.push_back(std::move(cluster));
    }
}
