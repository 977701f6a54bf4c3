// SPDX-License-Identifier: MIT
// The whole program under hostile font sets and hostile surroundings, one row each: odd and
// damaged fonts, no fonts and very many, frames too narrow and very wide, no printer or one that
// never answers, no browser, an error log or program folder that cannot be written, no documents
// folder.
//
// Fontconfig is read once per process, so every row runs the program in a process of its own:
// this executable again, started with "--sweep-child STEPS". The child starts the program as
// main() does, drives the real windows through the steps, checks what it sees after each one and
// reports as JSON. The parent prepares the row's fonts and surroundings, bounds the run (a row
// that hangs is killed and fails), tells a crash from an exit, and compares the report and what
// the child left behind with what the row expects.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHelpEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>

#include "FifoWatch.h"
#include "FontSet.h"
#include "TestSupport.h"
#include "app/modStart.h"
#include "engine/FontCatalogue.h"
#include "engine/FontEngine.h"
#include "fonts/FontPages.h"
#include "fonts/LabelLayout.h"
#include "fonts/frmFonts.h"
#include "fonts/frmMain.h"
#include "sample/frmSample.h"
#include "sample/modSampling.h"
#include "shell/Colors.h"
#include "shell/Forms.h"
#include "shell/GraphicalButton.h"
#include "shell/Rounding.h"
#include "shell/SortedListBox.h"
#include "shell/ViewState.h"
#include "shell/modNoCase.h"

namespace {

// Two processes share this executable. The parent, a QtTest object, turns a table row into a font
// set, an environment and a step list, then starts a copy of the program with kChildFlag as
// argv[1] and the comma-separated steps as argv[2]. In the child, Sweep runs the steps from inside
// the event loop, gathers faults and measurements as it goes, and prints them once the loop has
// ended. The parent must first rule out a hang, a crash and a lost report before it can read that
// JSON and check the files left behind.
const char kChildFlag[] = "--sweep-child";
// Starts the child's one report line on stdout. The parent looks for its last occurrence, so other
// output printed earlier does no harm.
const QByteArray kResultMark = "SWEEP-RESULT ";
// Typed by sampleAll() and then expected as the caption of every label. In a printed page the
// parent counts it by its last four letters, "ello".
const QString kSampleWord = QStringLiteral("Hello");

// The child: the program, driven step by step.

// The most memory the process has had in use (resident), in kilobytes.
int peakResidentKb()
{
    // The kernel's line looks like "VmHWM:    123456 kB": mid(6) cuts the label, trimmed() the
    // padding, and the first field is the number. Every failure gives -1, which the parent refuses
    // in a row with a memory limit because it wants a value above 0.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // Files under /proc report a size of zero, so the text is taken in one read instead of looping
    // until the end of the file.
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toInt();
    }
    return -1;
}

// Drives the program in the child and remembers what it saw. run() passes each action through
// step(), the actions note problems with fault() or expect() and go on, and report() turns the
// collected state into JSON. The object must outlive the event loop, since the end-program hook
// and the report both use it.
class Sweep {
public:
    explicit Sweep(QStringList steps)
        : m_steps(std::move(steps))
    {
    }

    void run();
    // Called after the event loop has returned, because the exit code is part of the verdict.
    QByteArray report(int exitCode) const;

private:
    // Wraps one action: sets the name that faults are filed under, takes the time and picks out
    // the messages shown meanwhile.
    void step(const QString &name, const std::function<void()> &body);
    // Notes the problem and lets the step go on, so one run can show several. A single entry is
    // enough for the parent to fail the row.
    void fault(const QString &what) { m_faults << m_current + QStringLiteral(": ") + what; }
    void expect(bool ok, const QString &what)
    {
        if (!ok)
            fault(what);
    }
    // Returns false when the time is up; the caller decides whether that is a fault.
    bool waitFor(const std::function<bool()> &done, int ms);

    void start();
    void resizeFrame(int width, int height);
    void turnToLastPage();
    void clickLabel();
    void hover();
    void rewriteSampledFace();
    void sampleAll();
    void command(QAction *action);
    void print();
    void close();

    // The page number counts from 0, as LastPage does: 0 after start-up and after each view
    // command, the last page after turnToLastPage().
    void checkLayout(int shownPage);
    // One text line for each label and each page button, then one for the font window. Two
    // snapshots are compared as a whole by print() and without their last two fields by
    // sampleAll().
    QStringList displaySnapshot() const;

    QStringList m_steps;
    QString m_current;
    QStringList m_faults;
    // Only ever grows during the run; step() notes its length beforehand and reports the entries
    // added since.
    MessageRecorder m_messages;
    QJsonArray m_stepReports;
    // Measurements by name, filled in by the steps and copied into the report. A key whose step
    // did not run is absent, and the parent then reads it as 0 or an empty string.
    QJsonObject m_seen;
    // Set on entry to close(), whatever comes of it; tells run() whether the step list contained a
    // close that was reached.
    bool m_closeAsked = false;
    // Set by the end-program hook and nowhere else, so it proves that the program ended by its own
    // path.
    bool m_ended = false;
};

// Polls every 10 ms with QTest::qWait(), which keeps handling events; a plain sleep would stop the
// very timers and paints being waited for. The condition is tested before the deadline, so one
// that already holds costs no wait.
bool Sweep::waitFor(const std::function<bool()> &done, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

// Runs the body synchronously between two looks at the message list. If the list held 2 entries
// before and 4 after, entries 2 and 3 belong to this step. The parent joins the step's name with
// each message, so a message in the wrong step fails the row.
void Sweep::step(const QString &name, const std::function<void()> &body)
{
    m_current = name;
    // On stderr at once: if the row hangs, the parent can tell where.
    std::fprintf(stderr, "sweep: step %s\n", qPrintable(name));
    // A hung child is killed, and text still held in a buffer would be lost with it.
    std::fflush(stderr);
    const qsizetype before = m_messages.messages.size();
    QElapsedTimer clock;
    clock.start();
    body();
    QJsonArray messages;
    for (qsizetype i = before; i < m_messages.messages.size(); ++i) {
        const MsgRequest &m = m_messages.messages[i];
        messages.append(QJsonObject {{"title", m.title}, {"text", m.text}});
    }
    // Appended after the body has returned, so a step that hangs or crashes is known to the parent
    // from stderr alone.
    m_stepReports.append(
        QJsonObject {{"step", name}, {"ms", double(clock.elapsed())}, {"messages", messages}});
}

// Installs the hook, starts the program and works through the list in order. An unknown name is
// recorded as a fault, so a slip in the table cannot quietly make a row check less.
void Sweep::run()
{
    // Has to be in place before the first step, which already runs program code. It asks the event
    // loop to return 0 instead of ending the process on the spot, which leaves runChild() the
    // chance to print the report.
    Forms::setEndProgramHook([this] {
        m_ended = true;
        QCoreApplication::exit(0); // as the program ends
    });
    step(QStringLiteral("start"), [this] { start(); });
    for (const QString &s : std::as_const(m_steps)) {
        // Without a main window the remaining steps would work on a null pointer. That is the case
        // when start-up failed or when the window has gone.
        if (!frmMain::instance())
            break;
        frmMain *main = frmMain::instance();
        if (s == QLatin1String("narrow"))
            step(s, [this] { resizeFrame(80, 420); });
        else if (s == QLatin1String("lastPage"))
            step(s, [this] { turnToLastPage(); });
        else if (s == QLatin1String("click"))
            step(s, [this] { clickLabel(); });
        else if (s == QLatin1String("hover"))
            step(s, [this] { hover(); });
        else if (s == QLatin1String("rewrite"))
            step(s, [this] { rewriteSampledFace(); });
        else if (s == QLatin1String("sampleAll"))
            step(s, [this] { sampleAll(); });
        else if (s == QLatin1String("printable"))
            step(s, [this, main] { command(child<QAction>(main, "mnuViewPrintable")); });
        else if (s == QLatin1String("normal"))
            step(s, [this, main] { command(child<QAction>(main, "mnuViewNormal")); });
        else if (s == QLatin1String("reset"))
            step(s, [this, main] { command(child<QAction>(main, "mnuEditReset")); });
        else if (s == QLatin1String("print"))
            step(s, [this] { print(); });
        else if (s == QLatin1String("web"))
            step(s, [main] {
                // Both commands belong to one step, so their messages both begin with "web|".
                // Their order here is the order in which the table lists the messages and the
                // addresses: about.htm, then downloads.htm.
                child<QAction>(main, "mnuAboutUs")->trigger();
                child<QAction>(main, "mnuMoreProducts")->trigger();
            });
        else if (s == QLatin1String("zeroTwips"))
            step(s, [] { viewState.TwipsPerPixelX = viewState.TwipsPerPixelY = 0; });
        else if (s == QLatin1String("close"))
            step(s, [this] { close(); });
        else
            step(s, [this] { fault(QStringLiteral("unknown step")); });
    }
    // Without a close nothing would end the event loop, and the row would sit there until its
    // timeout. Code 3 ends it at once and makes "ended" false in the report.
    if (!m_closeAsked) {
        fault(QStringLiteral("the row ended without closing the program"));
        QCoreApplication::exit(3);
    }
}

// Runs the program's own start-up, waits for the first layout and records the figures the parent
// compares with the row. Without a layout there is nothing to measure, so it returns after noting
// the fault.
void Sweep::start()
{
    Main();
    frmMain *main = frmMain::instance();
    // Ten minutes is more than the longest row timeout, 420 seconds. A layout that never finishes
    // is therefore ended by the parent and reported as a hang in step "start".
    if (!main || !waitFor([main] { return main->firstLayoutDone(); }, 600000)) {
        fault(QStringLiteral("no first layout"));
        return;
    }
    const QStringList names = child<SortedListBox>(main, "lstFonts")->items();
    m_seen["fonts"] = int(names.size());
    // Keeps the report short for the large sets. The rows that expect particular names have at
    // most 8 fonts, well below the bound.
    if (names.size() <= 100)
        m_seen["names"] = QJsonArray::fromStringList(names);
    // Taken from the engine, not from the list box; the parent wants both counts to equal the
    // row's number of fonts.
    m_seen["screenFontCount"] = FontEngine::instance().screenFontCount();
    m_seen["caption"] = child<QLabel>(main, "lblFontNum")->text();
    // LastPage is an index: 0 means one page.
    m_seen["pages"] = viewState.LastPage + 1;
    m_seen["documents"] = SpecialFolderPath(kFolderPersonalDocuments);
    m_seen["appFolder"] = viewState.AppFolder;
    m_seen["innerWidth"] = double(frmFonts::instance()->innerWidth());
    // Starts at 0 so that the key exists without fonts as well. The wide-screen row wants the
    // result above 32,767.
    m_seen["maxLeft"] = 0;
    for (int i = 0; i < viewState.FontTotal; ++i)
        m_seen["maxLeft"] =
            std::max(m_seen["maxLeft"].toDouble(), double(FontPages::instance().lblFont(i).Left));
    // The first page is the one on view after start-up.
    checkLayout(0);
}

// The user makes the frame small (or large) and lays the labels out for it with the normal display.
void Sweep::resizeFrame(int width, int height)
{
    frmMain *main = frmMain::instance();
    // A size set on a maximized window would not hold, so the frame goes back to its normal state
    // first and gets a moment to handle the events.
    main->setWindowState(Qt::WindowNoState);
    QTest::qWait(20);
    // The frame goes no narrower than its menu bar and tool strip allow.
    main->resize(width, height);
    QTest::qWait(50);
    // Switching to the printable view and back has the labels laid out for the new frame size; the
    // measurements below read that layout.
    child<QAction>(main, "mnuViewPrintable")->trigger();
    child<QAction>(main, "mnuViewNormal")->trigger();
    const frmFonts *fonts = frmFonts::instance();
    m_seen["narrowInnerWidth"] = double(fonts->innerWidth());
    m_seen["narrowPages"] = viewState.LastPage + 1;
    // Checks the row's own premise. If the frame could not be made this small, several columns
    // might fit and the checks below would prove nothing about a narrow window.
    expect(fonts->innerWidth() - 2 * viewState.LabelMargin < float(viewState.WidestLabel),
           QStringLiteral("the frame is not narrower than one column"));
    // With room for less than one column there must still be one, so every label stands exactly at
    // the left margin.
    for (int i = 0; i < viewState.FontTotal; ++i)
        expect(FontPages::instance().lblFont(i).Left == viewState.LabelMargin,
               QStringLiteral("label %1 not in the one column").arg(i));
    checkLayout(0);
}

void Sweep::turnToLastPage()
{
    frmMain *main = frmMain::instance();
    // Serves both as page number and as button index, since buttons and pages are numbered alike
    // from 0.
    const int last = viewState.LastPage;
    GraphicalButton *button = main->cmdPage(last);
    // Seen when the page count and the button array disagree; without this check the clicks below
    // would use a null pointer.
    if (!button) {
        fault(QStringLiteral("no button for the last page"));
        return;
    }
    // With many pages the last button lies beyond the strip: the arrow at its end brings it in.
    auto inView = [main, button] {
        // Both edges of the button count, measured in the strip's own coordinates. While
        // cmdPagesBack is visible the usable part ends where that arrow begins, otherwise at the
        // strip's full width. A button 30 pixels wide at 780 is out of view if the arrow stands at
        // 800.
        const int left = button->mapTo(child<QWidget>(main, "picTools"), QPoint(0, 0)).x();
        const int end = child<QToolButton>(main, "cmdPagesBack")->isVisible()
            ? child<QToolButton>(main, "cmdPagesBack")->x()
            : child<QWidget>(main, "picTools")->width();
        return left >= 0 && left + button->width() <= end;
    };
    int arrowClicks = 0;
    // The position is worked out afresh after every click, because scrolling moves the button. A
    // hidden or disabled arrow can bring in nothing more, and the bound of 1,000 clicks keeps an
    // arrow that has no effect from looping for ever.
    while (!inView() && child<QToolButton>(main, "cmdPagesOn")->isVisible()
           && child<QToolButton>(main, "cmdPagesOn")->isEnabled() && arrowClicks < 1000) {
        QTest::mouseClick(child<QToolButton>(main, "cmdPagesOn"), Qt::LeftButton);
        ++arrowClicks;
    }
    m_seen["arrowClicks"] = arrowClicks;
    // The loop may also have stopped because the arrow gave out or the bound was reached, so the
    // view is tested once more before clicking.
    if (!inView()) {
        fault(QStringLiteral("the last page's button cannot be brought into view"));
        return;
    }
    QTest::mouseClick(button, Qt::LeftButton);
    // The click must have moved both the visible labels and the cyan button to the last page.
    checkLayout(last);
}

// Where the user can point at a label: the part of it inside the window (a label can be far wider).
QRect seenPart(const frmFonts *fonts, int index)
{
    // Intersects two pixel rectangles; a label wholly outside the window gives an empty one, which
    // hover() reports as a fault.
    return fonts->labelRectPx(index) & fonts->rect();
}

void Sweep::clickLabel()
{
    // Clicks one label and compares the sample window with it, then, on a page of at most 20
    // labels, clicks every label in turn. It leaves the sample window open, which the steps
    // "rewrite" and "sampleAll" depend on.
    frmFonts *fonts = frmFonts::instance();
    const std::vector<int> &shown = FontPages::instance().visibleLabels();
    if (shown.empty()) {
        // Without fonts there is nothing to click. That is no fault: the row with 0 fonts runs
        // this step too and expects an empty name.
        m_seen["clicked"] = QString();
        return;
    }
    // The farthest label to the right: on a wide frame it stands beyond 32,767 twips.
    int index = shown.front();
    // The strict comparison keeps the first label among equals. With lefts 300, 300, 9000, 9000
    // the third is chosen, the top one of the right-hand column.
    for (const int i : shown) {
        if (FontPages::instance().lblFont(i).Left > FontPages::instance().lblFont(index).Left)
            index = i;
    }
    // A copy, so the comparisons below use the label as it was before the click.
    const FontLabel label = FontPages::instance().lblFont(index);
    m_seen["clicked"] = label.FontName;
    m_seen["clickedLeft"] = double(label.Left);
    // The middle of the visible part, since the middle of a very wide label can lie far outside
    // the window, where a click would miss it.
    QTest::mouseClick(fonts, Qt::LeftButton, {}, seenPart(fonts, index).center());
    if (!waitFor([] { return frmSample::instance() && frmSample::instance()->isVisible(); }, 10000)) {
        fault(QStringLiteral("no sample window for %1").arg(label.FontName));
        return;
    }
    frmSample *f = frmSample::instance();
    // U+2068 and U+2069 isolate the name's writing direction, so that an Arabic name or one with
    // bidi controls cannot reorder the words around it. Both belong to the expected caption.
    expect(f->windowTitle() == QStringLiteral("Sampling \u2068") + label.FontName + u'\u2069',
           QStringLiteral("sample window caption \"%1\"").arg(f->windowTitle()));
    expect(f->lblFontName(0)->text() == label.FontName, QStringLiteral("name above area 0"));
    expect(f->sampleFontName(0) == label.FontName,
           QStringLiteral("face of area 0 is %1").arg(f->sampleFontName(0)));
    // A label that still shows its own name hands over the default text. One whose caption was
    // replaced hands over that caption.
    const QString text = label.Caption == label.FontName ? DefaultSampleText : label.Caption;
    expect(f->sampleText(0) == text, QStringLiteral("text of area 0 \"%1\"").arg(f->sampleText(0)));
    expect(!f->grab().isNull(), QStringLiteral("the sample window does not draw"));

    // With the window open, every other label of a short page in turn: each face is sampled.
    if (shown.size() > 20)
        return;
    // Copied so that the loop does not lean on a list owned by the program while the clicks run
    // program code.
    const std::vector<int> others = shown;
    for (const int i : others) {
        const QString name = FontPages::instance().lblFont(i).FontName;
        QTest::mouseClick(fonts, Qt::LeftButton, {}, seenPart(fonts, i).center());
        expect(f->windowTitle() == QStringLiteral("Sampling \u2068") + name + u'\u2069'
                   && f->sampleFontName(0) == name && f->lblFontName(0)->text() == name,
               QStringLiteral("the sample window does not show %1").arg(name));
        // Choosing another face must leave the sample text alone, so it is compared with the text
        // found after the first click.
        expect(f->sampleText(0) == text, QStringLiteral("the text of area 0 changed"));
        expect(!f->grab().isNull(), QStringLiteral("the sample window does not draw %1").arg(name));
    }
}

// The tool tip of every label on view: the name as it is, whatever it looks like.
void Sweep::hover()
{
    // Sends each visible label a tool tip event and reads the tip back as the user would see it.
    // It may run on any page, as the hostile row does before and after turning to the last one.
    frmFonts *fonts = frmFonts::instance();
    const std::vector<int> shown = FontPages::instance().visibleLabels();
    for (const int i : shown) {
        const QRect r = seenPart(fonts, i);
        // There is no point to hover over in an empty rectangle, so the rest of the round is
        // skipped.
        if (r.isEmpty()) {
            fault(QStringLiteral("label %1 cannot be hovered").arg(i));
            continue;
        }
        // Sent straight to the window, which saves waiting for the hover delay before every tip.
        QHelpEvent help(QEvent::ToolTip, r.center(), fonts->mapToGlobal(r.center()));
        QApplication::sendEvent(fonts, &help);
        const QLabel *tip = nullptr;
        // Qt offers no public access to its tip window, so it is found by its class name among the
        // visible top-level widgets. If there is none, the text stays empty and the comparison
        // below reports it.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->inherits("QTipLabel") && w->isVisible())
                tip = qobject_cast<QLabel *>(w);
        }
        // Asks which label lies under the point instead of taking label i, so the expected name
        // belongs to whatever is really hovered there.
        const QString name = FontPages::instance().lblFont(fonts->labelAt(r.center())).FontName;
        QString text;
        if (tip) {
            // Renders the tip as rich text and takes the plain result. A name such as
            // <h1>Headline</h1> comes through whole if it was escaped; if it was not, its tags
            // vanish and the comparison fails.
            QTextDocument doc;
            doc.setHtml(tip->text());
            text = doc.toPlainText();
        }
        expect(text == QChar(0x2068) + name + QChar(0x2069) + QStringLiteral(": Click to Sample"),
               QStringLiteral("the tool tip of %1 reads \"%2\"").arg(name, text));
        QToolTip::hideText();
    }
    m_seen["hovered"] = int(shown.size());
}

// A newer version of the sampled face copied over its file: cut short first, then whole again.
void Sweep::rewriteSampledFace()
{
    // Needs the sample window left open by "click". The face's file is overwritten twice in place
    // while the program is using it, and each time the window must still draw and keep its face.
    frmSample *f = frmSample::instance();
    if (!f) {
        fault(QStringLiteral("no sample window"));
        return;
    }
    const QString name = f->sampleFontName(0);
    // The program knows the face by name, so the file behind it is looked up in a catalogue built
    // from fontconfig's records.
    const std::optional<FaceRef> face = FontCatalogue::fromRecords(FontCatalogue::listRecords()).face(name);
    if (!face) {
        fault(QStringLiteral("no file for %1").arg(name));
        return;
    }
    QFile file(QFile::decodeName(face->file));
    if (!file.open(QIODevice::ReadOnly)) {
        fault(QStringLiteral("cannot read %1").arg(file.fileName()));
        return;
    }
    // Held in memory because the first round of the loop destroys the contents on disk.
    const QByteArray original = file.readAll();
    file.close();
    // Truncating keeps the same file, so a program that has it mapped sees it shrink to 1,024
    // bytes, and touching a mapped page past the new end raises SIGBUS. The parent would report
    // that as a crash. The second round puts the original back.
    for (const QByteArray &content : {original.left(1024), original}) {
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size()) {
            fault(QStringLiteral("cannot rewrite %1").arg(file.fileName()));
            return;
        }
        file.close();
        f->cmdABC_Click(0);
        // Letters the face has not drawn yet are looked up in its file.
        f->setSampleText(0, f->sampleText(0) + QStringLiteral(" xyz 0123 QRST"));
        expect(!f->grab().isNull(), QStringLiteral("the sample window does not draw"));
        // A damaged file must not make the area fall back to another face.
        expect(f->sampleFontName(0) == name, QStringLiteral("area 0 lost its face"));
    }
}

void Sweep::sampleAll()
{
    // Replaces the text of area 0 with the sample word, presses cmdSampleAll and checks the effect
    // on labels, state and window. It needs the sample window that "click" opened.
    frmSample *f = frmSample::instance();
    if (!f) {
        fault(QStringLiteral("no sample window"));
        return;
    }
    const QStringList before = displaySnapshot();
    QTest::mouseClick(f->cmdClearAll(0), Qt::LeftButton);
    QTest::keyClicks(f->txtSample(0), kSampleWord);
    QTest::mouseClick(child<QPushButton>(f, "cmdSampleAll"), Qt::LeftButton);
    expect(f->windowState() & Qt::WindowMinimized, QStringLiteral("the sample window is not minimized"));
    expect(viewState.SampleAllActive, QStringLiteral("SampleAllActive not set"));
    // Checks the labels of all pages, not just the one on view, and the stored captions beside the
    // ones on the labels.
    for (int i = 0; i < viewState.FontTotal; ++i) {
        expect(FontPages::instance().lblFont(i).Caption == kSampleWord
                   && viewState.LabelCaptions.value(i) == kSampleWord,
               QStringLiteral("label %1 reads \"%2\"").arg(i).arg(FontPages::instance().lblFont(i).Caption));
    }
    // Places, pages and buttons stay as they were; only the captions and the widths change.
    QStringList after = displaySnapshot();
    // Compared before the loop, which covers only the lines both snapshots have.
    expect(after.size() == before.size(), QStringLiteral("labels or buttons came or went"));
    for (qsizetype i = 0; i < std::min(after.size(), before.size()); ++i) {
        // Drops the last two fields, width and caption. "Maple|300|120|240|1|900|Maple" is
        // compared as "Maple|300|120|240|1"; a button line "1|#00ffff||" keeps its number and
        // colour. One moved label usually means many, so the first is enough.
        if (before[i].section(u'|', 0, -3) != after[i].section(u'|', 0, -3)) {
            fault(QStringLiteral("moved: %1 -> %2").arg(before[i], after[i]));
            break;
        }
    }
    expect(!frmFonts::instance()->grab().isNull(), QStringLiteral("the font window does not draw"));
}

void Sweep::command(QAction *action)
{
    // Triggering a disabled action does nothing, and the checks below might then pass on the old
    // display.
    expect(action->isEnabled(), QStringLiteral("%1 is disabled").arg(action->objectName()));
    action->trigger();
    const frmFonts *fonts = frmFonts::instance();
    expect(fonts->isShown(), QStringLiteral("the font window stays hidden"));
    // The printable sheet is 8.5 by 11 inches at 1,440 twips to the inch: 12,240 by 15,840. Its
    // size does not depend on the frame, whereas in the normal view the font window must match the
    // frame's inner area exactly.
    if (viewState.PrintableView) {
        expect(fonts->innerWidth() == 12240 && fonts->innerHeight() == 15840,
               QStringLiteral("the printable sheet is %1 x %2")
                   .arg(fonts->innerWidth())
                   .arg(fonts->innerHeight()));
    } else {
        const frmMain *main = frmMain::instance();
        expect(fonts->innerWidth() == main->innerWidth() && fonts->innerHeight() == main->innerHeight(),
               QStringLiteral("the font window does not fill the frame"));
    }
    // The sampled word must survive a change of view. Once SampleAllActive is off, as a reset
    // should leave it, every label has to show its own name again.
    for (int i = 0; i < viewState.FontTotal; ++i) {
        const QString want =
            viewState.SampleAllActive ? kSampleWord : FontPages::instance().lblFont(i).FontName;
        if (FontPages::instance().lblFont(i).Caption != want) {
            fault(QStringLiteral("label %1 reads \"%2\", not \"%3\"")
                      .arg(i)
                      .arg(FontPages::instance().lblFont(i).Caption, want));
            break;
        }
    }
    // Each view command lays the labels out anew and goes back to the first page.
    checkLayout(0);
    expect(!frmFonts::instance()->grab().isNull(), QStringLiteral("the font window does not draw"));
}

void Sweep::print()
{
    // Printing must leave no trace on the display, so the two snapshots are compared in full,
    // widths and captions included.
    const QStringList before = displaySnapshot();
    // What the paper should hold: the labels on view at this moment. The parent counts the sample
    // words in the finished document against it.
    m_seen["printedLabels"] = int(FontPages::instance().visibleLabels().size());
    child<QAction>(frmMain::instance(), "mnuFilePrint")->trigger();
    expect(displaySnapshot() == before, QStringLiteral("printing changed the display"));
}

void Sweep::close()
{
    // Set before the window closes, so that run() does not report a missing close even if the
    // closing goes wrong.
    m_closeAsked = true;
    frmMain::instance()->close();
    // The hook has to have run by the time close() returns, and no window may remain loaded.
    expect(m_ended, QStringLiteral("closing the frame did not end the program"));
    expect(Forms::count() == 0, QStringLiteral("%1 windows still loaded").arg(Forms::count()));
    if (!m_ended)
        QCoreApplication::exit(3);
}

// Labels, page buttons and the shown page: what a user sees and can reach.
QStringList Sweep::displaySnapshot() const
{
    // Builds the lines from live state, with fields parted by a bar. Width and caption come last
    // on purpose, so sampleAll() can cut them off.
    QStringList out;
    const frmFonts *fonts = frmFonts::instance();
    // The upper bound is the last valid index, hence the inclusive loop. It is 0 without fonts, so
    // one label line is written even then.
    for (int i = 0; i <= FontPages::instance().lblFontUBound(); ++i) {
        const FontLabel &l = FontPages::instance().lblFont(i);
        out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                   .arg(l.FontName)
                   .arg(l.Left)
                   .arg(l.Top)
                   .arg(l.Height)
                   .arg(l.Visible)
                   .arg(l.Width)
                   .arg(l.Caption);
    }
    // Every line ends with the label's width and caption, empty for the other lines.
    const frmMain *main = frmMain::instance();
    for (int b = 0; b <= main->cmdPageUBound(); ++b)
        out << main->cmdPage(b)->text() + u'|' + main->cmdPage(b)->backColor().name() + QStringLiteral("||");
    out << QString::number(fonts->topTwips()) + u'|' + QString::number(fonts->isShown())
            + QStringLiteral("||");
    return out;
}

// What every layout must give whatever the fonts and the window: every label once, on one page,
// in list order; columns inside the window; no page ended before it was full; one button per page.
void Sweep::checkLayout(int shownPage)
{
    // Reads the finished layout back and tests it against rules worked out here from the window
    // size, margins and label widths. List, counts and buttons come first, then each label, then
    // the division into pages, and last what the shown page displays. Faults are collected; it
    // returns early where later checks would index with bad values.
    const ViewState &vs = viewState;
    const frmMain *main = frmMain::instance();
    const frmFonts *fonts = frmFonts::instance();
    const QStringList names = child<SortedListBox>(main, "lstFonts")->items();
    const int n = int(names.size());
    // Compares neighbours, which is enough to prove the whole order. Names the comparison treats
    // as equal pass either way round.
    for (int i = 1; i < n; ++i) {
        if (SortedListBox::lessNoCase(names[i], names[i - 1])) {
            fault(QStringLiteral("list out of order at %1").arg(i));
            break;
        }
    }
    expect(vs.FontTotal == n, QStringLiteral("FontTotal %1 for %2 names").arg(vs.FontTotal).arg(n));
    // The label array never shrinks below one element: 3 names give an upper bound of 2, while
    // both 1 name and 0 names give 0.
    expect(FontPages::instance().lblFontUBound() == std::max(n - 1, 0),
           QStringLiteral("%1 labels").arg(FontPages::instance().lblFontUBound() + 1));
    expect(main->cmdPageUBound() == vs.LastPage,
           QStringLiteral("%1 buttons for %2 pages").arg(main->cmdPageUBound() + 1).arg(vs.LastPage + 1));
    expect(int(vs.PageFirstLabel.size()) == vs.LastPage + 1
               && int(vs.PageLastLabel.size()) == vs.LastPage + 1,
           QStringLiteral("page arrays"));
    // The wording is fixed, so a single page still reads "There are 1 pages".
    const QString caption = QStringLiteral("There are %1 pages containing %2 installed fonts.")
                                .arg(vs.LastPage + 1)
                                .arg(FontEngine::instance().screenFontCount());
    expect(child<QLabel>(main, "lblFontNum")->text() == caption
               && child<QLabel>(main, "lblFontNum")->isVisibleTo(main),
           QStringLiteral("count caption \"%1\"").arg(child<QLabel>(main, "lblFontNum")->text()));
    expect(child<QLabel>(main, "lblViewPage")->isVisibleTo(main),
           QStringLiteral("\"Choose Page to View Below\" hidden"));
    // The button at index b carries the number b + 1, and the one for the shown page alone is
    // cyan.
    for (int b = 0; b <= main->cmdPageUBound(); ++b) {
        const GraphicalButton *button = main->cmdPage(b);
        expect(button->text() == QString::number(b + 1) && button->isVisibleTo(main),
               QStringLiteral("button %1 reads \"%2\"").arg(b).arg(button->text()));
        expect(button->backColor() == (b == shownPage ? Colors::cyan() : Colors::lightGrey()),
               QStringLiteral("button %1 has the wrong colour").arg(b + 1));
    }
    // The fault is already noted; walking the pages with a first-label array of the wrong length
    // would read past its end.
    if (!m_faults.isEmpty() && int(vs.PageFirstLabel.size()) != vs.LastPage + 1)
        return;
    // Without fonts there is still one page with one button, but no label may be visible on it,
    // and no geometry is left to check.
    if (n == 0) {
        expect(vs.LastPage == 0 && FontPages::instance().visibleLabels().empty(),
               QStringLiteral("labels without fonts"));
        return;
    }

    // Inner height and width of the font window in twips, the unit of the label positions and
    // margins too.
    const float h = fonts->innerHeight();
    const float s = fonts->innerWidth();
    const float margin = vs.LabelMargin;
    const float topMargin = vs.LabelTopMargin;
    std::vector<float> widths;
    // Checks every label by itself and collects the widths for the column rules further down.
    for (int i = 0; i < n; ++i) {
        const FontLabel &l = FontPages::instance().lblFont(i);
        widths.push_back(l.Width);
        expect(l.FontName == names[i], QStringLiteral("label %1 has the face %2").arg(i).arg(l.FontName));
        expect(l.FontSize == vs.LabelFontSize,
               QStringLiteral("label %1 at %2 points").arg(i).arg(l.FontSize));
        expect(l.Height > 0, QStringLiteral("label %1 has no height").arg(i));
        expect(l.Left >= margin && l.Left < s,
               QStringLiteral("label %1 at left %2, window %3 wide").arg(i).arg(l.Left).arg(s));
        // A label may start no lower than one top margin above the bottom edge, unless it stands
        // at the top of its column. That exception matters when a single label is taller than the
        // window.
        expect(l.Top == float(roundHalfEven(topMargin)) || l.Top + topMargin <= h || i == 0,
               QStringLiteral("label %1 at top %2 below the column").arg(i).arg(l.Top));
    }
    // After "sample all" the labels have new widths but keep the places worked out for the old
    // ones. The column width must then come from WidestLabel, not from the labels as they are now.
    const float w = vs.SampleAllActive ? float(vs.WidestLabel) : LabelLayout::widest(widths);
    expect(w > 0, QStringLiteral("no label has a width"));
    // How many columns of the widest label fit between the margins, and at least one. A window of
    // 12,240 with margins of 300 and a widest label of 2,900 gives 11,640 / 2,900 = 4.01, so 4
    // columns.
    const int maxColumns = w > 0 ? std::max(1, floorInt(double((s - 2 * margin) / w))) : 1;

    // The label the next page has to begin with. Pages holding 0 to 3, 4 to 7 and 8 to 9 move it
    // through 4 and 8 to 10, which must equal n at the end, so no label is skipped or shown twice.
    int expectedFirst = 0;
    for (int p = 0; p <= vs.LastPage && int(vs.PageFirstLabel.size()) > p; ++p) {
        const int first = vs.PageFirstLabel[std::size_t(p)];
        const int last = vs.PageLastLabel[std::size_t(p)];
        // Returns because the indexes of a bad page cannot be used to look up labels.
        if (first != expectedFirst || last < first || last >= n) {
            fault(QStringLiteral("page %1 holds labels %2 to %3").arg(p + 1).arg(first).arg(last));
            return;
        }
        expectedFirst = last + 1;
        int columns = 1;
        // Recognises columns by their left edge. The same left as the label before means one place
        // further down; a different left must lie to the right and start at the top margin, and
        // counts as a new column.
        for (int i = first + 1; i <= last; ++i) {
            const FontLabel &above = FontPages::instance().lblFont(i - 1);
            const FontLabel &l = FontPages::instance().lblFont(i);
            if (l.Left == above.Left) {
                expect(l.Top > above.Top, QStringLiteral("label %1 not below label %2").arg(i).arg(i - 1));
            } else {
                ++columns;
                expect(l.Left > above.Left && l.Top == float(roundHalfEven(topMargin)),
                       QStringLiteral("label %1 does not start a column").arg(i));
            }
        }
        expect(columns <= maxColumns,
               QStringLiteral("page %1 has %2 columns, room for %3").arg(p + 1).arg(columns).arg(maxColumns));
        // The last page may stop anywhere, since it simply runs out of labels.
        if (p < vs.LastPage) {
            // The page ended because its last column was full and no further column had room.
            const FontLabel &l = FontPages::instance().lblFont(last);
            // Works out where the next label would start, rounded as a layout position is. With a
            // height of 6,000 and a top margin of 120, a label at 5,640 that is 300 high puts the
            // next at 5,940; 6,060 exceeds 6,000, so the column was full.
            const bool columnFull = float(roundHalfEven(double(l.Top + l.Height))) + topMargin > h;
            // A further column is ruled out either by the count or because its place, one widest
            // label and one margin further on, reaches the window's edge.
            const bool noRoom =
                columns == maxColumns || float(roundHalfEven(double(l.Left + w + margin))) >= s;
            expect(columnFull && noRoom,
                   QStringLiteral("page %1 ends early, at label %2").arg(p + 1).arg(last));
        }
    }
    expect(expectedFirst == n,
           QStringLiteral("the pages end at label %1 of %2").arg(expectedFirst - 1).arg(n));

    const std::vector<int> &shown = FontPages::instance().visibleLabels();
    // The visible labels must be exactly the page's range, in order, with none left over from the
    // page shown before.
    const std::vector<int> want = [&] {
        std::vector<int> r;
        for (int i = vs.PageFirstLabel[std::size_t(shownPage)]; i <= vs.PageLastLabel[std::size_t(shownPage)];
             ++i)
            r.push_back(i);
        return r;
    }();
    expect(shown == want,
           QStringLiteral("page %1 shows %2 labels, not %3")
               .arg(shownPage + 1)
               .arg(shown.size())
               .arg(want.size()));
    // The stored text has the bare name. The isolating characters hover() expects are not part of
    // it, so the two checks differ on purpose.
    for (const int i : shown) {
        if (FontPages::instance().lblFont(i).ToolTipText
            != FontPages::instance().lblFont(i).FontName + QStringLiteral(": Click to Sample")) {
            fault(QStringLiteral("label %1 has the tool tip \"%2\"")
                      .arg(i)
                      .arg(FontPages::instance().lblFont(i).ToolTipText));
            break;
        }
    }
}

QByteArray Sweep::report(int exitCode) const
{
    // Starts from the measurements and adds the verdict. The peak is read here, at the end, so it
    // covers every step.
    QJsonObject out = m_seen;
    out["peakKb"] = peakResidentKb();
    out["steps"] = m_stepReports;
    out["faults"] = QJsonArray::fromStringList(m_faults);
    // Needs both signs: the hook ran, and the event loop returned 0.
    out["ended"] = m_ended && exitCode == 0;
    // Compact JSON has no line breaks of its own, so mark and report stay on one line.
    return kResultMark + QJsonDocument(out).toJson(QJsonDocument::Compact) + '\n';
}

int runChild(int argc, char *argv[])
{
    // A row that would need more memory than this fails at once instead of taking the machine.
    if (const qint64 mb = qEnvironmentVariableIntValue("TYPORAMA_SWEEP_ADDRESS_SPACE_MB"); mb > 0) {
        // Shifting by 20 turns megabytes into bytes: 4,096 becomes 4,294,967,296. Soft and hard
        // limit are set alike, and this happens before Qt starts, so the libraries' own mappings
        // count as well.
        const rlimit limit {rlim_t(mb) << 20, rlim_t(mb) << 20};
        // A refused limit is only noted on stderr; the row then runs without one.
        if (::setrlimit(RLIMIT_AS, &limit) != 0)
            std::perror("setrlimit");
    }
    // As main() does: geometry in screen pixels.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    // Qt reads the scaling variable while it sets up the application, so this line has to come
    // after it.
    QApplication app(argc, argv);
    PrepareApplication();
    // Empty parts are dropped, so a stray comma adds no unknown step.
    Sweep sweep(QString::fromLocal8Bit(argv[2]).split(u',', Qt::SkipEmptyParts));
    // Delayed until the event loop runs, because QCoreApplication::exit() has no effect before
    // exec() and closing the program would then never end the process.
    QTimer::singleShot(0, &app, [&sweep] { sweep.run(); });
    const int exitCode = QApplication::exec();
    // Reached only if the process got this far alive; the parent takes a missing report as a
    // failure of its own kind.
    const QByteArray json = sweep.report(exitCode);
    std::fwrite(json.constData(), 1, std::size_t(json.size()), stdout);
    std::fflush(stdout);
    return exitCode;
}

// The parent: font sets, surroundings, and what each row expects.

const QString kLongName = QStringLiteral("Quillfeld Extended Display Grotesque Condensed Semibold Obliques");
const QString kCjkName = QStringLiteral("明朝体 見本");
const QString kArabicName = QStringLiteral("خط النسخ العربي");

// Family names that are markup, entities, control and bidi characters; `fifo` is a FIFO that an
// image in a name points at (a program that opens it to read would wait for ever).
QStringList markupNames(const QString &fifo)
{
    // Used both to build the font set and as the names expected in the list, so both callers must
    // pass the same path. In the last one, U+202E turns the direction of what follows, and
    // "gnp.exe" is displayed as "exe.png".
    return {QStringLiteral("<img src=\"%1\">").arg(fifo),
            QStringLiteral("<table><tr><td>").repeated(20) + QStringLiteral("Deep"),
            QStringLiteral("<h1>Headline</h1>"),
            QStringLiteral("Fish &amp; Chips"),
            QStringLiteral("<a href=\"#top\">DejaVu Sans</a>"),
            QStringLiteral("Bell\aTab\tEscape\x1b[7m"),
            QStringLiteral("Quill \u202Egnp.exe")};
}
// 700 characters, each 4,096 em wide in its face: a line of some 45 million pixels.
const QString kHugeName =
    QStringLiteral("Huge Stride ") + QStringLiteral("Wide ").repeated(137) + QStringLiteral("Wides");
// Fontconfig drops a byte order mark at the start of a name.
const QStringList kZeroWidthNames = {QStringLiteral("\u200B\u200B"), QStringLiteral("\u200B\uFEFF")};

// Translates a row's set name into options for FontSet. The key "hostile" collects what the
// separate ifs add: 300 numbered families, 7 markup names, 2 zero-width names and 1 each of four
// other kinds make 313, and the fallback font brings the row to 314. A key that matches nothing
// leaves the defaults.
FontSetOptions fontSetOptions(const QString &key, const QString &fifo)
{
    FontSetOptions o;
    const bool hostile = key == QLatin1String("hostile");
    if (key == QLatin1String("markup names") || hostile)
        o.names += markupNames(fifo);
    if (key == QLatin1String("huge advance") || hostile)
        o.hugeAdvance = {kHugeName};
    if (key == QLatin1String("zero advance") || hostile)
        o.zeroAdvance = {QStringLiteral("Zero Stride")};
    if (key == QLatin1String("inverted") || hostile)
        o.inverted = {QStringLiteral("Upside Metrics")};
    if (key == QLatin1String("zero-width names") || hostile)
        o.names += kZeroWidthNames;
    if (key == QLatin1String("rewritten") || hostile)
        o.names += QStringLiteral("Quill Rewritten");
    if (hostile)
        o.count = 300;
    // These keys exclude one another. Switching the fallback off is what lets a row have 0 fonts
    // or just 1; elsewhere DejaVu Sans is counted as well.
    if (key == QLatin1String("none")) {
        o.fallback = false;
    } else if (key == QLatin1String("one")) {
        o.names = {QStringLiteral("Solitaire Serif")};
        o.fallback = false;
    } else if (key == QLatin1String("10000")) {
        o.count = 10000;
    } else if (key == QLatin1String("duplicates")) {
        // Three faces but two names: with the fallback the list must hold 3 entries, not 4.
        o.names = {QStringLiteral("Twin Oak"), QStringLiteral("Twin Oak"), QStringLiteral("Maple")};
    } else if (key == QLatin1String("case twins")) {
        // Names that differ in letter case alone stay separate families, so this set gives 3
        // entries plus the fallback.
        o.names = {QStringLiteral("Birch Wood"), QStringLiteral("birch wood"), QStringLiteral("BIRCH WOOD")};
    } else if (key == QLatin1String("empty")) {
        o.names = {QString()};
    } else if (key == QLatin1String("long")) {
        o.names = {kLongName};
    } else if (key == QLatin1String("non-Latin")) {
        o.names = {kCjkName, kArabicName};
    } else if (key == QLatin1String("truncated")) {
        o.broken = {QStringLiteral("Cracked Slate")};
    } else if (key == QLatin1String("symbol")) {
        o.symbol = {QStringLiteral("Glyph Dingbat")};
    } else if (key == QLatin1String("no family")) {
        o.noFamilyName = {QStringLiteral("nameless")};
    } else if (key == QLatin1String("ordinary")) {
        o.count = 300;
    } else if (key == QLatin1String("small")) {
        o.count = 12;
    }
    return o;
}

// Takes off all closing slashes and adds one, so the configured base address works with or without
// them.
QString sitePage(const QString &page)
{
    QString site = QStringLiteral(TYPORAMA_SITE_URL);
    while (site.endsWith(u'/'))
        site.chop(1);
    return site + u'/' + page;
}

// An expected message: "step|title|text", matched exactly; a "~" in front makes it a pattern.
QString messageLine(const QJsonObject &step, const QJsonValue &message)
{
    // Gives for example "print|Typorama|Printer Error", the form used in the table.
    const QJsonObject m = message.toObject();
    return step["step"].toString() + u'|' + m["title"].toString() + u'|' + m["text"].toString();
}

bool matches(const QString &expected, const QString &seen)
{
    // Plain expectations are compared literally, so the dots in an address need no escaping. A
    // pattern is anchored and has to cover the whole message, and its dots also match the line
    // breaks inside an error report.
    if (!expected.startsWith(u'~'))
        return expected == seen;
    return QRegularExpression(QRegularExpression::anchoredPattern(expected.mid(1)),
                              QRegularExpression::DotMatchesEverythingOption)
        .match(seen)
        .hasMatch();
}

// Accepts any non-empty first line and fixes the rest down to the closing blank line. The leading
// "click" also ties the report to the step that must cause it.
const QString kProgramError = QStringLiteral("~click\\|Program Error\\|[^\\r\\n]+\\r\\nAn error occurred in "
                                             "MakeMeTopmost\\.\\r\\nError Number: 11\\r\\n"
                                             "Error Description: Division by zero\\r\\n\\r\\n");

// Returns what the command wrote on stdout. A command that did not start, took over 60 seconds or
// crashed gives exit code -1, so it cannot be mistaken for success.
QString run(const QString &program, const QStringList &args, int *exitCode = nullptr)
{
    QProcess p;
    p.start(program, args);
    const bool done = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit;
    if (exitCode)
        *exitCode = done ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A socket that takes connections and never answers: a print server that has stopped working.
class SilentServer {
public:
    // A constructor has no return value, so each failure leaves the descriptor at -1 and the
    // caller asks isListening().
    explicit SilentServer(const QString &path)
    {
        const QByteArray name = QFile::encodeName(path);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        // The name must fit with its closing zero, which the zeroed structure supplies; a longer
        // path is not tried.
        if (std::size_t(name.size()) >= sizeof(address.sun_path))
            return;
        std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
        m_fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // Nothing ever calls accept(): the kernel completes up to a backlog of connections by
        // itself. A client therefore connects successfully and then waits for a reply that does
        // not come.
        if (m_fd >= 0
            && (::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0
                || ::listen(m_fd, 64) != 0)) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~SilentServer()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // The object owns the descriptor, and a copy would close it a second time.
    Q_DISABLE_COPY_MOVE(SilentServer)
    bool isListening() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// The printer writes its file as it goes; a finished PDF ends with its end-of-file mark.
bool isCompletePdf(const QString &path)
{
    // Looks at the last 16 bytes and ignores line breaks after the mark. The size test comes
    // before the seek, which would otherwise get a negative position for a tiny file.
    QFile pdf(path);
    return pdf.open(QIODevice::ReadOnly) && pdf.size() > 16 && pdf.seek(pdf.size() - 16)
        && pdf.read(16).trimmed().endsWith("%%EOF");
}

QStringList pdfFiles()
{
    // Sorted by name; sweep() compares the list from before the child with the one after it.
    // initTestCase() insists that the variable is set.
    return QDir(qEnvironmentVariable("TYPORAMA_PDF_OUT"))
        .entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}

} // namespace

// Holds what the rows share: the font sets, the working way to make a read-only mount and the
// private X server. Sets and server are made when a row first needs them, so a run of a single row
// pays just for its own. The rest of a row's surroundings is made afresh in sweep().
class TestReliability : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void sweep_data();
    void sweep();

private:
    // Empty on failure, and the row fails.
    QString fontSet(const QString &key);
    QString fifoPath() const { return m_sets.filePath(QStringLiteral("picture.png")); }
    QString displayForBrowserRows();

    // Owns every generated set and the FIFO; the folder is removed together with this object.
    QTemporaryDir m_sets;
    // Set name to folder, so that rows with the same set share one build.
    QMap<QString, QString> m_setFolders;
    QStringList m_readOnlyMount; // command that runs the rest in a private mount namespace
    QString m_readOnlyMountProblem;
    QProcess m_xvfb;
    QString m_display;
    // Known before the first row, so that a folder which was already at the root is not blamed on
    // the program.
    bool m_rootFolderExisted = false;
};

void TestReliability::initTestCase()
{
    // A failure in initTestCase() makes QtTest pass over the rows, so none of them runs without
    // its printer.
    QVERIFY2(qEnvironmentVariableIsSet("CUPS_SERVER") && qEnvironmentVariableIsSet("TYPORAMA_PDF_OUT"),
             "needs the CUPS server with a PDF printer that test.sh starts");
    QVERIFY(m_sets.isValid());
    m_rootFolderExisted = QFileInfo::exists(QStringLiteral("/Typorama"));

    // Root writes through file modes, so a folder or file that cannot be written is a read-only
    // mount, made in a mount namespace of the child's own (a user namespace as well when not root).
    QTemporaryDir probe;
    // Exit code 0 means three things: the bind mount worked, the read-only remount worked, and
    // touch then failed to write. The last guards against a mount that is accepted but not
    // enforced.
    const QString script = QStringLiteral(
        "mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" && ! touch \"$1/x\" 2>/dev/null");
    // With -r the caller appears as root in a user namespace of its own; where that is forbidden,
    // a real root can still manage with -m alone. The first form that works is kept for the rows.
    for (const QStringList &prefix : {QStringList {"unshare", "-rm"}, QStringList {"unshare", "-m"}}) {
        int rc = -1;
        // The word after the script becomes $0, so the probe folder arrives as $1.
        run(prefix[0], prefix.mid(1) + QStringList {"sh", "-c", script, "sh", probe.path()}, &rc);
        if (rc == 0) {
            m_readOnlyMount = prefix;
            break;
        }
    }
    if (!m_readOnlyMount.isEmpty())
        qInfo() << "read-only mounts with" << m_readOnlyMount.join(u' ');
    else
        m_readOnlyMountProblem =
            QStringLiteral("this machine allows no private read-only mount (unshare -m)");
}

void TestReliability::cleanupTestCase()
{
    stopProcess(m_xvfb);
}

QString TestReliability::fontSet(const QString &key)
{
    // Builds a set on first use and afterwards answers from the map. A failed build is not stored,
    // so a later row with the same key tries again.
    if (!m_setFolders.contains(key)) {
        const QString folder = m_sets.filePath(QString(key).replace(u' ', u'-'));
        // The markup names contain the FIFO's path, so it exists before any set is made. It is
        // created once and shared.
        if (!QFileInfo::exists(fifoPath()) && ::mkfifo(QFile::encodeName(fifoPath()).constData(), 0600) != 0)
            return QString();
        const QString error = FontSet::create(folder, fontSetOptions(key, fifoPath()));
        if (!error.isEmpty())
            return QString();
        m_setFolders.insert(key, folder);
    }
    return m_setFolders.value(key);
}

// The web commands need a real window system: offscreen opens no addresses at all. A private X
// server keeps the row away from the windows of the other tests.
QString TestReliability::displayForBrowserRows()
{
    // Started for the first row that needs it and kept for the others; cleanupTestCase() stops it.
    if (!m_display.isEmpty())
        return m_display;
    // No display number is given, so the server picks a free one and writes it to descriptor 1,
    // its stdout, which is read below.
    m_xvfb.start(QStringLiteral("Xvfb"),
                 {"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
    if (!m_xvfb.waitForStarted(10000))
        return QString();
    QDeadlineTimer deadline(20000);
    // Waits for a whole line, since the digits may arrive before the line break. A line "99" gives
    // the display ":99"; no line within 20 seconds gives an empty result and fails the row.
    while (!m_xvfb.canReadLine() && !deadline.hasExpired())
        m_xvfb.waitForReadyRead(200);
    const QString number = QString::fromLatin1(m_xvfb.readLine()).trimmed();
    if (number.isEmpty())
        return QString();
    m_display = u':' + number;
    return m_display;
}

void TestReliability::sweep_data()
{
    QTest::addColumn<QString>("set"); // font set, see fontSetOptions()
    QTest::addColumn<QString>("surroundings"); // what the row changes around the program
    QTest::addColumn<QString>("steps"); // what the user does after start-up
    QTest::addColumn<QStringList>("names"); // the font list ({} for "not checked")
    QTest::addColumn<int>("fonts"); // number of fonts
    QTest::addColumn<QStringList>("messages"); // every message shown, in order
    QTest::addColumn<int>("timeout"); // seconds
    QTest::addColumn<int>("addressSpaceMb"); // the child's address space limit, 0: none
    QTest::addColumn<int>("peakMb"); // the most resident memory the child may take, 0: not checked

    // The table names just the fields a row needs and the rest keep these defaults. Designated
    // initializers must follow the order of declaration, so a new field has to be placed with the
    // existing rows in mind.
    struct Row {
        const char *name = "";
        QString set {};
        QString surroundings {};
        QString steps {};
        QStringList names {};
        int fonts = 0;
        QStringList messages {};
        int timeout = 60;
        int addressSpaceMb = 0;
        int peakMb = 0;
    };
    // The order matters: "sampleAll" needs the window that "click" opens, "print" then has the
    // sample word on every label, and "reset" brings the names back before the close.
    const QString tour = QStringLiteral("lastPage,click,sampleAll,printable,print,normal,reset,close");
    // Faces whose printed text cannot be read back from the document (letters far apart, on top
    // of each other, or above the line): the same tour without printing.
    const QString unreadableTour =
        QStringLiteral("hover,lastPage,click,sampleAll,printable,normal,reset,close");
    // What the program may map at most in the rows of hostile fonts: far above its needs, far below
    // what a label image of the whole line would ask for.
    constexpr int kAddressSpaceMb = 4096;
    // With the twips per pixel at 0, the click that follows must run into the division by zero
    // that kProgramError describes, and the program must still close normally.
    const QString errorSteps = QStringLiteral("zeroTwips,click,close");
    const QString dejaVu = QStringLiteral("DejaVu Sans");
    // The %1 takes the page address when the row is built.
    const QString linkError = QStringLiteral("web|Typorama|Could not connect to the link %1.");
    // The font counts include the fallback: "small" gives 12 + 1 = 13 and "ordinary" 300 + 1 =
    // 301. A row without messages expects none at all, and one without names has just its counts
    // checked.
    const QList<Row> rows {
        {.name = "0 fonts",
         .set = "none",
         .steps = "lastPage,click,printable,print,normal,reset,close",
         .fonts = 0},
        {.name = "1 font", .set = "one", .steps = tour, .names = {"Solitaire Serif"}, .fonts = 1},
        {.name = "10,000 families", .set = "10000", .steps = tour, .fonts = 10001, .timeout = 420},
        {.name = "duplicate family names",
         .set = "duplicates",
         .steps = tour,
         .names = {dejaVu, "Maple", "Twin Oak"},
         .fonts = 3},
        {.name = "case-twin family names",
         .set = "case twins",
         .steps = tour,
         .names = {"BIRCH WOOD", "Birch Wood", "birch wood", dejaVu},
         .fonts = 4},
        {.name = "empty family name", .set = "empty", .steps = tour, .names = {dejaVu, "f00001"}, .fonts = 2},
        {.name = "64-character family name",
         .set = "long",
         .steps = tour,
         .names = {dejaVu, kLongName},
         .fonts = 2},
        {.name = "CJK and Arabic family names",
         .set = "non-Latin",
         .steps = tour,
         .names = {dejaVu, kCjkName, kArabicName},
         .fonts = 3},
        {.name = "truncated font file",
         .set = "truncated",
         .steps = tour,
         .names = {"Cracked Slate", dejaVu},
         .fonts = 2},
        {.name = "symbol-only font",
         .set = "symbol",
         .steps = tour,
         .names = {dejaVu, "Glyph Dingbat"},
         .fonts = 2},
        {.name = "font without a family name",
         .set = "no family",
         .steps = tour,
         .names = {dejaVu, "nameless"},
         .fonts = 2},
        {.name = "family names of markup, control and bidi characters",
         .set = "markup names",
         .steps = QStringLiteral("hover,") + tour,
         .names = markupNames(fifoPath()) + QStringList {dejaVu},
         .fonts = 8,
         .addressSpaceMb = kAddressSpaceMb},
        {.name = "700 characters of 4,096 em each",
         .set = "huge advance",
         .steps = unreadableTour,
         .names = {dejaVu, kHugeName},
         .fonts = 2,
         .addressSpaceMb = kAddressSpaceMb},
        {.name = "advances all zero",
         .set = "zero advance",
         .steps = unreadableTour,
         .names = {dejaVu, "Zero Stride"},
         .fonts = 2,
         .addressSpaceMb = kAddressSpaceMb},
        {.name = "ascender below the descender",
         .set = "inverted",
         .steps = unreadableTour,
         .names = {dejaVu, "Upside Metrics"},
         .fonts = 2,
         .addressSpaceMb = kAddressSpaceMb},
        {.name = "names of zero-width characters",
         .set = "zero-width names",
         .steps = QStringLiteral("hover,") + tour,
         .names = kZeroWidthNames + QStringList {dejaVu},
         .fonts = 3,
         .addressSpaceMb = kAddressSpaceMb},
        {.name = "face file rewritten while sampled",
         .set = "rewritten",
         .steps = "click,rewrite,close",
         .names = {dejaVu, "Quill Rewritten"},
         .fonts = 2,
         .addressSpaceMb = kAddressSpaceMb},
        {.name = "every hostile kind among 300 families",
         .set = "hostile",
         .steps = QStringLiteral("hover,lastPage,hover,") + tour,
         .fonts = 314,
         .timeout = 180,
         .addressSpaceMb = kAddressSpaceMb,
         .peakMb = 200},
        {.name = "frame narrower than one column",
         .set = "ordinary",
         .steps = "narrow,lastPage,click,close",
         .fonts = 301},
        {.name = "frame wider than 32,767 twips",
         .set = "ordinary",
         .surroundings = "wide screen",
         .steps = "click,lastPage,close",
         .fonts = 301},
        {.name = "no print server",
         .set = "small",
         .surroundings = "no print server",
         .steps = "printable,print,normal,close",
         .fonts = 13,
         .messages = {"print|Typorama|Printer Error"}},
        {.name = "print server that never answers",
         .set = "small",
         .surroundings = "silent print server",
         .steps = "printable,print,normal,close",
         .fonts = 13,
         .messages = {"print|Typorama|Printer Error"}},
        {.name = "no default printer",
         .set = "small",
         .surroundings = "no default printer",
         .steps = "printable,print,normal,close",
         .fonts = 13,
         .messages = {"print|Typorama|Printer Error"}},
        {.name = "no browser",
         .set = "small",
         .surroundings = "no browser",
         .steps = "web,close",
         .fonts = 13,
         .messages = {linkError.arg(sitePage("about.htm")), linkError.arg(sitePage("downloads.htm"))}},
        {.name = "a browser (control)",
         .set = "small",
         .surroundings = "browser",
         .steps = "web,close",
         .fonts = 13},
        {.name = "read-only Error.log",
         .set = "small",
         .surroundings = "read-only log",
         .steps = errorSteps,
         .fonts = 13,
         .messages = {kProgramError}},
        {.name = "Error.log on a read-only mount",
         .set = "small",
         .surroundings = "locked log",
         .steps = errorSteps,
         .fonts = 13,
         .messages = {kProgramError}},
        {.name = "unwritable program folder",
         .set = "small",
         .surroundings = "read-only folder",
         .steps = errorSteps,
         .fonts = 13,
         .messages = {kProgramError}},
        {.name = "no documents folder",
         .set = "small",
         .surroundings = "no documents",
         .steps = "click,close",
         .fonts = 13},
        {.name = "documents folder named but missing",
         .set = "small",
         .surroundings = "documents missing",
         .steps = "click,close",
         .fonts = 13},
    };
    // The values must follow the order of the addColumn() calls above, since QtTest matches them
    // by position and type.
    for (const Row &r : rows)
        QTest::newRow(r.name) << r.set << r.surroundings << r.steps << r.names << r.fonts << r.messages
                              << r.timeout << r.addressSpaceMb << r.peakMb;
}

void TestReliability::sweep()
{
    QFETCH(QString, set);
    QFETCH(QString, surroundings);
    QFETCH(QString, steps);
    QFETCH(QStringList, names);
    QFETCH(int, fonts);
    QFETCH(QStringList, messages);
    QFETCH(int, timeout);
    QFETCH(int, addressSpaceMb);
    QFETCH(int, peakMb);

    // These two rows need a mount that not every machine permits; they are skipped there, while
    // the others run.
    const bool readOnlyMount =
        surroundings == QLatin1String("locked log") || surroundings == QLatin1String("read-only folder");
    if (readOnlyMount && m_readOnlyMount.isEmpty())
        QSKIP(qPrintable(m_readOnlyMountProblem));
    const QString setFolder = fontSet(set);
    QVERIFY2(!setFolder.isEmpty(), "the font set could not be made");

    // The program runs from a folder of its own, so that what it writes there can be seen.
    QTemporaryDir row;
    QVERIFY(row.isValid());
    const QString programFolder = row.filePath(QStringLiteral("program"));
    const QString program = programFolder + QStringLiteral("/tst_reliability");
    QVERIFY(QDir().mkpath(programFolder));
    const QByteArray self = QFile::encodeName(QCoreApplication::applicationFilePath());
    // A hard link saves copying the executable but works within one file system only, so a copy is
    // the fallback. Either way the child finds itself in the row's folder and takes that as its
    // program folder.
    if (::link(self.constData(), QFile::encodeName(program).constData()) != 0)
        QVERIFY2(QFile::copy(QCoreApplication::applicationFilePath(), program), "cannot copy the program");
    const QString home = row.filePath(QStringLiteral("home"));
    QVERIFY(QDir().mkpath(home + QStringLiteral("/.config")));
    if (surroundings != QLatin1String("no documents"))
        QVERIFY(QDir().mkpath(home + QStringLiteral("/Documents")));
    const QString errorLog = programFolder + QStringLiteral("/Error.log");
    // What stood in the log beforehand. The rows with a protected log check that not a byte of it
    // is lost.
    const QByteArray oldLog = "10/03/2024 08:15:00\r\nAn error occurred in Earlier.\r\nError Number: 5\r\n"
                              "Error Description: Invalid procedure call\r\n\r\n";

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Settings inherited from the machine's user could choose a browser, a printer or a documents
    // folder and change the result, so a row starts without them and sets what it needs.
    for (const char *name :
         {"BROWSER", "DEFAULT_BROWSER", "PRINTER", "LPDEST", "XDG_DOCUMENTS_DIR", "SESSION_MANAGER"})
        env.remove(QString::fromLatin1(name));
    // Points fontconfig at the row's set in place of the machine's own configuration, which is
    // what makes the exact font counts possible.
    env.insert(QStringLiteral("FONTCONFIG_FILE"), FontSet::configPath(setFolder));
    // Home and the XDG folders move into the row's temporary folder, so settings and caches of
    // other rows or of the user have no influence.
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
#if !defined(__SANITIZE_ADDRESS__) // the sanitizer reserves terabytes of address space for itself
    if (addressSpaceMb > 0)
        env.insert(QStringLiteral("TYPORAMA_SWEEP_ADDRESS_SPACE_MB"), QString::number(addressSpaceMb));
#endif

    QStringList command {program, QString::fromLatin1(kChildFlag), steps};
    // Declared at this level so that the socket stays open until the child has finished.
    std::optional<SilentServer> silentServer;
    const QString urlLog = row.filePath(QStringLiteral("opened.txt"));
    if (surroundings == QLatin1String("wide screen")) {
        // A screen 3,000 pixels wide: at 96 dpi the maximized frame is 45,000 twips wide.
        const QString config = row.filePath(QStringLiteral("screen.json"));
        QFile f(config);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(R"({"screens": [{"name": "Wide", "x": 0, "y": 0, "width": 3000, "height": 260,
                    "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        f.close();
        // The offscreen platform takes its screens from this file in place of its built-in one.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    } else if (surroundings == QLatin1String("no print server")) {
        // No socket exists at this path, so connecting fails at once. The silent server tests the
        // other case, where connecting works and the answer is missing.
        env.insert(QStringLiteral("CUPS_SERVER"), row.filePath(QStringLiteral("nobody-listens.sock")));
    } else if (surroundings == QLatin1String("silent print server")) {
        silentServer.emplace(row.filePath(QStringLiteral("silent.sock")));
        QVERIFY(silentServer->isListening());
        env.insert(QStringLiteral("CUPS_SERVER"), row.filePath(QStringLiteral("silent.sock")));
    } else if (surroundings == QLatin1String("no default printer")) {
        // CUPS takes the default printer's name from this variable, and no queue has that name.
        env.insert(QStringLiteral("PRINTER"), QStringLiteral("TyporamaNoSuchQueue"));
    } else if (surroundings == QLatin1String("no browser") || surroundings == QLatin1String("browser")) {
        const QString display = displayForBrowserRows();
        if (display.isEmpty())
            QFAIL("no private X server for the web commands (Xvfb)");
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), display);
        // The authority file belongs to another display. The session bus is dropped as well, so
        // that no desktop service reached through it opens the addresses.
        env.remove(QStringLiteral("XAUTHORITY"));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        // Nothing on PATH opens an address; for the control row, a stand-in xdg-open notes them.
        const QString bin = row.filePath(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(bin));
        // The folder is the whole search path: empty in the "no browser" row, with one script in
        // the control row. The control shows that the commands do work once something can open an
        // address.
        env.insert(QStringLiteral("PATH"), bin);
        if (surroundings == QLatin1String("browser")) {
            QFile opener(bin + QStringLiteral("/xdg-open"));
            QVERIFY(opener.open(QIODevice::WriteOnly));
            // Appends one line for each call, so two commands leave two lines in the order they
            // were made. The shell is named by its full path and printf is built into it, which
            // matters with such a short PATH.
            opener.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$TYPORAMA_URL_LOG\"\n");
            opener.close();
            QVERIFY(opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                          | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                                          | QFile::ExeOther));
            env.insert(QStringLiteral("TYPORAMA_URL_LOG"), urlLog);
        }
    } else if (surroundings == QLatin1String("read-only log")
               || surroundings == QLatin1String("locked log")) {
        QFile f(errorLog);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(oldLog);
        f.close();
        // An owner can undo a file mode, and that row expects the program to do so. For the
        // "locked log" row the mode stays as it is and the mount made below does the blocking,
        // which no change of mode can lift.
        if (surroundings == QLatin1String("read-only log"))
            QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    } else if (surroundings == QLatin1String("documents missing")) {
        // The folder is named in both places a program may look, and it exists in neither case.
        QFile dirs(home + QStringLiteral("/.config/user-dirs.dirs"));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/gone/Papers\"\n");
        dirs.close();
        env.insert(QStringLiteral("XDG_DOCUMENTS_DIR"), home + QStringLiteral("/gone/Papers"));
    }
    if (readOnlyMount) {
        // A bind mount works on a single file too, so the one row locks the log alone and the
        // other the entire program folder.
        const QString target = surroundings == QLatin1String("locked log") ? errorLog : programFolder;
        // The target is $1, and after the shift the program and its arguments remain. exec
        // replaces the shell, so the exit code, a crash signal and a kill all concern the program
        // itself.
        command = m_readOnlyMount
            + QStringList {"sh", "-c",
                           "mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" && shift && exec "
                           "\"$@\"",
                           "sh", target}
            + command;
    }

    // Documents of earlier rows are still in the folder, so new ones are found by comparison.
    const QStringList pdfsBefore = pdfFiles();
    std::optional<FifoWatch> fifo;
    // Only these two sets contain the name that points at the FIFO. The watch has to stand before
    // the child starts, or an early opening would go unseen.
    if (set == QLatin1String("markup names") || set == QLatin1String("hostile"))
        fifo.emplace(fifoPath());
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(command.first(), command.mid(1));
    QVERIFY2(child.waitForStarted(10000), qPrintable(child.errorString()));
    // The table gives seconds, QProcess wants milliseconds. A child that overstays is stopped
    // before its output is read.
    const bool finished = child.waitForFinished(timeout * 1000);
    if (!finished)
        stopProcess(child);
    const QByteArray out = child.readAllStandardOutput();
    const QByteArray err = child.readAllStandardError();
    // Takes what follows the last marker, up to the end of that line. From "sweep: step start",
    // "sweep: step click" and a later warning it gets "click".
    const QString lastStep =
        QString::fromLocal8Bit(err).section(QStringLiteral("sweep: step "), -1).section(u'\n', 0, 0);
    const QString errTail = QString::fromLocal8Bit(err.right(3000));
    QVERIFY2(
        finished,
        qPrintable(QStringLiteral("hung for %1 s in step \"%2\"\n%3").arg(timeout).arg(lastStep, errTail)));
    // The checks go from the gravest to the mildest: hung, crashed, no report. A failure then
    // names its real cause instead of a missing value further down.
    QVERIFY2(child.exitStatus() == QProcess::NormalExit,
             qPrintable(QStringLiteral("crashed in step \"%1\"\n%2").arg(lastStep, errTail)));
    const qsizetype mark = out.lastIndexOf(kResultMark);
    QVERIFY2(mark >= 0,
             qPrintable(QStringLiteral("no report (exit code %1)\n%2").arg(child.exitCode()).arg(errTail)));
    const QJsonObject seen = QJsonDocument::fromJson(out.mid(mark + kResultMark.size()).trimmed()).object();

    QStringList timings;
    QStringList shown;
    // Flattens the messages of all steps into one list in the order shown, each with its step in
    // front, to be compared with the row's list.
    for (const QJsonValue &s : seen["steps"].toArray()) {
        timings << QStringLiteral("%1 %2 ms").arg(s["step"].toString()).arg(s["ms"].toDouble());
        for (const QJsonValue &m : s["messages"].toArray())
            shown << messageLine(s.toObject(), m);
    }
    qInfo().noquote() << "fonts" << seen["fonts"].toInt() << "| pages" << seen["pages"].toInt() << "|"
                      << seen["caption"].toString() << "| names" << seen["names"].toVariant().toStringList()
                      << "| width" << seen["innerWidth"].toDouble() << seen["narrowInnerWidth"].toDouble()
                      << "| max left" << seen["maxLeft"].toDouble() << "| clicked"
                      << seen["clicked"].toString() << seen["clickedLeft"].toDouble()
                      << "| arrow clicks to the last button" << seen["arrowClicks"].toInt() << "|" << shown
                      << "|" << timings.join(QStringLiteral(", "));

    // Tested ahead of the faults, because it names the cause where other failures might merely be
    // its result.
    if (fifo)
        QVERIFY2(!fifo->opened(), "a family name was read as markup and the file of its image opened");
#if defined(__SANITIZE_ADDRESS__)
    peakMb = 0; // the sanitizer's shadow memory and quarantine are no part of the program's
#endif
    if (peakMb > 0) {
        qInfo() << "peak resident memory" << seen["peakKb"].toInt() / 1024 << "MB";
        // The limit is in megabytes and the figure in kilobytes, so 200 becomes 204,800. The lower
        // bound catches the -1 of a peak that could not be read.
        QVERIFY2(seen["peakKb"].toInt() > 0 && seen["peakKb"].toInt() < peakMb * 1024,
                 qPrintable(QStringLiteral("%1 KB at the peak").arg(seen["peakKb"].toInt())));
    }
    // Prints every fault on its own line, followed by the end of the child's stderr.
    QVERIFY2(seen["faults"].toArray().isEmpty(),
             qPrintable(seen["faults"].toVariant().toStringList().join(u'\n') + u'\n' + errTail));
    QCOMPARE(child.exitCode(), 0);
    QVERIFY(seen["ended"].toBool());
    QCOMPARE(seen["fonts"].toInt(), fonts);
    QCOMPARE(seen["screenFontCount"].toInt(), fonts);
    if (!names.isEmpty()) {
        // Names equal but for letter case stand in the order fontconfig found them.
        QStringList listed = seen["names"].toVariant().toStringList();
        // Both sides are sorted by the same rule, so this compares contents alone. The list's own
        // order was already checked in the child by checkLayout().
        listed.sort();
        names.sort();
        QCOMPARE(listed, names);
    }
    // Tested first, since the loop below uses the same index for both lists.
    QCOMPARE(shown.size(), messages.size());
    for (qsizetype i = 0; i < messages.size(); ++i)
        QVERIFY2(matches(messages[i], shown[i]), qPrintable(shown[i]));

    // What the row left behind.
    const QString documents = home + QStringLiteral("/Documents");
    // The program must still name the folder it would use but not create it. The same goes for the
    // folder that is configured but missing; where Documents exists, a Typorama folder must appear
    // inside it.
    if (surroundings == QLatin1String("no documents")) {
        QCOMPARE(seen["documents"].toString(), documents);
        QVERIFY(!QFileInfo::exists(documents));
    } else if (surroundings == QLatin1String("documents missing")) {
        QCOMPARE(seen["documents"].toString(), home + QStringLiteral("/gone/Papers"));
        QVERIFY(!QFileInfo::exists(home + QStringLiteral("/gone")));
    } else {
        QVERIFY(QFileInfo(documents + QStringLiteral("/Typorama")).isDir());
    }
    if (!m_rootFolderExisted)
        QVERIFY2(!QFileInfo::exists(QStringLiteral("/Typorama")), "a Typorama folder was made at the root");
    // The program keeps its folder with a closing slash.
    QCOMPARE(seen["appFolder"].toString(), programFolder + u'/');

    QByteArray log;
    if (QFile f(errorLog); f.open(QIODevice::ReadOnly))
        log = f.readAll();
    if (surroundings == QLatin1String("read-only log")) {
        // The log is made writable again and takes the report after the old one.
        const QString report = shown.first().section(u'|', 2);
        // The report is the third field of the message and everything after it. What was shown to
        // the user must be, byte for byte, what was added to the log.
        QCOMPARE(log, oldLog + report.toLocal8Bit());
        QVERIFY(QFileInfo(errorLog).permissions() & QFile::WriteOwner);
    } else if (surroundings == QLatin1String("locked log")) {
        // A log that cannot be unlocked stays as it was, and the message on screen is the one
        // place where the error appears.
        QCOMPARE(log, oldLog);
    } else {
        // Elsewhere no log may exist: in the unwritable folder because it cannot be made, in the
        // other rows because nothing should have gone wrong. Its text is printed if there is one.
        QVERIFY2(!QFileInfo::exists(errorLog), log.constData());
    }

    if (surroundings == QLatin1String("wide screen")) {
        // First the premise, that the window really is wider than 32,767 twips, and then that a
        // label stands beyond that point and the click reached it.
        QVERIFY2(seen["innerWidth"].toDouble() > 32767,
                 qPrintable(QString::number(seen["innerWidth"].toDouble())));
        QVERIFY2(seen["maxLeft"].toDouble() > 32767, "no column beyond 32,767 twips");
        QVERIFY(seen["clickedLeft"].toDouble() > 32767);
    }
    if (surroundings == QLatin1String("browser")) {
        QStringList opened;
        QDeadlineTimer deadline(10000);
        // The opener is a separate process and may still be writing after the program has ended,
        // so the file is read again until two lines are there or 10 seconds have passed.
        while (opened.size() < 2 && !deadline.hasExpired()) {
            QTest::qWait(50);
            if (QFile f(urlLog); f.open(QIODevice::ReadOnly))
                opened = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
        }
        QCOMPARE(opened, (QStringList {sitePage("about.htm"), sitePage("downloads.htm")}));
    }

    // A print step that showed no message put one page on the test printer, every label on it.
    const bool printed = steps.split(u',').contains(QLatin1String("print")) && messages.isEmpty();
    QStringList added;
    // A printing row gets a minute, because the print system finishes the document on its own
    // time. In other rows the loop makes a single pass, which is enough to see that nothing was
    // printed.
    QDeadlineTimer deadline(printed ? 60000 : 0);
    do {
        added.clear();
        for (const QString &f : pdfFiles()) {
            if (!pdfsBefore.contains(f))
                added << QDir(qEnvironmentVariable("TYPORAMA_PDF_OUT")).filePath(f);
        }
        // A file shows up in the folder before it is complete, so its end mark decides when to
        // stop waiting.
        if (!printed || (!added.isEmpty() && isCompletePdf(added.first())))
            break;
        QTest::qWait(100);
    } while (!deadline.hasExpired());
    // Tells a missing document from a surplus one; rows that should not print are held to 0.
    QCOMPARE(added.size(), printed ? 1 : 0);
    if (printed) {
        QVERIFY2(isCompletePdf(added.first()), "the printed document never ended");
        const QString text = run(QStringLiteral("pdftotext"), {"-layout", added.first(), "-"});
        // A damaged face's glyph may get lost in the print system's conversions (the truncated
        // file's "H", near the sheet's left edge): the rest of the word still counts.
        QCOMPARE(int(text.count(kSampleWord.mid(1))), seen["printedLabels"].toInt());
        // pdftotext ends each page with a form feed, so a count of one means one page.
        QCOMPARE(int(text.count(u'\f')), 1);
    }
}

int main(int argc, char *argv[])
{
    // argv[2] is read in the child, hence at least three arguments. The branch comes before the
    // application object below, because the child creates a QApplication of its own and a process
    // can have one application object at a time.
    if (argc >= 3 && qstrcmp(argv[1], kChildFlag) == 0)
        return runChild(argc, argv);
    // The parent opens no windows, so the core application is enough and it needs no display
    // itself.
    QCoreApplication app(argc, argv);
    TestReliability test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_reliability.moc"
