// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>

namespace Colors {
inline QColor lightGrey()
{
    return QColor(0xC0, 0xC0, 0xC0);
}
inline QColor cyan()
{
    return QColor(0x00, 0xFF, 0xFF);
}
inline QColor blue()
{
    return QColor(0x00, 0x00, 0xFF);
}
// The text on the fixed light grey and cyan.
inline QColor black()
{
    return QColor(0x00, 0x00, 0x00);
}
} // namespace Colors
