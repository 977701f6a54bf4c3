// SPDX-License-Identifier: MIT
// What a screen reader reads of the font window: the program runs on the real display with the
// accessibility bus, and a reader on AT-SPI names the labels of a page and turns the page.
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
    void initTestCase();
    void cleanupTestCase();
    void screenReaderReadsThePage();

private:
    QTemporaryDir m_dir;
    ProgramSession m_session;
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

    const QString error = m_session.start(QStringLiteral(TYPORAMA_BIN), FontSet::configPath(fonts), m_dir.path());
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestAtspi::cleanupTestCase()
{
    m_session.stop();
}

void TestAtspi::screenReaderReadsThePage()
{
    QProcess reader;
    reader.setProcessEnvironment(m_session.environment());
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
