// SPDX-License-Identifier: MIT
#include <QApplication>

#include <cstdio>
#include <cstdlib>

#include "app/modStart.h"
#include "shell/CommandLine.h"
#include "shell/Translations.h"

namespace {

QString g_display;
QtMessageHandler g_previousHandler = nullptr;
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};
QList<HeldMessage> g_held;

// While the application object opens the display, Qt's complaints are held back: when it gives
// up (a fatal message, after which it would abort), one line names the display instead.
void holdWhileOpening(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(CommandLine::cannotOpenDisplay(g_display)));
        std::fflush(stderr);
        std::_Exit(1);
    }
    g_held.append({type, QByteArray(context.category ? context.category : "default"), text});
}

void releaseHeldMessages()
{
    qInstallMessageHandler(g_previousHandler);
    for (const HeldMessage &m : std::as_const(g_held)) {
        const QMessageLogContext context(nullptr, 0, nullptr, m.category.constData());
        qt_message_output(m.type, context, m.text);
    }
    g_held.clear();
}

void print(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const auto env = [](const char *name) { return qgetenv(name); };
    const CommandLine::Outcome outcome = CommandLine::check(args, env);
    if (!outcome.run) {
        print(stdout, outcome.out);
        if (!outcome.err.isEmpty())
            print(stderr, outcome.err + QLatin1Char('\n'));
        return outcome.exitCode;
    }
    // The fonts are read while the application object opens the display.
    BeginStart();
    g_display = CommandLine::displayName(args, env);
    g_previousHandler = qInstallMessageHandler(holdWhileOpening);

    QApplication app(argc, argv);
    releaseHeldMessages();
    installTranslations();
    PrepareApplication();
    Main(outcome.files);
    return QApplication::exec();
}
