// SPDX-License-Identifier: MIT
// Font files that are not installed: opened from the command line, a folder tree, the file dialog
// and a drop on the frame; files that are not fonts told in one message; back to the installed
// fonts; and an opened family that has an installed namesake drawn, sampled and printed with the
// opened file's face.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include "FontSet.h"
#include "TestSupport.h"
#include "app/modStart.h"
#include "engine/FontEngine.h"
#include "fonts/FontPages.h"
#include "fonts/frmFonts.h"
#include "fonts/frmMain.h"
#include "fonts/modOpenFiles.h"
#include "info/frmInfo.h"
#include "info/modFontInfo.h"
#include "print/modPrint.h"
#include "sample/frmSample.h"
#include "sample/modSampling.h"
#include "shell/FileDialog.h"
#include "shell/SortedListBox.h"
#include "shell/ViewState.h"

namespace {

// Starts the program on font files made for the test and compares what labels, list, messages,
// sample window, printout and font details show with what those files hold. initMain sets up the
// installed fonts in a temporary home, initTestCase makes the files to open, and the cases share
// them without changing them. The program's state is global, so it is reset around each case. The
// helpers measure without the program's engine: glyph advances read straight from a file, dark
// columns of an image, and the output of a command-line tool.
QString isolated(const QString &name)
{
    // U+2068 and U+2069 are Unicode's first strong isolate and its closing mark: a right-to-left
    // name between them cannot reorder the message around it. The program's messages carry them,
    // so the expected texts must too.
    return QChar(0x2068) + name + QChar(0x2069);
}

// Returns an empty string on success and the reason otherwise, so that a QCOMPARE with QString()
// prints what went wrong.
QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        return QStringLiteral("cannot write %1").arg(path);
    return QString();
}

// Ink columns of an image: from the first to the last column with a dark pixel.
int inkWidth(const QImage &image)
{
    // The start values are crossed on purpose: with no dark pixel, last stays -1, below first, and
    // the result is 0.
    int first = image.width();
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Only pixels darker than mid-grey count, so the faint edges that smoothing leaves may
            // fall outside the width.
            if (qGray(image.pixel(x, y)) < 128) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    // Both end columns are counted: dark pixels from column 3 to column 10 give 10 - 3 + 1 = 8.
    return last < first ? 0 : last - first + 1;
}

// QRawFont loads the named file itself and never looks a family up, so an installed namesake
// cannot get in the way. The advances are summed glyph by glyph without kerning, which is one
// reason why the callers allow a tolerance.
double advanceOf(const QString &fontFile, const QString &text, double pixelSize)
{
    const QRawFont raw(fontFile, pixelSize);
    double sum = 0;
    for (const QPointF &a : raw.advancesForGlyphIndexes(raw.glyphIndexesForString(text)))
        sum += a.x();
    return sum;
}

QString run(const QString &program, const QStringList &args)
{
    // A program that cannot be started gives an empty string, the same as one that prints nothing.
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TestOpenFiles : public QObject {
    Q_OBJECT
public:
    static void initMain()
    {
        // The program's own folders (documents, the user's font folder) in a home of the test's.
        static QTemporaryDir home;
        // Set before the application object exists, since paths derived from these variables may
        // be looked up as soon as it starts. The folder is static because the variables point at
        // it for as long as the process runs.
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + QStringLiteral("/.local/share")));
        FontSetOptions options;
        options.count = 30;
        FontSet::install(options);
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void commandLineFiles();
    void folderTree();
    void filesThatAreNotFonts_data();
    void filesThatAreNotFonts();
    void dropOnTheFrame();
    void openDialog();
    void showInstalledFonts();
    void namesakeDrawnFromTheOpenedFile();
    void notFontsMessage_data();
    void notFontsMessage();

private:
    // Starts as the program does with these command-line files, and waits for page 1.
    QString path(const QString &relative) const { return m_dir.filePath(relative); }

    QTemporaryDir m_dir;
    // Read before any file is opened. The cases compare it with the labels as a list, so its order
    // matters as well as its names.
    QStringList m_installed;
    QString m_alpha; // one family
    QString m_collection; // two families
    QString m_namesake; // "DejaVu Sans", drawn with Liberation Sans' outlines
};

void TestOpenFiles::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_installed = FontSet::families(FontSet::installedFolder());
    // The namesake case needs an installed family to clash with. A failure in initTestCase makes
    // Qt Test skip the cases, so they can rely on all that is set up here.
    QVERIFY(m_installed.contains(QStringLiteral("DejaVu Sans")));

    FontSetOptions two;
    // The single names become f00001.ttf, f00002.ttf and so on in list order, while the names of
    // the collection share one file, collection.ttc.
    two.names = {QStringLiteral("Opened Alpha")};
    two.collection = {QStringLiteral("Opened Beta"), QStringLiteral("Opened Gamma")};
    two.fallback = false;
    QCOMPARE(FontSet::create(path(QStringLiteral("two")), two), QString());
    m_alpha = path(QStringLiteral("two/fonts/f00001.ttf"));
    m_collection = path(QStringLiteral("two/fonts/collection.ttc"));

    FontSetOptions namesake;
    namesake.names = {QStringLiteral("DejaVu Sans")};
    // Same family name, other outlines: text then has a different width in each face, and a
    // measured width tells which of the two drew it.
    namesake.base = QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf");
    namesake.fallback = false;
    QCOMPARE(FontSet::create(path(QStringLiteral("namesake")), namesake), QString());
    m_namesake = path(QStringLiteral("namesake/fonts/f00001.ttf"));

    // A tree: sub-folders, a suffix in capitals, a text file and a hidden folder that are not
    // looked at, and a link back up that is not followed.
    FontSetOptions tree;
    tree.names = {QStringLiteral("Tree One"), QStringLiteral("Tree Two"), QStringLiteral("Tree Three"),
                  QStringLiteral("Tree Hidden")};
    tree.fallback = false;
    QCOMPARE(FontSet::create(path(QStringLiteral("treeset")), tree), QString());
    const QDir made(path(QStringLiteral("treeset/fonts")));
    QVERIFY(QDir().mkpath(path(QStringLiteral("tree/sub/deeper"))));
    QVERIFY(QDir().mkpath(path(QStringLiteral("tree/.hidden"))));
    // The files are moved in the order of the names above, so f00004.ttf, put into the hidden
    // folder, is "Tree Hidden". Were that folder searched, its family would turn up among the
    // labels.
    QVERIFY(QFile::rename(made.filePath(QStringLiteral("f00001.ttf")), path(QStringLiteral("tree/one.ttf"))));
    QVERIFY(
        QFile::rename(made.filePath(QStringLiteral("f00002.ttf")), path(QStringLiteral("tree/sub/two.ttf"))));
    QVERIFY(QFile::rename(made.filePath(QStringLiteral("f00003.ttf")),
                          path(QStringLiteral("tree/sub/deeper/THREE.TTF"))));
    QVERIFY(QFile::rename(made.filePath(QStringLiteral("f00004.ttf")),
                          path(QStringLiteral("tree/.hidden/h.ttf"))));
    QCOMPARE(writeFile(path(QStringLiteral("tree/readme.txt")), "not a font"), QString());
    // The target is relative to the link's own folder, so "up" leads to tree/sub. A search that
    // followed it would go through deeper, up, deeper, up without end.
    QVERIFY(QFile::link(QStringLiteral(".."), path(QStringLiteral("tree/sub/deeper/up"))));
}

void TestOpenFiles::init()
{
    resetProgramState();
}

void TestOpenFiles::cleanup()
{
    // The hook set by openDialog refers to that function's local variables. It is taken away here
    // because cleanup also runs when a case stops at a failed check.
    setFileDialogHook({});
    resetProgramState();
}

void TestOpenFiles::commandLineFiles()
{
    MessageRecorder messages;
    frmMain *frame = startProgramWith({m_alpha, m_collection});
    QVERIFY(frame);
    const QStringList opened {QStringLiteral("Opened Alpha"), QStringLiteral("Opened Beta"),
                              QStringLiteral("Opened Gamma")};
    QCOMPARE(labelFamilies(), opened);
    QCOMPARE(viewState.LabelCaptions, opened);
    QCOMPARE(child<SortedListBox>(frame, "lstFonts")->items(), opened);
    // A collection counts as one file however many families it holds: one font from f00001.ttf and
    // two from collection.ttc make 3 fonts from 2 files.
    QCOMPARE(child<QLabel>(frame, "lblFontNum")->text(),
             QStringLiteral("There are 1 pages containing 3 fonts from 2 files."));
    QCOMPARE(shownLabels(), indexRange(0, 2));
    // The labels are drawn in the opened faces: measured with them, not with the fallback face.
    const FontEngine::Metrics alpha =
        FontEngine::instance().measure(QStringLiteral("Opened Alpha"), QStringLiteral("Opened Alpha"), 16);
    QVERIFY(alpha.advance > 0);
    QVERIFY(FontEngine::instance()
                .faceFor(QStringLiteral("Opened Alpha"))
                ->file.endsWith("two/fonts/f00001.ttf"));
    // Gamma is the second face in the collection, and faces are counted from 0. The file name
    // alone would not tell it from Beta.
    QCOMPARE(FontEngine::instance().faceFor(QStringLiteral("Opened Gamma"))->index, 1);
    QVERIFY(child<QAction>(frame, "mnuFileInstalled")->isEnabled());
    QVERIFY(child<QAction>(frame, "mnuFileInstall")->isEnabled());
    // Every file was a font: nothing to tell.
    QTest::qWait(50);
    // Checked only after a short run of the event loop, as a message that comes once the start has
    // returned would otherwise be missed.
    QVERIFY(messages.messages.isEmpty());

    // A sample area takes the opened families first, then the installed ones.
    lblFont_Click(1);
    frmSample *sample = frmSample::instance();
    QVERIFY(sample);
    // Label 1 was clicked, hence the second opened family. In the list below, entries 0 to 2 are
    // the opened families, so the installed ones begin at index 3.
    QCOMPARE(sample->sampleFontName(0), QStringLiteral("Opened Beta"));
    auto *faces = child<QComboBox>(sample, "cmbFonts");
    QCOMPARE(faces->count(), 3 + m_installed.size());
    QCOMPARE(faces->itemText(0), opened[0]);
    QCOMPARE(faces->itemText(3), m_installed[0]);
}

void TestOpenFiles::folderTree()
{
    MessageRecorder messages;
    frmMain *frame = startProgramWith({path(QStringLiteral("tree"))});
    QVERIFY(frame);
    // Sorted by family name, not by place in the tree: Three comes before Two although its file
    // lies one folder deeper.
    QCOMPARE(labelFamilies(), (QStringList {"Tree One", "Tree Three", "Tree Two"}));
    QCOMPARE(child<QLabel>(frame, "lblFontNum")->text(),
             QStringLiteral("There are 1 pages containing 3 fonts from 3 files."));
    QTest::qWait(50);
    QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.texts().join('\n')));
}

void TestOpenFiles::filesThatAreNotFonts_data()
{
    QTest::addColumn<bool>("withFont");
    QTest::newRow("among a font") << true;
    QTest::newRow("none a font") << false;
}

void TestOpenFiles::filesThatAreNotFonts()
{
    QFETCH(bool, withFont);
    // A folder for each row, since mkfifo and QFile::link both fail on a name that is already
    // taken, and the second row would stop while still setting up.
    const QString bad = path(withFont ? QStringLiteral("bad1") : QStringLiteral("bad2"));
    QVERIFY(QDir().mkpath(bad));
    const QString text = bad + QStringLiteral("/text.ttf");
    const QString empty = bad + QStringLiteral("/empty.otf");
    const QString fifo = bad + QStringLiteral("/fifo.ttf");
    const QString zeros = bad + QStringLiteral("/zeros.ttf");
    const QString loop = bad + QStringLiteral("/loop.ttf");
    const QString missing = bad + QStringLiteral("/missing.woff2");
    QCOMPARE(writeFile(text, "This is not a font.\n"), QString());
    QCOMPARE(writeFile(empty, QByteArray()), QString());
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // 2 GB of zeros (a sparse file: it takes no room on the disk).
    QFile z(zeros);
    // The shift is done in 64 bits because 2 << 30 is 2147483648, one more than a 32-bit int can
    // hold.
    QVERIFY(z.open(QIODevice::WriteOnly) && z.resize(qint64(2) << 30));
    z.close();
    // Two links that point at each other: both names exist in the folder, but resolving either one
    // never reaches a file.
    QVERIFY(QFile::link(loop + QStringLiteral(".b"), loop));
    QVERIFY(QFile::link(loop, loop + QStringLiteral(".b")));
    const QString device = QStringLiteral("/dev/null");

    const QStringList badFiles {text, empty, fifo, zeros, loop, missing, device};
    QStringList args = badFiles;
    // The font goes between the second and third bad file, so the bad ones after it must still be
    // reported, and in the order they were given.
    if (withFont)
        args.insert(2, m_alpha);

    MessageRecorder messages;
    frmMain *frame = startProgramWith(args);
    QVERIFY(frame);
    // A FIFO is never opened: the start would wait for a writer that never comes.
    QTRY_COMPARE(messages.messages.size(), 1);
    QStringList lines;
    for (const QString &name : badFiles)
        lines << isolated(name);
    if (withFont) {
        QCOMPARE(labelFamilies(), QStringList {QStringLiteral("Opened Alpha")});
        QCOMPARE(messages.texts().value(0),
                 QStringLiteral("These files are not fonts Typorama can show:\n") + lines.join('\n'));
    } else {
        // With nothing to show from the files, the program falls back to the installed fonts. The
        // command that leads back to them is then disabled, as they are already on view.
        QCOMPARE(labelFamilies(), m_installed);
        QVERIFY(!child<QAction>(frame, "mnuFileInstalled")->isEnabled());
        QCOMPARE(messages.texts().value(0),
                 QStringLiteral("None of these files is a font Typorama can show:\n") + lines.join('\n')
                     + QStringLiteral("\n\nThe installed fonts are shown."));
    }
    QCOMPARE(messages.messages[0].buttons, MsgButtons::Ok);
}

void TestOpenFiles::dropOnTheFrame()
{
    frmMain *frame = startProgramWith({});
    QVERIFY(frame);
    QCOMPARE(labelFamilies(), m_installed);
    // The events go to the window rather than to a widget, so that Qt itself finds the widget
    // under the pointer, as in a real drag.
    QWindow *window = frame->windowHandle();
    const frmFonts *fonts = frmFonts::instance();
    // Events sent to the window carry positions relative to it, so the centre of the font area is
    // mapped into the frame's coordinates.
    const QPoint at = fonts->mapTo(frame, fonts->rect().center());

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(m_collection), QUrl::fromLocalFile(path(QStringLiteral("tree/sub")))});
    // Enter, move and drop must come in this order: Qt picks the receiving widget on the enter
    // event and hands the later ones to it. The events hold only a pointer to the data, which
    // therefore has to outlive them.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(at + QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
    QVERIFY(move.isAccepted());
    QDropEvent drop(QPointF(at + QPoint(5, 5)), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    QVERIFY(drop.isAccepted());
    // One drop may mix files and folders: the collection gives two families and tree/sub gives Two
    // and Three. Tree One lies above the dropped folder and stays out.
    QTRY_COMPARE(labelFamilies(), (QStringList {"Opened Beta", "Opened Gamma", "Tree Three", "Tree Two"}));
    QCOMPARE(child<QLabel>(frame, "lblFontNum")->text(),
             QStringLiteral("There are 1 pages containing 4 fonts from 3 files."));

    // A web address is not taken.
    QMimeData web;
    web.setUrls({QUrl(QStringLiteral("https://www.example.org/font.ttf"))});
    QDragEnterEvent webEnter(at, Qt::CopyAction, &web, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &webEnter);
    QVERIFY(!webEnter.isAccepted());
}

void TestOpenFiles::openDialog()
{
    frmMain *frame = startProgramWith({});
    QVERIFY(frame);
    frame->activateWindow();
    // The shortcut is matched against the active window, so Ctrl+O sent earlier could go
    // unnoticed.
    QVERIFY(QTest::qWaitForWindowActive(frame));
    QList<FileDialogRequest> asked;
    // Nothing that is a font: the installed fonts stay as they are, the sample text on them too.
    const QString text = path(QStringLiteral("notes.ttf"));
    QCOMPARE(writeFile(text, "notes"), QString());
    QStringList answer {text};
    // Stands in for the file dialog. Both variables are captured by reference: each request is
    // recorded in asked, and assigning to answer decides what the next dialog returns.
    setFileDialogHook([&](const FileDialogRequest &r) {
        asked << r;
        return answer;
    });
    FontPages::instance().applySampleText(QStringLiteral("Hello"));
    MessageRecorder messages;
    QTest::keyClick(frame, Qt::Key_O, Qt::ControlModifier);
    // Compared without waiting: the dialog, the reading of the file and the message are all
    // expected to be over when keyClick returns.
    QCOMPARE(messages.texts(),
             QStringList {QStringLiteral("None of these files is a font Typorama can show:\n")
                          + isolated(text) + QStringLiteral("\n\nThe installed fonts are shown.")});
    QVERIFY(viewState.SampleAllActive);
    QCOMPARE(FontPages::instance().lblFont(0).Caption, QStringLiteral("Hello"));
    answer = {m_alpha};
    QCOMPARE(child<QAction>(frame, "mnuFileOpen")->text(), QStringLiteral("&Open Font Files\u2026"));
    QTest::keyClick(frame, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked[0].filter,
             QStringLiteral("Font files (*.ttf *.otf *.ttc *.otc *.woff *.woff2 *.pfb *.pfa *.pcf "
                            "*.pcf.gz *.bdf);;All files (*)"));
    QCOMPARE(labelFamilies(), QStringList {QStringLiteral("Opened Alpha")});

    // Opening again replaces what was opened; a cancelled dialog changes nothing.
    answer = {m_collection};
    QTest::keyClick(frame, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(labelFamilies(), (QStringList {"Opened Beta", "Opened Gamma"}));
    answer = {};
    QTest::keyClick(frame, Qt::Key_O, Qt::ControlModifier);
    // The cancelled dialog counts as well: notes.ttf, the single font, the collection and the
    // empty answer make 4 requests. An empty list is how the hook reports cancelling.
    QCOMPARE(asked.size(), 4);
    QCOMPARE(labelFamilies(), (QStringList {"Opened Beta", "Opened Gamma"}));
}

void TestOpenFiles::showInstalledFonts()
{
    frmMain *frame = startProgramWith({path(QStringLiteral("tree"))});
    QVERIFY(frame);
    auto *installed = child<QAction>(frame, "mnuFileInstalled");
    QVERIFY(installed->isEnabled());
    // In the printable display, with the sample text on the labels.
    child<QAction>(frame, "mnuViewPrintable")->trigger();
    FontPages::instance().applySampleText(QStringLiteral("Hello"));
    installed->trigger();
    QCOMPARE(labelFamilies(), m_installed);
    QCOMPARE(viewState.LabelCaptions, m_installed);
    // Going back changes the fonts but not the display, which stays printable.
    QVERIFY(FontPages::instance().isPrintable());
    QCOMPARE(child<SortedListBox>(frame, "lstFonts")->items(), m_installed);
    QVERIFY(child<QLabel>(frame, "lblFontNum")->text().endsWith(QStringLiteral(" installed fonts.")));
    QVERIFY(!installed->isEnabled());
    QVERIFY(!child<QAction>(frame, "mnuFileInstall")->isEnabled());
    // The engine has to let go of the opened faces too. If it kept them, an opened file could go
    // on standing in for an installed family of the same name.
    QVERIFY(!FontEngine::instance().faceFor(QStringLiteral("Tree One")));
}

void TestOpenFiles::namesakeDrawnFromTheOpenedFile()
{
    // Asked before the start below: once the namesake is opened, the same call answers with the
    // opened file, as the check after it shows.
    const QString installedFile =
        QString::fromLocal8Bit(FontEngine::instance().faceFor(QStringLiteral("DejaVu Sans"))->file);
    frmMain *frame = startProgramWith({m_namesake, m_alpha});
    QVERIFY(frame);
    QCOMPARE(labelFamilies(), (QStringList {"DejaVu Sans", "Opened Alpha"}));
    QCOMPARE(QString::fromLocal8Bit(FontEngine::instance().faceFor(QStringLiteral("DejaVu Sans"))->file),
             m_namesake);

    // The label: as wide as its name in the opened face, not in the installed one.
    const QString name = QStringLiteral("DejaVu Sans");
    const double px = 16; // 12 points at 96 DPI
    // Label widths are kept in twips, 1440 to the inch. At 96 DPI a pixel is 15 twips, so a width
    // of 1500 would be 100 pixels.
    const double label = double(FontPages::instance().lblFont(0).Width) / double(viewState.TwipsPerPixelX);
    const double opened = advanceOf(m_namesake, name, px);
    const double installed = advanceOf(installedFile, name, px);
    // Makes sure that the next check can tell the faces apart: with more than 5 pixels between
    // them, a label within 2 of the opened width is more than 3 away from the installed one.
    QVERIFY2(std::abs(installed - opened) > 5,
             qPrintable(QStringLiteral("%1 %2").arg(installed).arg(opened)));
    QVERIFY2(std::abs(label - opened) <= 2,
             qPrintable(QStringLiteral("label %1, opened face %2").arg(label).arg(opened)));

    // The sample window, in pixels: ten m's as wide as the opened face makes them.
    lblFont_Click(0);
    frmSample *sample = frmSample::instance();
    QVERIFY(sample && QTest::qWaitForWindowExposed(sample));
    // Ten equal letters multiply the difference between the two faces by ten, well above the error
    // of counting whole pixels.
    const QString ms = QStringLiteral("mmmmmmmmmm");
    sample->setSampleText(0, ms);
    QPlainTextEdit *area = sample->txtSample(0);
    // The size the area really uses is read back, so the expected widths follow whatever size the
    // sample window chose.
    const double samplePx = area->fontInfo().pixelSize();
    const double wantOpened = advanceOf(m_namesake, ms, samplePx);
    const double wantInstalled = advanceOf(installedFile, ms, samplePx);
    const int ink = inkWidth(area->viewport()->grab().toImage());
    // Both conditions are needed. If the opened face made 130 pixels and the installed one 150, an
    // ink width of 60 would be nearer to the opened face and still wrong; the limit of 8 rejects
    // it. Some slack is due because ink leaves out the blank margins of the outer letters.
    QVERIFY2(
        std::abs(ink - wantOpened) < std::abs(ink - wantInstalled) && std::abs(ink - wantOpened) <= 8,
        qPrintable(
            QStringLiteral("ink %1, opened %2, installed %3").arg(ink).arg(wantOpened).arg(wantInstalled)));
    QCOMPARE(sample->sampleFontName(0), name);

    // The printout embeds the opened face (named DejaVuSans-Regular), not the installed one.
    const QString pdf = path(QStringLiteral("page.pdf"));
    {
        // The inner block ends the painter first and then the writer, so the PDF is complete on
        // disk before pdffonts reads it.
        QPdfWriter writer(pdf);
        QPainter painter(&writer);
        printPage(painter, FontPages::instance());
    }
    const QString fonts = run(QStringLiteral("pdffonts"), {pdf});
    // Looks for a line that starts with the font's name, after an optional subset tag such as
    // "ABCDEF+". The white space required behind the name keeps "DejaVuSans" from matching
    // "DejaVuSans-Regular", without which the second check below could not hold.
    const auto listed = [&](const char *font) {
        return QRegularExpression(QStringLiteral("^([A-Z]{6}\\+)?%1\\s").arg(QLatin1String(font)),
                                  QRegularExpression::MultilineOption)
            .match(fonts)
            .hasMatch();
    };
    QVERIFY2(listed("DejaVuSans-Regular"), qPrintable(fonts));
    QVERIFY2(!listed("DejaVuSans"), qPrintable(fonts));

    // Font Information tells of the opened file, not of the installed namesake.
    ShowFontInformation(name, QString());
    frmInfo *info = frmInfo::instance();
    QVERIFY(info);
    const QTreeWidget *details = child<QTreeWidget>(info, "tblDetails");
    QStringList files;
    for (int i = 0; i < details->topLevelItemCount(); ++i) {
        if (details->topLevelItem(i)->text(0) == QLatin1String("File"))
            files << details->topLevelItem(i)->data(1, Qt::UserRole).toString();
    }
    // Compared as a whole list, so a second "File" row for the installed namesake would fail as
    // surely as a wrong path.
    QCOMPARE(files, QStringList {m_namesake});
}

void TestOpenFiles::notFontsMessage_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("tooMany");
    QTest::addColumn<QString>("tail");
    // Twenty names is the most that are listed, so 20 files leave no tail, 25 leave "and 5 more"
    // and 21 leave "and 1 more". The note on too many files comes last, in a paragraph of its own.
    QTest::newRow("twenty") << 20 << false << QString();
    QTest::newRow("twenty-five") << 25 << false << QStringLiteral("\nand 5 more");
    QTest::newRow("twenty-one, too many files")
        << 21 << true << QStringLiteral("\nand 1 more\n\nOnly the first 10000 files were read.");
}

void TestOpenFiles::notFontsMessage()
{
    QFETCH(int, count);
    QFETCH(bool, tooMany);
    QFETCH(QString, tail);
    QStringList bad;
    QString listed;
    for (int i = 0; i < count; ++i) {
        bad << QStringLiteral("/fonts/n%1.ttf").arg(i);
        // Each listed name brings its own line break in front, so the heading below ends without
        // one.
        if (i < 20)
            listed += QLatin1Char('\n') + isolated(bad.last());
    }
    // A line break in a name does not start a line of its own.
    bad[0] = QStringLiteral("/fonts/two\nlines.ttf");
    // The list was built with the old first name, so that entry is exchanged for the form the
    // message should show, with a question mark for the line break.
    listed.replace(isolated(QStringLiteral("/fonts/n0.ttf")),
                   isolated(QStringLiteral("/fonts/two?lines.ttf")));
    QCOMPARE(NotFontsMessage(bad, false, tooMany),
             QStringLiteral("These files are not fonts Typorama can show:") + listed + tail);
}

QTEST_MAIN(TestOpenFiles)
#include "tst_openfiles.moc"
