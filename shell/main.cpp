// SPDX-License-Identifier: MIT
#include <QApplication>

#include "shell/modStart.h"

int main(int argc, char *argv[])
{
    // Geometry is kept in screen pixels, so that twips per pixel follow the screen's DPI.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    PrepareApplication();
    Main();
    return QApplication::exec();
}
