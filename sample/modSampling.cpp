// SPDX-License-Identifier: MIT
#include "modSampling.h"

#include <QComboBox>
#include <QCoreApplication>

#include <algorithm>

#include "fonts/FontPages.h"
#include "sample/frmSample.h"
#include "shell/ViewState.h"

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
    const FontPages &pages = FontPages::instance();
    if (index < 0 || index > pages.lblFontUBound() || !pages.isLabelLoaded(index))
        return;
    const QString name = pages.lblFont(index).FontName;
    const QString caption = pages.lblFont(index).Caption;

    frmSample *f = nullptr;
    if (viewState.SampleOpen) {
        f = frmSample::load();
        const int t = viewState.SampleTarget;
        giveFace(f, t, name);
        f->setSamplingCaption(name);
        f->setFontNameCaption(t, name);
        // The face list holds the families in the font list's order, as the labels do: the clicked
        // label's entry is found by its family's place in the list.
        const QStringList &families = pages.families();
        const auto at =
            std::lower_bound(families.begin(), families.end(), name, [](const QString &a, const QString &b) {
                return QString::compare(a, b, Qt::CaseInsensitive) < 0;
            });
        for (auto it = at; it != families.end() && QString::compare(*it, name, Qt::CaseInsensitive) == 0;
             ++it) {
            const int entry = int(it - families.begin());
            if (*it == name && entry < f->fontEntryCount()) {
                f->setCmbFontsListIndex(entry);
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
    FontPages::instance().applySampleText(f->sampleText(viewState.SampleTarget));
}
