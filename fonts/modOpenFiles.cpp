// SPDX-License-Identifier: MIT
#include "modOpenFiles.h"

#include <QApplication>
#include <QCoreApplication>

#include <utility>

#include "engine/FontFiles.h"
#include "engine/OwnedFaces.h"
#include "fonts/FontPages.h"
#include "fonts/frmMain.h"
#include "fonts/modDisplay.h"
#include "shell/FileDialog.h"
#include "shell/MessageBox.h"

namespace {

// Names listed in the message; the others are counted.
constexpr int kListedNames = 20;

QString g_messageAfterFirstPage;

QString tx(const char *text)
{
    return QCoreApplication::translate("modOpenFiles", text);
}

// A file name as one line of a message: its control characters (a name may hold a line break)
// shown as "?", and its bidi controls kept from turning the lines around.
QString nameLine(const QString &name)
{
    QString shown = name;
    for (QChar &c : shown) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char('?');
    }
    return QChar(0x2068) + shown + QChar(0x2069);
}

FontFiles::Scan scanFiles(const QStringList &paths)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FontFiles::Scan scan = FontFiles::scan(paths);
    QApplication::restoreOverrideCursor();
    return scan;
}

// Gives the model the families of the font files scanned, or the installed ones when there are
// none. Returns the message about the files that are not fonts, empty when every file is one.
QString showScanned(const FontFiles::Scan &scan)
{
    FontPages &pages = FontPages::instance();
    const bool noneIsFont = scan.fontFiles.isEmpty();
    // The copies Qt was given of the files shown before are not needed any more.
    OwnedFaces::instance().dropUnused();
    if (noneIsFont)
        pages.showInstalledFonts();
    else
        pages.showOpenedFonts(scan.faces, scan.fontFiles);
    if (scan.badFiles.isEmpty() && !noneIsFont && !scan.tooMany)
        return QString();
    return NotFontsMessage(scan.badFiles, noneIsFont, scan.tooMany);
}

void showFamiliesNow()
{
    frmMain *frame = frmMain::instance();
    if (!frame)
        return;
    frame->showFamilies(FontPages::instance().families());
    // Before the first layout, that layout shows them.
    if (frame->firstLayoutDone())
        RebuildPages(true);
}

} // namespace

QString FontFileFilter()
{
    QStringList patterns;
    for (const QString &suffix : FontFiles::suffixes())
        patterns << QStringLiteral("*.") + suffix;
    return tx(QT_TRANSLATE_NOOP("modOpenFiles", "Font files (%1)")).arg(patterns.join(QLatin1Char(' ')))
        + QStringLiteral(";;") + tx(QT_TRANSLATE_NOOP("modOpenFiles", "All files (*)"));
}

QString NotFontsMessage(const QStringList &badFiles, bool noneIsFont, bool tooMany)
{
    QStringList lines;
    if (!badFiles.isEmpty()) {
        lines << (noneIsFont ? tx(
                      QT_TRANSLATE_NOOP("modOpenFiles", "None of these files is a font Typorama can show:"))
                             : tx(QT_TRANSLATE_NOOP("modOpenFiles",
                                                    "These files are not fonts Typorama can show:")));
        for (qsizetype i = 0; i < badFiles.size() && i < kListedNames; ++i)
            lines << nameLine(badFiles[i]);
        if (badFiles.size() > kListedNames)
            lines << QCoreApplication::translate("modOpenFiles", "and %n more", nullptr,
                                                 int(badFiles.size() - kListedNames));
    } else if (noneIsFont) {
        lines << tx(QT_TRANSLATE_NOOP("modOpenFiles", "No font files were found there."));
    }
    if (tooMany)
        lines << QString()
              << tx(QT_TRANSLATE_NOOP("modOpenFiles", "Only the first %1 files were read."))
                     .arg(FontFiles::kMaxFiles);
    if (noneIsFont)
        lines << QString() << tx(QT_TRANSLATE_NOOP("modOpenFiles", "The installed fonts are shown."));
    return lines.join(QLatin1Char('\n'));
}

void OpenFontFiles(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    const bool openedBefore = FontPages::instance().showsOpenedFiles();
    const FontFiles::Scan scan = scanFiles(paths);
    const QString message = showScanned(scan);
    // With nothing to open, installed fonts on view stay as they are, their sample text too.
    if (!scan.fontFiles.isEmpty() || openedBefore)
        showFamiliesNow();
    const frmMain *frame = frmMain::instance();
    if (message.isEmpty())
        return;
    if (frame && frame->firstLayoutDone())
        MsgBox(message);
    else
        g_messageAfterFirstPage = message;
}

void OpenFontFilesAtStart(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    g_messageAfterFirstPage = showScanned(FontFiles::scan(paths));
}

void ShowOpenFilesMessage()
{
    const QString message = std::exchange(g_messageAfterFirstPage, QString());
    if (!message.isEmpty())
        MsgBox(message);
}

void mnuFileOpen_Click()
{
    const QStringList files = askOpenFileNames(
        frmMain::instance(), tx(QT_TRANSLATE_NOOP("modOpenFiles", "Open Font Files")), FontFileFilter());
    OpenFontFiles(files);
}

void mnuFileInstalled_Click()
{
    if (!FontPages::instance().showsOpenedFiles())
        return;
    OwnedFaces::instance().dropUnused();
    FontPages::instance().showInstalledFonts();
    showFamiliesNow();
}
