// SPDX-License-Identifier: MIT
#include "shell/PlainText.h"

#include <QString>

namespace {
// Prepares outside text for display: the tool tip functions wrap it in escaped markup, and the
// isolate functions put it between bidi controls. Both isolate functions count nesting in one pass
// but treat a stray closing control differently: isolatedText opens it in front, isolated drops
// it.
constexpr char16_t kFirstStrongIsolate = 0x2068;
constexpr char16_t kPopDirectionalIsolate = 0x2069;

bool opensIsolate(char16_t c)
{
    return c == 0x2066 || c == 0x2067 || c == kFirstStrongIsolate;
}
} // namespace

QString plainToolTip(const QString &text)
{
    // Empty text stays empty, as the wrapping paragraph would make it a non-empty tip.
    if (text.isEmpty())
        return text;
    return QStringLiteral("<p style=\"white-space:pre\">") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

QString isolatedText(const QString &text)
{
    int unopened = 0;
    int open = 0;
    for (const QChar c : text) {
        if (opensIsolate(c.unicode()))
            ++open;
        else if (c.unicode() == kPopDirectionalIsolate && open > 0)
            --open;
        else if (c.unicode() == kPopDirectionalIsolate)
            ++unopened;
    }
    // For a, U+2069, b the counts are unopened 1 and open 0, so two openers go in front and one
    // closer behind.
    return QString(1 + unopened, QChar(kFirstStrongIsolate)) + text
        + QString(1 + open, QChar(kPopDirectionalIsolate));
}

QString plainWrappedToolTip(const QString &text)
{
    if (text.isEmpty())
        return text;
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + text.toHtmlEscaped()
        + QStringLiteral("</p>");
}

QString isolated(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QChar(kFirstStrongIsolate);
    int open = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (opensIsolate(u)) {
            ++open;
        } else if (u == kPopDirectionalIsolate) {
            // Nothing inside the text is open here, so this closer would end the outer isolate
            // early.
            if (open == 0)
                continue;
            --open;
        }
        out += c;
    }
    out += QString(open + 1, QChar(kPopDirectionalIsolate));
    return out;
}
