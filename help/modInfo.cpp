// SPDX-License-Identifier: MIT
#include "modInfo.h"

#include "help/frmHelp.h"

void ShowHelpContents()
{
    frmHelp *f = frmHelp::load();
    f->setWindowState(f->windowState() & ~Qt::WindowMinimized);
    f->show();
    f->raise();
    f->activateWindow();
}

void ShowSoftwareVersion() {}
void OpenAboutPage() {}
void OpenProductsPage() {}
