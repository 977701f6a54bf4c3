// SPDX-License-Identifier: MIT
// Benchmarks of the real program on a generated font set. One process is one sample; bench/run.sh
// starts several and prints the medians. Modes:
//   typorama-bench make-set FOLDER FAMILIES   builds a font set and fills fontconfig's cache for it
//   typorama-bench fill-cache FONTS.CONF      fills fontconfig's cache of a font set made elsewhere
//   typorama-bench floor                      fontconfig list + one FreeType face per family
//   typorama-bench engine                     the font engine alone: catalogue and measuring
//   typorama-bench program                    start to page 1 on screen and to idle, measuring,
//                                             a page turn, a label click, the sample text on all
//                                             labels, Reset Labels and both display switches,
//                                             Print This Page on the printable display's first
//                                             page (CUPS_SERVER), typing a name into the find
//                                             bar, Ctrl+I, ...
//   typorama-bench make-dense-set FOLDER       a set of short names that fill one printable page
//   typorama-bench print-dense                 the start, then Ctrl+P on that page until the job
//                                             is queued on the default printer (CUPS_SERVER)
//   typorama-bench make-open-set FOLDER        the fallback face alone, the user's font folder too:
//                                             the installed fonts for open-files
//   typorama-bench open-files FOLDER           start with FOLDER on the command line to page 1 on
//                                             screen, then Install for Me of its files into a
//                                             user's font folder of its own
// Each mode prints one line of name=value columns; new measurements add a column in program().
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cups/cups.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "Children.h"
#include "FontSet.h"
#include "app/modStart.h"
#include "engine/FontEngine.h"
#include "fonts/FontPages.h"
#include "fonts/frmFonts.h"
#include "fonts/frmMain.h"
#include "fonts/modDisplay.h"
#include "fonts/modFonts.h"
#include "fonts/modInstall.h"
#include "info/frmInfo.h"
#include "print/modPrint.h"
#include "sample/frmSample.h"
#include "shell/FindBar.h"
#include "shell/MessageBox.h"
#include "shell/SortedListBox.h"
#include "shell/ViewState.h"

namespace {

double timeMs(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e6;
}

bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    return done();
}

// Notes when frmFonts has painted after a command, and the picture has gone to the screen.
class PaintWatch final : public QObject {
public:
    explicit PaintWatch(const QElapsedTimer &clock)
        : m_clock(clock)
    {
    }
    double paintedAt = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_painting && watched == frmFonts::instance()) {
            m_painting = true;
            QTimer::singleShot(0, this, [this] { paintedAt = double(m_clock.nsecsElapsed()) / 1e6; });
        }
        return false;
    }

private:
    const QElapsedTimer &m_clock;
    bool m_painting = false;
};

// From a menu command that rebuilds the pages to page 1 painted; -1 when it was not painted.
double commandToPaintMs(const std::function<void()> &command)
{
    // Nothing left over from before may count as this command's paint.
    QCoreApplication::processEvents();
    QElapsedTimer clock;
    PaintWatch watch(clock);
    frmFonts::instance()->installEventFilter(&watch);
    clock.start();
    command();
    waitFor([&] { return watch.paintedAt >= 0; }, 60000);
    frmFonts::instance()->removeEventFilter(&watch);
    return watch.paintedAt;
}

// A machine's fontconfig cache is up to date; so is a set's before anything is timed.
int fillCache(const QByteArray &conf)
{
    FcConfig *config = FcConfigCreate();
    const bool ok = FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8 *>(conf.constData()), FcTrue)
        && FcConfigBuildFonts(config);
    FcConfigDestroy(config);
    return ok ? 0 : 1;
}

int makeSet(const QString &folder, const FontSetOptions &options)
{
    const QString error = FontSet::create(folder, options);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "typorama-bench: %s\n", qPrintable(error));
        return 1;
    }
    return fillCache(QFile::encodeName(FontSet::configPath(folder)));
}

int makeSet(const QString &folder, int families)
{
    FontSetOptions options;
    options.count = families;
    options.fallback = true;
    return makeSet(folder, options);
}

// 290 families with short names: all of them fit on the printable display's first page.
int makeDenseSet(const QString &folder)
{
    FontSetOptions options;
    for (int i = 1; i <= 290; ++i)
        options.names << QStringLiteral("Dn %1").arg(i, 3, 10, QLatin1Char('0'));
    // The broad fallback face's long name would make the columns wide, and the page sparse.
    options.fallback = false;
    return makeSet(folder, options);
}

// The least any font viewer must do: list the fonts, open one face per family, add up the
// advances of its name.
int floorRun()
{
    Report report;
    long checksum = 0;
    const double ms = timeMs([&] {
        FcInit();
        FcPattern *pattern = FcPatternCreate();
        FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_INDEX, nullptr);
        FcFontSet *set = FcFontList(nullptr, pattern, objects);
        FT_Library library = nullptr;
        FT_Init_FreeType(&library);
        std::set<std::string> seen;
        for (int i = 0; set && i < set->nfont; ++i) {
            FcChar8 *family = nullptr;
            FcChar8 *file = nullptr;
            int index = 0;
            if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch
                || FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch
                || !seen.insert(reinterpret_cast<const char *>(family)).second)
                continue;
            FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
            FT_Face face = nullptr;
            if (FT_New_Face(library, reinterpret_cast<const char *>(file), index, &face) != 0)
                continue;
            FT_Set_Pixel_Sizes(face, 0, 16);
            for (const char32_t c : QString::fromUtf8(reinterpret_cast<const char *>(family)).toUcs4()) {
                FT_Fixed advance = 0;
                FT_Get_Advance(face, FT_Get_Char_Index(face, c), FT_LOAD_NO_HINTING, &advance);
                checksum += advance;
            }
            FT_Done_Face(face);
        }
        FT_Done_FreeType(library);
        if (set)
            FcFontSetDestroy(set);
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
    });
    report.add("floor_ms", ms);
    report.print();
    return checksum == 0 ? 1 : 0;
}

// The engine alone, without the program around it: the catalogue, then measuring every family's
// name from cold caches.
int engineRun()
{
    Report report;
    FontEngine &engine = FontEngine::instance();
    QStringList names;
    report.add("catalogue_ms", timeMs([&] { names = engine.familyNames(); }));
    std::vector<FontEngine::MeasureJob> jobs;
    for (const QString &name : names)
        jobs.push_back({name, name, 16.0, {}});
    engine.forgetMeasurements();
    const double cpu = cpuMs();
    report.add("measure_ms", timeMs([&] { engine.measureAll(jobs); }));
    report.add("measure_cpu_ms", cpuMs() - cpu);
    std::vector<FontEngine::MeasureJob> one(jobs.begin(),
                                            jobs.begin() + std::min<std::size_t>(jobs.size(), 63));
    engine.clearCaches();
    engine.forgetMeasurements();
    const double single = timeMs([&] {
        for (std::size_t i = 0; i < jobs.size(); i += one.size()) {
            const std::size_t n = std::min(one.size(), jobs.size() - i);
            std::copy_n(jobs.begin() + long(i), n, one.begin());
            engine.measureAll(std::span(one.data(), n)); // under 64 jobs: one thread
        }
    });
    report.add("measure_1thread_ms", single);

    // A page of 250 labels: opened, shaped and rasterized, then drawn again from the cache.
    QImage page(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    const auto drawPage = [&] {
        page.fill(Qt::white);
        QPainter p(&page);
        for (int i = 0; i < std::min<int>(250, int(names.size())); ++i)
            engine.draw(p, QPointF(20 + (i / 40) * 300, 20 + (i % 40) * 25), names[i], names[i], 16.0,
                        Qt::black);
    };
    engine.clearCaches();
    report.add("page_draw_ms", timeMs(drawPage));
    engine.clearCaches();
    std::vector<FontEngine::InkJob> pageJobs;
    for (int i = 0; i < std::min<int>(250, int(names.size())); ++i)
        pageJobs.push_back({names[i], names[i], 16.0});
    report.add("page_rasterize_all_cores_ms", timeMs([&] { engine.rasterizeAll(pageJobs); }));
    report.add("page_redraw_ms", timeMs(drawPage));
    std::vector<FontEngine::InkJob> inkJobs;
    for (const QString &name : names)
        inkJobs.push_back({name, name, 16.0});
    engine.clearCaches();
    report.add("prepare_all_ms", timeMs([&] {
                   engine.prepareInk(inkJobs);
                   engine.waitForPreparedInk();
               }));
    report.add("page_draw_prepared_ms", timeMs(drawPage));
    report.add("rss_mb", peakRssMb());
    report.print();
    return 0;
}

int activeJobs()
{
    cups_job_t *jobs = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(n, jobs);
    return n;
}

// The newest job the server knows of, done or not (0: none): a small job may be printed and done
// before its queue can be read.
int newestJob()
{
    cups_job_t *jobs = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    int newest = 0;
    for (int i = 0; i < n; ++i)
        newest = std::max(newest, jobs[i].id);
    cupsFreeJobs(n, jobs);
    return newest;
}

struct PrintTiming {
    double ms = 0;
    double cpuMs = 0;
};

// A print command of the program, timed until the job is in the default printer's queue: the paper
// asked of the print server, the page drawn, the job handed over and accepted. Nothing when the
// program told of a failure (the messages are kept in `messages`) or no job was queued. Returns
// once the server has finished the job, so that its work does not fall into what is timed next.
std::optional<PrintTiming> timePrintJob(const std::function<void()> &print, QStringList &messages)
{
    setMsgHook([&](const MsgRequest &request) {
        messages << request.text;
        return MsgResult::Ok;
    });
    const int before = newestJob();
    const double cpu = cpuMs();
    const double ms = timeMs(print);
    const PrintTiming timing {ms, cpuMs() - cpu};
    const bool queued = messages.isEmpty() && newestJob() > before;
    setMsgHook({});
    waitFor([] { return activeJobs() == 0; }, 60000);
    return queued ? std::optional(timing) : std::nullopt;
}

int visibleLabels()
{
    int onPage = 0;
    for (int i = 0; i <= FontPages::instance().lblFontUBound(); ++i)
        onPage += FontPages::instance().lblFont(i).Visible ? 1 : 0;
    return onPage;
}

// Families the font information window is timed on where the set has them: many styles, a face
// of a 20-MB CJK collection, the Type 1 faces of a family that has OpenType copies too.
const char *const kInfoFamilies[] = {"Noto Sans", "Noto Sans CJK JP", "Noto Serif CJK SC",
                                     "Nimbus Sans [urw]", "DejaVu Sans"};

// Ctrl+I on a label until the font information window has painted its content, for each of those
// families (a set with none of them: the first label of `page`); the slowest. The window is closed
// between them, so each opens anew.
double infoBench(const QStringList &names, int page)
{
    frmMain *frame = frmMain::instance();
    frmFonts *fonts = frmFonts::instance();
    QStringList families;
    for (const char *family : kInfoFamilies) {
        if (names.contains(QLatin1String(family)))
            families << QLatin1String(family);
    }
    if (families.isEmpty())
        families << names.value(viewState.PageFirstLabel[std::size_t(page - 1)]);
    double slowest = 0;
    for (const QString &family : families) {
        const int label = int(names.indexOf(family));
        ShowPage(FontPages::instance().pageOfLabel(label) + 1);
        FontPages::instance().setCurrentLabel(label);
        frame->activateWindow();
        waitFor([&] { return QApplication::activeWindow() == frame; }, 5000);
        fonts->repaint();
        QCoreApplication::processEvents();
        slowest = std::max(
            slowest, timeMs([&] {
                QTest::keyClick(fonts, Qt::Key_I, Qt::ControlModifier);
                frmInfo *info = frmInfo::instance();
                waitFor([&] { return info && info->windowHandle() && info->windowHandle()->isExposed(); },
                        10000);
                if (info)
                    info->repaint();
            }));
        if (frmInfo *info = frmInfo::instance())
            unloadForm(info);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ShowPage(page);
    return slowest;
}

// "Print This Page" of the printable display's first page, as the menu command prints it, on the
// private print server's default printer. Without that server nothing is printed: the system's
// own printers are no part of the benchmark.
bool printBench(Report &report)
{
    PrintableDisplay();
    report.add("print_labels", visibleLabels());
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER"))
        return true;
    QStringList messages;
    const std::optional<PrintTiming> printed = timePrintJob(PrintThisPage, messages);
    if (!printed) {
        std::fprintf(stderr, "typorama-bench: Print This Page queued no job %s\n",
                     qPrintable(messages.join(QLatin1Char(' '))));
        return false;
    }
    report.add("print_ms", printed->ms);
    return true;
}

// The start, as the program's main() does it, until page 1 is on screen and the program idle.
std::optional<StartReading> startProgram(const QStringList &files = {})
{
    PrepareApplication();
    StartWatch watch([](QObject *painted) {
        return painted == frmFonts::instance() && frmMain::instance()
            && frmMain::instance()->firstLayoutDone();
    });
    Main(files);
    const std::optional<StartReading> start = watch.wait();
    if (!start)
        std::fprintf(stderr,
                     "typorama-bench: page 1 was not shown, or the program not idle, within a minute\n");
    return start;
}

void addStart(Report &report, const StartReading &start)
{
    report.add("start_ms", start.paintedMs);
    report.add("idle_ms", start.idleMs);
    report.add("start_cpu_ms", start.cpuMs);
}

// Measuring every label as the layout does, from cold caches.
void measureBench(Report &report, const QStringList &names)
{
    const double pixelSize = double(viewState.LabelFontSize) * 20.0 / double(viewState.TwipsPerPixelY);
    std::vector<FontEngine::MeasureJob> jobs;
    jobs.reserve(std::size_t(names.size()));
    for (const QString &name : names)
        jobs.push_back({name, name, pixelSize, {}});
    // The program keeps what it measured for the next start once it is idle; here that is done
    // now, and the measuring below starts from cold, with nothing read from the store or written.
    FontEngine::instance().saveMeasurements();
    FontEngine::instance().keepMeasurementsIn(QString());
    FontEngine::instance().clearCaches();
    FontEngine::instance().forgetMeasurements();
    // The layout measures the names at the other display's size too, while their faces are open.
    const double printableSize = double(kPrintableLabelSize) * 20.0 / double(viewState.TwipsPerPixelY);
    const double sizes[] = {pixelSize, printableSize};
    report.add("measure_ms", timeMs([&] { FontEngine::instance().measureAll(jobs, sizes); }));
}

// Typing a family's name into the find bar, key by key: the first family of the last page, so
// that some keys turn to pages not made ahead. Each pass starts with every image dropped and
// page `page` on view, the bar open and drawn.
// find_ms is the slowest key until the match is painted, the keys coming one after the other
// with nothing else done between them (find_unpainted_ms: the same without the paint: the
// search, the page turn and the mark). A page not made yet is drawn from the match on within a
// frame's time and completed by the paints that follow: find_complete_ms is the slowest key
// until every label on view is drawn. find_typed_ms is the same at a typing pace, a key every
// 100 ms, the program idle between them (the pages the next keys may turn to made meanwhile).
bool findBench(Report &report, const QStringList &names, int page)
{
    FindBar *bar = child<FindBar>(frmMain::instance(), "findBar");
    frmFonts *fonts = frmFonts::instance();
    const QString name = names.value(viewState.PageFirstLabel.back());
    enum class Pace { Painted, Complete, Typed };
    struct Slowest {
        double key = 0;
        double unpainted = 0;
    };
    auto typeName = [&](Pace pace) {
        FontEngine::instance().clearCaches();
        ShowPage(page);
        bar->open();
        fonts->repaint();
        QCoreApplication::processEvents();
        Slowest slowest;
        for (const QChar c : name) {
            if (pace == Pace::Typed)
                waitFor([] { return false; }, 100);
            QElapsedTimer t;
            t.start();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(bar->txtFind, &press);
            QCoreApplication::sendEvent(bar->txtFind, &release);
            slowest.unpainted = std::max(slowest.unpainted, double(t.nsecsElapsed()) / 1e6);
            fonts->repaint();
            if (pace == Pace::Complete || pace == Pace::Typed) {
                while (fonts->labelsWaiting() > 0 && t.elapsed() < 10000)
                    QCoreApplication::processEvents();
            }
            slowest.key = std::max(slowest.key, double(t.nsecsElapsed()) / 1e6);
        }
        const bool found = FontPages::instance().currentLabel() == viewState.PageFirstLabel.back();
        bar->close();
        return found ? std::optional(slowest) : std::nullopt;
    };
    const std::optional<Slowest> painted = typeName(Pace::Painted);
    const std::optional<Slowest> complete = typeName(Pace::Complete);
    const std::optional<Slowest> typed = typeName(Pace::Typed);
    if (!painted || !complete || !typed) {
        std::fprintf(stderr, "typorama-bench: the find bar did not find \"%s\"\n", qPrintable(name));
        return false;
    }
    report.add("find_ms", painted->key);
    report.add("find_unpainted_ms", painted->unpainted);
    report.add("find_complete_ms", complete->key);
    report.add("find_typed_ms", typed->key);
    ShowPage(page);
    return true;
}

int programRun(int argc, char *argv[])
{
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    BeginStart(); // as the program's main() does, before the application object
    QApplication app(argc, argv);
    Report report;
    const std::optional<StartReading> start = startProgram();
    if (!start)
        return 1;
    addStart(report, *start);
    report.add("families", child<SortedListBox>(frmMain::instance(), "lstFonts")->ListCount());

    const QStringList names = child<SortedListBox>(frmMain::instance(), "lstFonts")->items();
    measureBench(report, names);

    // A page not shown before, and its repaint, after the program has had the time to make the
    // other pages' images ahead (measuring above dropped them), as while the user looks at page 1.
    // The user's pointer on its way sets that off: the program waits for a first move.
    // Two places: the pointer may be at one of them already (a warp there moves nothing).
    QTest::mouseMove(frmFonts::instance(), QPoint(1, 1));
    QTest::mouseMove(frmFonts::instance(), QPoint(2, 2));
    QCoreApplication::processEvents();
    PrepareInkAhead();
    frmFonts::instance()->repaint();
    report.add("prepare_ahead_ms", timeMs([] { FontEngine::instance().waitForPreparedInk(); }));
    const int page = viewState.LastPage >= 1 ? 2 : 1;
    report.add("page_turn_ms", timeMs([&] {
                   ShowPage(page);
                   frmFonts::instance()->repaint();
               }));
    // The same for a page turned to before its images were made (all cores rasterize it then).
    if (viewState.LastPage >= 2) {
        FontEngine::instance().clearCaches();
        report.add("page_turn_cold_ms", timeMs([&] {
                       ShowPage(3);
                       frmFonts::instance()->repaint();
                   }));
        ShowPage(page);
    }

    if (!findBench(report, names, page))
        return 1;

    report.add("info_ms", infoBench(names, page));

    // A label click with the sample window closed, until the window is on screen with the face.
    // The user looks at the page first: what is left of its paint and what the program does
    // meanwhile are not the click's.
    QCoreApplication::processEvents();
    frmFonts *fonts = frmFonts::instance();
    const int label = viewState.PageFirstLabel[std::size_t(page - 1)];
    frmSample *sample = nullptr;
    report.add("label_click_ms", timeMs([&] {
                   fonts->clickLabel(label);
                   sample = frmSample::instance();
                   waitFor([&] { return sample->windowHandle() && sample->windowHandle()->isExposed(); },
                           10000);
                   sample->repaint();
               }));

    // "Sample Text with All Labels": from the button to the repaint of the page on view.
    sample->setSampleText(viewState.SampleTarget, QStringLiteral("Hello"));
    report.add("sample_all_ms", timeMs([&] {
                   child<QPushButton>(sample, "cmdSampleAll")->click();
                   fonts->repaint();
               }));
    // View > Only Fonts That Have the Text with a text of 20 characters, from the command to page 1
    // painted, its images made anew as for Reset Labels; the memory it adds; the families left.
    {
        sample->setSampleText(viewState.SampleTarget, QStringLiteral("Quiz fa\u00E7ade: d\u00E9j\u00E0 vu"));
        child<QPushButton>(sample, "cmdSampleAll")->click();
        fonts->repaint();
        QAction *only = child<QAction>(frmMain::instance(), "mnuViewOnlyWithText");
        FontEngine::instance().dropInk();
        const double before = residentMb();
        report.add("narrow_ms", commandToPaintMs([only] { only->trigger(); }));
        report.add("narrow_mb", residentMb() - before);
        report.add("narrow_families", viewState.FontTotal);
        commandToPaintMs([only] { only->trigger(); }); // every family again
    }
    // The three commands that lay every label out anew; the faces are open by now.
    report.add("reset_ms", commandToPaintMs(ResetLabels));
    report.add("to_printable_ms", commandToPaintMs(PrintableDisplay));
    report.add("to_normal_ms", commandToPaintMs(NormalDisplay));
    // The peak so far, without printing: what printing adds (each printed face held as a copy cut
    // down to the page's text) is the difference to rss_mb.
    report.add("rss_before_print_mb", peakRssMb());
    if (!printBench(report))
        return 1;

    report.add("rss_mb", peakRssMb());
    report.print();
    // Leave without tearing the windows down: the frame's own way out ends the process too.
    std::_Exit(0);
}

// Ctrl+P on a dense printable page until the job is in the default printer's queue: the paper
// asked of the print server, the page drawn, the job handed over and accepted.
int printDenseRun(int argc, char *argv[])
{
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    BeginStart(); // as the program's main() does, before the application object
    QApplication app(argc, argv);
    Report report;
    const std::optional<StartReading> start = startProgram();
    if (!start)
        return 1;
    addStart(report, *start);
    frmMain *frame = frmMain::instance();
    PrintableDisplay();
    report.add("print_dense_labels", visibleLabels());
    // The user looks at the page before printing it: the images made ahead are done by then.
    frmFonts::instance()->repaint();
    FontEngine::instance().waitForPreparedInk();
    // The shortcut reaches the frame while it is the active window.
    frame->activateWindow();
    waitFor([&] { return QApplication::activeWindow() == frame; }, 5000);
    QStringList messages;
    const std::optional<PrintTiming> printed =
        timePrintJob([&] { QTest::keyClick(frame, Qt::Key_P, Qt::ControlModifier); }, messages);
    if (!printed) {
        std::fprintf(stderr, "typorama-bench: no job was queued %s\n",
                     qPrintable(messages.join(QLatin1Char(' '))));
        return 1;
    }
    report.add("print_dense_ms", printed->ms);
    report.add("print_dense_cpu_ms", printed->cpuMs);
    report.add("rss_mb", peakRssMb());
    report.print();
    std::_Exit(0);
}

int makeOpenSet(const QString &folder)
{
    FontSetOptions options;
    options.fallback = true;
    options.userFolder = true;
    return makeSet(folder, options);
}

// The program started on the font files of a folder, as `typorama FOLDER`, to page 1 on screen
// (open_files_ms, beside start_ms of the same fonts installed); then Install for Me of every file
// shown, fontconfig's reading them included (install_ms).
int openFilesRun(int argc, char *argv[])
{
    const QString folder = QString::fromLocal8Bit(argv[2]);
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    BeginStart(); // as the program's main() does, before the application object
    QApplication app(argc, argv);
    QStringList messages;
    setMsgHook([&](const MsgRequest &r) {
        messages << r.text;
        return r.buttons == MsgButtons::YesNo ? MsgResult::No : MsgResult::Ok;
    });
    Report report;
    const std::optional<StartReading> start = startProgram({folder});
    if (!start)
        return 1;
    report.add("open_files_ms", start->paintedMs);
    report.add("opened_families", FontPages::instance().familyCount());
    QCoreApplication::processEvents();
    messages.clear();
    report.add("install_ms", timeMs(mnuFileInstall_Click));
    // A real collection holds files of one name in several folders (X11's 75dpi and 100dpi fonts):
    // the first is installed, each later one asked about (the answer here: keep the first).
    const bool asked =
        std::all_of(messages.cbegin(), messages.cend() - std::min<qsizetype>(1, messages.size()),
                    [](const QString &m) { return m.startsWith(QLatin1String("Replace the installed")); });
    if (messages.isEmpty() || !asked || !messages.last().startsWith(QLatin1String("Installed "))
        || messages.last().contains(QLatin1String("could not be installed"))) {
        std::fprintf(stderr, "typorama-bench: Install for Me said %s\n",
                     qPrintable(messages.join(QLatin1Char(' '))));
        return 1;
    }
    report.print();
    // The fonts installed into the temporary data folder (a copy of the set) go with it: the
    // process leaves without running destructors.
    data.remove();
    std::_Exit(0);
}

} // namespace

int main(int argc, char *argv[])
{
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (mode == "make-dense-set" && argc == 3)
        return makeDenseSet(QString::fromLocal8Bit(argv[2]));
    if (mode == "print-dense")
        return printDenseRun(argc, argv);
    if (mode == "make-set" && argc == 4)
        return makeSet(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    if (mode == "fill-cache" && argc == 3)
        return fillCache(QByteArray(argv[2]));
    if (mode == "floor")
        return floorRun();
    if (mode == "engine")
        return engineRun();
    if (mode == "program")
        return programRun(argc, argv);
    if (mode == "make-open-set" && argc == 3)
        return makeOpenSet(QString::fromLocal8Bit(argv[2]));
    if (mode == "open-files" && argc >= 3)
        return openFilesRun(argc, argv);
    std::fprintf(stderr,
                 "usage: typorama-bench make-set FOLDER FAMILIES | fill-cache FONTS.CONF | floor | engine | "
                 "program | make-dense-set FOLDER | print-dense\n");
    std::fprintf(stderr, "       typorama-bench make-open-set FOLDER | open-files FOLDER\n");
    return 2;
}
