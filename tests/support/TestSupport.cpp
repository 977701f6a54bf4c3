// SPDX-License-Identifier: MIT
#include "TestSupport.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include "shell/Forms.h"
#include "shell/ViewState.h"

MessageRecorder::MessageRecorder()
{
    setMsgHook([this](const MsgRequest &r) {
        messages.append(r);
        return MsgResult::Ok;
    });
}

MessageRecorder::~MessageRecorder()
{
    setMsgHook({});
}

QStringList MessageRecorder::texts() const
{
    QStringList out;
    for (const MsgRequest &m : messages)
        out << m.text;
    return out;
}

void resetProgramState()
{
    Forms::setEndProgramHook([] {});
    while (Forms::count() > 0)
        unloadForm(Forms::at(Forms::count() - 1));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    viewState = {};
}

bool onRealWindowSystem()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}
