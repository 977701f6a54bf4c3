// SPDX-License-Identifier: MIT
#include "modFontInfo.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>

#include "engine/FontEngine.h"
#include "engine/FontInfo.h"
#include "fonts/FontPages.h"
#include "info/FontInfoText.h"
#include "info/frmInfo.h"
#include "shell/MessageBox.h"
#include "shell/PlainText.h"
#include "shell/UrlOpener.h"

// Finds the styles to show and opens the window on them; the two label functions reduce a label to
// its family name and end here as well. Faces of opened files are tried first, and installed ones
// only when those yield none. The window is filled before it is shown, and a minimized one is
// restored without losing a maximized state. The last two functions open a web address or a folder
// and report a failure in a message box.
void ShowFontInformation(const QString &family, const QString &sampleText, bool bold, bool italic)
{
    // A family of the font files opened is shown with their faces, not an installed namesake's.
    std::vector<FaceStyle> styles = familyStyles(family, FontEngine::instance().openedFaces());
    if (styles.empty())
        styles = familyStyles(family);
    const int first =
        FontInfoText::preferredStyle(styles, FontEngine::instance().faceOf(family), bold, italic);
    frmInfo *f = frmInfo::load();
    f->showFamily(family, std::move(styles), FontInfoText::sampleLine(sampleText), first);
    // Above the sample window while it is shown, as a message box would be.
    f->followTopmostWindows();
    f->setWindowState(f->windowState() & ~Qt::WindowMinimized);
    f->show();
    f->raise();
    f->activateWindow();
}

void ShowLabelInformation(int index, const QString &sampleText)
{
    const FontPages &pages = FontPages::instance();
    if (index < 0 || index > pages.lblFontUBound() || !pages.isLabelLoaded(index))
        return;
    ShowFontInformation(pages.lblFont(index).FontName, sampleText);
}

void ShowCurrentLabelInformation(const QString &sampleText)
{
    const FontPages &pages = FontPages::instance();
    int index = pages.currentLabel();
    // Without any visible label the index stays negative, and ShowLabelInformation returns at
    // once.
    if (index < 0 && !pages.visibleLabels().empty())
        index = pages.visibleLabels().front();
    ShowLabelInformation(index, sampleText);
}

void OpenFontAddress(const QUrl &address)
{
    // Checked here too, whatever the caller passes. A refused address is dropped silently, while
    // one that fails to open gets a message.
    const QUrl web = FontInfoText::webAddress(address.toString());
    if (!web.isValid())
        return;
    if (!OpenAddress(web))
        MsgBox(QCoreApplication::translate("modFontInfo", "Could not connect to the link %1.")
                   .arg(web.toString()));
}

void ShowFontFile(const QString &path)
{
    // Only the folder is passed on: /fonts/a.ttf opens /fonts.
    const QString folder = QFileInfo(path).absolutePath();
    if (!OpenAddress(QUrl::fromLocalFile(folder)))
        MsgBox(QCoreApplication::translate("modFontInfo", "Could not open the folder %1.")
                   .arg(isolated(folder)));
}
