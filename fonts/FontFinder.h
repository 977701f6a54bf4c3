// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// Finds font families by any part of their name, as a user types it: letter case, accents and the
// width of East Asian forms do not count ("e" finds "É", "ＡＢ" finds "AB").
class FontFinder final {
public:
    enum class Direction { Next, Previous };
    struct Match {
        int index = -1; // -1: no name matches
        bool wrapped = false; // the search went past the end of the list (the start, going back)
    };

    // Compatibility decomposition, without the combining marks, case-folded.
    static QString fold(const QString &text);

    // The names searched, in list order. Folds them only when they are not those of the last call.
    void setNames(const QStringList &names);
    int count() const { return m_starts.empty() ? 0 : int(m_starts.size()) - 1; }
    bool matches(int index, const QString &query) const;

    // The first name containing `query` in `direction`, starting at `from` itself when `inclusive`
    // and after it otherwise, wrapping around at the end. With `from` -1 the search starts at the
    // list's first name (its last going back) and does not wrap. An empty query matches nothing.
    Match find(const QString &query, int from, Direction direction, bool inclusive) const;

    // Where a letter typed after `query` may lead: for each letter that follows `query` in a name,
    // the first such name from `from` on (itself included), wrapping around at the end. The letters
    // that follow it in the most names come first; each name is given once.
    std::vector<int> nextLetterMatches(const QString &query, int from) const;

private:
    static constexpr QChar kSeparator {u'\0'}; // font names are C strings: none holds it
    int nameAt(qsizetype position) const;
    QStringView folded(int index) const;

    QStringList m_names;
    QString m_all; // every folded name, each followed by the separator
    std::vector<int> m_starts; // where each name starts in m_all, then its end
};
