// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include "shell/MessageBox.h"

// Records every message the program shows and answers it with OK, so no test blocks on a dialog.
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder &) = delete;
    MessageRecorder &operator=(const MessageRecorder &) = delete;

    QList<MsgRequest> messages;
    void clear() { messages.clear(); }
    QStringList texts() const;
};

// Clears the shared state, closes every loaded form without ending the process.
void resetProgramState();

// True when the tests run on a real X server (xcb), as test.sh provides.
bool onRealWindowSystem();

// Output of `xprop` with the given arguments.
QString xprop(const QStringList &args);
// Client window ids as the window manager stacks them, from the bottom to the top.
QList<quintptr> stacking();
