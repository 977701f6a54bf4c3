// SPDX-License-Identifier: MIT
#include "TestSupport.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>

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

QString xprop(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("xprop"), args);
    p.waitForFinished(5000);
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

QList<quintptr> stacking()
{
    const QString out = xprop({QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    QList<quintptr> ids;
    const qsizetype hash = out.indexOf(QLatin1Char('#'));
    if (hash < 0)
        return ids;
    for (const QString &part : out.mid(hash + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
        ids << quintptr(part.trimmed().toULongLong(nullptr, 16));
    return ids;
}
