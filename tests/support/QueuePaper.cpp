// SPDX-License-Identifier: MIT
#include "QueuePaper.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cups/cups.h>

// Fetches a queue's PPD from the CUPS server and picks out the default page size's name,
// dimensions and printable area with regular expressions. Each failing step returns early with
// `error` set. Use the other fields only when it is empty, since the name may already be filled in
// when the last check fails.
QueuePaper queuePaper(const QString &queue)
{
    QueuePaper paper;
    const QByteArray name = queue.isEmpty() ? QByteArray(cupsGetDefault()) : queue.toLocal8Bit();
    if (name.isEmpty()) {
        paper.error = QStringLiteral("the print server has no default queue");
        return paper;
    }
    QTemporaryFile ppd;
    if (!ppd.open()) {
        paper.error = QStringLiteral("no temporary file");
        return paper;
    }
    const QByteArray resource = "/printers/" + name + ".ppd";
    if (cupsGetFd(CUPS_HTTP_DEFAULT, resource.constData(), ppd.handle()) != HTTP_STATUS_OK) {
        paper.error = QStringLiteral("the server gave no PPD for %1").arg(QString::fromLocal8Bit(name));
        return paper;
    }
    // CUPS wrote through the bare descriptor, whose position is now at the end, so a second file
    // object reads from the start.
    QFile text(ppd.fileName());
    if (!text.open(QIODevice::ReadOnly)) {
        paper.error = QStringLiteral("cannot read the PPD back");
        return paper;
    }
    const QString content = QString::fromLatin1(text.readAll());

    const auto match = [&](const QString &pattern) {
        return QRegularExpression(pattern, QRegularExpression::MultilineOption).match(content);
    };
    paper.name = match(QStringLiteral(R"(^\*DefaultPageSize:\s*(\S+))")).captured(1);
    const QString key = QRegularExpression::escape(paper.name);
    // The optional group skips a translation, so "Letter/US Letter:" also matches the key
    // "Letter".
    const auto dimension =
        match(QStringLiteral(R"re(^\*PaperDimension %1(/[^:]*)?:\s*"([\d.]+) ([\d.]+)")re").arg(key));
    const auto imageable =
        match(QStringLiteral(R"re(^\*ImageableArea %1(/[^:]*)?:\s*"([\d.]+) ([\d.]+) ([\d.]+) ([\d.]+)")re")
                  .arg(key));
    if (paper.name.isEmpty() || !dimension.hasMatch() || !imageable.hasMatch()) {
        paper.error = QStringLiteral("no default paper in the PPD of %1").arg(QString::fromLocal8Bit(name));
        return paper;
    }
    paper.size = QSizeF(dimension.captured(2).toDouble(), dimension.captured(3).toDouble());
    // PPD coordinates start at the bottom-left corner: lower-left x and y, upper-right x and y.
    const double llx = imageable.captured(2).toDouble();
    const double lly = imageable.captured(3).toDouble();
    const double urx = imageable.captured(4).toDouble();
    const double ury = imageable.captured(5).toDouble();
    // Flips the y axis: on a 612 x 792 sheet, "18 36 594 774" gives top 792 - 774 = 18, width 576
    // and height 738.
    paper.area = QRectF(llx, paper.size.height() - ury, urx - llx, ury - lly);
    return paper;
}
