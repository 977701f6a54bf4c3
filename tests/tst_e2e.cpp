// SPDX-License-Identifier: MIT
// The built program used as a person would: it runs on the real display with a window manager,
// a driver clicks and types through the X server and reads the windows back over AT-SPI, and a
// page is printed on the PDF printer. Closing the frame must end the program.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "FontSet.h"
#include "TestSupport.h"

class TestEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void personUsesTheProgram();

private:
    QTemporaryDir m_dir;
    QStringList m_catalogue;
    ProgramSession m_session;
};

void TestEndToEnd::initTestCase()
{
    QVERIFY(m_dir.isValid());
    if (qEnvironmentVariableIsEmpty("TYPORAMA_PDF_OUT") || qEnvironmentVariableIsEmpty("CUPS_SERVER"))
        QSKIP("needs the PDF printer that test.sh starts (CUPS_SERVER, TYPORAMA_PDF_OUT)");
    for (const char *tool : {"xdotool", "xprop", "pdftotext", "dbus-daemon", "fc-list"})
        QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(), tool);

    // One label much wider than half the window: one column a page, so there are several pages.
    FontSetOptions options;
    for (int i = 0; i < 100; ++i)
        options.names << QStringLiteral("Face %1").arg(i, 3, 10, QLatin1Char('0'));
    options.names << QStringLiteral("Wide ") + QString(60, QLatin1Char('W'));
    const QString fonts = m_dir.filePath(QStringLiteral("fontset"));
    QCOMPARE(FontSet::create(fonts, options), QString());
    m_catalogue = FontSet::families(fonts);
    QVERIFY(m_catalogue.size() > options.names.size() / 2);

    const QString error = m_session.start(QStringLiteral(TYPORAMA_BIN), FontSet::configPath(fonts), m_dir.path());
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestEndToEnd::cleanupTestCase()
{
    m_session.stop();
}

void TestEndToEnd::personUsesTheProgram()
{
    const QString catalogue = m_dir.filePath(QStringLiteral("catalogue.json"));
    {
        QFile f(catalogue);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(QJsonArray::fromStringList(m_catalogue)).toJson());
    }
    const QString sampleText = QStringLiteral("Jackdaws love my big sphinx");

    QProcess driver;
    driver.setProcessEnvironment(m_session.environment());
    driver.start(QStringLiteral(TYPORAMA_PYTHON),
                 {QStringLiteral(TYPORAMA_TESTS_DIR "/e2e_drive.py"), catalogue, sampleText,
                  qEnvironmentVariable("TYPORAMA_PDF_OUT")});
    QVERIFY(driver.waitForFinished(120000));
    const QByteArray err = driver.readAllStandardError();
    QVERIFY2(driver.exitStatus() == QProcess::NormalExit && driver.exitCode() == 0, err.constData());
    const QJsonObject seen = QJsonDocument::fromJson(driver.readAllStandardOutput()).object();
    QVERIFY2(!seen.isEmpty(), err.constData());
    QCOMPARE(seen.value(QStringLiteral("page1")).toArray().first().toString(), m_catalogue.first());
    QCOMPARE(seen.value(QStringLiteral("sample_window")).toString(),
             QStringLiteral("Sampling ") + seen.value(QStringLiteral("page2")).toArray().first().toString());

    // The driver has closed the frame: the program ends by itself, and cleanly.
    QVERIFY2(m_session.program().waitForFinished(15000), "the program still runs after its frame was closed");
    QCOMPARE(m_session.program().exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_session.program().exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestEndToEnd)
#include "tst_e2e.moc"
