// SPDX-License-Identifier: MIT
#include "CommandLine.h"

#include <QTranslator>

#include <algorithm>
#include <array>

#include "shell/Translations.h"

namespace {

// Decides, before the application object exists, whether the program should start or just print a
// text and exit. The check walks the arguments once, sorting them into files, its own options and
// those Qt will take, and stops at the first bad one. Only then does it answer help and version
// requests, and last it tests whether a listed platform can be tried with the displays named in
// the environment or on the command line. The answer carries an exit status, the text to show and
// the files to open. Environment values come through a lookup passed in by the caller, and
// translated texts go through a translator private to this code.
constexpr auto kProgram = "typorama";

// Options that Qt itself takes from the command line when the application object is made
// (QGuiApplication, QApplication and the X11 platform). Qt accepts them with one dash or two.
constexpr std::array kQtValueOptions {"platform",
                                      "platformpluginpath",
                                      "platformtheme",
                                      "plugin",
                                      "qwindowgeometry",
                                      "qwindowicon",
                                      "qwindowtitle",
                                      "geometry",
                                      "title",
                                      "icon",
                                      "session",
                                      "display",
                                      "name",
                                      "visual",
                                      "style",
                                      "stylesheet",
                                      "qmljsdebugger"};
// These stand alone, so the argument after one is read in its own right: in "-reverse a.ttf",
// a.ttf is still a file.
constexpr std::array kQtFlagOptions {"reverse", "widgetcount", "sync", "nograb", "dograb", "testability"};
// Matched as prefixes, with the value in the same argument: "-style=fusion" takes no further
// argument, while "-style fusion" is matched by the value options above and takes two.
constexpr std::array kQtJoinedOptions {"style=", "stylesheet=", "qmljsdebugger="};

template<size_t N> bool among(const std::array<const char *, N> &names, const QString &name)
{
    return std::any_of(names.begin(), names.end(), [&](const char *n) { return name == QLatin1String(n); });
}

template<size_t N> bool startsWithOneOf(const std::array<const char *, N> &names, const QString &name)
{
    return std::any_of(names.begin(), names.end(),
                       [&](const char *n) { return name.startsWith(QLatin1String(n)); });
}

// The command line is read before the application object, and with it the installed
// translations, exists: its texts (context "CommandLine") have a translator of their own.
QString tx(const char *text)
{
    // Made on the first call and kept for the rest of the process, so later texts do not load the
    // translation again.
    static QTranslator *const translator = [] {
        auto *t = new QTranslator;
        loadProgramTranslation(*t);
        return t;
    }();
    const QString translated = translator->translate("CommandLine", text);
    // An empty result means that no translation was found, so the source text is shown instead.
    return translated.isEmpty() ? QString::fromUtf8(text) : translated;
}

CommandLine::Outcome usageError(const QString &what)
{
    // Both values are filled in by a single arg call, so a "%1" or "%2" typed by the user and
    // quoted in the message is left as it is. For "--foo" the text becomes "typorama: unrecognized
    // option '--foo'; try 'typorama --help'".
    return {
        false,
        2,
        {},
        tx(QT_TRANSLATE_NOOP("CommandLine", "%1: %2; try '%1 --help'")).arg(QLatin1String(kProgram), what),
        {}};
}

// The value of Qt's option NAME on the command line (the last one wins, as in Qt), if any.
QString qtOptionValue(const QStringList &args, const QString &name)
{
    QString value;
    // Stops one short of the end because a match reads the next argument too. With "-display :1
    // --display :2" the result is ":2".
    for (qsizetype i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1Char('-') + name || args[i] == QLatin1String("--") + name)
            value = args[++i];
    }
    return value;
}

} // namespace

namespace CommandLine {

QString usage()
{
    // The exit statuses listed in this text must stay in step with the numbers returned by
    // usageError and check.
    return tx(QT_TRANSLATE_NOOP(
                  "CommandLine",
                  "Usage: %1 [OPTION]... [FILE|FOLDER]...\n"
                  "Show every installed font family, each name written in its own typeface.\n"
                  "Given font files or folders, show the families of those files instead,\n"
                  "without installing them; folders are searched into their sub-folders.\n"
                  "\n"
                  "  -h, --help          display this help and exit\n"
                  "      --version       output version information and exit\n"
                  "\n"
                  "The options of the Qt toolkit are accepted as well, among them:\n"
                  "  -platform NAME      use the window system platform NAME (xcb, wayland, offscreen)\n"
                  "  -display DISPLAY    use the X display DISPLAY instead of $DISPLAY\n"
                  "  -style STYLE        draw the windows in the widget style STYLE\n"
                  "  -reverse            lay the windows out from right to left\n"
                  "\n"
                  "Exit status: 0 when all went well, 1 when no display could be opened,\n"
                  "2 for a wrong command line.\n"))
        .arg(QLatin1String(kProgram));
}

QString version()
{
    return QStringLiteral("Typorama %1.%2.%3\n")
        .arg(TYPORAMA_VERSION_MAJOR)
        .arg(TYPORAMA_VERSION_MINOR)
        .arg(TYPORAMA_VERSION_PATCH);
}

QString displayName(const QStringList &args, const EnvLookup &env)
{
    const QString option = qtOptionValue(args, QStringLiteral("display"));
    // An option given with an empty value counts as not given, and the environment decides.
    if (!option.isEmpty())
        return option;
    const QByteArray x11 = env("DISPLAY");
    return QString::fromLocal8Bit(x11.isEmpty() ? env("WAYLAND_DISPLAY") : x11);
}

QString cannotOpenDisplay(const QString &display)
{
    const QString what = display.isEmpty()
        ? tx(QT_TRANSLATE_NOOP("CommandLine", "cannot open the display"))
        : tx(QT_TRANSLATE_NOOP("CommandLine", "cannot open the display %1")).arg(display);
    return QStringLiteral("%1: %2").arg(QLatin1String(kProgram), what);
}

Outcome check(const QStringList &args, const EnvLookup &env)
{
    // Help and version are only noted during the loop, so a wrong argument after them still ends
    // in a usage error: "--help --foo" gives status 2.
    bool help = false;
    bool showVersion = false;
    bool optionsEnded = false;
    QStringList files;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        // After "--" every argument is a file, also one whose name starts with "-".
        if (optionsEnded || (!arg.startsWith(QLatin1Char('-')) && !arg.isEmpty())) {
            files << arg;
            continue;
        }
        if (arg == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            help = true;
            continue;
        }
        if (arg == QLatin1String("--version")) {
            showVersion = true;
            continue;
        }
        // An empty argument gets here because the file test above turns it away; after "--" it
        // would be taken as a file.
        if (arg.isEmpty() || arg == QLatin1String("-"))
            return usageError(tx(QT_TRANSLATE_NOOP("CommandLine", "unexpected argument '%1'")).arg(arg));
        // Takes off one dash or two, so "-platform" and "--platform" both look up "platform".
        const QString name = arg.mid(arg.startsWith(QLatin1String("--")) ? 2 : 1);
        if (among(kQtValueOptions, name)) {
            if (i + 1 >= args.size())
                return usageError(
                    tx(QT_TRANSLATE_NOOP("CommandLine", "option '%1' requires an argument")).arg(arg));
            // Steps over the value so that it is not read as a file or an option: in "-title
            // --help" the second argument is the title.
            ++i;
        } else if (!among(kQtFlagOptions, name) && !startsWithOneOf(kQtJoinedOptions, name)) {
            return usageError(tx(QT_TRANSLATE_NOOP("CommandLine", "unrecognized option '%1'")).arg(arg));
        }
    }
    // As GNU programs do, help wins over version, and both over everything that needs a display.
    if (help)
        return {false, 0, usage(), {}, {}};
    if (showVersion)
        return {false, 0, version(), {}, {}};

    // Qt picks the platform from -platform, else QT_QPA_PLATFORM, else the window system found in
    // the environment; a list "a;b" is tried in order, "name:options" carries options.
    QString platforms = qtOptionValue(args, QStringLiteral("platform"));
    if (platforms.isEmpty())
        platforms = QString::fromLocal8Bit(env("QT_QPA_PLATFORM"));
    if (platforms.isEmpty())
        platforms = QStringLiteral("xcb");
    // A variable that is set but empty counts as no display.
    const bool x11 = !env("DISPLAY").isEmpty() || !qtOptionValue(args, QStringLiteral("display")).isEmpty();
    const bool wayland = !env("WAYLAND_DISPLAY").isEmpty();
    // One usable entry is enough. For "wayland;xcb" with only DISPLAY set, the first entry fails
    // and the second lets the program run.
    for (const QString &entry : platforms.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Drops the options after the colon, so that "xcb:name=value" is compared as "xcb".
        const QString platform = entry.section(QLatin1Char(':'), 0, 0);
        const bool needsX11 = platform == QLatin1String("xcb");
        const bool needsWayland = platform.startsWith(QLatin1String("wayland"));
        // Platforms such as offscreen, vnc, eglfs or linuxfb open no display server.
        if ((!needsX11 && !needsWayland) || (needsX11 && x11) || (needsWayland && wayland)) {
            Outcome run;
            run.files = files;
            return run;
        }
    }
    return {false,
            1,
            {},
            QStringLiteral("%1: %2").arg(
                QLatin1String(kProgram),
                tx(QT_TRANSLATE_NOOP("CommandLine",
                                     "no display to open: neither DISPLAY nor WAYLAND_DISPLAY is set"))),
            {}};
}

} // namespace CommandLine
