// SPDX-License-Identifier: MIT
#pragma once

#include <QListWidget>
#include <QStringList>

// A list box that keeps its entries in alphabetical order without regard to letter case.
// Duplicates are kept; an entry equal to others (ignoring case) goes after them.
class SortedListBox : public QListWidget {
    Q_OBJECT
public:
    explicit SortedListBox(QWidget *parent = nullptr);

    void AddItem(const QString &text);
    // Same result as adding each name in turn, in one step.
    void addItems(const QStringList &texts);
    // Removes every entry.
    void Clear();
    int ListCount() const { return int(m_items.size()); }
    QString List(int index) const { return m_items.value(index); }
    const QStringList &items() const { return m_items; }

    static bool lessNoCase(const QString &a, const QString &b);

private:
    QStringList m_items; // mirror of the widget's rows, for fast reads
};
