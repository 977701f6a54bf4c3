// SPDX-License-Identifier: MIT
#include <QApplication>

#include "shell/Icons.h"
#include "shell/modStart.h"

int main(int argc, char *argv[])
{
    // Geometry is kept in screen pixels, so that twips per pixel follow the screen's DPI.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Typorama"));
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                            .arg(TYPORAMA_VERSION_MAJOR)
                                            .arg(TYPORAMA_VERSION_MINOR)
                                            .arg(TYPORAMA_VERSION_PATCH));
    QApplication::setWindowIcon(Icons::appIcon());
    // Ties our windows to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(TYPORAMA_APP_ID));
    QApplication::setQuitOnLastWindowClosed(false); // closing the frame is the one way out
    Main();
    return QApplication::exec();
}
