// SPDX-License-Identifier: MIT
#include "TestSupport.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>

#include "app/Composition.h"
#include "app/modStart.h"
#include "engine/OwnedFaces.h"
#include "fonts/FontPages.h"
#include "fonts/frmFonts.h"
#include "fonts/frmMain.h"
#include "fonts/modFonts.h"
#include "shell/Forms.h"
#include "shell/SortedListBox.h"
#include "shell/ViewState.h"

// The windows a test loads reach their handlers, as in the program.
Q_COREAPP_STARTUP_FUNCTION(ComposeProgram)

MessageRecorder::MessageRecorder()
{
    // The hook captures this object, so the object must stay where it is and outlive the hook.
    // `answer` is read when a question comes, so a test may change it between two questions;
    // requests with other buttons than YesNo get Ok.
    setMsgHook([this](const MsgRequest &r) {
        messages.append(r);
        return r.buttons == MsgButtons::YesNo ? answer : MsgResult::Ok;
    });
}

MessageRecorder::~MessageRecorder()
{
    // The hook points into this object and has to go before it does. An empty hook takes its
    // place, not an earlier one, so recorders are used one at a time.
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
    // Must come before the forms go: closing them would otherwise end the test process. The empty
    // hook stays set afterwards.
    Forms::setEndProgramHook([] {});
    // Takes the last loaded form first and reads the count anew each round, so a form that goes
    // along with another does not upset the loop.
    while (Forms::count() > 0)
        unloadForm(Forms::at(Forms::count() - 1));
    // Objects given to deleteLater() wait for an event loop. Sending their events here destroys
    // them before the shared state below is cleared.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    viewState = {};
    FontPages::instance().reset();
    // The copies of opened files Qt was given would stand for installed namesakes.
    OwnedFaces::instance().dropUnused();
}

bool onRealWindowSystem()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

QString xprop(const QStringList &args)
{
    // The result of the wait is not looked at: without xprop or a display the output is empty,
    // which stacking() turns into an empty list.
    QProcess p;
    p.start(QStringLiteral("xprop"), args);
    p.waitForFinished(5000);
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

QList<quintptr> stacking()
{
    // From "... window id # 0x1400007, 0x1a00003" the part after '#' gives two ids; base 16
    // accepts the 0x prefix. Without a '#' the property is not there and the list is empty.
    const QString out = xprop({QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    QList<quintptr> ids;
    const qsizetype hash = out.indexOf(QLatin1Char('#'));
    if (hash < 0)
        return ids;
    for (const QString &part : out.mid(hash + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
        ids << quintptr(part.trimmed().toULongLong(nullptr, 16));
    return ids;
}

void stopProcess(QProcess &p)
{
    // Makes the call harmless for a process that was not started or has ended, so stop() may run
    // twice or after a start() that failed halfway.
    if (p.state() == QProcess::NotRunning)
        return;
    p.terminate();
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(5000);
    }
}

ProgramSession::~ProgramSession()
{
    stop();
}

QString ProgramSession::start(const QString &program, const QString &fontsConfig, const QString &home,
                              const QStringList &args)
{
    // --nofork keeps the daemon our own child, so stop() can end it; --print-address=1 writes its
    // address to standard output, where it is read below.
    m_bus.start(
        QStringLiteral("dbus-daemon"),
        {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!m_bus.waitForStarted(5000) || !m_bus.waitForReadyRead(5000))
        return QStringLiteral("dbus-daemon did not start");
    const QString address = QString::fromLocal8Bit(m_bus.readLine()).trimmed();
    if (address.isEmpty())
        return QStringLiteral("dbus-daemon gave no address");

    // Starts from the tests' own environment, which passes DISPLAY on. An inherited
    // AT_SPI_BUS_ADDRESS would lead to the machine's accessibility bus, and an inherited
    // XDG_CONFIG_HOME would outrank HOME.
    m_env = QProcessEnvironment::systemEnvironment();
    m_env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    m_env.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
    m_env.insert(QStringLiteral("FONTCONFIG_FILE"), fontsConfig);
    m_env.insert(QStringLiteral("HOME"), home);
    m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    m_env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));

    // With folders given, findExecutable() looks in these and not in PATH.
    const QString launcher = QStandardPaths::findExecutable(
        QStringLiteral("at-spi-bus-launcher"),
        {QStringLiteral("/usr/libexec"), QStringLiteral("/usr/lib/at-spi2-core")});
    if (launcher.isEmpty())
        return QStringLiteral("at-spi-bus-launcher not found (at-spi2-core)");
    m_launcher.setProcessEnvironment(m_env);
    m_launcher.start(launcher, {QStringLiteral("--launch-immediately")});
    if (!m_launcher.waitForStarted(5000))
        return QStringLiteral("at-spi-bus-launcher did not start");

    m_app.setProcessEnvironment(m_env);
    // The program's output goes to that of the test, so it cannot be read through program().
    m_app.setProcessChannelMode(QProcess::ForwardedChannels);
    m_app.start(program, args);
    if (!m_app.waitForStarted(5000))
        return QStringLiteral("the program did not start");
    return QString();
}

void ProgramSession::stop()
{
    // Clients end before the bus they are connected to.
    stopProcess(m_app);
    stopProcess(m_launcher);
    stopProcess(m_bus);
}

void layOutLabelsAnew(float width, float height)
{
    frmMain *frame = frmMain::load();
    frmFonts *fonts = frmFonts::load();
    FontPages &pages = FontPages::instance();
    // Both loops count down to 1 and leave element 0 loaded.
    for (int i = pages.lblFontUBound(); i > 0; --i)
        pages.unloadLabel(i);
    for (int i = frame->cmdPageUBound(); i > 0; --i)
        frame->unloadPageButton(i);
    fonts->setSizeTwips(width, height);
    LayoutFontLabels();
    ShowPage(1);
}

void addFamily(const QString &name)
{
    QStringList names = FontPages::instance().families();
    // The list must already be sorted by lessNoCase. A name equal to another but for case goes
    // behind it.
    const auto at = std::upper_bound(names.begin(), names.end(), name, SortedListBox::lessNoCase);
    names.insert(at, name);
    FontPages::instance().setFamilies(names);
    // The frame's list follows the model's (it does by itself once the frame is loaded).
    frmMain::load()->showFamilies(FontPages::instance().families());
}

frmMain *startProgramWith(const QStringList &files)
{
    Main(files);
    // Waits for two things in turn, each with Qt Test's default timeout: the window on screen,
    // then its first layout. Callers must check for nullptr.
    frmMain *frame = frmMain::instance();
    if (!frame || !QTest::qWaitForWindowExposed(frame)
        || !QTest::qWaitFor([frame] { return frame->firstLayoutDone(); }))
        return nullptr;
    return frame;
}

QStringList labelFamilies()
{
    // Goes by FontTotal and not by the highest loaded label, so the list is empty when no family
    // is shown.
    QStringList names;
    for (int i = 0; i < viewState.FontTotal; ++i)
        names << FontPages::instance().lblFont(i).FontName;
    return names;
}

QList<int> indexRange(int first, int last)
{
    // Both ends count: 3, 5 gives 3, 4, 5, and a last below first, such as 0, -1, gives an empty
    // list.
    QList<int> r;
    for (int i = first; i <= last; ++i)
        r << i;
    return r;
}

QList<int> shownLabels()
{
    const std::vector<int> &v = FontPages::instance().visibleLabels();
    return QList<int>(v.begin(), v.end());
}
