// SPDX-License-Identifier: MIT
// What a screen reader reads of the font window: the program runs on the real display with the
// accessibility bus, and a reader on AT-SPI names the labels of a page and turns the page.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "FontSet.h"
#include "shell/SortedListBox.h"

class TestAtspi : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void screenReaderReadsThePage();

private:
    static void stop(QProcess &p);
    QTemporaryDir m_dir;
    QProcessEnvironment m_env;
    QProcess m_bus;
    QProcess m_launcher;
    QProcess m_app;
};

void TestAtspi::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // One label much wider than half the window: one column a page, so there are several pages.
    FontSetOptions options;
    for (int i = 0; i < 100; ++i)
        options.names << QStringLiteral("Label %1").arg(i, 3, 10, QLatin1Char('0'));
    options.names << QStringLiteral("Wide ") + QString(60, QLatin1Char('W'));
    const QString fonts = m_dir.filePath(QStringLiteral("fontset"));
    QCOMPARE(FontSet::create(fonts, options), QString());

    // A private session bus, so nothing of the machine's session is touched.
    m_bus.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address=1"});
    QVERIFY2(m_bus.waitForStarted(5000), "dbus-daemon did not start");
    QVERIFY(m_bus.waitForReadyRead(5000));
    const QString address = QString::fromLocal8Bit(m_bus.readLine()).trimmed();
    QVERIFY(!address.isEmpty());

    m_env = QProcessEnvironment::systemEnvironment();
    m_env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    m_env.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
    m_env.insert(QStringLiteral("FONTCONFIG_FILE"), FontSet::configPath(fonts));
    m_env.insert(QStringLiteral("HOME"), m_dir.path());
    m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral(".config")));
    m_env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));

    const QString launcher = QStandardPaths::findExecutable(
        QStringLiteral("at-spi-bus-launcher"),
        {QStringLiteral("/usr/libexec"), QStringLiteral("/usr/lib/at-spi2-core")});
    QVERIFY2(!launcher.isEmpty(), "at-spi-bus-launcher not found (at-spi2-core)");
    m_launcher.setProcessEnvironment(m_env);
    m_launcher.start(launcher, {QStringLiteral("--launch-immediately")});
    QVERIFY(m_launcher.waitForStarted(5000));

    m_app.setProcessEnvironment(m_env);
    m_app.setProcessChannelMode(QProcess::ForwardedChannels);
    m_app.start(QStringLiteral(TYPORAMA_BIN), {});
    QVERIFY(m_app.waitForStarted(5000));
}

void TestAtspi::stop(QProcess &p)
{
    if (p.state() == QProcess::NotRunning)
        return;
    p.terminate();
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(5000);
    }
}

void TestAtspi::cleanupTestCase()
{
    stop(m_app);
    stop(m_launcher);
    stop(m_bus);
}

void TestAtspi::screenReaderReadsThePage()
{
    QProcess reader;
    reader.setProcessEnvironment(m_env);
    reader.start(QStringLiteral(TYPORAMA_PYTHON),
                 {QStringLiteral(TYPORAMA_TESTS_DIR "/atspi_fontwindow.py")});
    QVERIFY(reader.waitForFinished(60000));
    const QByteArray err = reader.readAllStandardError();
    QVERIFY2(reader.exitCode() == 0, err.constData());
    const QJsonObject out = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
    const QJsonArray page1 = out.value(QStringLiteral("page1")).toArray();
    const QJsonArray page2 = out.value(QStringLiteral("page2")).toArray();
    QVERIFY(!page1.isEmpty());
    QVERIFY(!page2.isEmpty());

    QStringList names;
    for (const QJsonArray &page : {page1, page2}) {
        int lastTop = -1;
        for (const QJsonValue &v : page) {
            const QJsonObject label = v.toObject();
            const QString name = label.value(QStringLiteral("name")).toString();
            QCOMPARE(label.value(QStringLiteral("description")).toString(),
                     name + QStringLiteral(": Click to Sample"));
            QCOMPARE(label.value(QStringLiteral("role")).toString(), QStringLiteral("label"));
            QVERIFY(label.value(QStringLiteral("actions")).toArray().contains(QStringLiteral("Press")));
            const QJsonArray rect = label.value(QStringLiteral("rect")).toArray();
            QVERIFY2(rect[2].toInt() > 0 && rect[3].toInt() > 0, qPrintable(name));
            QVERIFY2(rect[1].toInt() > lastTop, qPrintable(name)); // one column, top to bottom
            lastTop = rect[1].toInt();
            names << name;
        }
    }
    // The two pages read on in catalogue order, without a label twice.
    QVERIFY(names.contains(QStringLiteral("Label 000")));
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
    QVERIFY(std::is_sorted(names.begin(), names.end(), SortedListBox::lessNoCase));
}

QTEST_GUILESS_MAIN(TestAtspi)
#include "tst_atspi.moc"
