// SPDX-License-Identifier: MIT
#include "modInstall.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>

#include "engine/FontEngine.h"
#include "engine/FontWatcher.h"
#include "fonts/FontInstall.h"
#include "fonts/FontPages.h"
#include "fonts/frmMain.h"
#include "fonts/modDisplay.h"
#include "fonts/modFonts.h"
#include "shell/MessageBox.h"

namespace {

// Files named in the message; the others are counted.
constexpr int kListedFailures = 20;

// Looks the text up in the same "modInstall" context that the QT_TRANSLATE marks name, so marked
// texts are found again. With n of 0 or more, %n becomes that number and picks the plural form;
// the default -1 leaves the text without a count.
QString tx(const char *text, int n = -1)
{
    return QCoreApplication::translate("modInstall", text, nullptr, n);
}

// Qt reads the installed fonts again: they changed while the program runs. It reads its list again
// after a change of the fonts it was given: one given and taken back.
void refreshQtFontList()
{
    // With no face for the fallback family there is no file to hand to Qt, and its list stays as
    // it was.
    const std::optional<FaceRef> face =
        FontEngine::instance().faceFor(FontEngine::instance().fallbackFamily());
    if (!face)
        return;
    const int id = QFontDatabase::addApplicationFont(QFile::decodeName(face->file));
    // addApplicationFont returns -1 when it could not load the file; then nothing was given and
    // nothing is taken back.
    if (id >= 0)
        QFontDatabase::removeApplicationFont(id);
}

// Filled file by file in mnuFileInstall_Click and read once by report(). The entries of failures
// are finished lines, name and reason, in the order the files were tried.
struct Tally {
    int copied = 0;
    int same = 0;
    int kept = 0;
    QStringList failures;
};

// The line about copied files is there even for 0, so the message is never empty; the other counts
// appear only above 0.
QString report(const Tally &t)
{
    QStringList lines;
    lines << tx(QT_TRANSLATE_N_NOOP("modInstall", "Installed %n font files for you."), t.copied);
    if (t.same > 0)
        lines << tx(QT_TRANSLATE_N_NOOP("modInstall", "%n font files were installed already."), t.same);
    if (t.kept > 0)
        lines << tx(QT_TRANSLATE_N_NOOP("modInstall", "%n installed font files were kept as they were."),
                    t.kept);
    // The empty string joins in as a blank line that sets the failures apart. With 23 failures, 20
    // are named and the last line counts 3.
    if (!t.failures.isEmpty()) {
        lines << QString() << tx(QT_TRANSLATE_NOOP("modInstall", "These font files could not be installed:"));
        for (qsizetype i = 0; i < t.failures.size() && i < kListedFailures; ++i)
            lines << t.failures[i];
        if (t.failures.size() > kListedFailures)
            lines << tx(QT_TRANSLATE_N_NOOP("modInstall", "and %n more"),
                        int(t.failures.size() - kListedFailures));
    }
    return lines.join(QLatin1Char('\n'));
}

// A name from a file as one line of a message: no line breaks, no bidi controls reaching out.
QString oneLine(QString name)
{
    for (QChar &c : name) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char('?');
    }
    return QChar(0x2068) + name + QChar(0x2069);
}

// Any result other than Yes comes back as false.
bool askReplace(const QString &name)
{
    return MsgBox(tx(QT_TRANSLATE_NOOP("modInstall", "Replace the installed %1?")).arg(oneLine(name)),
                  kAppTitle, MsgButtons::YesNo)
        == MsgResult::Yes;
}

} // namespace

void mnuFileInstall_Click()
{
    const FontPages &pages = FontPages::instance();
    if (!pages.showsOpenedFiles())
        return;
    const QString folder = FontInstall::userFontFolder();
    Tally tally;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (const QString &file : pages.openedFiles()) {
        // The question is asked from inside installFile, so the wait cursor comes off while it is
        // open and goes back on afterwards. Override cursors are a stack: the pair keeps it at one
        // entry, which the restore after the loop removes.
        const FontInstall::Result r = FontInstall::installFile(file, folder, [](const QString &name) {
            QApplication::restoreOverrideCursor();
            const bool yes = askReplace(name);
            QApplication::setOverrideCursor(Qt::WaitCursor);
            return yes;
        });
        switch (r.outcome) {
        case FontInstall::Outcome::Copied:
            ++tally.copied;
            break;
        case FontInstall::Outcome::Same:
            ++tally.same;
            break;
        case FontInstall::Outcome::Kept:
            ++tally.kept;
            break;
        case FontInstall::Outcome::Failed:
            // The two-argument arg() fills both places in one pass, so a "%2" within a file name
            // is not taken for the place of the reason.
            tally.failures << tx(QT_TRANSLATE_NOOP("modInstall", "%1: %2")).arg(oneLine(r.name), r.reason);
            break;
        }
    }
    // "Show Installed Fonts" lists them from now on.
    if (tally.copied > 0)
        ReloadInstalledFonts();
    QApplication::restoreOverrideCursor();
    MsgBox(report(tally));
}

// The label and page on view are noted before the reload, because the labels are numbered by the
// family list that is about to be replaced.
void ReloadInstalledFonts()
{
    FontPages &pages = FontPages::instance();
    const int current = pages.currentLabel();
    // The family name is kept rather than the label number: one new family sorted ahead of it
    // turns label 12 into label 13.
    const QString family = current >= 0 ? pages.lblFont(current).FontName : QString();
    const int page = pages.shownPage();
    if (!FontEngine::instance().reloadInstalled())
        return;
    // The names are sorted anew before setFamilies reads them through SortedFamilyNames.
    SortFamilyNamesAgain();
    refreshQtFontList();
    pages.setFamilies(SortedFamilyNames());
    const frmMain *frame = frmMain::instance();
    if (pages.showsOpenedFiles() || !frame || !frame->firstLayoutDone())
        return;
    // shownPage and pageOfLabel count from 0, RebuildPages and ShowPage from 1, hence the + 1.
    RebuildPages(false, page + 1);
    const int again = int(pages.families().indexOf(family));
    if (family.isEmpty() || again < 0)
        return;
    // The family may have landed on another page as others came or went; the page is turned only
    // when it differs from the one on view.
    if (const int itsPage = pages.pageOfLabel(again); itsPage >= 0 && itsPage != pages.shownPage())
        ShowPage(itsPage + 1);
    pages.setCurrentLabel(again);
}

void WatchInstalledFonts()
{
    // One watcher serves the whole run: a second call finds it and returns, so the signal is not
    // connected twice.
    static FontWatcher *watcher = nullptr;
    if (watcher)
        return;
    watcher = new FontWatcher(qApp);
    QObject::connect(watcher, &FontWatcher::fontsChanged, watcher, [] {
        ReloadInstalledFonts();
        watcher->watch(); // folders may have come or gone
    });
    watcher->watch();
}
