// SPDX-License-Identifier: MIT
// Installing opened font files for the user (copied, skipped when the same, asked when different,
// errors named with no partial file left), and installed fonts that change while the program runs:
// a font put into a watched folder appears and goes again, the page and the current label kept,
// and nothing runs while nothing changes.
#include <QAction>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

#include <ctime>
#include <unistd.h>

#include "FontSet.h"
#include "TestSupport.h"
#include "app/modStart.h"
#include "engine/FontEngine.h"
#include "fonts/FontInstall.h"
#include "fonts/FontPages.h"
#include "fonts/frmMain.h"
#include "fonts/modFonts.h"
#include "fonts/modInstall.h"
#include "shell/ViewState.h"

namespace {

QString isolated(const QString &name)
{
    return QChar(0x2068) + name + QChar(0x2069);
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

double cpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Every entry of a folder, hidden ones too.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

} // namespace

class TestInstallFonts : public QObject {
    Q_OBJECT
public:
    static void initMain()
    {
        static QTemporaryDir home;
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + QStringLiteral("/.local/share")));
        FontSetOptions options;
        options.count = 300; // several pages
        options.userFolder = true;
        FontSet::install(options);
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void installCopiesSkipsAndAsks();
    void questionBoxDefaultsToNo();
    void installErrors_data();
    void installErrors();
    void fontPutIntoWatchedFolder_data();
    void fontPutIntoWatchedFolder();
    void idleWhileNothingChanges();

private:
    void install();

    QTemporaryDir m_dir;
    QString m_userFonts;
    QString m_alpha; // f00001.ttf: "Opened Alpha"
    QString m_collection; // collection.ttc: "Opened Beta", "Opened Gamma"
    QString m_otherAlpha; // f00001.ttf too, other bytes: "Other Alpha"
    QString m_added; // "Aardvark Added", for the installed folder
};

void TestInstallFonts::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_userFonts = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/fonts");
    QCOMPARE(FontInstall::userFontFolder(), m_userFonts);
    FontSetOptions two;
    two.names = {QStringLiteral("Opened Alpha")};
    two.collection = {QStringLiteral("Opened Beta"), QStringLiteral("Opened Gamma")};
    two.fallback = false;
    QCOMPARE(FontSet::create(m_dir.filePath(QStringLiteral("two")), two), QString());
    m_alpha = m_dir.filePath(QStringLiteral("two/fonts/f00001.ttf"));
    m_collection = m_dir.filePath(QStringLiteral("two/fonts/collection.ttc"));
    FontSetOptions other;
    other.names = {QStringLiteral("Other Alpha"), QStringLiteral("Aardvark Added")};
    other.fallback = false;
    QCOMPARE(FontSet::create(m_dir.filePath(QStringLiteral("other")), other), QString());
    m_otherAlpha = m_dir.filePath(QStringLiteral("other/fonts/f00001.ttf"));
    m_added = m_dir.filePath(QStringLiteral("other/fonts/f00002.ttf"));
}

void TestInstallFonts::init()
{
    resetProgramState();
    // Each case starts with nothing installed for the user, and fontconfig knowing it.
    QFile::setPermissions(m_userFonts,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QDir(m_userFonts).removeRecursively();
    QFile::remove(m_userFonts);
    ReloadInstalledFonts();
}

void TestInstallFonts::cleanup()
{
    resetProgramState();
}

void TestInstallFonts::install()
{
    child<QAction>(frmMain::instance(), "mnuFileInstall")->trigger();
}

void TestInstallFonts::installCopiesSkipsAndAsks()
{
    MessageRecorder messages;
    frmMain *frame = startProgramWith({m_alpha, m_collection});
    QVERIFY(frame);
    const int installedBefore = int(FontPages::instance().installedFamilies().size());
    install();
    QCOMPARE(messages.texts(), QStringList {QStringLiteral("Installed 2 font files for you.")});
    QCOMPARE(bytesOf(m_userFonts + QStringLiteral("/f00001.ttf")), bytesOf(m_alpha));
    QCOMPARE(bytesOf(m_userFonts + QStringLiteral("/collection.ttc")), bytesOf(m_collection));
    QCOMPARE(entriesOf(m_userFonts),
             (QStringList {"collection.ttc", "f00001.ttf"})); // no temporary file left
    // Fontconfig knows them now: the installed fonts list them, without a restart.
    QCOMPARE(FontPages::instance().installedFamilies().size(), installedBefore + 3);
    child<QAction>(frame, "mnuFileInstalled")->trigger();
    QVERIFY(labelFamilies().contains(QStringLiteral("Opened Gamma")));
    QCOMPARE(child<QLabel>(frame, "lblFontNum")->text().section(QLatin1Char(' '), 5, 5),
             QString::number(installedBefore + 3));

    // The same files again: nothing to do, nothing asked.
    messages.clear();
    resetProgramState();
    frame = startProgramWith({m_alpha, m_collection});
    QVERIFY(frame);
    install();
    QCOMPARE(messages.texts(),
             QStringList {
                 QStringLiteral("Installed 0 font files for you.\n2 font files were installed already.")});

    // Another file of an installed file's name: asked, No the default, and kept; then Yes.
    resetProgramState();
    frame = startProgramWith({m_otherAlpha});
    QVERIFY(frame);
    messages.clear();
    messages.answer = MsgResult::No;
    install();
    QCOMPARE(messages.messages.size(), 2);
    QCOMPARE(messages.messages[0].text,
             QStringLiteral("Replace the installed %1?").arg(isolated("f00001.ttf")));
    QCOMPARE(messages.messages[0].buttons, MsgButtons::YesNo);
    QCOMPARE(
        messages.messages[1].text,
        QStringLiteral("Installed 0 font files for you.\n1 installed font files were kept as they were."));
    QCOMPARE(bytesOf(m_userFonts + QStringLiteral("/f00001.ttf")), bytesOf(m_alpha));
    messages.clear();
    messages.answer = MsgResult::Yes;
    install();
    QCOMPARE(messages.texts().value(1), QStringLiteral("Installed 1 font files for you."));
    QCOMPARE(bytesOf(m_userFonts + QStringLiteral("/f00001.ttf")), bytesOf(m_otherAlpha));
    QVERIFY(FontPages::instance().installedFamilies().contains(QStringLiteral("Other Alpha")));
    QVERIFY(!FontPages::instance().installedFamilies().contains(QStringLiteral("Opened Alpha")));
}

// The box itself, as the user meets it: the file's name shown as it is (never read as markup), and
// Enter, the default, answers No.
void TestInstallFonts::questionBoxDefaultsToNo()
{
    const QString text = QStringLiteral("Replace the installed <b>x</b>.ttf?");
    QString shown;
    bool plain = false;
    QTimer::singleShot(0, this, [&] {
        QMessageBox *box = nullptr;
        if (!QTest::qWaitFor(
                [&] { return (box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())); }, 5000))
            return;
        shown = box->text();
        plain = box->textFormat() == Qt::PlainText;
        QTest::keyClick(box, Qt::Key_Return);
    });
    QCOMPARE(MsgBox(text, kAppTitle, MsgButtons::YesNo), MsgResult::No);
    QCOMPARE(shown, text);
    QVERIFY(plain);
}

void TestInstallFonts::installErrors_data()
{
    QTest::addColumn<QString>("setUp");
    QTest::addColumn<QString>("reasonPattern");
    QTest::newRow("the name taken by a folder") << "name is a folder"
                                                << ".+";
    QTest::newRow("the font folder a file") << "folder is a file"
                                            << "the folder .*/fonts cannot be made";
    QTest::newRow("a read-only folder") << "read-only"
                                        << ".+";
}

void TestInstallFonts::installErrors()
{
    QFETCH(QString, setUp);
    QFETCH(QString, reasonPattern);
    if (setUp == QLatin1String("name is a folder")) {
        QVERIFY(QDir().mkpath(m_userFonts + QStringLiteral("/f00001.ttf")));
    } else if (setUp == QLatin1String("folder is a file")) {
        QVERIFY(QDir().mkpath(QFileInfo(m_userFonts).path()));
        QFile f(m_userFonts);
        QVERIFY(f.open(QIODevice::WriteOnly));
    } else {
        if (::geteuid() == 0)
            QSKIP("root writes into a read-only folder");
        QVERIFY(QDir().mkpath(m_userFonts));
        QVERIFY(QFile::setPermissions(m_userFonts, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    const QStringList before = QFileInfo(m_userFonts).isDir() ? entriesOf(m_userFonts) : QStringList();
    MessageRecorder messages;
    QVERIFY(startProgramWith({m_alpha}));
    const int installed = int(FontPages::instance().installedFamilies().size());
    install();
    QCOMPARE(messages.messages.size(), 1);
    const QRegularExpression pattern(
        QStringLiteral("^Installed 0 font files for you.\n\nThese font files could not be "
                       "installed:\n%1: %2$")
            .arg(QRegularExpression::escape(isolated("f00001.ttf")), reasonPattern));
    QVERIFY2(pattern.match(messages.texts().value(0)).hasMatch(), qPrintable(messages.texts().value(0)));
    // Nothing else changed: no file written, the installed fonts as they were.
    if (QFileInfo(m_userFonts).isDir())
        QCOMPARE(entriesOf(m_userFonts), before);
    QCOMPARE(FontPages::instance().installedFamilies().size(), installed);
}

void TestInstallFonts::fontPutIntoWatchedFolder_data()
{
    QTest::addColumn<bool>("userFolder");
    QTest::newRow("a folder of the installed fonts") << false;
    // Not there at start: it is noticed when it is made.
    QTest::newRow("the user's font folder, made then") << true;
}

void TestInstallFonts::fontPutIntoWatchedFolder()
{
    QFETCH(bool, userFolder);
    QVERIFY(!QFileInfo::exists(m_userFonts));
    frmMain *frame = startProgramWith({});
    QVERIFY(frame);
    FontPages &pages = FontPages::instance();
    QVERIFY(pages.pageCount() >= 3);
    // Page 2 on view, its fifth label the current one.
    ShowPage(2);
    const int current = pages.labelsOfPage(1).at(4);
    pages.setCurrentLabel(current);
    const QString family = pages.lblFont(current).FontName;
    const QStringList before = labelFamilies();
    const QString installedCount = child<QLabel>(frame, "lblFontNum")->text().section(QLatin1Char(' '), 5, 5);

    const QString folder = userFolder ? m_userFonts : FontSet::fontsPath(FontSet::installedFolder());
    QVERIFY(QDir().mkpath(folder));
    const QString put = folder + QStringLiteral("/added.ttf");
    QVERIFY(QFile::copy(m_added, put));
    QTRY_VERIFY_WITH_TIMEOUT(labelFamilies().contains(QStringLiteral("Aardvark Added")), 10000);
    QCOMPARE(labelFamilies().size(), before.size() + 1);
    QCOMPARE(child<QLabel>(frame, "lblFontNum")->text().section(QLatin1Char(' '), 5, 5),
             QString::number(installedCount.toInt() + 1));
    // The current label's family is still the current one, on the page on view.
    QCOMPARE(pages.lblFont(pages.currentLabel()).FontName, family);
    QCOMPARE(pages.pageOfLabel(pages.currentLabel()), pages.shownPage());
    QCOMPARE(pages.shownPage(), 1);

    QVERIFY(QFile::remove(put));
    QTRY_VERIFY_WITH_TIMEOUT(!labelFamilies().contains(QStringLiteral("Aardvark Added")), 10000);
    QCOMPARE(labelFamilies(), before);
    QCOMPARE(pages.lblFont(pages.currentLabel()).FontName, family);
    QCOMPARE(pages.shownPage(), 1);
}

void TestInstallFonts::idleWhileNothingChanges()
{
    QVERIFY(startProgramWith({}));
    // Whatever the start left to do is done first.
    QTest::qWait(3000);
    const double start = cpuSeconds();
    QTest::qWait(3000);
    const double used = cpuSeconds() - start;
    QVERIFY2(used < 0.1, qPrintable(QStringLiteral("%1 s of processor time in 3 s of nothing").arg(used)));
}

QTEST_MAIN(TestInstallFonts)
#include "tst_installfonts.moc"
