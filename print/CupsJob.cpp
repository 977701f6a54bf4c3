// SPDX-License-Identifier: MIT
#include "CupsJob.h"

#include <QFile>
#include <QLocale>
#include <QPageSize>
#include <QSizeF>

#include <cups/cups.h>
#include <cups/pwg.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace CupsJob {

namespace {

using Clock = std::chrono::steady_clock;

qint64 nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

// Waits of the print system are cut into slices this long, after each of which the budget is
// looked at again.
constexpr double kWaitSliceSeconds = 0.1;
// Kept back from the budget for cancelling a job that could not be finished.
constexpr qint64 kCancelReserveMs = 500;

constexpr double pointsFromHundredthsMm(int value)
{
    return value * 72.0 / 2540.0;
}

struct MediaCol {
    int width = 0, length = 0, left = 0, bottom = 0, right = 0, top = 0;
};

MediaCol readMediaCol(ipp_t *col)
{
    MediaCol m;
    if (ipp_t *size = ippGetCollection(ippFindAttribute(col, "media-size", IPP_TAG_BEGIN_COLLECTION), 0)) {
        m.width = ippGetInteger(ippFindAttribute(size, "x-dimension", IPP_TAG_INTEGER), 0);
        m.length = ippGetInteger(ippFindAttribute(size, "y-dimension", IPP_TAG_INTEGER), 0);
    }
    m.left = ippGetInteger(ippFindAttribute(col, "media-left-margin", IPP_TAG_INTEGER), 0);
    m.bottom = ippGetInteger(ippFindAttribute(col, "media-bottom-margin", IPP_TAG_INTEGER), 0);
    m.right = ippGetInteger(ippFindAttribute(col, "media-right-margin", IPP_TAG_INTEGER), 0);
    m.top = ippGetInteger(ippFindAttribute(col, "media-top-margin", IPP_TAG_INTEGER), 0);
    return m;
}

// A paper named in the user's or the queue's options ("media=A4", "PageSize=Letter"), in any of
// the spellings the print system knows.
const pwg_media_t *namedMedia(const cups_dest_t *dest)
{
    if (const char *media = cupsGetOption("media", dest->num_options, dest->options)) {
        // "media" may list a size with a source and a type ("iso_a4_210x297mm,tray-1").
        const QByteArray first = QByteArray(media).split(',').first().trimmed();
        if (const pwg_media_t *m = pwgMediaForPWG(first.constData()))
            return m;
        if (const pwg_media_t *m = pwgMediaForLegacy(first.constData()))
            return m;
        if (const pwg_media_t *m = pwgMediaForPPD(first.constData()))
            return m;
    }
    if (const char *pageSize = cupsGetOption("PageSize", dest->num_options, dest->options))
        return pwgMediaForPPD(pageSize);
    return nullptr;
}

// The printer's default paper as it names it; nothing when the name is empty, as the print server
// leaves it when it folded that paper into another of its size.
const pwg_media_t *defaultMedia(ipp_t *attrs)
{
    const char *keyword = ippGetString(ippFindAttribute(attrs, "media-default", IPP_TAG_ZERO), 0, nullptr);
    return keyword && *keyword ? pwgMediaForPWG(keyword) : nullptr;
}

// A millimetre of slack: names and drivers round sizes differently (A4 is 595 or 595.28 pt).
bool sameSize(const MediaCol &m, int width, int length)
{
    return std::abs(m.width - width) <= 100 && std::abs(m.length - length) <= 100;
}

// Of the printer's papers of one size, the one a plain page prints on. The print server keeps one
// entry for papers of a size that it finds alike, so the first entry of a size may belong to
// another paper: a borderless one, one for two-sided printing without a bottom margin, an index
// card. As in the print system's own media lookup, an entry gives way to one that has a margin on
// every side where it has one, and none wider.
std::optional<MediaCol> plainPaper(ipp_t *attrs, int width, int length)
{
    const auto narrower = [](int candidate, int best) {
        return best == 0 || (candidate > 0 && candidate <= best);
    };
    std::optional<MediaCol> best;
    ipp_attribute_t *db = ippFindAttribute(attrs, "media-col-database", IPP_TAG_BEGIN_COLLECTION);
    for (int i = 0; i < ippGetCount(db); ++i) {
        const MediaCol m = readMediaCol(ippGetCollection(db, i));
        if (!sameSize(m, width, length))
            continue;
        const bool sameMargins = best && m.left == best->left && m.bottom == best->bottom
            && m.right == best->right && m.top == best->top;
        if (!best
            || (!sameMargins && narrower(m.left, best->left) && narrower(m.bottom, best->bottom)
                && narrower(m.right, best->right) && narrower(m.top, best->top)))
            best = m;
    }
    return best;
}

// The printer's paper: the size the options name, else the printer's default paper, with the
// margins the printer reports for that paper. The default paper's own entry holds them only when
// the print server names that paper; otherwise it carries the margins of a custom size.
std::optional<MediaCol> currentMedia(const cups_dest_t *dest, ipp_t *attrs)
{
    std::optional<MediaCol> byDefault;
    if (ipp_t *col =
            ippGetCollection(ippFindAttribute(attrs, "media-col-default", IPP_TAG_BEGIN_COLLECTION), 0))
        byDefault = readMediaCol(col);
    const pwg_media_t *named = namedMedia(dest);
    const pwg_media_t *paper = named ? named : defaultMedia(attrs);
    if (!named && paper && byDefault && sameSize(*byDefault, paper->width, paper->length))
        return byDefault;

    int width = 0, length = 0;
    if (paper) {
        width = paper->width;
        length = paper->length;
    } else if (byDefault) {
        width = byDefault->width;
        length = byDefault->length;
    }
    if (width <= 0 || length <= 0)
        return std::nullopt;
    if (const std::optional<MediaCol> known = plainPaper(attrs, width, length))
        return known;
    // A size the printer does not list.
    if (!named && byDefault)
        return byDefault;
    MediaCol m;
    m.width = width;
    m.length = length;
    return m;
}

int currentOrientation(const cups_dest_t *dest, ipp_t *attrs)
{
    if (const char *option = cupsGetOption("orientation-requested", dest->num_options, dest->options))
        return std::atoi(option);
    if (const char *option = cupsGetOption("landscape", dest->num_options, dest->options))
        return std::strcmp(option, "false") == 0 ? IPP_ORIENT_PORTRAIT : IPP_ORIENT_LANDSCAPE;
    ipp_attribute_t *attr = ippFindAttribute(attrs, "orientation-requested-default", IPP_TAG_ENUM);
    return attr ? ippGetInteger(attr, 0) : IPP_ORIENT_PORTRAIT;
}

} // namespace

Session::Session(std::chrono::milliseconds budget, PasswordPrompt askPassword)
    : m_askPassword(std::move(askPassword))
    , m_deadline(nowMs() + budget.count() - kCancelReserveMs)
{
}

Session::~Session()
{
    if (m_dest)
        cupsFreeDests(1, m_dest);
    if (m_http)
        httpClose(m_http);
}

qint64 Session::remainingMs() const
{
    return std::max<qint64>(0, m_deadline - nowMs());
}

int Session::keepWaiting(http_t *, void *session)
{
    return static_cast<Session *>(session)->remainingMs() > 0 ? 1 : 0;
}

const char *Session::passwordCallback(const char *prompt, http_t *, const char *, const char *, void *session)
{
    auto *self = static_cast<Session *>(session);
    if (!self->m_askPassword)
        return nullptr;
    const qint64 asked = nowMs();
    const std::optional<QByteArray> answer = self->m_askPassword(QString::fromLocal8Bit(prompt));
    // The user's thinking time is not the server's.
    self->m_deadline += nowMs() - asked;
    if (!answer)
        return nullptr;
    self->m_password = *answer;
    return self->m_password.constData();
}

// The print system keeps its settings per thread; each call may run on another one.
void Session::prepareThread()
{
    // Without this the print system would ask for a password on the terminal.
    cupsSetPasswordCB2(&Session::passwordCallback, this);
}

bool Session::findDefaultPrinter()
{
    prepareThread();
    if (!m_http) {
        m_http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                              int(std::max<qint64>(1, remainingMs())), nullptr);
        if (!m_http)
            return false;
        httpSetTimeout(m_http, kWaitSliceSeconds, &Session::keepWaiting, this);
    }
    if (!m_dest)
        m_dest = cupsGetNamedDest(m_http, nullptr, nullptr);
    return m_dest != nullptr && remainingMs() > 0;
}

std::optional<QPageLayout> Session::defaultPage()
{
    prepareThread();
    if (!m_http || !m_dest)
        return std::nullopt;
    const char *uri = cupsGetOption("printer-uri-supported", m_dest->num_options, m_dest->options);
    if (!uri)
        return std::nullopt;
    // Asked here, not through the print system's destination info: that retries a busy server after
    // waits of its own, outside the budget, and its media lookup by size takes the first entry of
    // exactly that size, which may be a two-sided paper's.
    ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    static const char *const wanted[] = {"media-default", "media-col-default", "media-col-database",
                                         "orientation-requested-default"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(std::size(wanted)),
                  nullptr, wanted);
    ipp_t *attrs = cupsDoRequest(m_http, request, "/");
    if (!attrs || cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
        ippDelete(attrs);
        return std::nullopt;
    }
    const std::optional<MediaCol> media = currentMedia(m_dest, attrs);
    const int orientation = currentOrientation(m_dest, attrs);
    ippDelete(attrs);
    if (!media) {
        // A queue without a driver states no paper: the paper usual where the user lives.
        const bool us = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
        const bool landscape =
            orientation == IPP_ORIENT_LANDSCAPE || orientation == IPP_ORIENT_REVERSE_LANDSCAPE;
        return QPageLayout(QPageSize(us ? QPageSize::Letter : QPageSize::A4),
                           landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
    }

    // A page of exactly the printer's paper; the size in points keeps what the printer says
    // (A4 is 595 × 842 for one driver, 595.28 × 841.89 for another).
    const QPageSize paper(QSizeF(pointsFromHundredthsMm(media->width), pointsFromHundredthsMm(media->length)),
                          QPageSize::Point, QString(), QPageSize::ExactMatch);
    const double left = pointsFromHundredthsMm(media->left);
    const double top = pointsFromHundredthsMm(media->top);
    const double right = pointsFromHundredthsMm(media->right);
    const double bottom = pointsFromHundredthsMm(media->bottom);
    // The margins as they fall on the page turned as the printer turns it.
    switch (orientation) {
    case IPP_ORIENT_LANDSCAPE: // turned a quarter anticlockwise: the sheet's left edge is the top
        return QPageLayout(paper, QPageLayout::Landscape, QMarginsF(bottom, left, top, right),
                           QPageLayout::Point);
    case IPP_ORIENT_REVERSE_LANDSCAPE:
        return QPageLayout(paper, QPageLayout::Landscape, QMarginsF(top, right, bottom, left),
                           QPageLayout::Point);
    case IPP_ORIENT_REVERSE_PORTRAIT:
        return QPageLayout(paper, QPageLayout::Portrait, QMarginsF(right, bottom, left, top),
                           QPageLayout::Point);
    default:
        return QPageLayout(paper, QPageLayout::Portrait, QMarginsF(left, top, right, bottom),
                           QPageLayout::Point);
    }
}

Result Session::submit(const QString &pdfFile, const QString &title)
{
    prepareThread();
    if (!m_http || !m_dest || remainingMs() <= 0)
        return Result::Failed;
    QFile file(pdfFile);
    if (!file.open(QIODevice::ReadOnly))
        return Result::Failed;
    const QByteArray document = file.readAll();

    // As lp does: the destination's defaults, including the user's saved options, go with the job.
    cups_option_t *options = nullptr;
    int numOptions = 0;
    for (int i = 0; i < m_dest->num_options; ++i)
        numOptions = cupsAddOption(m_dest->options[i].name, m_dest->options[i].value, numOptions, &options);
    // The page is made for this paper and its printable area already; the print system must not
    // shrink it once more to fit that area.
    numOptions = cupsAddOption("print-scaling", "none", numOptions, &options);

    // The job is made here, not with the print system's helpers: those look the printer up again
    // on connections of their own, with waits of a minute each when the server does not answer.
    const char *uri = cupsGetOption("printer-uri-supported", m_dest->num_options, m_dest->options);
    if (!uri) {
        cupsFreeOptions(numOptions, options);
        return Result::Failed;
    }
    char scheme[32], user[256], host[256], resource[1024];
    int port = 0;
    httpSeparateURI(HTTP_URI_CODING_ALL, uri, scheme, sizeof scheme, user, sizeof user, host, sizeof host,
                    &port, resource, sizeof resource);
    const QByteArray titleBytes = title.toUtf8();
    ipp_t *request = ippNewRequest(IPP_OP_CREATE_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, titleBytes.constData());
    cupsEncodeOptions2(request, numOptions, options, IPP_TAG_OPERATION);
    cupsEncodeOptions2(request, numOptions, options, IPP_TAG_JOB);
    ipp_t *response = cupsDoRequest(m_http, request, resource);
    const int job = cupsLastError() <= IPP_STATUS_OK_CONFLICTING
        ? ippGetInteger(ippFindAttribute(response, "job-id", IPP_TAG_INTEGER), 0)
        : 0;
    ippDelete(response);

    Result result = Result::Failed;
    if (job > 0) {
        bool sent = cupsStartDocument(m_http, m_dest->name, job, titleBytes.constData(), CUPS_FORMAT_PDF, 1)
            == HTTP_STATUS_CONTINUE;
        sent = sent
            && cupsWriteRequestData(m_http, document.constData(), size_t(document.size()))
                == HTTP_STATUS_CONTINUE;
        const ipp_status_t finished = cupsFinishDocument(m_http, m_dest->name);
        if (sent && finished <= IPP_STATUS_OK_CONFLICTING && remainingMs() > 0) {
            result = Result::Queued;
        } else {
            // Half a job must not print later, after the user was told it failed.
            m_deadline += kCancelReserveMs;
            httpShutdown(m_http);
            http_t *again = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                         int(std::max<qint64>(1, remainingMs())), nullptr);
            if (again) {
                httpSetTimeout(again, kWaitSliceSeconds, &Session::keepWaiting, this);
                cupsCancelJob2(again, m_dest->name, job, 0);
                httpClose(again);
            }
        }
    } else if (cupsLastError() == IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED) {
        result = Result::Cancelled;
    }
    cupsFreeOptions(numOptions, options);
    return result;
}

} // namespace CupsJob
