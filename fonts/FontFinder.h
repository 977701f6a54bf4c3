// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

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
    int count() const { return int(m_folded.size()); }
    bool matches(int index, const QString &query) const;

    // The first name containing `query` in `direction`, starting at `from` itself when `inclusive`
    // and after it otherwise, wrapping around at the end. With `from` -1 the search starts at the
    // list's first name (its last going back) and does not wrap. An empty query matches nothing.
    Match find(const QString &query, int from, Direction direction, bool inclusive) const;

private:
    QStringList m_names;
    QStringList m_folded;
};
