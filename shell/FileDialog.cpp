// SPDX-License-Identifier: MIT
#include "FileDialog.h"

#include <QFileDialog>

namespace {
FileDialogHook &hook()
{
    // Built on first call, so the hook can be set during another file's static initialisation
    // without depending on the order in which files are initialised.
    static FileDialogHook h;
    return h;
}
} // namespace

void setFileDialogHook(FileDialogHook h)
{
    hook() = std::move(h);
}

QStringList askOpenFileNames(QWidget *parent, const QString &caption, const QString &filter)
{
    if (hook())
        return hook()(FileDialogRequest {caption, filter});
    return QFileDialog::getOpenFileNames(parent, caption, QString(), filter);
}
