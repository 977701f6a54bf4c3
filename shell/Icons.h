// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>

// The program's own icons, drawn in code so that no image file has to travel with the program.
namespace Icons {
QIcon appIcon();    // the frame
QIcon sampleIcon(); // the sample window
QIcon helpIcon();   // the help window
} // namespace Icons
