// SPDX-License-Identifier: MIT
// A font file overwritten in place (the same file, not a new one renamed over it) while the sample
// window shows its family, or between two prints of a page that shows it: a type designer's new
// build copied over the old one, a file cut short by a full disk or a package upgrade.
//
// The program must go on: the sample window showing the face as it read it at first, the second
// print the face as it reads it then (here: no longer that font, so the fallback face). Each row
// runs the risky part in a process of its own, this executable again started with
// "--rewrite-child", so that a crash is a failed row. The child reports the faults it sees (Qt
// mapping the file, which is how its font engines read installed files) and leaves pictures of
// the sample text behind; the parent compares them with a run on the untouched file, and the
// fonts of the two printed pages with each other.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <cups/cups.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FontSet.h"
#include "TestSupport.h"
#include "fonts/FontPages.h"
#include "fonts/frmMain.h"
#include "print/modPrint.h"
#include "sample/frmSample.h"
#include "sample/modSampling.h"
#include "shell/SortedListBox.h"
#include "shell/ViewState.h"

namespace {

const char kChildFlag[] = "--rewrite-child";
const QByteArray kFaultMark = "REWRITE-FAULT ";
const QByteArray kDoneMark = "REWRITE-DONE";

// A real design, copied into the set as it is installed, and a generated bitmap family.
const QString kTrueType = QStringLiteral("DejaVu Serif");
const QString kBitmap = QStringLiteral("Quill Bitmap");
// Letters that the alphabet button does not show: typed after the change, they are read from the
// face then, not from what was drawn before it.
const QString kTyped =
    QStringLiteral("&%$#@!?;: \u00C4\u00D6\u00DC\u00DF\u00E9\u00E8\u00E7\u00F1\u00BF\u00A9\u00B1\u00B5 ");

// The child: the program, its file changed under it.

void fault(const QString &what)
{
    std::fprintf(stdout, "%s%s\n", kFaultMark.constData(), qPrintable(what));
    std::fflush(stdout);
}

// Whether this process maps the file: what Qt's own font engines do with the files they open.
bool isMapped(const QString &path)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    const QByteArray name = QFile::encodeName(path);
    for (const QByteArray &line : maps.readAll().split('\n')) {
        if (line.endsWith(' ' + name))
            return true;
    }
    return false;
}

ino_t inodeOf(const QString &path)
{
    struct stat st { };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

bool writeAt(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + done, std::size_t(bytes.size() - done), done);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Changes the file in place, its inode kept: `change` is "longer:FILE" or "shorter:FILE" (that
// file's bytes written over it, as cp does), "random" (as many random bytes as it has, written
// over them without truncating, as dd conv=notrunc does), "cut" (the second half cut off) or
// "empty".
bool changeInPlace(const QString &path, const QString &change)
{
    const ino_t before = inodeOf(path);
    const QByteArray file = QFile::encodeName(path);
    bool ok = false;
    if (change == QLatin1String("cut") || change == QLatin1String("empty")) {
        struct stat st { };
        ok = ::stat(file.constData(), &st) == 0
            && ::truncate(file.constData(), change == QLatin1String("cut") ? st.st_size / 2 : 0) == 0;
    } else if (change == QLatin1String("random")) {
        QByteArray noise(QFileInfo(path).size(), Qt::Uninitialized);
        QRandomGenerator generator(26);
        for (char &c : noise)
            c = char(generator.bounded(256));
        const int fd = ::open(file.constData(), O_WRONLY | O_CLOEXEC);
        ok = fd >= 0 && writeAt(fd, noise);
        if (fd >= 0)
            ::close(fd);
    } else {
        QFile source(change.section(u':', 1));
        const QByteArray bytes = source.open(QIODevice::ReadOnly) ? source.readAll() : QByteArray();
        const int fd = ::open(file.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        ok = !bytes.isEmpty() && fd >= 0 && writeAt(fd, bytes);
        if (fd >= 0)
            ::close(fd);
    }
    if (!ok || inodeOf(path) != before) {
        fault(QStringLiteral("cannot change %1 in place").arg(path));
        return false;
    }
    return true;
}

void expectUnmapped(const QString &path, const QString &when)
{
    if (isMapped(path))
        fault(QStringLiteral("%1: the font file is mapped (Qt reads the installed file)").arg(when));
}

// The sample window on `family`: the alphabet, then the file changed (unless `change` is empty),
// then the alphabet again, bold, italic, both off, and letters typed. Writes the sample area as
// it was before the change and at the end.
void sampleChild(const QString &family, const QString &path, const QString &change, const QString &pictures)
{
    const int label = int(child<SortedListBox>(frmMain::load(), "lstFonts")->items().indexOf(family));
    if (label < 0)
        return fault(QStringLiteral("no label for %1").arg(family));
    lblFont_Click(label);
    frmSample *f = frmSample::instance();
    if (!f || !f->isVisible())
        return fault(QStringLiteral("no sample window"));
    QPlainTextEdit *area = f->txtSample(0);
    auto picture = [area] { return area->viewport()->grab().toImage(); };
    f->cmdABC_Click(0);
    picture().save(pictures + QStringLiteral("-before.png"));
    if (!change.isEmpty() && !changeInPlace(path, change))
        return;
    f->cmdABC_Click(0);
    picture();
    f->cmdBold_Click(0);
    picture();
    f->cmdItalic_Click(0);
    picture();
    f->cmdBold_Click(0);
    f->cmdItalic_Click(0);
    area->setFocus();
    // Typed as a keyboard layout would give them (QTest types ASCII only).
    for (const QChar c : kTyped) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(area, &press);
        QApplication::sendEvent(area, &release);
    }
    picture().save(pictures + QStringLiteral("-after.png"));
    if (f->sampleFontName(0) != family)
        fault(QStringLiteral("area 0 shows %1").arg(f->sampleFontName(0)));
    expectUnmapped(path, QStringLiteral("sampling"));
}

// "Print This Page" on the page that shows `family`, the file changed, and the page printed again.
void printChild(const QString &path, const QString &change)
{
    MessageRecorder messages;
    PrintThisPage();
    expectUnmapped(path, QStringLiteral("the first print"));
    if (!changeInPlace(path, change))
        return;
    PrintThisPage();
    expectUnmapped(path, QStringLiteral("the second print"));
    for (const QString &text : messages.texts())
        fault(QStringLiteral("message \"%1\"").arg(text));
}

// argv: flag, mode ("sample" or "print"), family, file, change, pictures' path prefix.
int runChild(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // A steady text cursor: the pictures of two runs are alike.
    QApplication::setCursorFlashTime(0);
    const QString mode = QString::fromLocal8Bit(argv[2]);
    const QString family = QString::fromLocal8Bit(argv[3]);
    const QString path = QString::fromLocal8Bit(argv[4]);
    const QString change = QString::fromLocal8Bit(argv[5]);
    resetProgramState();
    viewState.TwipsPerPixelX = 15;
    viewState.TwipsPerPixelY = 15;
    frmMain::load();
    layOutLabelsAnew(15000, 9000);
    if (!FontPages::instance().families().contains(family))
        fault(QStringLiteral("%1 is not listed").arg(family));
    else if (mode == QLatin1String("sample"))
        sampleChild(family, path, change, QString::fromLocal8Bit(argv[6]));
    else
        printChild(path, change);
    std::fprintf(stdout, "%s\n", kDoneMark.constData());
    std::fflush(stdout);
    // Out at once, as the program leaves: no window is torn down.
    std::_Exit(0);
}

// The parent.

struct Outcome {
    bool finished = false;
    bool crashed = false;
    QStringList faults;
    bool done = false;
    QString errors;
};

Outcome runChildProcess(const QString &setFolder, const QStringList &args)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FONTCONFIG_FILE"), FontSet::configPath(setFolder));
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                QStringList {QString::fromLatin1(kChildFlag)} + args);
    Outcome o;
    o.finished = child.waitForStarted(10000) && child.waitForFinished(120000);
    if (!o.finished)
        stopProcess(child);
    o.crashed = child.exitStatus() != QProcess::NormalExit;
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        if (line.startsWith(kFaultMark))
            o.faults << QString::fromLocal8Bit(line.mid(kFaultMark.size()));
        o.done = o.done || line == kDoneMark;
    }
    o.errors = QString::fromLocal8Bit(child.readAllStandardError().right(3000));
    return o;
}

QString describe(const Outcome &o)
{
    if (!o.finished)
        return QStringLiteral("hung\n") + o.errors;
    if (o.crashed || !o.done)
        return QStringLiteral("crashed\n") + o.errors;
    return o.faults.join(u'\n');
}

int activeJobs()
{
    cups_job_t *jobs = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(n, jobs);
    return n;
}

QStringList pdfFiles()
{
    return QDir(qEnvironmentVariable("TYPORAMA_PDF_OUT"))
        .entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}

// The PDF files that arrive after `before`, once the queue is idle and `expected` are there.
QStringList waitForPdfs(const QStringList &before, int expected)
{
    QStringList added;
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        added.clear();
        for (const QString &f : pdfFiles()) {
            if (!before.contains(f))
                added << QDir(qEnvironmentVariable("TYPORAMA_PDF_OUT")).filePath(f);
        }
        if (added.size() >= expected && activeJobs() == 0)
            break;
        QTest::qWait(50);
    }
    // In the order they were written ("job_10" sorts before "job_9").
    std::sort(added.begin(), added.end(), [](const QString &a, const QString &b) {
        return QFileInfo(a).lastModified() < QFileInfo(b).lastModified();
    });
    return added;
}

// The fonts a PDF embeds, by name without the subset prefix.
QSet<QString> embeddedFonts(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdffonts"), {pdf});
    p.waitForFinished(60000);
    QSet<QString> names;
    // name, type (may hold spaces), encoding, emb, sub, uni, object, generation
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    for (const QString &line : lines.mid(2)) {
        const QStringList cols = line.split(u' ', Qt::SkipEmptyParts);
        if (cols.size() >= 7 && cols.at(cols.size() - 5) == QLatin1String("yes"))
            names << cols.first().section(u'+', -1);
    }
    return names;
}

QString pageText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TestRewrite : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sample_data();
    void sample();
    void print_data();
    void print();

private:
    void rows();
    // A set of its own for the row: the changed file is the set's only copy of it.
    bool makeSet(QTemporaryDir &folder, QString *file, QString *change);
};

void TestRewrite::initTestCase()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("TYPORAMA_PDF_OUT"), "run by test.sh: it starts the print server");
}

void TestRewrite::rows()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("change"); // longer, random, shorter, cut, empty
    QTest::newRow("TrueType, a longer font written over it") << kTrueType << "longer";
    QTest::newRow("TrueType, random bytes of its length written over it") << kTrueType << "random";
    QTest::newRow("TrueType, a shorter font written over it") << kTrueType << "shorter";
    QTest::newRow(".pcf.gz cut shorter") << kBitmap << "cut";
    QTest::newRow(".pcf.gz cut to 0 bytes") << kBitmap << "empty";
}

bool TestRewrite::makeSet(QTemporaryDir &folder, QString *file, QString *change)
{
    QFETCH(QString, family);
    FontSetOptions options;
    options.count = 2;
    options.bitmap = {kBitmap};
    options.copies = {QStringLiteral("DejaVuSerif.ttf")};
    const QString error = FontSet::create(folder.path(), options);
    if (!error.isEmpty()) {
        qWarning() << error;
        return false;
    }
    const QDir fonts(FontSet::fontsPath(folder.path()));
    const QString pattern = family == kTrueType ? QStringLiteral("c-*.ttf") : QStringLiteral("p*.pcf.gz");
    *file = fonts.filePath(fonts.entryList({pattern}, QDir::Files).value(0));
    // The face is 380 KB; a longer font: the whole fallback face (760 KB); a shorter one: a
    // generated family (20 KB).
    if (*change == QLatin1String("longer"))
        *change += u':' + fonts.filePath(QStringLiteral("zz-fallback.ttf"));
    else if (*change == QLatin1String("shorter"))
        *change += u':' + fonts.filePath(fonts.entryList({QStringLiteral("f*.ttf")}, QDir::Files).value(0));
    return QFileInfo(*file).size() > 16384;
}

void TestRewrite::sample_data()
{
    rows();
}

void TestRewrite::sample()
{
    QFETCH(QString, family);
    QFETCH(QString, change);
    QTemporaryDir folder;
    QString file;
    QVERIFY(makeSet(folder, &file, &change));
    const QString untouched = folder.filePath(QStringLiteral("untouched"));
    const QString changed = folder.filePath(QStringLiteral("changed"));

    // The same steps on the file as it is, then with the change made after the first alphabet.
    const Outcome reference = runChildProcess(folder.path(), {"sample", family, file, QString(), untouched});
    const Outcome o = runChildProcess(folder.path(), {"sample", family, file, change, changed});
    QVERIFY2(o.finished && !o.crashed && o.done, qPrintable(describe(o)));
    QVERIFY2(o.faults.isEmpty(), qPrintable(describe(o)));
    QVERIFY2(reference.done && reference.faults.isEmpty(), qPrintable(describe(reference)));

    // The face goes on as it was read, the letters typed after the change included.
    const QImage before(untouched + QStringLiteral("-before.png"));
    QVERIFY(!before.isNull());
    QCOMPARE(QImage(changed + QStringLiteral("-before.png")), before);
    const QImage after(untouched + QStringLiteral("-after.png"));
    QVERIFY(!after.isNull() && after != before);
    QCOMPARE(QImage(changed + QStringLiteral("-after.png")), after);
}

void TestRewrite::print_data()
{
    rows();
}

void TestRewrite::print()
{
    QFETCH(QString, family);
    QFETCH(QString, change);
    QTemporaryDir folder;
    QString file;
    QVERIFY(makeSet(folder, &file, &change));

    const QStringList before = pdfFiles();
    const Outcome o = runChildProcess(folder.path(), {"print", family, file, change});
    QVERIFY2(o.finished && !o.crashed && o.done, qPrintable(describe(o)));
    QVERIFY2(o.faults.isEmpty(), qPrintable(describe(o)));

    // The same page twice. The copies of the faces are given up once a page is printed, so the
    // second print reads the file again: another font now, or none, so the fallback face (which
    // has a label of its own on the page) stands in for the changed face, and only for it.
    const QStringList pdfs = waitForPdfs(before, 2);
    QCOMPARE(pdfs.size(), 2);
    QVERIFY(pageText(pdfs[0]).contains(family));
    QCOMPARE(pageText(pdfs[1]), pageText(pdfs[0]));
    const QSet<QString> first = embeddedFonts(pdfs[0]);
    const QSet<QString> second = embeddedFonts(pdfs[1]);
    QCOMPARE(first.size(), 5);
    QVERIFY(second.contains(QStringLiteral("DejaVuSans")));
    QVERIFY2(second.size() == 4 && first.contains(second),
             qPrintable(QStringList(first.begin(), first.end()).join(u' ') + QStringLiteral(" | ")
                        + QStringList(second.begin(), second.end()).join(u' ')));
}

int main(int argc, char *argv[])
{
    if (argc >= 6 && qstrcmp(argv[1], kChildFlag) == 0)
        return runChild(argc, argv);
    QCoreApplication app(argc, argv);
    TestRewrite test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_rewrite.moc"
