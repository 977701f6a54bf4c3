// SPDX-License-Identifier: MIT
// Start-up, the error log, folder checks and unloading all forms.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <unistd.h>

#include "TestSupport.h"
#include "app/modStart.h"
#include "shell/Forms.h"
#include "shell/Rounding.h"
#include "shell/ViewState.h"
#include "shell/modCommonFunctions.h"
#include "shell/modNoCase.h"

namespace {

// A form that notes the order in which forms are unloaded.
class NoteForm : public QWidget, public Form {
public:
    // The form borrows log and never frees it, so the list must outlive every NoteForm that points
    // at it. Passing this to Form gives the base the widget it stands for.
    NoteForm(QString name, QStringList *log)
        : Form(this)
        , m_name(std::move(name))
        , m_log(log)
    {
    }

protected:
    // Runs while the form is being unloaded, so the order of names in the list is the order of
    // unloading.
    void Form_Unload() override { m_log->append(m_name); }

private:
    QString m_name;
    QStringList *m_log;
};

// A file that can't be opened reads as empty, so a missing log fails the later comparisons with
// its expected text instead of stopping here.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Each test function, and each row of a data-driven one, runs between init() and cleanup(). It
// therefore starts with a new, empty home folder and reset program state, and no test may rely on
// what another one left behind.
class TestShell : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void folderWithSeparator_data();
    void folderWithSeparator();
    void startMakesDocumentsFolderOnce();
    void startFindsFolderInOtherCase();
    void startWithoutDocumentsFolderMakesNothing();
    void startWithFileInTheWay();
    void startRecordsTwipsPerPixel();

    void folderExists_data();
    void folderExists();
    void folderExistsUnreadableParentReports();
    void specialFolderUnknownNumber();

    void errorLogAppends();
    void errorLogReadOnlyFileIsWritten();
    void errorLogUnwritableFolderStillShowsBox();
    void errorTextNegativeNumber();

    void makeMeTopmostFalseDoesNothing();
    void makeMeTopmostZeroFactorReports();

    void unloadAllFormsLastFirst();

    void roundingHalfEven_data();
    void roundingHalfEven();

private:
    QTemporaryDir *m_home = nullptr;
    // The caller's own values, kept from init() to cleanup() so that the tests' home folder
    // doesn't outlast a test.
    QByteArray m_oldHome;
    QByteArray m_oldConfig;
};

void TestShell::init()
{
    resetProgramState();
    m_home = new QTemporaryDir;
    m_oldHome = qgetenv("HOME");
    m_oldConfig = qgetenv("XDG_CONFIG_HOME");
    // HOME has to be changed before a test calls PrepareStart() or SpecialFolderPath(), because
    // the tests expect both to work below the temporary folder. XDG_CONFIG_HOME moves too, so the
    // user's own desktop settings can't redirect the documents folder.
    qputenv("HOME", m_home->path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (m_home->path() + "/.config").toLocal8Bit());
}

void TestShell::cleanup()
{
    // The environment is put back before the folder goes, so HOME never names a deleted folder.
    // QtTest calls this after a failed test as well.
    qputenv("HOME", m_oldHome);
    qputenv("XDG_CONFIG_HOME", m_oldConfig);
    // Deleting the QTemporaryDir also removes the folder on disk with whatever the test made in
    // it.
    delete m_home;
    m_home = nullptr;
    resetProgramState();
}

void TestShell::folderWithSeparator_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("root") << "/"
                          << "/";
    QTest::newRow("plain") << "/opt/typorama/bin"
                           << "/opt/typorama/bin/";
    QTest::newRow("already") << "/opt/x/"
                             << "/opt/x/";
}

void TestShell::folderWithSeparator()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    // The leading :: is needed: inside the class the plain name means this test slot, which hides
    // the program's function.
    QCOMPARE(::folderWithSeparator(in), out);
}

void TestShell::startMakesDocumentsFolderOnce()
{
    MessageRecorder msgs;
    const QString docs = m_home->path() + "/Documents";
    // Documents must exist beforehand, since PrepareStart() makes only the program's folder inside
    // it, not Documents itself.
    QVERIFY(QDir().mkpath(docs));
    PrepareStart();
    QVERIFY(QFileInfo(docs + "/Typorama").isDir());
    PrepareStart(); // a second start finds it and makes nothing
    // Comparing the whole list, rather than looking for one name, also catches a second folder
    // made under another name.
    QCOMPARE(QDir(docs).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList {"Typorama"});
    // Other code appends file names straight to AppFolder, as in AppFolder + "Error.log", so it
    // must end in exactly one separator.
    QVERIFY(viewState.AppFolder.endsWith('/'));
    QVERIFY(!viewState.AppFolder.endsWith("//"));
    QVERIFY(msgs.messages.isEmpty());
}

void TestShell::startFindsFolderInOtherCase()
{
    const QString docs = m_home->path() + "/Documents";
    QVERIFY(QDir().mkpath(docs + "/TYPORAMA"));
    PrepareStart();
    // On a file system that tells case apart, a start that missed TYPORAMA would leave a Typorama
    // folder beside it, and the list would hold two names.
    QCOMPARE(QDir(docs).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList {"TYPORAMA"});
}

void TestShell::startWithoutDocumentsFolderMakesNothing()
{
    MessageRecorder msgs;
    PrepareStart(); // $HOME/Documents does not exist: the documents folder itself is never made
    QVERIFY(!QFileInfo::exists(m_home->path() + "/Documents"));
    // This is the path that would come from joining an empty documents path with "/Typorama".
    QVERIFY(!QFileInfo::exists("/Typorama"));
    QVERIFY(msgs.messages.isEmpty());
}

void TestShell::startWithFileInTheWay()
{
    MessageRecorder msgs;
    const QString docs = m_home->path() + "/Documents";
    QVERIFY(QDir().mkpath(docs));
    QFile f(docs + "/Typorama");
    // Opening for writing is enough to create the file. It stays empty and takes the name the
    // folder would have.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    PrepareStart(); // goes on quietly
    QVERIFY(QFileInfo(docs + "/Typorama").isFile());
    QVERIFY(msgs.messages.isEmpty());
}

void TestShell::startRecordsTwipsPerPixel()
{
    PrepareStart();
    // The offscreen screen has 96 logical DPI.
    QCOMPARE(viewState.TwipsPerPixelX, 15.0F);
    // An inch has 1440 twips, so at 96 dots per inch one pixel is 1440 / 96 = 15 twips.
    QCOMPARE(viewState.TwipsPerPixelY, 15.0F);
}

void TestShell::folderExists_data()
{
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<bool>("expected");
    QTest::newRow("same case") << "Fonts" << true;
    QTest::newRow("other case") << "fONTS" << true;
    QTest::newRow("file only") << "notes.txt" << false;
    // The dot entries are real folders in every listing, and folderExists() makes .cache as a real
    // folder too, yet all three must be answered with false.
    QTest::newRow("dot") << "." << false;
    QTest::newRow("dot dot") << ".." << false;
    QTest::newRow("hidden") << ".cache" << false;
    QTest::newRow("missing") << "Nothing" << false;
}

void TestShell::folderExists()
{
    QFETCH(QString, wanted);
    QFETCH(bool, expected);
    MessageRecorder msgs;
    const QString root = m_home->path() + "/";
    QVERIFY(QDir().mkpath(root + "Fonts"));
    QVERIFY(QDir().mkpath(root + ".cache"));
    QFile f(root + "notes.txt");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QCOMPARE(FolderExists(root, wanted), expected);
    QVERIFY(msgs.messages.isEmpty());
}

void TestShell::folderExistsUnreadableParentReports()
{
    // Root passes over permission bits, so the locked folder would still be readable and no error
    // would come up.
    if (geteuid() == 0)
        QSKIP("an unreadable folder cannot be made for root");
    MessageRecorder msgs;
    const QString dir = m_home->path() + "/locked/";
    QVERIFY(QDir().mkpath(dir + "inner"));
    // With only the write bit left, the folder can be neither listed nor entered, so the existing
    // inner folder can't be found.
    QVERIFY(QFile::setPermissions(dir, QFile::WriteOwner));
    QVERIFY(!FolderExists(dir, "inner"));
    // The rights come back before the message checks, because a failing check leaves the function
    // at once and the temporary folder could then not be emptied.
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(msgs.messages.size(), 1);
    QVERIFY(
        msgs.messages[0].text.startsWith("Error encountered during Events Folder check.\r\nError Number: "));
    QVERIFY(msgs.messages[0].text.contains("\r\nError Description: "));
    QCOMPARE(msgs.messages[0].title, QString("Typorama"));
}

void TestShell::specialFolderUnknownNumber()
{
    MessageRecorder msgs;
    QCOMPARE(SpecialFolderPath(12345), QString());
    // Documents isn't made in this test, so the path is given whether or not the folder exists.
    QCOMPARE(SpecialFolderPath(5), m_home->path() + "/Documents");
    QVERIFY(msgs.messages.isEmpty());
}

void TestShell::errorLogAppends()
{
    MessageRecorder msgs;
    viewState.AppFolder = m_home->path() + "/";
    const QString log = viewState.AppFolder + "Error.log";
    ShowProgramError("FirstProc", 5, "Invalid procedure call");
    QCOMPARE(msgs.messages.size(), 1);
    QCOMPARE(msgs.messages[0].title, QString("Program Error"));
    const QByteArray first = readAll(log);
    // The log holds the same text as the box, byte for byte in the local encoding, with nothing
    // written ahead of it.
    QCOMPARE(first, msgs.messages[0].text.toLocal8Bit()); // starts at the first byte
    QVERIFY(first.endsWith("\r\n\r\n"));
    QVERIFY(first.contains("\r\nAn error occurred in FirstProc.\r\nError Number: 5\r\n"
                           "Error Description: Invalid procedure call\r\n\r\n"));

    ShowProgramError("SecondProc", 6, "Overflow");
    const QByteArray both = readAll(log);
    // The first report must still be there unchanged, with the second directly behind it. The
    // empty line that ends each report keeps them apart.
    QCOMPARE(both, first + msgs.messages[1].text.toLocal8Bit());
}

void TestShell::errorLogReadOnlyFileIsWritten()
{
    viewState.AppFolder = m_home->path() + "/";
    const QString log = viewState.AppFolder + "Error.log";
    QFile f(log);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("old\r\n\r\n");
    f.close();
    QVERIFY(QFile::setPermissions(log, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    AppendErrorLog("new\r\n\r\n");
    QCOMPARE(readAll(log), QByteArray("old\r\n\r\nnew\r\n\r\n"));
    // The owner's write bit is set afterwards, so AppendErrorLog() changed the rights of the file
    // and left them changed. This check also means something for root, who could write to the file
    // anyway.
    QVERIFY(QFileInfo(log).permissions() & QFile::WriteOwner);
}

void TestShell::errorLogUnwritableFolderStillShowsBox()
{
    MessageRecorder msgs;
    // The folder doesn't exist, so no log can be made there. The box must still come up, exactly
    // once, with no second message about the log.
    viewState.AppFolder = m_home->path() + "/no-such-folder/";
    ShowProgramError("Proc", 1, "Something");
    QCOMPARE(msgs.messages.size(), 1);
    QVERIFY(!QFileInfo::exists(viewState.AppFolder + "Error.log"));
}

void TestShell::errorTextNegativeNumber()
{
    const QString t = ErrorReportText("P", -2147467259, "Unspecified error");
    QVERIFY(t.contains("\r\nError Number: -2147467259\r\n"));
    // One break each ends the heading, the procedure line, the number and the description, and one
    // more makes the closing empty line: 4 + 1 = 5.
    QCOMPARE(t.count("\r\n"), 5);
}

void TestShell::makeMeTopmostFalseDoesNothing()
{
    MessageRecorder msgs;
    QWidget w;
    MakeMeTopmost(&w, false);
    QVERIFY(!w.isVisible());
    QVERIFY(!(w.windowFlags() & Qt::WindowStaysOnTopHint));
    QVERIFY(msgs.messages.isEmpty());
}

void TestShell::makeMeTopmostZeroFactorReports()
{
    MessageRecorder msgs;
    viewState.AppFolder = m_home->path() + "/";
    // A zero factor stands for a screen that was never measured. The error must be reported and
    // logged, and the window must stay hidden.
    viewState.TwipsPerPixelX = 0;
    viewState.TwipsPerPixelY = 15;
    QWidget w;
    MakeMeTopmost(&w, true);
    QCOMPARE(msgs.messages.size(), 1);
    QCOMPARE(msgs.messages[0].title, QString("Program Error"));
    QVERIFY(msgs.messages[0].text.contains("An error occurred in MakeMeTopmost.\r\nError Number: 11\r\n"
                                           "Error Description: Division by zero\r\n"));
    QVERIFY(!w.isVisible());
    QVERIFY(QFileInfo::exists(viewState.AppFolder + "Error.log"));
}

void TestShell::unloadAllFormsLastFirst()
{
    QStringList log;
    bool ended = false;
    // The forms register themselves when constructed, which is why the count below is 3 without
    // any further call.
    auto *a = new NoteForm("first", &log);
    auto *b = new NoteForm("second", &log);
    auto *c = new NoteForm("third", &log);
    Q_UNUSED(a);
    Q_UNUSED(b);
    Q_UNUSED(c);
    // The hook notes that the program would end, so the test can go on after UnloadAllForms().
    Forms::setEndProgramHook([&] { ended = true; });
    QCOMPARE(Forms::count(), 3);
    UnloadAllForms();
    QCOMPARE(log, (QStringList {"third", "second", "first"}));
    QCOMPARE(Forms::count(), 0);
    QVERIFY(ended);
    // Deferred deletions normally wait for the event loop. Sending them here carries them out
    // while log still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestShell::roundingHalfEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("rounded");
    // 2.5 lies equally far from 2 and 3 and goes to the even 2, while 3.5 goes to 4. Both are
    // exact as doubles, so they are true ties. 7.49 is no tie and goes to the nearer 7.
    QTest::newRow("half down to even") << 2.5 << 2;
    QTest::newRow("half up to even") << 3.5 << 4;
    QTest::newRow("negative half") << -2.5 << -2;
    QTest::newRow("below half") << 7.49 << 7;
}

void TestShell::roundingHalfEven()
{
    QFETCH(double, value);
    QFETCH(int, rounded);
    QCOMPARE(roundHalfEven(value), rounded);
}

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
