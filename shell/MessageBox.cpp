// SPDX-License-Identifier: MIT
#include "MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

namespace {
MsgHook &hook()
{
    static MsgHook h;
    return h;
}
} // namespace

QWidget *shownTopmostWindow(const QWidget *except)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w != except && w->isVisible() && !w->isMinimized()
            && (w->windowFlags() & Qt::WindowStaysOnTopHint))
            return w;
    }
    return nullptr;
}

void setMsgHook(MsgHook h)
{
    hook() = std::move(h);
}

MsgResult MsgBox(const QString &text, const QString &title, MsgButtons buttons, MsgIcon icon)
{
    if (hook())
        return hook()(MsgRequest {text, title, buttons, icon});
    QWidget *parent = QApplication::activeWindow();
    QWidget *topmost = shownTopmostWindow();
    if (!parent)
        parent = topmost;
    const bool question = buttons == MsgButtons::YesNo;
    QMessageBox box(QMessageBox::NoIcon, title, text,
                    question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    if (question) {
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
    }
    // A modal box under a window that stays on top would hide while it holds all input: it goes
    // into the same band, and takes the keyboard as any newly opened box does.
    if (topmost)
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    const int answer = box.exec();
    if (!question)
        return MsgResult::Ok;
    return answer == QMessageBox::Yes ? MsgResult::Yes : MsgResult::No;
}
