// SPDX-License-Identifier: MIT
#include "modStart.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QScreen>
#include <QStandardPaths>

#include <utility>

#include "app/Composition.h"
#include "app/StartAhead.h"
#include "engine/FontEngine.h"
#include "fonts/FontPages.h"
#include "fonts/frmMain.h"
#include "fonts/modFind.h"
#include "fonts/modFonts.h"
#include "fonts/modInstall.h"
#include "fonts/modOpenFiles.h"
#include "shell/Icons.h"
#include "shell/SystemFonts.h"
#include "shell/ViewState.h"
#include "shell/modNoCase.h"

QString folderWithSeparator(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

void PrepareApplication()
{
    ComposeProgram();
    QApplication::setApplicationName(QStringLiteral("Typorama"));
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                            .arg(TYPORAMA_VERSION_MAJOR)
                                            .arg(TYPORAMA_VERSION_MINOR)
                                            .arg(TYPORAMA_VERSION_PATCH));
    QApplication::setWindowIcon(Icons::appIcon());
    // Ties our windows to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(TYPORAMA_APP_ID));
    QApplication::setQuitOnLastWindowClosed(false); // closing the frame is the one way out
    // Without a desktop theme the default font is a generic name ("Sans Serif"), which Qt
    // resolves by looking at every installed family: with thousands of fonts a noticeable pause.
    // The family that fontconfig gives for it is the same face, named outright; a theme's own
    // installed family stays as it is.
    QFont font = QApplication::font();
    const QString family = fontconfigFamily(font.family());
    if (!family.isEmpty() && family != font.family()) {
        font.setFamilies({family});
        QApplication::setFont(font);
    }
}

void PrepareStart()
{
    viewState.AppFolder = folderWithSeparator(QCoreApplication::applicationDirPath());

    // Without a documents folder nothing is made: never a "Typorama" at the file-system root.
    const QString documents = SpecialFolderPath(kFolderPersonalDocuments);
    if (!documents.isEmpty()) {
        const QString d = folderWithSeparator(documents);
        if (!FolderExists(d, QStringLiteral("Typorama")))
            QDir().mkdir(d + QStringLiteral("Typorama")); // one level; a failure is not an error here
    }

    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        viewState.TwipsPerPixelX = float(1440.0 / screen->logicalDotsPerInchX());
        viewState.TwipsPerPixelY = float(1440.0 / screen->logicalDotsPerInchY());
        viewState.DevicePixelRatio = screen->devicePixelRatio();
    }
}

namespace {
QString storePath()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return cache.isEmpty() ? QString() : cache + QStringLiteral("/typorama/label-metrics");
}
} // namespace

void BeginStart()
{
    StartLoadingFonts(storePath());
}

void Main(const QStringList &files)
{
    ComposeProgram();
    PrepareStart();
    // The catalogue, the label sizes and images kept from an earlier start, and then page 1's
    // images are read and made on a thread of their own while the frame is built (Qt fills its own
    // font database for the frame's first text meanwhile). The frame's load step waits for them
    // before it lists the families.
    // Files on the command line are opened once the engine is the UI thread's alone: the installed
    // fonts' page 1 is not made ahead then.
    if (!LoadingFonts())
        BeginStart();
    const FirstPageGuess firstPage = GuessFirstPage();
    StartFirstPage(files.isEmpty() ? firstPage : FirstPageGuess {});
    const QString cache = storePath();
    static bool savedOnQuit = false;
    if (!cache.isEmpty() && !std::exchange(savedOnQuit, true))
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp,
                         [] { FontEngine::instance().saveMeasurements(); });
    // Only page 1 is made while the frame comes up; what the user may want next waits for them.
    PrepareAheadOnFirstInput();
    frmMain *frame = frmMain::load();
    FinishLoadingFonts();
    if (!files.isEmpty()) {
        OpenFontFilesAtStart(files);
        PrepareFirstPageAhead(firstPage, FontPages::instance().families());
    }
    // Fonts installed or removed while the program runs are seen.
    WatchInstalledFonts();
    ConnectFindBar(frame->findBarWidget());
    frame->show();
}
