// SPDX-License-Identifier: MIT
#include "MessageBox.h"

#include <QApplication>
#include <QMessageBox>

namespace {
MsgHook &hook()
{
    static MsgHook h;
    return h;
}
} // namespace

void setMsgHook(MsgHook h)
{
    hook() = std::move(h);
}

MsgResult MsgBox(const QString &text, const QString &title, MsgButtons buttons, MsgIcon icon)
{
    if (hook())
        return hook()(MsgRequest {text, title, buttons, icon});
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
    return MsgResult::Ok;
}
