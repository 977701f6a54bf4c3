// SPDX-License-Identifier: MIT
#include "modStart.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>

#include "shell/ViewState.h"
#include "shell/frmMain.h"
#include "shell/modNoCase.h"

QString folderWithSeparator(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

void PrepareStart()
{
    viewState.AppFolder = folderWithSeparator(QCoreApplication::applicationDirPath());

    // Without a documents folder nothing is made: never a "Typorama" at the file-system root.
    const QString documents = SpecialFolderPath(kFolderPersonalDocuments);
    if (!documents.isEmpty()) {
        const QString d = folderWithSeparator(documents);
        if (!FolderExists(d, QStringLiteral("Typorama")))
            QDir().mkdir(d + QStringLiteral("Typorama")); // one level; a failure is not an error here
    }

    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        viewState.TwipsPerPixelX = float(1440.0 / screen->logicalDotsPerInchX());
        viewState.TwipsPerPixelY = float(1440.0 / screen->logicalDotsPerInchY());
    }
}

void Main()
{
    PrepareStart();
    frmMain::load()->show();
}
