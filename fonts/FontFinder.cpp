// SPDX-License-Identifier: MIT
#include "FontFinder.h"

QString FontFinder::fold(const QString &text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString kept;
    kept.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        const QChar::Category category = c.category();
        if (category != QChar::Mark_NonSpacing && category != QChar::Mark_SpacingCombining
            && category != QChar::Mark_Enclosing)
            kept.append(c);
    }
    // Sharp s folds to "ss" in full case folding; Qt's folding keeps it one letter.
    return kept.toCaseFolded().replace(QChar(0x00DF), QLatin1String("ss"));
}

void FontFinder::setNames(const QStringList &names)
{
    if (names == m_names && m_folded.size() == names.size())
        return;
    m_names = names;
    m_folded.clear();
    m_folded.reserve(names.size());
    for (const QString &name : names)
        m_folded.append(fold(name));
}

bool FontFinder::matches(int index, const QString &query) const
{
    const QString q = fold(query);
    return !q.isEmpty() && index >= 0 && index < count() && m_folded[index].contains(q);
}

FontFinder::Match FontFinder::find(const QString &query, int from, Direction direction, bool inclusive) const
{
    const QString q = fold(query);
    const int n = count();
    if (q.isEmpty() || n == 0)
        return {};
    const int step = direction == Direction::Next ? 1 : -1;
    int i = 0;
    bool mayWrap = true;
    if (from < 0 || from >= n) {
        i = direction == Direction::Next ? 0 : n - 1;
        mayWrap = false;
    } else {
        i = inclusive ? from : from + step;
    }
    for (int seen = 0; seen < n; ++seen, i += step) {
        if (i >= n || i < 0) {
            if (!mayWrap)
                return {};
            i = (i + n) % n;
        }
        if (!m_folded[i].contains(q))
            continue;
        // Found beyond the end (before the start), or on the starting name after a full round.
        const bool behind = step > 0 ? i < from : i > from;
        return {i, mayWrap && (behind || (i == from && !inclusive))};
    }
    return {};
}
