// SPDX-License-Identifier: MIT
#include "modNoCase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "shell/MessageBox.h"

namespace {

// Answers two questions about folders: whether one holds a given sub-folder in any letter case,
// and where the user's documents are. Start-up joins them, looking in the documents folder before
// it makes its own sub-folder there.
constexpr int kErrPathFileAccess = 75;

bool sameNoCase(const QString &a, const QString &b)
{
    return a.toCaseFolded() == b.toCaseFolded();
}

} // namespace

bool FolderExists(const QString &folder, const QString &subFolder)
{
    const QFileInfo parent(folder);
    if (!parent.exists())
        return false; // nothing to list, as an empty listing
    // A plain file at this path gives false without a message; only an unreadable folder shows
    // one.
    if (!parent.isDir())
        return false;
    if (!parent.isReadable()) {
        MsgBox(QCoreApplication::translate("modNoCase",
                                           "Error encountered during Events Folder check.\r\n"
                                           "Error Number: %1\r\nError Description: %2")
                   .arg(kErrPathFileAccess)
                   .arg(QCoreApplication::translate("modNoCase", "Path/File access error")));
        return false;
    }
    // Plain files and folders; hidden entries are left out as the listing does by default.
    const QStringList entries =
        QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QString &name : entries) {
        // The path is a plain join, so `folder` must end with '/'. The test keeps a file of the
        // same name from counting as the sub-folder.
        if (!QFileInfo(folder + name).isDir())
            continue;
        if (sameNoCase(name, subFolder))
            return true;
    }
    return false;
}

QString SpecialFolderPath(int folderNumber)
{
    if (folderNumber != kFolderPersonalDocuments)
        return QString();
    QString path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The size check keeps the root "/" whole, while "/docs//" becomes "/docs".
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}
