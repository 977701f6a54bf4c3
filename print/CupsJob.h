// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// Hands a finished PDF document to a CUPS queue as one job, with the queue's own default
// options (the printer's current settings), and reports what CUPS answered.
namespace CupsJob {

enum class Result { Queued, Cancelled, Failed };

// `printer` is a destination as Qt names it, "queue" or "queue/instance". Cancelled means the
// user declined to give what the print system asked for (the password request).
Result submit(const QString &printer, const QString &pdfFile, const QString &title);

// Whether the print server answers a request within `msec` milliseconds. A server that takes
// connections but never answers would otherwise hold the program for as long as the print system
// waits, request after request.
bool serverAnswers(int msec);

} // namespace CupsJob
