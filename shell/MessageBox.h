// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <functional>

class QWidget;

inline const QString kAppTitle = QStringLiteral("Typorama");

// YesNo asks a question whose Yes changes something: No is the default answer.
enum class MsgButtons { Ok, YesNo };
enum class MsgIcon { None };
enum class MsgResult { Ok, Yes, No };

struct MsgRequest {
    QString text;
    QString title;
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
};

// Every modal message of the program goes through here. The text is shown as it is, never as
// markup: it can hold file and font names.
MsgResult MsgBox(const QString &text, const QString &title = kAppTitle, MsgButtons buttons = MsgButtons::Ok,
                 MsgIcon icon = MsgIcon::None);

// A shown, not minimized window of the program other than `except` that stays above the others
// (the sample window), or nullptr: a window opened above it goes into the same band.
QWidget *shownTopmostWindow(const QWidget *except = nullptr);

// Tests answer messages through a hook instead of a modal dialog; an empty hook restores the dialog.
using MsgHook = std::function<MsgResult(const MsgRequest &)>;
void setMsgHook(MsgHook hook);
