// SPDX-License-Identifier: MIT
#include "modInfo.h"

#include <QCoreApplication>
#include <QUrl>

#include "help/frmHelp.h"
#include "shell/MessageBox.h"
#include "shell/UrlOpener.h"

namespace {

// The site is fixed when the program is built; nothing at run time can change where these go.
QString sitePageAddress(const QString &page)
{
    QString site = QStringLiteral(TYPORAMA_SITE_URL);
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    return site + QLatin1Char('/') + page;
}

void openSitePage(const QString &page)
{
    const QString address = sitePageAddress(page);
    // No browser or no handler for the address must not pass unnoticed.
    if (!OpenAddress(QUrl(address, QUrl::StrictMode)))
        MsgBox(QCoreApplication::translate("modInfo", "Could not connect to the link %1.").arg(address));
}

} // namespace

void ShowHelpContents()
{
    frmHelp *f = frmHelp::load();
    f->setWindowState(f->windowState() & ~Qt::WindowMinimized);
    f->show();
    f->raise();
    f->activateWindow();
}

void ShowSoftwareVersion()
{
    MsgBox(QCoreApplication::translate("modInfo", "%1\r\nVersion %2.%3.%4")
               .arg(kAppTitle)
               .arg(TYPORAMA_VERSION_MAJOR)
               .arg(TYPORAMA_VERSION_MINOR)
               .arg(TYPORAMA_VERSION_PATCH));
}

void OpenAboutPage()
{
    openSitePage(QStringLiteral("about.htm"));
}

void OpenProductsPage()
{
    openSitePage(QStringLiteral("downloads.htm"));
}
