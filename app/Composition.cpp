// SPDX-License-Identifier: MIT
#include "Composition.h"

#include "app/StartAhead.h"
#include "fonts/FontPages.h"
#include "fonts/FontsAccessible.h"
#include "fonts/frmFonts.h"
#include "fonts/frmMain.h"
#include "fonts/modDisplay.h"
#include "fonts/modFonts.h"
#include "fonts/modInstall.h"
#include "fonts/modOpenFiles.h"
#include "help/modInfo.h"
#include "info/frmInfo.h"
#include "info/modFontInfo.h"
#include "print/modPrint.h"
#include "sample/frmSample.h"
#include "sample/modSampling.h"
#include "shell/Forms.h"
#include "shell/GraphicalButton.h"
#include "shell/ViewState.h"

#include <QTimer>

namespace {

// The text the font information window draws its styles in: the sample window's, while it is open.
QString sampleWindowText()
{
    // Looked up anew at every call, so the text is the one that stands at the moment of the
    // command. With no sample window the result is a null QString, and the caller passes it on as
    // it is.
    const frmSample *sample = frmSample::instance();
    return sample ? sample->sampleText(viewState.SampleTarget) : QString();
}

// The frame is the context object of every connection here, so they end when it is destroyed and
// nothing has to disconnect them. Nothing guards against a second call for the same frame: each
// handler would then run twice per signal.
void connectFrame(frmMain *frame)
{
    QObject::connect(frame, &frmMain::fontWindowWanted, frame, [frame] {
        // Has to come first: until the loader thread is joined, it may still be using the font
        // engine that SortedFamilyNames reads. The join cannot hang on a missing first page guess,
        // as FinishLoadingFonts gives an empty one when none was given.
        FinishLoadingFonts();
        FontPages &pages = FontPages::instance();
        frmFonts *fonts = frmFonts::load(frame->fontsArea());
        // The font window's load step: the font list, read once per run.
        pages.setFamilies(SortedFamilyNames());
        // Filled from the model, after setFamilies, so that the frame's list and the pages hold
        // the same families.
        frame->showFamilies(pages.families());
        fonts->Show();
        QWidget::setTabOrder(fonts, frame->cmdPage(0));
    });
    QObject::connect(frame, &frmMain::layoutWanted, frame, &LayOutForFrame);
    QObject::connect(frame, &frmMain::pageButtonClicked, frame, &PageButtonClicked);
    QObject::connect(frame, &frmMain::scrolled, frame, [](bool dragged) {
        if (dragged)
            VScroll1_Scroll();
        else
            VScroll1_Change();
    });
    QObject::connect(frame, &frmMain::openFilesRequested, frame, &mnuFileOpen_Click);
    QObject::connect(frame, &frmMain::installedFontsRequested, frame, &mnuFileInstalled_Click);
    QObject::connect(frame, &frmMain::installForMeRequested, frame, &mnuFileInstall_Click);
    QObject::connect(frame, &frmMain::filesDropped, frame, &OpenFontFiles);
    // What the files of the command line brought is told once page 1 is painted.
    QObject::connect(
        frame, &frmMain::firstLayoutFinished, frame, [] { QTimer::singleShot(0, &ShowOpenFilesMessage); },
        Qt::QueuedConnection);
    QObject::connect(frame, &frmMain::printPageRequested, frame, &PrintThisPage);
    QObject::connect(frame, &frmMain::resetLabelsRequested, frame, &ResetLabels);
    // A lambda, so that the sample text is read when the command comes and not when the connection
    // is made.
    QObject::connect(frame, &frmMain::fontInformationRequested, frame,
                     [] { ShowCurrentLabelInformation(sampleWindowText()); });
    QObject::connect(frame, &frmMain::normalDisplayRequested, frame, &NormalDisplay);
    QObject::connect(frame, &frmMain::printableDisplayRequested, frame, &PrintableDisplay);
    QObject::connect(frame, &frmMain::onlyFontsWithTextRequested, frame, &OnlyFontsWithText);
    QObject::connect(frame, &frmMain::helpContentsRequested, frame, &ShowHelpContents);
    QObject::connect(frame, &frmMain::softwareVersionRequested, frame, &ShowSoftwareVersion);
    QObject::connect(frame, &frmMain::aboutUsRequested, frame, &OpenAboutPage);
    QObject::connect(frame, &frmMain::moreProductsRequested, frame, &OpenProductsPage);
}

void connectFonts(frmFonts *fonts)
{
    QObject::connect(fonts, &frmFonts::labelClicked, fonts, &lblFont_Click);
    QObject::connect(fonts, &frmFonts::scrollKeyPressed, fonts, &frmFonts_KeyDown);
    QObject::connect(fonts, &frmFonts::moveRequested, fonts, &MoveCurrentLabel);
    // The label is the one whose index the signal carries; the frame's command of the same name
    // passes no index.
    QObject::connect(fonts, &frmFonts::fontInformationRequested, fonts,
                     [](int index) { ShowLabelInformation(index, sampleWindowText()); });
}

void connectSample(frmSample *sample)
{
    QObject::connect(sample, &frmSample::sampleAllRequested, sample, &cmdSampleAll_Click);
    // The captured pointer cannot dangle: the sample window is also the context object, so the
    // connection goes with it. Name, text, bold and italic are all read for the one area the
    // signal names.
    QObject::connect(sample, &frmSample::fontInformationRequested, sample, [sample](int area) {
        ShowFontInformation(sample->sampleFontName(area), sample->sampleText(area), sample->sampleBold(area),
                            sample->sampleItalic(area));
    });
}

void connectInfo(frmInfo *info)
{
    QObject::connect(info, &frmInfo::addressOpenRequested, info, &OpenFontAddress);
    QObject::connect(info, &frmInfo::showFileRequested, info, &ShowFontFile);
}

// The casts work only on a finished object. Called from the constructor of Form, before the
// derived part exists, each would give null and the window would stay unconnected without any
// error. A form of another type is left as it is, so a new window with signals needs its own
// branch here.
void connectForm(Form *form)
{
    if (auto *frame = dynamic_cast<frmMain *>(form))
        connectFrame(frame);
    else if (auto *fonts = dynamic_cast<frmFonts *>(form))
        connectFonts(fonts);
    else if (auto *sample = dynamic_cast<frmSample *>(form))
        connectSample(sample);
    else if (auto *info = dynamic_cast<frmInfo *>(form))
        connectInfo(info);
}

} // namespace

void ComposeProgram()
{
    // PrepareApplication and Main both call this function. Without the flag the second call would
    // connect the model's signals again, and one change of families would fill the frame's list
    // twice.
    static bool composed = false;
    if (composed)
        return;
    composed = true;
    installFontsAccessibleFactory();
    // Set before Main loads the frame: a form made while no hook is set would never get its
    // handlers.
    Forms::setMadeHook(&connectForm);
    FontPages &pages = FontPages::instance();
    // The new captions are made ahead for the pages around the one on view.
    QObject::connect(&pages, &FontPages::captionsChanged, &pages, &PrepareInkAhead);
    // Another sample text while only the fonts that have the text are shown: those that have this one.
    QObject::connect(&pages, &FontPages::shownFamiliesOutdated, &pages, [] { RebuildPages(); });
    // Other families shown: the frame's list and menus, and the sample window's face list.
    QObject::connect(&pages, &FontPages::familiesChanged, &pages, [] {
        const FontPages &shown = FontPages::instance();
        // The families can change while either window is missing, so each is looked up and tested
        // on its own; the sample window is brought up to date even when there is no frame.
        if (frmMain *frame = frmMain::instance()) {
            frame->showFamilies(shown.families());
            frame->setOpenedFilesMenus(shown.showsOpenedFiles());
        }
        if (frmSample *sample = frmSample::instance())
            sample->reloadFontEntries();
    });
}
