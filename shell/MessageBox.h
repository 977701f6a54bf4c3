// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <functional>

class QWidget;

inline const QString kAppTitle = QStringLiteral("Typorama");

enum class MsgButtons { Ok };
enum class MsgIcon { None };
enum class MsgResult { Ok };

struct MsgRequest {
    QString text;
    QString title;
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
};

// Every modal message of the program goes through here.
MsgResult MsgBox(const QString &text, const QString &title = kAppTitle, MsgButtons buttons = MsgButtons::Ok,
                 MsgIcon icon = MsgIcon::None);

// A shown, not minimized window of the program other than `except` that stays above the others
// (the sample window), or nullptr: a window opened above it goes into the same band.
QWidget *shownTopmostWindow(const QWidget *except = nullptr);

// Tests answer messages through a hook instead of a modal dialog; an empty hook restores the dialog.
using MsgHook = std::function<MsgResult(const MsgRequest &)>;
void setMsgHook(MsgHook hook);
