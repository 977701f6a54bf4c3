// SPDX-License-Identifier: MIT
#include "modSampling.h"

#include <QComboBox>
#include <QCoreApplication>

#include <algorithm>

#include "fonts/frmFonts.h"
#include "fonts/modFonts.h"
#include "sample/frmSample.h"
#include "shell/SortedListBox.h"
#include "shell/ViewState.h"
#include "shell/frmMain.h"

namespace {

// Turns the target area to the clicked face. Bold and italic stay only where their toggle is down.
void giveFace(frmSample *f, int t, const QString &name)
{
    f->setSampleFontName(t, name);
    if (!viewState.SampleBold.at(std::size_t(t)))
        f->setSampleBold(t, false);
    if (!viewState.SampleItalic.at(std::size_t(t)))
        f->setSampleItalic(t, false);
}

} // namespace

void lblFont_Click(int index)
{
    const frmFonts *fonts = frmFonts::instance();
    if (!fonts || index < 0 || index > fonts->lblFontUBound())
        return;
    const QString name = fonts->lblFont(index).FontName;
    const QString caption = fonts->lblFont(index).Caption;

    frmSample *f = nullptr;
    if (viewState.SampleOpen) {
        f = frmSample::load();
        const int t = viewState.SampleTarget;
        giveFace(f, t, name);
        f->setSamplingCaption(name);
        f->setFontNameCaption(t, name);
        viewState.FontTotal = frmMain::load()->lstFonts->ListCount();
        const int entries = std::min(viewState.FontTotal, f->cmbFonts->count());
        for (int i = 0; i < entries; ++i) {
            if (f->cmbFonts->itemText(i) == name) {
                f->setCmbFontsListIndex(i);
                break;
            }
        }
    } else {
        f = frmSample::load();
        const int t = viewState.SampleTarget;
        giveFace(f, t, name);
        f->setSamplingCaption(name);
        f->setFontNameCaption(t, name);
        // A label that does not show its own name shows the sample text put on all labels.
        f->setSampleText(t, caption != name ? caption : DefaultSampleText);
        f->show();
    }
    if (f->windowState() & Qt::WindowMinimized)
        f->setWindowState(f->windowState() & ~Qt::WindowMinimized);
}

void cmdSampleAll_Click()
{
    frmSample *f = frmSample::load();
    f->setWindowState(f->windowState() | Qt::WindowMinimized);
    const QString text = f->sampleText(viewState.SampleTarget);
    frmFonts *fonts = frmFonts::load();
    fonts->cancelInkAhead(true); // every caption changes
    const int n = std::min(viewState.FontTotal, fonts->lblFontUBound() + 1);
    if (viewState.LabelCaptions.size() < n)
        viewState.LabelCaptions.resize(n);
    for (int i = 0; i < n; ++i) {
        // Settle the size the label has now; it keeps its height once it stops sizing itself.
        fonts->labelHeight(i);
        fonts->setLabelAutoSize(i, false);
        fonts->setLabelWidth(i, float(viewState.WidestLabel));
        fonts->setLabelCaption(i, text);
        viewState.LabelCaptions[i] = text;
    }
    viewState.SampleAllActive = true;
    PrepareInkAhead();
}
