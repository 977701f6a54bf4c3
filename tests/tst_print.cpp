// SPDX-License-Identifier: MIT
// "Print This Page" through the real print system: the private CUPS server of test.sh, whose
// default queue writes PDF files; the files are read back with poppler's pdftotext and pdffonts.
#include <QAction>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cups/cups.h>

#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <optional>
#include <thread>

#include "FontSet.h"
#include "QueuePaper.h"
#include "RealDesigns.h"
#include "TestSupport.h"
#include "engine/FontEngine.h"
#include "engine/OwnedFaces.h"
#include "fonts/FontPages.h"
#include "fonts/frmFonts.h"
#include "fonts/frmMain.h"
#include "print/modPrint.h"
#include "shell/ViewState.h"

namespace {

// kLabels copies these names during static initialisation, so they must stay defined above it. A
// font that turns up in a PDF shows which labels were drawn, because the tests look families up by
// name in the pdffonts listing.
const QString kAlder = QStringLiteral("Pica Alder");
const QString kBirch = QStringLiteral("Pica Birch");
const QString kCedar = QStringLiteral("Pica Cedar");
const QString kDogwood = QStringLiteral("Pica Dogwood");
const QString kFir = QStringLiteral("Pica Fir"); // only on pages that are not shown
const QString kElm = QStringLiteral("Pica Elm"); // has bold and oblique faces

// The sheet in twips, 1440 to the inch: 12240 / 1440 = 8.5 inches and 15840 / 1440 = 11 inches.
// The expected places on paper are computed as fractions of these two numbers.
constexpr float kSheetWidth = 12240;
constexpr float kSheetHeight = 15840;

// One label to load into the font window. Positions and widths are in twips; `page` decides in
// showPrintablePage2() whether the label is visible and in the tests whether it must appear on
// paper.
struct LabelSpec {
    QString caption;
    QString family;
    float left;
    float top;
    int page;
    float cutWidth = 0; // a fixed width that cuts the caption off on screen; 0 sizes itself
};

// Pages 1 and 3 are laid out but hidden; page 2 is shown.
const QList<LabelSpec> kLabels {
    {"Quartz Lantern", kFir, 720, 720, 1},
    {"Velvet Harbour", kAlder, 720, 1080, 1},
    {"Amber Falcon", kCedar, 720, 720, 2},
    {"Brisk Meadow", kDogwood, 720, 1080, 2},
    {"Copper Willow", kAlder, 6480, 720, 2},
    // As low as a label of a full column can start: the sheet's height less the top margin.
    {"Distant Summit", kBirch, 6480, kSheetHeight - 720, 2},
    {"Golden hour over quiet northern water", kCedar, 720, 14280, 2, 1200},
    {"Silent Orchard", kFir, 6480, 1080, 3},
};

// A word as pdftotext reports it, in points measured from the top left corner, so yMin is its
// upper edge. Equality compares the coordinates exactly, which printsTheSameWhereverScrolled()
// relies on.
struct Word {
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    bool operator==(const Word &) const = default;
};

// What readPdf() finds in a file. A file that cannot be read leaves zero pages, an empty size and
// no words, so the comparisons in the tests fail.
struct PdfText {
    int pages = 0;
    QSizeF pageSize; // of the first page, in points
    QList<Word> words;
};

// Runs a program to its end and returns its standard output. A program that does not start, takes
// over 30 seconds or reports an error causes just a warning, and the caller gets whatever was
// printed; callers therefore have to check the outcome themselves.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        qWarning() << program << args << "failed:" << p.readAllStandardError();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Parses the XHTML that pdftotext writes with -bbox using regular expressions. Words keep the
// order of that output, on which findLine() depends to recognise a caption.
PdfText readPdf(const QString &path)
{
    PdfText out;
    const QString xml = run(QStringLiteral("pdftotext"), {"-bbox", path, "-"});
    // The space after "page" belongs to the search: it limits the count to opening tags that carry
    // attributes.
    out.pages = int(xml.count(QLatin1String("<page ")));
    static const QRegularExpression page(R"re(<page width="([\d.]+)" height="([\d.]+)">)re");
    const auto size = page.match(xml);
    // Without a match the captures are empty and convert to 0, so the size becomes 0 × 0 instead
    // of keeping the invalid default.
    out.pageSize = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (auto it = word.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        // The text is the fifth capture but the first member of Word, so it has to come first in
        // this aggregate.
        out.words.append({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
                          m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return out;
}

// Embedded and not embedded font names (without the subset prefix) of a PDF.
struct PdfFonts {
    QStringList embedded;
    QStringList notEmbedded;
    QStringList type3; // drawn as pictures, not as text in a font
};

PdfFonts readFonts(const QString &path)
{
    PdfFonts out;
    const QStringList lines = run(QStringLiteral("pdffonts"), {path}).split('\n', Qt::SkipEmptyParts);
    // name, type (may hold spaces), encoding, emb, sub, uni, object, generation
    for (const QString &line : lines.mid(2)) {
        const QStringList cols = line.split(' ', Qt::SkipEmptyParts);
        if (cols.size() < 7)
            continue;
        const QString name = cols.first().section('+', -1);
        (cols.at(cols.size() - 5) == QLatin1String("yes") ? out.embedded : out.notEmbedded) << name;
        if (cols.mid(1, cols.size() - 7).join(' ') == QLatin1String("Type 3"))
            out.type3 << name;
    }
    return out;
}

// The words of `caption`, one after the other, in the text of a page; empty when not there.
QList<Word> findLine(const QList<Word> &words, const QString &caption)
{
    // Compares whole words at consecutive places and returns the first run that fits. A caption
    // whose words are interrupted by those of another label is not found, so a hit also says that
    // the line came out in one piece.
    const QStringList parts = caption.split(' ', Qt::SkipEmptyParts);
    // Written as a sum so that a page with fewer words than the caption simply ends the loop
    // before the first round.
    for (qsizetype i = 0; i + parts.size() <= words.size(); ++i) {
        bool match = true;
        for (qsizetype k = 0; k < parts.size() && match; ++k)
            match = words[i + k].text == parts[k];
        if (match)
            return words.mid(i, parts.size());
    }
    return {};
}

// Builds the name under which a face appears in a PDF: the family without spaces or other signs, a
// hyphen and the style. "Pica Elm" with "Bold" gives PicaElm-Bold.
QString postScriptName(const QString &family, const QString &style)
{
    QString ps;
    for (QChar c : family) {
        if (c.isLetterOrNumber() && c.unicode() < 128)
            ps += c;
    }
    return ps + '-' + style;
}

// Width of a caption in points at the given size, as the face lays it out.
double advanceInPoints(const QString &family, float points, const QString &text)
{
    // The writer never draws; it only serves as the device for the metrics. At 1200 dots per inch
    // the advances are far finer than on a screen, where rounding to pixels would exceed the half
    // point the tests allow.
    QPdfWriter ruler(QStringLiteral("/dev/null"));
    ruler.setResolution(1200);
    QFont font(family);
    font.setPointSizeF(points);
    // From device units to points: 2000 units at 1200 per inch are 2000 * 72 / 1200 = 120 points.
    return QFontMetricsF(font, &ruler).horizontalAdvance(text) * 72.0 / 1200.0;
}

// Counts the jobs of all users and queues in any state, finished ones included, so a job that was
// printed quickly still raises the number.
int jobsOnServer()
{
    cups_job_t *jobs = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    cupsFreeJobs(n, jobs);
    return n;
}

// Counts just the jobs that are not finished yet; waitForNewPdfs() takes zero as the sign that the
// queue is idle.
int activeJobs()
{
    cups_job_t *jobs = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(n, jobs);
    return n;
}

// Bare file names, sorted. They are compared with an earlier listing, and waitForNewPdfs() adds
// the folder to those it returns.
QStringList pdfFiles()
{
    return QDir(qEnvironmentVariable("TYPORAMA_PDF_OUT")).entryList({"*.pdf"}, QDir::Files, QDir::Name);
}

// Waits until the queue is idle and returns the PDF files that appeared since `before`.
QStringList waitForNewPdfs(const QStringList &before, int expected)
{
    // `before` has to be listed before the job is sent, or its file may already count as old.
    // After 60 seconds the list is returned as it stands, possibly shorter than `expected`, so
    // callers check its size.
    QStringList added;
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        added.clear();
        for (const QString &f : pdfFiles()) {
            if (!before.contains(f))
                added << QDir(qEnvironmentVariable("TYPORAMA_PDF_OUT")).filePath(f);
        }
        // Both conditions are needed: a file can show up while the job is still writing it, and
        // the file count keeps an idle queue alone from ending the wait.
        if (added.size() >= expected && activeJobs() == 0)
            break;
        // Waits with the event loop running, so windows and timers go on working between two looks
        // at the folder.
        QTest::qWait(50);
    }
    return added;
}

// The state of the display that a failed print must leave untouched. failures() takes one before
// and one after and compares them member by member.
struct DisplaySnapshot {
    QList<QStringList> labels;
    QRect fontsGeometry;
    float top = 0;
    bool fontsShown = false;
    bool printEnabled = false;
    bool operator==(const DisplaySnapshot &) const = default;
};

DisplaySnapshot snapshot()
{
    DisplaySnapshot s;
    const frmFonts *fonts = frmFonts::instance();
    for (int i = 0; i <= FontPages::instance().lblFontUBound(); ++i) {
        const FontLabel &l = FontPages::instance().lblFont(i);
        s.labels << QStringList {l.Caption,
                                 l.FontName,
                                 QString::number(l.FontSize),
                                 QString::number(l.Left),
                                 QString::number(l.Top),
                                 QString::number(l.Width),
                                 QString::number(l.Height),
                                 QString::number(l.Visible)};
    }
    s.fontsGeometry = fonts->geometry();
    s.top = fonts->topTwips();
    s.fontsShown = fonts->isShown();
    s.printEnabled = child<QAction>(frmMain::instance(), "mnuFilePrint")->isEnabled();
    return s;
}

// Sets a process environment variable for the length of a scope.
class ScopedEnv {
public:
    // The old value is read in the initialisers, before the body overwrites it. The name is kept
    // as a pointer and must outlive the object, which the string literals used here do.
    ScopedEnv(const char *name, const QByteArray &value)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    // A variable that was not set is removed again instead of being left empty, because programs
    // may treat the two differently.
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    Q_DISABLE_COPY_MOVE(ScopedEnv)

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

// A print server that hangs: it relays the first `answered` requests to the real server and their
// answers back, then takes every later request without ever answering. It listens on a Unix socket
// of its own, on a thread of its own, and stops by itself after `lifetime` at the latest.
class StallingServer {
public:
    StallingServer(const QString &socketPath, int answered, std::chrono::milliseconds lifetime)
        : m_path(QFile::encodeName(socketPath))
        , m_upstream(qgetenv("CUPS_SERVER"))
        , m_answered(answered)
    {
        m_listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_un address = unixAddress(m_path);
        if (m_listener < 0
            || bind(m_listener, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
            || listen(m_listener, 8) != 0) {
            qWarning() << "the stalling server cannot listen on" << socketPath;
            return;
        }
        m_thread = std::thread([this, lifetime] { serve(lifetime); });
    }
    ~StallingServer()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_listener >= 0)
            close(m_listener);
        unlink(m_path.constData());
    }
    Q_DISABLE_COPY_MOVE(StallingServer)

    bool listening() const { return m_thread.joinable(); }
    // Requests whose header arrived completely, on all connections together, including those left
    // without an answer. The counter is atomic because the test reads it while the thread counts.
    int requests() const { return m_requests; }

private:
    // A client's connection and its counterpart to the real server. It is copied freely inside the
    // vector and does not close its descriptors; serve() does that.
    struct Connection {
        int client = -1;
        // Stays -1 until the first request is passed on; a connection whose first request is
        // already held never gets one.
        int upstream = -1;
        QByteArray header; // of the request being received
        qint64 bodyLeft = 0; // bytes of the current request's body still to relay
        bool held = false; // everything from here on is swallowed
    };

    static sockaddr_un unixAddress(const QByteArray &path)
    {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(),
                    std::min<size_t>(path.size(), sizeof address.sun_path - 1));
        return address;
    }

    // write() may take only part of the data, so the rest is sent in further rounds. On an error
    // the remainder is dropped without a message; the closed connection is then noticed by the
    // reads in serve().
    static void writeAll(int fd, const char *data, qint64 size)
    {
        while (size > 0) {
            const ssize_t n = write(fd, data, size_t(size));
            if (n <= 0)
                return;
            data += n;
            size -= n;
        }
    }

    // Bytes from the program: whole request headers are counted; the first requests go on to the
    // real server, the rest are kept without an answer.
    void fromClient(Connection &c, const char *data, qint64 size)
    {
        // One buffer may hold the end of a body and the start of the next header, or only a piece
        // of either. The loop therefore switches between the two states, which the connection
        // keeps from one call to the next.
        while (size > 0 && !c.held) {
            if (c.bodyLeft > 0) {
                // Takes no more than belongs to this body: of 500 bytes with 300 left to relay,
                // 300 go on and the other 200 are read as the next header.
                const qint64 n = std::min(size, c.bodyLeft);
                writeAll(c.upstream, data, n);
                c.bodyLeft -= n;
                data += n;
                size -= n;
                continue;
            }
            // Collected byte by byte, so that the header stops exactly at its blank line and no
            // part of the body slips into it.
            c.header.append(*data++);
            --size;
            if (!c.header.endsWith("\r\n\r\n"))
                continue;
            // Counts first, then compares: with one answered request, the first gives 1 > 1 and
            // passes, the second gives 2 > 1 and is held. The count spans all connections, so
            // connecting again does not earn the program another answer.
            if (++m_requests > m_answered) {
                c.held = true;
                return;
            }
            // Later requests on the same client connection reuse this one, as they would with the
            // real server.
            if (c.upstream < 0) {
                c.upstream = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
                const sockaddr_un address = unixAddress(m_upstream);
                ::connect(c.upstream, reinterpret_cast<const sockaddr *>(&address), sizeof address);
            }
            writeAll(c.upstream, c.header.constData(), c.header.size());
            static const QRegularExpression length(QStringLiteral("(?i)\r\ncontent-length:\\s*(\\d+)"));
            // A request without this header yields an empty capture and thus 0, and the next byte
            // already starts a new header.
            c.bodyLeft = length.match(QString::fromLatin1(c.header)).captured(1).toLongLong();
            c.header.clear();
        }
    }

    // The thread's loop: accepts clients, relays bytes in both directions and drops closed
    // connections, until the destructor asks it to stop or the lifetime is over. The descriptors
    // of all connections belong to this function.
    void serve(std::chrono::milliseconds lifetime)
    {
        std::vector<Connection> connections;
        QDeadlineTimer end(lifetime);
        while (!m_stop && !end.hasExpired()) {
            // Rebuilt in every round: the listener is at index 0, the client of connection i at 1
            // + 2 * i and its upstream at 2 + 2 * i. The reading loop below depends on this
            // layout.
            std::vector<pollfd> fds {{m_listener, POLLIN, 0}};
            for (const Connection &c : connections) {
                fds.push_back({c.client, POLLIN, 0});
                fds.push_back({c.upstream, POLLIN, 0}); // a negative descriptor is left out
            }
            // The short timeout brings the loop back to its stop condition even when nothing
            // arrives.
            if (poll(fds.data(), nfds_t(fds.size()), 50) <= 0)
                continue;
            // A connection accepted in this round has no entry in `fds`, so the loop below has to
            // stop at the old count. It is read from the next round on.
            const size_t polled = connections.size();
            if (fds[0].revents & POLLIN) {
                const int client = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
                if (client >= 0) {
                    Connection c;
                    c.client = client;
                    connections.push_back(c);
                }
            }
            char buffer[65536];
            for (size_t i = 0; i < polled; ++i) {
                Connection &c = connections[i];
                bool closed = false;
                // A hang-up is read too, so that the end of the connection shows as a read of 0
                // bytes. Held connections are still read and their bytes dropped; the client can
                // go on sending and just gets no answer.
                if (fds[1 + 2 * i].revents & (POLLIN | POLLHUP)) {
                    const ssize_t n = read(c.client, buffer, sizeof buffer);
                    if (n > 0)
                        fromClient(c, buffer, n);
                    closed = n <= 0;
                }
                // fromClient() may have opened the upstream a moment ago. Its entry was then
                // polled as -1 and has no events, so the answer is picked up in a later round.
                if (c.upstream >= 0 && (fds[2 + 2 * i].revents & (POLLIN | POLLHUP))) {
                    const ssize_t n = read(c.upstream, buffer, sizeof buffer);
                    if (n > 0)
                        writeAll(c.client, buffer, n);
                    closed = closed || n <= 0;
                }
                // The end of either side closes both. The entry is only marked here and removed
                // after the loop, because removing it at once would shift the others away from
                // their places in `fds`.
                if (closed) {
                    close(c.client);
                    if (c.upstream >= 0)
                        close(c.upstream);
                    c.client = -1;
                }
            }
            std::erase_if(connections, [](const Connection &c) { return c.client < 0; });
        }
        // Clients still waiting for an answer when the loop ends see their connection close here.
        for (const Connection &c : connections) {
            close(c.client);
            if (c.upstream >= 0)
                close(c.upstream);
        }
    }

    QByteArray m_path;
    QByteArray m_upstream;
    int m_answered;
    int m_listener = -1;
    std::atomic<bool> m_stop {false};
    std::atomic<int> m_requests {0};
    std::thread m_thread;
};

// Counts the paint events a widget gets while it lives.
class PaintCounter : public QObject {
public:
    // The counter is owned by the caller and must outlive this object. Qt drops the event filter
    // when the object is destroyed.
    PaintCounter(QWidget *widget, int *count)
        : m_count(count)
    {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++*m_count;
        // Lets the event through, so the widget still paints.
        return false;
    }

private:
    int *m_count;
};

const QString kRefusingQueue = QStringLiteral("TyporamaRefusing");
const QString kLockedQueue = QStringLiteral("TyporamaLocked");

} // namespace

class TestPrint : public QObject {
    Q_OBJECT
public:
    static void initMain()
    {
        FontSetOptions options;
        options.names = QStringList {kAlder, kBirch, kCedar, kDogwood, kFir};
        options.styled = QStringList {kElm};
        options.infoFonts = RealDesigns::fontsDescription();
        FontSet::install(options);
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void printsTheShownPage_data();
    void printsTheShownPage();
    void printsWhateverTmpdir_data();
    void printsWhateverTmpdir();
    void printsTheSameWhereverScrolled();
    void drawsOnAnyDevice();
    void printsEachFaceCutDown();
    void failures_data();
    void failures();
    void shortcutOnlyInPrintableDisplay();

private:
    void showPrintablePage2();
    QString printOnce();

    // One folder for all tests of the run. It serves as the program's folder, where cleanup()
    // looks for the error log, and it holds the sockets of the failure tests.
    QTemporaryDir m_appFolder;
};

void TestPrint::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("CUPS_SERVER") && qEnvironmentVariableIsSet("TYPORAMA_PDF_OUT"),
             "needs the CUPS server with a PDF printer that test.sh starts");
    const QPrinterInfo target = QPrinterInfo::defaultPrinter();
    QVERIFY2(!target.isNull(), "the test server has no default printer");

    // Two more queues on the test server: one that refuses jobs, one that asks for a password
    // nobody can give. Neither is the default; a test picks one with PRINTER.
    cups_dest_t *dest =
        cupsGetNamedDest(CUPS_HTTP_DEFAULT, target.printerName().toLocal8Bit().constData(), nullptr);
    QVERIFY(dest);
    const QString uri = QString::fromLocal8Bit(cupsGetOption("device-uri", dest->num_options, dest->options));
    cupsFreeDests(1, dest);
    QVERIFY(!uri.isEmpty());
    run("lpadmin", {"-p", kRefusingQueue, "-E", "-v", uri});
    run("cupsreject", {kRefusingQueue});
    run("lpadmin", {"-p", kLockedQueue, "-E", "-v", uri, "-o", "printer-op-policy=password"});
    const QStringList queues = QPrinterInfo::availablePrinterNames();
    for (const QString &queue :
         {kRefusingQueue, kLockedQueue, QStringLiteral("TyporamaLetter"), QStringLiteral("TyporamaA4"),
          QStringLiteral("TyporamaLetterMargins"), QStringLiteral("TyporamaLetterFolded"),
          QStringLiteral("TyporamaLetterBorderless"), QStringLiteral("TyporamaA4Duplex")})
        QVERIFY2(queues.contains(queue), qPrintable(queue + " missing: " + queues.join(' ')));
}

void TestPrint::cleanupTestCase()
{
    run("lpadmin", {"-x", kRefusingQueue});
    run("lpadmin", {"-x", kLockedQueue});
    resetProgramState();
}

// Runs before every test and every data row, so each starts with a freshly loaded main window and
// page 2 shown, whatever the last one changed.
void TestPrint::init()
{
    resetProgramState();
    // 15 twips per pixel correspond to a screen of 1440 / 15 = 96 dots per inch, independent of
    // the machine the test runs on.
    viewState.TwipsPerPixelX = 15;
    viewState.TwipsPerPixelY = 15;
    // The slash is part of the value, because file names are appended to it directly, as in
    // cleanup().
    viewState.AppFolder = m_appFolder.path() + '/';
    frmMain *f = frmMain::load();
    f->show();
    QTRY_VERIFY(f->firstLayoutDone());
    showPrintablePage2();
}

void TestPrint::cleanup()
{
    // Checked before the reset, since the path comes from the view state that the reset clears.
    QVERIFY2(!QFile::exists(viewState.AppFolder + "Error.log"), "printing wrote the error log");
    resetProgramState();
}

// The printable display as the display modes leave it, with page 2 of kLabels shown.
void TestPrint::showPrintablePage2()
{
    frmFonts *fonts = frmFonts::instance();
    for (int i = FontPages::instance().lblFontUBound(); i > 0; --i)
        FontPages::instance().unloadLabel(i);
    viewState.PrintableView = true;
    viewState.LabelFontSize = 16;
    viewState.LabelMargin = 720;
    viewState.LabelTopMargin = 720;
    fonts->setSizeTwips(kSheetWidth, kSheetHeight);
    fonts->setTopTwips(0);
    for (int i = 0; i < kLabels.size(); ++i) {
        const LabelSpec &options = kLabels[i];
        if (i > 0)
            FontPages::instance().loadLabel(i);
        FontPages::instance().setLabelAutoSize(i, options.cutWidth == 0);
        FontPages::instance().setLabelCaption(i, options.caption);
        FontPages::instance().setLabelFontName(i, options.family);
        FontPages::instance().setLabelFontSize(i, 16);
        FontPages::instance().setLabelLeft(i, options.left);
        FontPages::instance().setLabelTop(i, options.top);
        if (options.cutWidth > 0) {
            FontPages::instance().setLabelWidth(i, options.cutWidth);
            FontPages::instance().setLabelHeight(i, 390);
        }
        FontPages::instance().setLabelVisible(i, options.page == 2);
    }
    frmMain::instance()->setDisplayModeMenus(true);
}

// Prints with the menu command and returns the one PDF file the job produced.
QString TestPrint::printOnce()
{
    MessageRecorder messages;
    const QStringList before = pdfFiles();
    child<QAction>(frmMain::instance(), "mnuFilePrint")->trigger();
    if (!messages.messages.isEmpty()) {
        qWarning() << "print failed:" << messages.texts();
        return {};
    }
    const QStringList added = waitForNewPdfs(before, 1);
    return added.size() == 1 ? added.first() : QString();
}

void TestPrint::printsTheShownPage_data()
{
    QTest::addColumn<QString>("queue");
    QTest::addColumn<QString>("userOptions"); // saved for the queue, as lpoptions does
    QTest::newRow("Letter") << "TyporamaLetter" << QString();
    QTest::newRow("A4") << "TyporamaA4" << QString();
    QTest::newRow("Letter, quarter-inch hardware margins") << "TyporamaLetterMargins" << QString();
    // Every paper has a quarter-inch border, and no hardware margins are stated: the print server
    // keeps AnsiA for Letter, alike in size and border, and names no default paper.
    QTest::newRow("Letter folded into a paper alike") << "TyporamaLetterFolded" << QString();
    // The first paper of Letter's size that the print server lists is a borderless one.
    QTest::newRow("Letter named, a borderless paper first")
        << "TyporamaLetterBorderless" << QStringLiteral("media=Letter");
    // The first paper of A4's size that the print server lists is for two-sided printing, without
    // a bottom border.
    QTest::newRow("A4 named, a two-sided A4 first") << "TyporamaA4Duplex" << QStringLiteral("PageSize=A4");
}

void TestPrint::printsTheShownPage()
{
    QFETCH(QString, queue);
    QFETCH(QString, userOptions);
    // The queue's paper and printable area as its own PPD states them.
    const QueuePaper paper = queuePaper(queue);
    QVERIFY2(paper.error.isEmpty(), qPrintable(paper.error));
    const QRectF area = paper.area;

    const ScopedEnv defaultPrinter("PRINTER", queue.toLocal8Bit());
    // The user's saved print options are read from a home folder of the test's own.
    QTemporaryDir home;
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral(".cups")));
    if (!userOptions.isEmpty()) {
        QFile lpoptions(home.filePath(QStringLiteral(".cups/lpoptions")));
        QVERIFY(lpoptions.open(QIODevice::WriteOnly));
        QVERIFY(lpoptions.write(QStringLiteral("Dest %1 %2\n").arg(queue, userOptions).toUtf8()) > 0);
    }
    const ScopedEnv userHome("HOME", QFile::encodeName(home.path()));
    const QString pdf = printOnce();
    QVERIFY(!pdf.isEmpty());
    const PdfText text = readPdf(pdf);
    QCOMPARE(text.pages, 1);
    QVERIFY2(qAbs(text.pageSize.width() - paper.size.width()) < 0.5
                 && qAbs(text.pageSize.height() - paper.size.height()) < 0.5,
             qPrintable(QString("page of %1 × %2 pt on %3 paper")
                            .arg(text.pageSize.width())
                            .arg(text.pageSize.height())
                            .arg(paper.name)));

    QList<double> topOffsets;
    QStringList shownWords;
    for (const LabelSpec &options : kLabels) {
        const QList<Word> line = findLine(text.words, options.caption);
        if (options.page != 2) {
            QVERIFY2(line.isEmpty(), qPrintable(options.caption + " is not on the page shown"));
            continue;
        }
        QVERIFY2(!line.isEmpty(), qPrintable(options.caption + " missing, whole, on one line"));
        for (const Word &w : line) {
            QCOMPARE(w.yMin, line.first().yMin);
            // Wholly on the sheet, the lowest label of a full column too.
            QVERIFY2(w.yMax <= area.bottom() && w.xMin >= area.left(),
                     qPrintable(QString("%1 reaches %2 pt down, the printable area ends at %3")
                                    .arg(w.text)
                                    .arg(w.yMax)
                                    .arg(area.bottom())));
            shownWords << w.text;
        }
        const double x = area.left() + options.left * area.width() / kSheetWidth;
        QVERIFY2(qAbs(line.first().xMin - x) < 0.5,
                 qPrintable(
                     QString("%1 at x %2, expected %3").arg(options.caption).arg(line.first().xMin).arg(x)));
        topOffsets << line.first().yMin - (area.top() + options.top * area.height() / kSheetHeight);
        // 16 points whatever the paper: the line is as wide as the face sets it at 16 points.
        const double width = line.last().xMax - line.first().xMin;
        const double expected = advanceInPoints(options.family, 16, options.caption);
        QVERIFY2(qAbs(width - expected) < 0.5,
                 qPrintable(
                     QString("%1 is %2 pt wide, expected %3").arg(options.caption).arg(width).arg(expected)));
    }
    // Nothing else on the page.
    QStringList allWords;
    for (const Word &w : text.words)
        allWords << w.text;
    QCOMPARE(allWords.size(), shownWords.size());

    // Tops: every label at the same distance from its line box top (the face's ascent as the
    // PDF states it), and close to it.
    for (double offset : topOffsets) {
        QVERIFY2(qAbs(offset - topOffsets.first()) < 0.5, qPrintable(QString::number(offset)));
        QVERIFY2(qAbs(offset) < 4, qPrintable(QString::number(offset)));
    }

    const PdfFonts fonts = readFonts(pdf);
    QVERIFY2(fonts.notEmbedded.isEmpty(), qPrintable(fonts.notEmbedded.join(' ')));
    for (const QString &family : {kAlder, kBirch, kCedar, kDogwood})
        QVERIFY2(fonts.embedded.contains(postScriptName(family, "Regular")),
                 qPrintable(fonts.embedded.join(' ')));
    QVERIFY(!fonts.embedded.contains(postScriptName(kFir, "Regular")));
}

// The spool file goes to the standard temporary folder when TMPDIR names none.
void TestPrint::printsWhateverTmpdir_data()
{
    QTest::addColumn<QString>("tmpdir");
    QTest::newRow("TMPDIR names no folder") << "missing";
    QTest::newRow("TMPDIR names a file") << "a-file";
}

// The file is created in both rows, but "missing" never is. The variable is set after the folder
// is made and restored before the folder is deleted, as locals end in reverse order.
void TestPrint::printsWhateverTmpdir()
{
    QFETCH(QString, tmpdir);
    QTemporaryDir folder;
    QFile file(folder.filePath("a-file"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const ScopedEnv env("TMPDIR", QFile::encodeName(folder.filePath(tmpdir)));
    const QString pdf = printOnce();
    QVERIFY(!pdf.isEmpty());
    QCOMPARE(readPdf(pdf).pages, 1);
    // Label 2 is the first one on the page shown.
    QVERIFY(!findLine(readPdf(pdf).words, kLabels[2].caption).isEmpty());
}

void TestPrint::printsTheSameWhereverScrolled()
{
    const QString atTop = printOnce();
    QVERIFY(!atTop.isEmpty());
    // Moves the sheet up until its lower edge meets the window's: the top becomes the inner height
    // less 15840, which is negative whenever the window is shorter than the sheet.
    frmFonts::instance()->setTopTwips(frmMain::instance()->innerHeight() - kSheetHeight);
    const QString atBottom = printOnce();
    QVERIFY(!atBottom.isEmpty());
    // Guards against comparing a file with itself, which would pass without showing anything.
    QVERIFY(atTop != atBottom);
    const PdfText first = readPdf(atTop);
    const PdfText second = readPdf(atBottom);
    QCOMPARE(first.pages, 1);
    QCOMPARE(second.pages, 1);
    QVERIFY(!first.words.isEmpty());
    QCOMPARE(second.words, first.words);
}

// The drawing alone, on a PDF writer: exact places, bold and italic faces, line breaks.
void TestPrint::drawsOnAnyDevice()
{
    const int bold = FontPages::instance().lblFontUBound() + 1;
    const int italic = bold + 1;
    const int broken = bold + 2;
    for (int i : {bold, italic, broken}) {
        FontPages::instance().loadLabel(i);
        FontPages::instance().setLabelFontName(i, kElm);
        FontPages::instance().setLabelFontSize(i, 16);
        FontPages::instance().setLabelLeft(i, 3000);
        FontPages::instance().setLabelTop(i, 3000 + float(i - bold) * 600);
        FontPages::instance().setLabelVisible(i, true);
    }
    FontPages::instance().setLabelCaption(bold, "Heavy Anchor");
    FontPages::instance().setLabelCaption(italic, "Leaning Tower");
    FontPages::instance().setLabelCaption(broken, "North\nStar\r\nLight");
    FontPages::instance().setLabelFontName(broken, kCedar);
    // No command of the program makes a label bold or italic; the records are set directly.
    const_cast<FontLabel &>(FontPages::instance().lblFont(bold)).FontBold = true;
    const_cast<FontLabel &>(FontPages::instance().lblFont(italic)).FontItalic = true;

    QTemporaryDir dir;
    const QString path = dir.filePath("page.pdf");
    {
        QPdfWriter writer(path);
        writer.setResolution(1200);
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(36, 54, 36, 54)));
        QPainter painter(&writer);
        printPage(painter, FontPages::instance());
    }
    const QRectF area =
        QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(36, 54, 36, 54))
            .paintRect(QPageLayout::Point);
    const PdfText text = readPdf(path);
    QCOMPARE(text.pages, 1);
    for (int i = 0; i <= FontPages::instance().lblFontUBound(); ++i) {
        const FontLabel &l = FontPages::instance().lblFont(i);
        const QList<Word> line =
            findLine(text.words, QString(l.Caption).replace("\r\n", " ").replace('\n', ' '));
        QCOMPARE(line.isEmpty(), !l.Visible);
        if (line.isEmpty())
            continue;
        QVERIFY(qAbs(line.first().xMin - (area.left() + l.Left * area.width() / kSheetWidth)) < 0.3);
        QVERIFY(qAbs(line.first().yMin - (area.top() + l.Top * area.height() / kSheetHeight)) < 0.3);
        for (const Word &w : line)
            QCOMPARE(w.yMin, line.first().yMin);
    }
    const PdfFonts embedded = readFonts(path);
    QVERIFY2(embedded.embedded.contains(postScriptName(kElm, "Bold")),
             qPrintable(embedded.embedded.join(' ')));
    QVERIFY2(embedded.embedded.contains(postScriptName(kElm, "Oblique")),
             qPrintable(embedded.embedded.join(' ')));
    QVERIFY(!embedded.embedded.contains(postScriptName(kElm, "Regular")));
}

// A face whose family is named by its typographic names alone (as the Bold faces of Noto's CJK
// collections are), one in a collection and one in Japanese with CFF outlines, prints in its own
// face as real text, from copies cut down to the page: a fraction of the files in memory.
void TestPrint::printsEachFaceCutDown()
{
    for (const int i : FontPages::instance().visibleLabels())
        FontPages::instance().setLabelVisible(i, false);
    const QList<std::pair<QString, QString>> labels {{RealDesigns::kYew, QStringLiteral("Yew Lantern")},
                                                     {RealDesigns::kLarch, QStringLiteral("Larch Meadow")}};
    qint64 fileBytes = 0;
    for (qsizetype k = 0; k < labels.size(); ++k) {
        const int i = FontPages::instance().lblFontUBound() + 1;
        FontPages::instance().loadLabel(i);
        FontPages::instance().setLabelFontName(i, labels[k].first);
        FontPages::instance().setLabelCaption(i, labels[k].second);
        FontPages::instance().setLabelFontSize(i, 16);
        FontPages::instance().setLabelLeft(i, 3000);
        FontPages::instance().setLabelTop(i, 3000 + float(k) * 600);
        FontPages::instance().setLabelVisible(i, true);
        const std::optional<StyledFace> face =
            FontEngine::instance().styledFace(labels[k].first, false, false);
        QVERIFY(face);
        fileBytes += QFileInfo(QFile::decodeName(face->ref.file)).size();
    }
    OwnedFaces::instance().dropUnused();
    QTemporaryDir dir;
    const QString path = dir.filePath("page.pdf");
    {
        QPdfWriter writer(path);
        writer.setResolution(1200);
        QPainter painter(&writer);
        printPage(painter, FontPages::instance());
    }
    // The copies the page was printed from, kept until the job is handed over.
    const qint64 held = OwnedFaces::instance().byteCount();
    OwnedFaces::instance().dropUnused();
    QVERIFY2(held > 0 && held * 4 < fileBytes,
             qPrintable(QStringLiteral("%1 of %2 bytes").arg(held).arg(fileBytes)));

    const PdfText text = readPdf(path);
    for (const auto &[family, caption] : labels)
        QVERIFY2(!findLine(text.words, caption).isEmpty(), qPrintable(caption));
    const PdfFonts fonts = readFonts(path);
    for (const QString &name : {RealDesigns::kYewPostScript, RealDesigns::kLarchPostScript})
        QVERIFY2(fonts.embedded.contains(name), qPrintable(fonts.embedded.join(' ')));
    QVERIFY2(fonts.notEmbedded.isEmpty() && fonts.type3.isEmpty(),
             qPrintable(fonts.notEmbedded.join(' ') + " | " + fonts.type3.join(' ')));
}

void TestPrint::failures_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("message");
    QTest::newRow("no print server") << "server"
                                     << "Printer Error";
    QTest::newRow("no default printer") << "no default"
                                        << "Printer Error";
    QTest::newRow("queue refuses jobs") << "refusing"
                                        << "Printer Error";
    QTest::newRow("server stalls after its first answer") << "stall 1"
                                                          << "Printer Error";
    QTest::newRow("server stalls at the job") << "stall 2"
                                              << "Printer Error";
    QTest::newRow("spool file cut short") << "file size"
                                          << "Printer Error";
    QTest::newRow("password request declined") << "locked"
                                               << "User Cancelled Print";
}

void TestPrint::failures()
{
    QFETCH(QString, setting);
    QFETCH(QString, message);
    const DisplaySnapshot before = snapshot();
    const QStringList filesBefore = pdfFiles();
    const int jobsBefore = jobsOnServer();

    MessageRecorder messages;
    int passwordRequests = 0;
    // The windows are painted all the while.
    int paints = 0;
    QTimer repaint;
    connect(&repaint, &QTimer::timeout, this, [] { frmFonts::instance()->update(); });
    PaintCounter counter(frmFonts::instance(), &paints);
    QElapsedTimer elapsed;
    {
        std::optional<StallingServer> stalling;
        std::optional<ScopedEnv> env;
        QTimer declineDialogs;
        if (setting == "server") {
            env.emplace("CUPS_SERVER", QFile::encodeName(m_appFolder.filePath("no-server.sock")));
            cupsSetServer(nullptr); // the print system reads CUPS_SERVER again
        } else if (setting == "no default") {
            env.emplace("PRINTER", "TyporamaNoSuchQueue");
        } else if (setting == "refusing") {
            env.emplace("PRINTER", kRefusingQueue.toLocal8Bit());
        } else if (setting.startsWith("stall")) {
            stalling.emplace(m_appFolder.filePath("stalling.sock"), setting.section(' ', 1).toInt(),
                             std::chrono::seconds(30));
            QVERIFY(stalling->listening());
            env.emplace("CUPS_SERVER", QFile::encodeName(m_appFolder.filePath("stalling.sock")));
            cupsSetServer(nullptr);
        } else if (setting == "locked") {
            env.emplace("PRINTER", kLockedQueue.toLocal8Bit());
            // The user closes the print system's password request with Cancel.
            connect(&declineDialogs, &QTimer::timeout, this, [&] {
                if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                    ++passwordRequests;
                    d->reject();
                }
            });
            declineDialogs.start(50);
        }

        if (setting == "file size") {
            // The disk fills up while the page is written.
            const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            rlimit old {};
            getrlimit(RLIMIT_FSIZE, &old);
            rlimit limited = old;
            limited.rlim_cur = 4096;
            setrlimit(RLIMIT_FSIZE, &limited);
            PrintThisPage();
            setrlimit(RLIMIT_FSIZE, &old);
            std::signal(SIGXFSZ, oldHandler);
        } else {
            repaint.start(100);
            elapsed.start();
            PrintThisPage();
        }
        if (stalling)
            QVERIFY2(stalling->requests() > (setting == "stall 1" ? 1 : 2),
                     "the print server was not asked again");
    }
    if (setting == "server" || setting.startsWith("stall"))
        cupsSetServer(nullptr);
    // No request may hold the program longer than the print server's whole budget.
    if (elapsed.isValid()) {
        const qint64 ms = elapsed.elapsed();
        QVERIFY2(ms <= 10000, qPrintable(QString("Printer Error after %1 ms").arg(ms)));
        if (ms > 1000)
            QVERIFY2(paints >= ms / 1000, qPrintable(QString("%1 paints in %2 ms").arg(paints).arg(ms)));
        qInfo("%s: %lld ms", qPrintable(setting), ms);
    }

    QCOMPARE(messages.texts(), QStringList {message});
    QCOMPARE(messages.messages.first().title, QString("Typorama"));
    QVERIFY(messages.messages.first().buttons == MsgButtons::Ok);
    QVERIFY(messages.messages.first().icon == MsgIcon::None);
    if (setting == "locked")
        QCOMPARE(passwordRequests, 1);
    QVERIFY(snapshot() == before);
    QCOMPARE(jobsOnServer(), jobsBefore);
    QCOMPARE(pdfFiles(), filesBefore);
}

// Sends the shortcut with the print command disabled, where nothing may happen, and then enabled,
// where it must create one job.
void TestPrint::shortcutOnlyInPrintableDisplay()
{
    frmMain *f = frmMain::instance();
    // Shortcuts are matched against the active window, so a key sent too early could be lost and
    // the first half would pass for the wrong reason.
    QVERIFY(QTest::qWaitForWindowActive(f));
    MessageRecorder messages;
    const int jobsBefore = jobsOnServer();

    f->setDisplayModeMenus(false);
    QTest::keyClick(f, Qt::Key_P, Qt::ControlModifier);
    QVERIFY(messages.messages.isEmpty());
    QCOMPARE(jobsOnServer(), jobsBefore);

    f->setDisplayModeMenus(true);
    const QStringList before = pdfFiles();
    QTest::keyClick(f, Qt::Key_P, Qt::ControlModifier);
    QVERIFY(messages.messages.isEmpty());
    // Read right after the key, so the job must have been handed to the server by the time the
    // command returns.
    QCOMPARE(jobsOnServer(), jobsBefore + 1);
    // Also waits until the queue is idle, so that this job cannot drop its file into the folder
    // during a later test.
    QCOMPARE(waitForNewPdfs(before, 1).size(), 1);
}

QTEST_MAIN(TestPrint)
#include "tst_print.moc"
