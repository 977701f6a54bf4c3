// SPDX-License-Identifier: MIT
#pragma once

#include <QPageLayout>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>

typedef struct _http_s http_t;
typedef struct cups_dest_s cups_dest_t;

// One conversation with the print server about the default printer: its current paper, then one
// job. Every request of it, from the first lookup to the job's last byte, shares one time budget,
// so a server that stops answering costs at most that long. The calls block; run them on a thread
// of their own, one at a time.
namespace CupsJob {

enum class Result { Queued, Cancelled, Failed };

class Session final {
public:
    // Asked on the calling thread when the server wants a password; nothing means the user
    // declined. The time spent there is not counted against the budget.
    using PasswordPrompt = std::function<std::optional<QByteArray>(const QString &prompt)>;

    explicit Session(std::chrono::milliseconds budget, PasswordPrompt askPassword = {});
    ~Session();
    Q_DISABLE_COPY_MOVE(Session)

    // Connects and finds the default printer as the user's print settings name it.
    bool findDefaultPrinter();
    // The default printer's current paper, orientation and printable area (the hardware margins its
    // driver reports), in points; nothing when the server does not tell within the budget.
    std::optional<QPageLayout> defaultPage();
    // Hands a finished PDF document to the default printer as one job, with the printer's own
    // defaults (and the user's saved options), and reports what the server answered. A job that
    // could not be finished in time is cancelled, so that it cannot come out later beside a retry.
    Result submit(const QString &pdfFile, const QString &title);

private:
    static int keepWaiting(http_t *http, void *session);
    static const char *passwordCallback(const char *prompt, http_t *http, const char *method,
                                        const char *resource, void *session);
    void prepareThread();
    qint64 remainingMs() const;

    PasswordPrompt m_askPassword;
    std::atomic<qint64> m_deadline; // steady-clock milliseconds
    http_t *m_http = nullptr;
    cups_dest_t *m_dest = nullptr;
    QByteArray m_password;
};

} // namespace CupsJob
