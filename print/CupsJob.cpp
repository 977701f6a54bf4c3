// SPDX-License-Identifier: MIT
#include "CupsJob.h"

#include <cups/cups.h>

namespace CupsJob {

Result submit(const QString &printer, const QString &pdfFile, const QString &title)
{
    const QByteArray name = printer.section(QLatin1Char('/'), 0, 0).toLocal8Bit();
    const QByteArray instance = printer.section(QLatin1Char('/'), 1).toLocal8Bit();
    cups_dest_t *dest
        = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), instance.isEmpty() ? nullptr : instance.constData());
    if (!dest)
        return Result::Failed;
    // As lp does: the destination's defaults, including the user's saved options, go with the job.
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, dest->name, pdfFile.toLocal8Bit().constData(),
                                   title.toLocal8Bit().constData(), dest->num_options, dest->options);
    cupsFreeDests(1, dest);
    if (job > 0)
        return Result::Queued;
    return cupsLastError() == IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED ? Result::Cancelled : Result::Failed;
}

bool serverAnswers(int msec)
{
    http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, msec, nullptr);
    if (!http)
        return false;
    // Give up at the first wait that runs out.
    httpSetTimeout(http, msec / 1000.0, [](http_t *, void *) { return 0; }, nullptr);
    ipp_t *response = cupsDoRequest(http, ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/");
    const bool answered = response != nullptr;
    ippDelete(response);
    httpClose(http);
    return answered;
}

} // namespace CupsJob
