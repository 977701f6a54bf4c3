// SPDX-License-Identifier: MIT
// The program's command line as a user meets it in a terminal: --help and --version answer without
// a display, a wrong command line is one line and exit status 2, a missing or unreachable display
// is one line and exit status 1 (never an abort), and Qt's own options still start the program.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "TestSupport.h"

namespace {

const QString kProgram = QStringLiteral(TYPORAMA_BIN);

// No display server and no platform chosen, as on a console or over ssh without X forwarding.
QProcessEnvironment bareEnvironment(const QString &home)
{
    // The rest of the environment, such as PATH, stays. The four variables removed are those by
    // which Qt could still find a display or choose a platform.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    // C.UTF-8 gives the English texts. LANGUAGE, LC_ALL and LC_MESSAGES outrank LANG, so they have
    // to go, or the rows that set LANG alone to German would have no effect.
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    env.remove(QStringLiteral("LANGUAGE"));
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LC_MESSAGES"));
    return env;
}

// "NAME=value" sets a variable on top of the bare environment.
QProcessEnvironment withSettings(QProcessEnvironment env, const QStringList &settings)
{
    // Splits at the first '=' and keeps later ones in the value: "QT_QPA_PLATFORM=wayland;xcb"
    // sets QT_QPA_PLATFORM to "wayland;xcb". A setting replaces the bare environment's value of
    // that name.
    for (const QString &s : settings)
        env.insert(s.section(QLatin1Char('='), 0, 0), s.section(QLatin1Char('='), 1));
    return env;
}

} // namespace

// Two table-driven tests on the program as a separate process: in answersAndEnds() it must end by
// itself with the status and output of the row, in starts() it must still be running once start-up
// has left its mark on disk.
class TestCmdLine : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void answersAndEnds_data();
    void answersAndEnds();
    void starts_data();
    void starts();

private:
    // Shared by the rows of answersAndEnds(). The rows of starts() need a fresh home each, as they
    // look for a folder made there.
    QTemporaryDir m_home;
};

void TestCmdLine::initTestCase()
{
    // A failure here makes Qt Test skip the test functions, so a program that was not built shows
    // as one failure and not as one for each row.
    QVERIFY(m_home.isValid());
    QVERIFY(QFileInfo(kProgram).isExecutable());
}

void TestCmdLine::answersAndEnds_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<int>("exitCode");
    // Compared as plain text with the beginning of standard output, so the brackets and dots of
    // the usage line need no escaping; empty: nothing may be printed there.
    QTest::addColumn<QString>("outStart");
    QTest::addColumn<QString>("errPattern"); // the whole of standard error; empty: nothing

    const QString usage = QStringLiteral("Usage: typorama [OPTION]... [FILE|FOLDER]...\n");
    const QString version = QStringLiteral("Typorama %1\n").arg(QStringLiteral(TYPORAMA_EXPECTED_VERSION));
    const QStringList none;
    // Stands for a DISPLAY that is set but has no server behind it. The rows for --help and
    // --version with it show that they answer before a connection is tried.
    const QStringList unreachable {QStringLiteral("DISPLAY=:987")};

    QTest::addRow("--help") << QStringList {"--help"} << none << 0 << usage << QString();
    QTest::addRow("-h") << QStringList {"-h"} << none << 0 << usage << QString();
    QTest::addRow("--help, display unreachable")
        << QStringList {"--help"} << unreachable << 0 << usage << QString();
    QTest::addRow("--version") << QStringList {"--version"} << none << 0 << version << QString();
    QTest::addRow("--version, display unreachable")
        << QStringList {"--version"} << unreachable << 0 << version << QString();
    // The value "xcb" has to be skipped together with its option, not taken for a file, and the
    // platform asked for must not be opened before the version is printed.
    QTest::addRow("--version after a Qt option")
        << QStringList {"-platform", "xcb", "--version"} << none << 0 << version << QString();
    // The order on the command line does not matter: --version comes first here and the usage is
    // still what gets printed.
    QTest::addRow("--help beats --version")
        << QStringList {"--version", "--help"} << none << 0 << usage << QString();

    // The end of the English error patterns. Without the multiline option ^ and $ stand for the
    // ends of the whole text, so a further message before or after this line makes the match fail.
    const QString tryHelp = QStringLiteral("; try 'typorama --help'\n$");
    QTest::addRow("unknown long option")
        << QStringList {"--bogus"} << none << 2 << QString()
        << QStringLiteral("^typorama: unrecognized option '--bogus'") + tryHelp;
    QTest::addRow("unknown short option") << QStringList {"-x"} << none << 2 << QString()
                                          << QStringLiteral("^typorama: unrecognized option '-x'") + tryHelp;
    // The whole line is checked before --help is answered: status 2 and no usage text, although
    // --help comes first.
    QTest::addRow("unknown option with --help")
        << QStringList {"--help", "--colour"} << none << 2 << QString()
        << QStringLiteral("^typorama: unrecognized option '--colour'") + tryHelp;
    // Status 2, not 1: the wrong option is told before the display is tried.
    QTest::addRow("unknown option, display unreachable")
        << QStringList {"--bogus"} << unreachable << 2 << QString()
        << QStringLiteral("^typorama: unrecognized option '--bogus'") + tryHelp;
    // The value has to be an argument of its own, as in "--platform offscreen", which
    // starts_data() expects to work.
    QTest::addRow("GNU-style value of a Qt option")
        << QStringList {"--platform=offscreen"} << none << 2 << QString()
        << QStringLiteral("^typorama: unrecognized option '--platform=offscreen'") + tryHelp;
    // A lone dash is no option, so it has a message of its own.
    QTest::addRow("standard input for a file")
        << QStringList {"-"} << none << 2 << QString()
        << QStringLiteral("^typorama: unexpected argument '-'") + tryHelp;
    // A file name is a valid command line, so the program gets as far as the display and ends with
    // 1 instead of 2.
    QTest::addRow("a file name, no display")
        << QStringList {"fonts.ttf"} << none << 1 << QString()
        << QStringLiteral("^typorama: no display to open: neither DISPLAY nor WAYLAND_DISPLAY is set\n$");
    QTest::addRow("Qt option without its value")
        << QStringList {"-platform"} << none << 2 << QString()
        << QStringLiteral("^typorama: option '-platform' requires an argument") + tryHelp;

    // A German desktop gets the German texts, before any display is opened.
    const QStringList deutsch {QStringLiteral("LANG=de_DE.UTF-8")};
    QTest::addRow("--help, German") << QStringList {"--help"} << deutsch << 0
                                    << QStringLiteral("Aufruf: typorama [OPTION]... [DATEI|ORDNER]...\n")
                                    << QString();
    // The German message has its own ending, so tryHelp is not used. Its quotation marks are not
    // ASCII, which is why the test decodes the output as UTF-8.
    QTest::addRow("unknown option, German")
        << QStringList {"--bogus"} << deutsch << 2 << QString()
        << QStringLiteral("^typorama: unbekannte Option »--bogus«; siehe »typorama --help«\n$");
    QTest::addRow("no display, German")
        << QStringList() << deutsch << 1 << QString()
        << QStringLiteral(
               "^typorama: keine Anzeige zum Öffnen: weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt\n$");

    const QString noDisplay =
        QStringLiteral("^typorama: no display to open: neither DISPLAY nor WAYLAND_DISPLAY is set\n$");
    QTest::addRow("no display") << QStringList() << none << 1 << QString() << noDisplay;
    // Asking for a platform that needs a display changes nothing in the message, neither by option
    // nor, in the next row, by a list in the environment.
    QTest::addRow("no display, X11 asked for")
        << QStringList {"-platform", "xcb"} << none << 1 << QString() << noDisplay;
    QTest::addRow("no display, Wayland then X11 asked for")
        << QStringList() << QStringList {"QT_QPA_PLATFORM=wayland;xcb"} << 1 << QString() << noDisplay;
    QTest::addRow("display unreachable") << QStringList() << unreachable << 1 << QString()
                                         << QStringLiteral("^typorama: cannot open the display :987\n$");
    // DISPLAY is not set in this row, so the name in the message can come from the option alone.
    QTest::addRow("display unreachable, named by -display")
        << QStringList {"-display", ":986"} << none << 1 << QString()
        << QStringLiteral("^typorama: cannot open the display :986\n$");
}

void TestCmdLine::answersAndEnds()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, settings);
    QFETCH(int, exitCode);
    QFETCH(QString, outStart);
    QFETCH(QString, errPattern);

    QProcess p;
    p.setProcessEnvironment(withSettings(bareEnvironment(m_home.path()), settings));
    p.start(kProgram, args);
    // A program that opens its window instead of answering would run on. It is stopped before
    // QFAIL, which returns from the function.
    if (!p.waitForFinished(60000)) {
        stopProcess(p);
        QFAIL("the program did not end by itself");
    }
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QString err = QString::fromUtf8(p.readAllStandardError());
    // Comes before the exit code, which means nothing after a crash.
    QCOMPARE(p.exitStatus(), QProcess::NormalExit); // no abort, no core file
    QCOMPARE(p.exitCode(), exitCode);
    if (outStart.isEmpty())
        QCOMPARE(out, QString());
    else
        QVERIFY2(out.startsWith(outStart), qPrintable(out));
    if (errPattern.isEmpty())
        QCOMPARE(err, QString());
    else
        QVERIFY2(QRegularExpression(errPattern).match(err).hasMatch(), qPrintable(err));
    // The exit code is part of the condition because the row "--help --colour" has --help among
    // its arguments but ends with 2 and prints no help.
    if (args.contains(QStringLiteral("--help")) && exitCode == 0) {
        // The help names what the manual page documents.
        for (const char *option : {"--help", "--version", "-platform", "-display"})
            QVERIFY2(out.contains(QLatin1String(option)), option);
    }
}

void TestCmdLine::starts_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("settings");

    QTest::addRow("offscreen from the environment")
        << QStringList() << QStringList {QStringLiteral("QT_QPA_PLATFORM=offscreen")};
    QTest::addRow("-platform offscreen") << QStringList {"-platform", "offscreen"} << QStringList();
    // Qt options that take a separate value, a joined value and no value, with one dash or two;
    // none of them may be refused as unknown.
    QTest::addRow("Qt options with two dashes and joined values")
        << QStringList {"--platform", "offscreen", "-style=Fusion", "-reverse"} << QStringList();
    // The counterpart of "wayland;xcb" above: the first platform of the list needs no display, so
    // the missing DISPLAY must not stop the program.
    QTest::addRow("offscreen first in a list of platforms")
        << QStringList() << QStringList {QStringLiteral("QT_QPA_PLATFORM=offscreen;xcb")};
    // Font files to open, among them one that does not exist and one after "--" that looks like an
    // option: the program starts and tells which are no fonts.
    QTest::addRow("files, and files after --")
        << QStringList {"-platform", "offscreen", "missing.ttf", "--", "-reverse.ttf"} << QStringList();
    // Read from the tests' own environment. The program gets a bare one, so the option is its only
    // source for the name; without a display here the row is left out.
    const QString display = qEnvironmentVariable("DISPLAY");
    if (!display.isEmpty())
        QTest::addRow("-display names the X display") << QStringList {"-display", display} << QStringList();
}

void TestCmdLine::starts()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, settings);

    // Start-up makes the "Typorama" folder in the documents folder, which tells that it got that far.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QVERIFY(QDir(home.path()).mkdir(QStringLiteral("Documents")));
    const QString made = home.path() + QStringLiteral("/Documents/Typorama");

    QProcess p;
    p.setProcessEnvironment(withSettings(bareEnvironment(home.path()), settings));
    p.start(kProgram, args);
    QVERIFY(p.waitForStarted());
    // Ends on either event, so a program that fails at start-up does not cost the whole minute.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(made).isDir() || p.state() == QProcess::NotRunning, 60000);
    // State and messages are taken before stopProcess(), after which the process is no longer
    // running in any case. The checks come after it, so a failed one leaves no program behind.
    const bool running = p.state() == QProcess::Running;
    const QString err = QString::fromUtf8(p.readAllStandardError());
    stopProcess(p);
    // Catches a program that made the folder and then ended; the next check catches one still
    // running without having made it.
    QVERIFY2(running, qPrintable(err));
    QVERIFY2(QFileInfo(made).isDir(), qPrintable(err));
}

// The test itself needs no display: it has a core application and watches the program from
// outside.
QTEST_GUILESS_MAIN(TestCmdLine)
#include "tst_cmdline.moc"
