// SPDX-License-Identifier: MIT
#include "SortedListBox.h"

#include <algorithm>

// Keeps m_items and the widget's rows in the same order by making every change to both. The order
// comes from lessNoCase alone, so rows added through the base class would break the match.
SortedListBox::SortedListBox(QWidget *parent)
    : QListWidget(parent)
{
}

bool SortedListBox::lessNoCase(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

void SortedListBox::AddItem(const QString &text)
{
    // The first position past all equal entries: "b" added to A, B, C gets row 2.
    const auto pos = std::upper_bound(m_items.begin(), m_items.end(), text, lessNoCase);
    const int row = int(pos - m_items.begin());
    m_items.insert(row, text);
    insertItem(row, text);
}

void SortedListBox::addItems(const QStringList &texts)
{
    // The sort must be stable so that equal names keep their given order, as repeated AddItem
    // calls would leave them.
    QStringList sorted = texts;
    if (!std::is_sorted(sorted.cbegin(), sorted.cend(), lessNoCase)) // a sorted list stays as it is
        std::stable_sort(sorted.begin(), sorted.end(), lessNoCase);
    if (m_items.isEmpty()) {
        m_items = sorted;
        QListWidget::addItems(sorted);
        return;
    }
    for (const QString &t : std::as_const(sorted))
        AddItem(t);
}

void SortedListBox::Clear()
{
    m_items.clear();
    QListWidget::clear();
}
