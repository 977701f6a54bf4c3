// SPDX-License-Identifier: MIT
// What a screen reader reads of the font window: the program runs on the real display with the
// accessibility bus, and a reader on AT-SPI names the labels of a page and turns the page. And the
// program used with the keyboard alone, the focus followed over AT-SPI.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "FontSet.h"
#include "TestSupport.h"
#include "shell/SortedListBox.h"

class TestAtspi : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void screenReaderReadsThePage();
    void keyboardOnly();

private:
    QJsonObject runScript(const char *script);

    QTemporaryDir m_dir;
    ProgramSession m_session;
};

void TestAtspi::init()
{
    QVERIFY(m_dir.isValid());
    // One label much wider than half the window: one column a page, so there are several pages.
    FontSetOptions options;
    for (int i = 0; i < 100; ++i)
        options.names << QStringLiteral("Label %1").arg(i, 3, 10, QLatin1Char('0'));
    options.names << QStringLiteral("Wide ") + QString(60, QLatin1Char('W'));
    const QString fonts =
        m_dir.filePath(QStringLiteral("fontset-") + QLatin1String(QTest::currentTestFunction()));
    QCOMPARE(FontSet::create(fonts, options), QString());

    const QString error =
        m_session.start(QStringLiteral(TYPORAMA_BIN), FontSet::configPath(fonts), m_dir.path());
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestAtspi::cleanup()
{
    m_session.stop();
}

// Runs one of the reading scripts on the program; an empty object when it failed (the test fails).
QJsonObject TestAtspi::runScript(const char *script)
{
    QProcess reader;
    reader.setProcessEnvironment(m_session.environment());
    reader.start(QStringLiteral(TYPORAMA_PYTHON),
                 {QStringLiteral(TYPORAMA_TESTS_DIR "/") + QLatin1String(script)});
    const bool finished = reader.waitForFinished(90000);
    const QByteArray err = reader.readAllStandardError();
    [&] {
        QVERIFY2(finished, "the script did not finish");
        QVERIFY2(reader.exitStatus() == QProcess::NormalExit && reader.exitCode() == 0, err.constData());
    }();
    if (QTest::currentTestFailed())
        return {};
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

void TestAtspi::screenReaderReadsThePage()
{
    const QJsonObject out = runScript("atspi_fontwindow.py");
    if (QTest::currentTestFailed())
        return;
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

// Keyboard alone: Tab reaches the labels, the arrows move the focus through them and on to the
// next page, Tab goes on to the page buttons, Space turns the page, Enter samples the label; the
// sampling window's Tab cycle passes the covered area by and names every stop; the help window
// reads as a window. The script fails at the first step that does not hold.
void TestAtspi::keyboardOnly()
{
    const QJsonObject out = runScript("atspi_keyboard.py");
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!out.value(QStringLiteral("page2")).toArray().isEmpty());
    QCOMPARE(out.value(QStringLiteral("help_role")).toString(), QStringLiteral("frame"));
}

QTEST_GUILESS_MAIN(TestAtspi)
#include "tst_atspi.moc"
