// SPDX-License-Identifier: MIT
#include "modPrint.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QInputDialog>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QScopedValueRollback>
#include <QTemporaryFile>
#include <QThread>

#include <cstdio>
#include <functional>
#include <memory>

#include "engine/OwnedFaces.h"
#include "fonts/FontPages.h"
#include "print/CupsJob.h"
#include "shell/MessageBox.h"

namespace {

const QString kDocumentTitle = QStringLiteral("Typorama");
// All requests to the print server together, from the first lookup to the job's last byte.
constexpr std::chrono::milliseconds kServerBudget {10000};
// Resolution of the PDF page; text stays text, this only rounds positions (to 1/1200 inch).
constexpr int kPageResolution = 1200;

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

// Runs `work` on a thread of its own. Meanwhile this thread keeps the windows painted; the user's
// input waits until the work is done, as it would if the work ran here.
void runAside(const std::function<void()> &work)
{
    QEventLoop loop;
    std::unique_ptr<QThread> thread(QThread::create(work));
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    thread->wait();
}

// Called on the print thread when the server wants a password; the question is asked on the
// window thread.
std::optional<QByteArray> askPassword(const QString &prompt)
{
    std::optional<QByteArray> answer;
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            QInputDialog dialog(QApplication::activeWindow());
            dialog.setWindowTitle(kDocumentTitle);
            dialog.setLabelText(prompt);
            dialog.setTextEchoMode(QLineEdit::Password);
            // The prompt comes from the print server: shown as it is, never as markup.
            for (QLabel *label : dialog.findChildren<QLabel *>())
                label->setTextFormat(Qt::PlainText);
            if (dialog.exec() == QDialog::Accepted)
                answer = dialog.textValue().toUtf8();
        },
        Qt::BlockingQueuedConnection);
    return answer;
}

// The folder for the spool file: the user's temporary folder, or the system's standard one when
// TMPDIR names no folder.
QString spoolFolder()
{
    const QString temp = QDir::tempPath(); // empty when TMPDIR names nothing that exists
    const QFileInfo info(temp);
    if (!temp.isEmpty() && info.isDir() && info.isWritable())
        return temp;
    return QStringLiteral(P_tmpdir);
}

// Prints the page on the system's default printer and says how it went.
CupsJob::Result printOnDefaultPrinter(const FontPages &fonts)
{
    CupsJob::Session session(kServerBudget, askPassword);
    std::optional<QPageLayout> page;
    runAside([&] {
        if (session.findDefaultPrinter())
            page = session.defaultPage();
    });
    if (!page)
        return CupsJob::Result::Failed;

    // The page goes to a spool file first, so that the job is handed over, and the server's
    // answer read, here.
    QTemporaryFile spool(spoolFolder() + QLatin1String("/typorama-print-XXXXXX.pdf"));
    if (!spool.open())
        return CupsJob::Result::Failed;
    {
        QPdfWriter writer(&spool);
        writer.setTitle(kDocumentTitle);
        writer.setCreator(kDocumentTitle);
        writer.setResolution(kPageResolution);
        if (!writer.setPageLayout(*page))
            return CupsJob::Result::Failed;
        QPainter painter;
        if (!painter.begin(&writer))
            return CupsJob::Result::Failed;
        printPage(painter, fonts);
        const bool ended = painter.end();
        // The faces are embedded by now: the copies they were drawn from can go.
        OwnedFaces::instance().dropUnused();
        if (!ended)
            return CupsJob::Result::Failed;
    }
    // A spool file cut short (a full disk) would reach the printer as half a page; the PDF writer
    // does not notice failed writes, so the file must end as every finished PDF does.
    if (!spool.flush() || !isComplete(spool.fileName()))
        return CupsJob::Result::Failed;

    CupsJob::Result result = CupsJob::Result::Failed;
    runAside([&] { result = session.submit(spool.fileName(), kDocumentTitle); });
    return result;
}

} // namespace

void printPage(QPainter &painter, const FontPages &fonts)
{
    const QPaintDevice *device = painter.device();
    const double wp = device->width();
    const double hp = device->height();
    const double wf = fonts.areaWidth();
    const double hf = fonts.areaHeight();
    painter.setPen(Qt::black);
    // Each face printed from the program's own copy of it, which a rewrite of its file cannot
    // reach (see OwnedFaces), cut down to its label's line and the characters of the page: a
    // character that a label's face lacks is drawn by a fallback face, which may be another
    // label's, and finds it there as in the whole face. All are held before the first is drawn, as
    // each new copy makes Qt load the fonts in use anew.
    QStringList lines;
    for (const int i : fonts.visibleLabels())
        lines << oneLine(fonts.lblFont(i).Caption);
    const QString page = lines.join(QLatin1Char('\n'));
    std::vector<OwnedFaces::Hold> faces;
    for (const int i : fonts.visibleLabels()) {
        const FontLabel &label = fonts.lblFont(i);
        faces.push_back(OwnedFaces::instance().holdForText(label.FontName, label.FontBold, label.FontItalic,
                                                           lines[qsizetype(faces.size())], page));
    }
    std::size_t next = 0;
    for (const int i : fonts.visibleLabels()) {
        const FontLabel &label = fonts.lblFont(i);
        QFont font(label.FontName);
        faces[next].applyTo(font);
        font.setPointSizeF(label.FontSize);
        font.setBold(label.FontBold);
        font.setItalic(label.FontItalic);
        painter.setFont(font);
        const QFontMetricsF metrics(font, device);
        const QPointF topLeft(label.Left * wp / wf, label.Top * hp / hf);
        painter.drawText(topLeft + QPointF(0, metrics.ascent()), lines[qsizetype(next++)]);
    }
}

void PrintThisPage()
{
    // The windows are painted while the print server is asked; one print at a time.
    static bool printing = false;
    if (printing)
        return;
    const QScopedValueRollback busy(printing, true);
    switch (printOnDefaultPrinter(FontPages::instance())) {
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
