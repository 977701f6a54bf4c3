// SPDX-License-Identifier: MIT
#include <QApplication>

#include "shell/modStart.h"

// Creates the application object first, because Main reads the program folder and the screen
// through it.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    PrepareApplication();
    Main();
    return QApplication::exec();
}
