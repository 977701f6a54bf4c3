// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// Asking the user for files to open goes through here: a modal file dialog whose filter is a list
// of "Name (*.a *.b)" entries separated by ";;", the first one chosen. Returns the files picked,
// none when the user cancels.
QStringList askOpenFileNames(QWidget *parent, const QString &caption, const QString &filter);

// Tests answer the dialog through a hook (it receives the caption and the filter); an empty hook
// restores the dialog.
struct FileDialogRequest {
    QString caption;
    QString filter;
};
using FileDialogHook = std::function<QStringList(const FileDialogRequest &)>;
void setFileDialogHook(FileDialogHook hook);
