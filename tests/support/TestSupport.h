// SPDX-License-Identifier: MIT
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include "Children.h"
#include "shell/MessageBox.h"

// Records every message the program shows and answers it with OK (a question with `answer`), so no
// test blocks on a dialog.
class MessageRecorder {
public:
    MsgResult answer = MsgResult::No;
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

// Lays the labels out anew on a font window of `width` x `height` twips, as rebuilding does, and
// shows page 1.
void layOutLabelsAnew(float width, float height);

// Adds a family to the font list, as if the system reported it too: to the model's list in its
// sorted place, and to the list box that shows it.
void addFamily(const QString &name);

// The program started as `typorama FILES...` (none: the installed fonts), until page 1 of the
// maximized frame is laid out; nullptr when that does not happen.
class frmMain;
frmMain *startProgramWith(const QStringList &files);
// The families of the labels, in label order.
QStringList labelFamilies();

// Label indices first..last, and the labels frmFonts shows now, for comparing pages.
QList<int> indexRange(int first, int last);
QList<int> shownLabels();

// True when the tests run on a real X server (xcb), as test.sh provides.
bool onRealWindowSystem();

// Output of `xprop` with the given arguments.
QString xprop(const QStringList &args);
// Client window ids as the window manager stacks them, from the bottom to the top.
QList<quintptr> stacking();

// The built program on the real X display with a private D-Bus session and accessibility bus,
// so that AT-SPI clients can read it and nothing of the machine's session is touched.
class ProgramSession {
public:
    ProgramSession() = default;
    ~ProgramSession();
    ProgramSession(const ProgramSession &) = delete;
    ProgramSession &operator=(const ProgramSession &) = delete;

    // Starts the buses and the program (with `args`) on the font set whose fonts.conf is given, with
    // `home` as its home folder. Returns an error text, or an empty one when everything runs.
    QString start(const QString &program, const QString &fontsConfig, const QString &home,
                  const QStringList &args = {});
    // Ends the program, then the buses; only these processes, by their ids.
    void stop();

    // The environment the program runs in, for clients of its buses.
    const QProcessEnvironment &environment() const { return m_env; }
    QProcess &program() { return m_app; }

private:
    QProcessEnvironment m_env;
    QProcess m_bus;
    QProcess m_launcher;
    QProcess m_app;
};

// Ends one process that a test started: asks first, then kills.
void stopProcess(QProcess &p);
