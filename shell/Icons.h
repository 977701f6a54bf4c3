// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QIcon>

class QPainter;

// The program's own icons, drawn in code so that no image file has to travel with the program.
namespace Icons {
QIcon appIcon(); // the frame
QIcon sampleIcon(); // the sample window
QIcon helpIcon(); // the help window

// The program's icon is drawn from shapes alone, never from an installed font, so that it looks
// the same on every machine and the desktop's copies (SVG and PNGs) can be made from it.
void paintAppIcon(QPainter &painter, int size);
QByteArray appIconSvg();
} // namespace Icons
