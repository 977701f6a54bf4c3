// SPDX-License-Identifier: MIT
#include "FontFinder.h"

#include <algorithm>
#include <utility>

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
    if (names == m_names && count() == names.size())
        return;
    m_names = names;
    m_all.clear();
    m_starts.clear();
    m_starts.reserve(std::size_t(names.size()) + 1);
    for (const QString &name : names) {
        m_starts.push_back(int(m_all.size()));
        m_all += fold(name);
        m_all += kSeparator;
    }
    m_starts.push_back(int(m_all.size()));
}

int FontFinder::nameAt(qsizetype position) const
{
    return int(std::upper_bound(m_starts.begin(), m_starts.end(), int(position)) - m_starts.begin()) - 1;
}

QStringView FontFinder::folded(int index) const
{
    return QStringView(m_all).mid(m_starts[std::size_t(index)],
                                  m_starts[std::size_t(index) + 1] - m_starts[std::size_t(index)] - 1);
}

bool FontFinder::matches(int index, const QString &query) const
{
    const QString q = fold(query);
    return !q.isEmpty() && index >= 0 && index < count() && folded(index).contains(q);
}

// All names are searched as one text, one name after the other with a separator that no name has;
// a query with it would match across two names, and matches none.
FontFinder::Match FontFinder::find(const QString &query, int from, Direction direction, bool inclusive) const
{
    const QString q = fold(query);
    const int n = count();
    if (q.isEmpty() || n == 0 || q.contains(kSeparator))
        return {};
    const QStringView all(m_all);
    const bool mayWrap = from >= 0 && from < n;
    if (direction == Direction::Next) {
        // From the start of the first name to look at to the end, then from the list's start.
        const int first = !mayWrap ? 0 : inclusive ? from : from + 1;
        qsizetype at = all.indexOf(q, m_starts[std::size_t(first)]);
        if (at >= 0)
            return {nameAt(at), false};
        if (!mayWrap || (at = all.indexOf(q)) < 0)
            return {};
        return {nameAt(at), true};
    }
    // Going back: matches that start at the latest where the query still fits into the last name
    // to look at, then the last one of the whole list.
    const int last = !mayWrap ? n - 1 : inclusive ? from : from - 1;
    qsizetype at = -1;
    if (last >= 0) {
        const qsizetype latest = m_starts[std::size_t(last) + 1] - 1 - q.size();
        if (latest >= 0)
            at = all.lastIndexOf(q, latest);
    }
    if (at >= 0)
        return {nameAt(at), false};
    if (!mayWrap || (at = all.lastIndexOf(q)) < 0)
        return {};
    return {nameAt(at), true};
}

std::vector<int> FontFinder::nextLetterMatches(const QString &query, int from) const
{
    const QString q = fold(query);
    const int n = count();
    if (q.isEmpty() || n == 0 || q.contains(kSeparator))
        return {};
    const QStringView all(m_all);
    const qsizetype start = m_starts[std::size_t(std::clamp(from, 0, n - 1))];
    struct Letter {
        QChar letter;
        int first = -1; // the first name from `from` on where it follows the query
        int names = 0; // in how many names it does
        int lastName = -1;
    };
    std::vector<Letter> letters;
    // From `from` to the end of the list, then from its start up to `from`.
    for (const auto &[begin, end] : {std::pair(start, all.size()), std::pair(qsizetype(0), start)}) {
        for (qsizetype at = all.indexOf(q, begin); at >= 0 && at < end; at = all.indexOf(q, at + 1)) {
            const QChar after = all[at + q.size()];
            if (after == kSeparator)
                continue;
            const int index = nameAt(at);
            auto it = std::find_if(letters.begin(), letters.end(),
                                   [&](const Letter &l) { return l.letter == after; });
            if (it == letters.end())
                it = letters.insert(letters.end(), Letter {after, index, 0, -1});
            if (it->lastName != index) {
                it->lastName = index;
                ++it->names;
            }
        }
    }
    // The letters that more names go on with are the likelier keys.
    std::stable_sort(letters.begin(), letters.end(),
                     [](const Letter &a, const Letter &b) { return a.names > b.names; });
    std::vector<int> found;
    for (const Letter &l : letters) {
        if (std::find(found.begin(), found.end(), l.first) == found.end())
            found.push_back(l.first);
    }
    return found;
}
