// SPDX-License-Identifier: MIT
#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

// A print queue's default paper as its own PPD describes it (the copy the print server holds),
// for tests that check where things land on paper without asking the code they test.
struct QueuePaper {
    QString name; // the PPD's DefaultPageSize, e.g. "Letter"
    QSizeF size; // *PaperDimension, in points
    QRectF area; // *ImageableArea, in points from the sheet's top-left corner
    QString error; // why the paper could not be read; empty when it was
};

// `queue` empty means the print server's default queue.
QueuePaper queuePaper(const QString &queue = QString());
