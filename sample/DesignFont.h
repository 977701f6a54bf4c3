// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QString>

// A font that the window's design names by family. Where the system lacks that family, the font
// takes the family that fontconfig shows in its place (its metric alias where it has one), so that
// Qt never searches every installed font for a stand-in, a pause that grows with the font count.
QFont designFont(const QString &family, qreal points, bool bold, bool italic = false);

// The family shown for `family`: itself when installed, else a face of the same widths where the
// design's family has a known one, else fontconfig's match for it.
QString shownFamily(const QString &family);
