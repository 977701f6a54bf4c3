// SPDX-License-Identifier: MIT
// The program as the Debian package ships it: unpacked from the package that tst_deb built (and,
// on CI machines, installed with dpkg), it starts on the real display with a window manager, shows
// page 1 of a generated font set as a screen reader reads it, and ends cleanly when its frame is
// closed. Started as its desktop entry starts it for a font file, it shows that file's families.
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

#include "FontSet.h"
#include "TestSupport.h"

namespace {

struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run run(const QString &program, const QStringList &args, int timeoutMs = 120000)
{
    QProcess p;
    p.start(program, args);
    Run r;
    if (!p.waitForFinished(timeoutMs)) {
        stopProcess(p);
        r.err = "did not finish: " + program.toLocal8Bit();
        return r;
    }
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

// dpkg's view of the package: "installed", "config-files", ..., or "" when dpkg does not know it.
QString packageStatus()
{
    const Run r =
        run(QStringLiteral("dpkg-query"),
            {QStringLiteral("-W"), QStringLiteral("-f=${db:Status-Status}"), QStringLiteral("typorama")});
    return r.exitCode == 0 ? QString::fromLocal8Bit(r.out).trimmed() : QString();
}

QStringList names(const QJsonArray &items)
{
    QStringList out;
    for (const QJsonValue &v : items)
        out << v.toObject().value(QStringLiteral("name")).toString();
    return out;
}

} // namespace

class TestPackaged : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void showsPageOne_data();
    void showsPageOne();
    void opensFontFileAsTheDesktopDoes();

private:
    // What the program shows, as atspi_frame.py reads it (and closes the frame).
    QJsonObject readFrame(const ProgramSession &session);

    QTemporaryDir m_dir;
    QString m_fonts;
    QStringList m_catalogue;
    QString m_packageDir = QStringLiteral(TYPORAMA_PACKAGE_DIR);
};

void TestPackaged::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X display with a window manager (test.sh starts Xvfb and openbox)");
    if (!xprop({QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
             .contains(QLatin1String("window id")))
        QSKIP("needs a window manager on the X display (test.sh starts openbox)");
    for (const char *tool : {"xdotool", "xprop", "dbus-daemon", "fc-list"})
        QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(), tool);
    QVERIFY2(QFileInfo(m_packageDir + QStringLiteral("/root/usr/bin/typorama")).isExecutable(),
             "no unpacked package: tst_deb leaves it behind when the package passes its checks");
    QVERIFY(m_dir.isValid());

    // One label much wider than half the window: one column a page, so there are several pages.
    FontSetOptions options;
    for (int i = 0; i < 80; ++i)
        options.names << QStringLiteral("Face %1").arg(i, 3, 10, QLatin1Char('0'));
    options.names << QStringLiteral("Wide ") + QString(60, QLatin1Char('W'));
    m_fonts = m_dir.filePath(QStringLiteral("fontset"));
    QCOMPARE(FontSet::create(m_fonts, options), QString());
    m_catalogue = FontSet::families(m_fonts);
    QVERIFY(m_catalogue.size() > options.names.size() / 2);
}

void TestPackaged::showsPageOne_data()
{
    QTest::addColumn<bool>("installWithDpkg");
    QTest::newRow("unpacked") << false;
    QTest::newRow("installed with dpkg") << true;
}

void TestPackaged::showsPageOne()
{
    QFETCH(bool, installWithDpkg);
    QString program = m_packageDir + QStringLiteral("/root/usr/bin/typorama");
    // Whatever this test installs goes again, also when a check fails (after the program ended).
    bool installed = false;
    const auto removePackage = qScopeGuard([&installed] {
        if (!installed)
            return;
        const Run purged =
            run(QStringLiteral("dpkg"), {QStringLiteral("--purge"), QStringLiteral("typorama")});
        if (purged.exitCode != 0)
            qWarning("dpkg --purge typorama failed: %s", purged.err.constData());
    });
    if (installWithDpkg) {
        // Installing changes the machine: only where the machine is made for it.
        if (qgetenv("CI") != "true" || geteuid() != 0)
            QSKIP("installs the package only on a CI machine (CI=true, as root)");
        const QString status = packageStatus();
        if (!status.isEmpty() && status != QLatin1String("not-installed"))
            QSKIP(qPrintable(
                QStringLiteral("a typorama package is already on this machine (%1); it is left alone")
                    .arg(status)));
        program = QStringLiteral("/usr/bin/typorama");
        if (QFileInfo::exists(program))
            QSKIP("/usr/bin/typorama exists outside any package; it is left alone");
        const QStringList debs =
            QDir(m_packageDir).entryList({QStringLiteral("typorama_*.deb")}, QDir::Files);
        QCOMPARE(debs.size(), 1);

        installed = true; // a failed dpkg -i can leave a half-installed package behind
        const Run dpkg =
            run(QStringLiteral("dpkg"), {QStringLiteral("-i"), QDir(m_packageDir).filePath(debs.first())});
        QVERIFY2(dpkg.exitCode == 0, (dpkg.out + dpkg.err).constData());
        QCOMPARE(packageStatus(), QStringLiteral("installed"));
        QVERIFY(QFileInfo(program).isExecutable());
    }

    const QString home = m_dir.filePath(
        QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));
    QVERIFY(QDir().mkpath(home + QStringLiteral("/Documents")));
    ProgramSession session;
    const QString error = session.start(program, FontSet::configPath(m_fonts), home);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    const QJsonObject seen = readFrame(session);
    QVERIFY(!seen.isEmpty());

    // The frame, titled as the program.
    QCOMPARE(seen.value(QStringLiteral("titles")).toVariant().toStringList(),
             QStringList {QStringLiteral("Typorama")});
    QVERIFY2(seen.value(QStringLiteral("managed_frame")).toBool(),
             "the window manager has no window titled Typorama");

    // The tool strip: the caption over the buttons, one button a page numbered from 1 left to
    // right, and the count caption that agrees with both.
    const QJsonArray buttons = seen.value(QStringLiteral("buttons")).toArray();
    QVERIFY(buttons.size() >= 2);
    int lastLeft = -1;
    for (int i = 0; i < buttons.size(); ++i) {
        const QJsonObject button = buttons[i].toObject();
        QCOMPARE(button.value(QStringLiteral("name")).toString(), QString::number(i + 1));
        const int left = button.value(QStringLiteral("rect")).toArray()[0].toInt();
        QVERIFY(left > lastLeft);
        lastLeft = left;
    }
    const QStringList captions = seen.value(QStringLiteral("captions")).toVariant().toStringList();
    QVERIFY2(captions.contains(QStringLiteral("Choose Page to View Below")), qPrintable(captions.join(u'|')));
    QVERIFY2(captions.contains(QStringLiteral("There are %1 pages containing %2 installed fonts.")
                                   .arg(buttons.size())
                                   .arg(m_catalogue.size())),
             qPrintable(captions.join(u'|')));

    // Page 1: the first families of the list, in list order, one column read top to bottom.
    const QJsonArray page1 = seen.value(QStringLiteral("page1")).toArray();
    QVERIFY(!page1.isEmpty());
    QVERIFY(page1.size() < m_catalogue.size());
    QCOMPARE(names(page1), m_catalogue.mid(0, page1.size()));
    int lastTop = -1;
    for (const QJsonValue &v : page1) {
        const QJsonArray rect = v.toObject().value(QStringLiteral("rect")).toArray();
        QVERIFY(rect[2].toInt() > 0 && rect[3].toInt() > 0);
        QVERIFY(rect[1].toInt() > lastTop);
        lastTop = rect[1].toInt();
    }
    QVERIFY(QDir(home + QStringLiteral("/Documents/Typorama")).exists());

    // The reader closed the frame: the program ends by itself, and cleanly.
    QVERIFY2(session.program().waitForFinished(15000), "the program still runs after its frame was closed");
    QCOMPARE(session.program().exitStatus(), QProcess::NormalExit);
    QCOMPARE(session.program().exitCode(), 0);
}

QJsonObject TestPackaged::readFrame(const ProgramSession &session)
{
    QProcess reader;
    reader.setProcessEnvironment(session.environment());
    reader.start(QStringLiteral(TYPORAMA_PYTHON), {QStringLiteral(TYPORAMA_TESTS_DIR "/atspi_frame.py")});
    const bool ended = reader.waitForFinished(90000);
    const QByteArray err = reader.readAllStandardError();
    if (!ended || reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0) {
        stopProcess(reader);
        qWarning("atspi_frame.py: %s", err.constData());
        return {};
    }
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

void TestPackaged::opensFontFileAsTheDesktopDoes()
{
    // The command of the packaged desktop entry, with its program taken from the unpacked package.
    const QString root = m_packageDir + QStringLiteral("/root");
    const QStringList entries =
        QDir(root + QStringLiteral("/usr/share/applications")).entryList({"*.desktop"});
    QCOMPARE(entries.size(), 1);
    QFile entry(root + QStringLiteral("/usr/share/applications/") + entries.first());
    QVERIFY(entry.open(QIODevice::ReadOnly));
    const QString exec =
        QString::fromUtf8(entry.readAll()).section(QStringLiteral("\nExec="), 1).section('\n', 0, 0);
    QCOMPARE(exec, QStringLiteral("typorama %F"));

    FontSetOptions opened;
    opened.collection = {QStringLiteral("Desktop Zeta"), QStringLiteral("Desktop Eta"),
                         QStringLiteral("Desktop Theta")};
    opened.fallback = false;
    const QString folder = m_dir.filePath(QStringLiteral("opened"));
    QCOMPARE(FontSet::create(folder, opened), QString());
    const QString file = FontSet::fontsPath(folder) + QStringLiteral("/collection.ttc");

    const QString home = m_dir.filePath(QStringLiteral("desktop-home"));
    QVERIFY(QDir().mkpath(home + QStringLiteral("/Documents")));
    ProgramSession session;
    const QString error =
        session.start(root + QStringLiteral("/usr/bin/typorama"), FontSet::configPath(m_fonts), home, {file});
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QJsonObject seen = readFrame(session);
    QVERIFY(!seen.isEmpty());
    const QStringList captions = seen.value(QStringLiteral("captions")).toVariant().toStringList();
    QVERIFY2(captions.contains(QStringLiteral("There are 1 pages containing 3 fonts from 1 files.")),
             qPrintable(captions.join(u'|')));
    QCOMPARE(names(seen.value(QStringLiteral("page1")).toArray()),
             (QStringList {"Desktop Eta", "Desktop Theta", "Desktop Zeta"}));
    QVERIFY2(session.program().waitForFinished(15000), "the program still runs after its frame was closed");
    QCOMPARE(session.program().exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestPackaged)
#include "tst_packaged.moc"
