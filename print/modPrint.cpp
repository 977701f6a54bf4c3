// SPDX-License-Identifier: MIT
#include "modPrint.h"

#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>

#include "fonts/frmFonts.h"
#include "print/CupsJob.h"
#include "shell/MessageBox.h"

namespace {

const QString kDocumentTitle = QStringLiteral("Typorama");
// How long a print server may take to answer before it counts as unavailable.
constexpr int kServerWaitMs = 10000;

// A caption is printed on one line; a line break in it becomes a space.
QString oneLine(QString caption)
{
    caption.replace(QLatin1String("\r\n"), QLatin1String(" "));
    caption.replace(QLatin1Char('\r'), QLatin1Char(' '));
    caption.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return caption;
}

bool isComplete(const QString &path)
{
    QFile pdf(path);
    if (!pdf.open(QIODevice::ReadOnly) || pdf.size() < 16 || !pdf.seek(pdf.size() - 16))
        return false;
    return pdf.read(16).trimmed().endsWith("%%EOF");
}

// Prints the page on the system's default printer and says how it went.
CupsJob::Result printOnDefaultPrinter(const frmFonts &fonts)
{
    if (!CupsJob::serverAnswers(kServerWaitMs))
        return CupsJob::Result::Failed;
    // Without a default printer QPrinter would quietly write a PDF file and call that success.
    const QPrinterInfo target = QPrinterInfo::defaultPrinter();
    if (target.isNull())
        return CupsJob::Result::Failed;
    QPrinter printer(target, QPrinter::HighResolution);
    if (!printer.isValid() || printer.outputFormat() != QPrinter::NativeFormat)
        return CupsJob::Result::Failed;

    // Qt hands its own jobs to CUPS without looking at the answer. So the page, laid out with the
    // printer's settings, goes to a spool file first, and the job is handed over here.
    const QString spoolFolder = QDir::tempPath(); // empty when TMPDIR names no folder
    if (spoolFolder.isEmpty())
        return CupsJob::Result::Failed;
    QTemporaryFile spool(spoolFolder + QLatin1String("/typorama-print-XXXXXX"));
    if (!spool.open())
        return CupsJob::Result::Failed;
    spool.close();
    printer.setDocName(kDocumentTitle);
    printer.setOutputFileName(spool.fileName());

    QPainter painter;
    if (!painter.begin(&printer))
        return CupsJob::Result::Failed;
    printPage(painter, fonts);
    if (printer.printerState() == QPrinter::Error) {
        // Nothing of a half-made page goes to the printer.
        printer.abort();
        painter.end();
        return CupsJob::Result::Failed;
    }
    // A spool file cut short (a full disk) would reach the printer as half a page; Qt does not
    // notice failed writes, so the file must end as every finished PDF does.
    if (!painter.end() || printer.printerState() == QPrinter::Error || !isComplete(spool.fileName()))
        return CupsJob::Result::Failed;
    return CupsJob::submit(target.printerName(), spool.fileName(), kDocumentTitle);
}

} // namespace

void printPage(QPainter &painter, const frmFonts &fonts)
{
    const QPaintDevice *device = painter.device();
    const double wp = device->width();
    const double hp = device->height();
    const double wf = fonts.innerWidth();
    const double hf = fonts.innerHeight();
    painter.setPen(Qt::black);
    const int last = fonts.lblFontUBound();
    for (int i = 0; i <= last; ++i) {
        const FontLabel &label = fonts.lblFont(i);
        if (!label.Visible)
            continue;
        QFont font(label.FontName);
        font.setPointSizeF(label.FontSize);
        font.setBold(label.FontBold);
        font.setItalic(label.FontItalic);
        painter.setFont(font);
        const QFontMetricsF metrics(font, device);
        const QPointF topLeft(label.Left * wp / wf, label.Top * hp / hf);
        painter.drawText(topLeft + QPointF(0, metrics.ascent()), oneLine(label.Caption));
    }
}

void PrintThisPage()
{
    const frmFonts *fonts = frmFonts::instance();
    if (!fonts)
        return;
    switch (printOnDefaultPrinter(*fonts)) {
    case CupsJob::Result::Queued:
        break;
    case CupsJob::Result::Cancelled:
        MsgBox(QCoreApplication::translate("modPrint", "User Cancelled Print"));
        break;
    case CupsJob::Result::Failed:
        MsgBox(QCoreApplication::translate("modPrint", "Printer Error"));
        break;
    }
}
