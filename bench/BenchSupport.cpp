// SPDX-License-Identifier: MIT
#include "BenchSupport.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QList>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Idle: a stretch this long in which the process used less processor time than kIdleCpuMs. The
// watching itself costs some microseconds a sample.
constexpr double kQuietMs = 300;
constexpr double kIdleCpuMs = 3;
constexpr int kSampleMs = 10;

} // namespace

double bootClockMs()
{
    timespec ts {};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

double processStartMs()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return bootClockMs();
    const QByteArray text = stat.readAll();
    // Fields after the command name, which is in parentheses and may hold blanks.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    const double ticks = fields.value(19).toDouble(); // field 22 of the whole line
    return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

double cpuMs()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

double residentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double peakRssMb()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void Report::print() const
{
    std::string line = "bench";
    for (const auto &[name, value] : m_columns)
        line += " " + name + "=" + QByteArray::number(value, 'f', 1).toStdString();
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

StartWatch::StartWatch(std::function<bool(QObject *painted)> isShown)
    : m_isShown(std::move(isShown))
    , m_started(processStartMs())
{
    QCoreApplication::instance()->installEventFilter(this);
    m_poll.setInterval(kSampleMs);
    connect(&m_poll, &QTimer::timeout, this, [this] {
        sample();
        // Idle from the first sample after which the process used next to nothing.
        const Sample &now = m_samples.back();
        const auto quiet = std::find_if(m_samples.begin(), m_samples.end(),
                                        [&](const Sample &s) { return now.cpu - s.cpu < kIdleCpuMs; });
        if (now.at - quiet->at < kQuietMs)
            return;
        m_reading = StartReading {m_paintedAt - m_started, quiet->at - m_started, quiet->cpu};
        m_poll.stop();
        if (m_loop)
            m_loop->quit();
    });
}

StartWatch::~StartWatch()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool StartWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && !m_painting && m_isShown(watched)) {
        m_painting = true;
        // The backing store is flushed to the window right after the paint events of one pass.
        QTimer::singleShot(0, this, [this] { noteShown(); });
    }
    return false;
}

void StartWatch::noteShown()
{
    QCoreApplication::instance()->removeEventFilter(this);
    m_paintedAt = bootClockMs();
    sample();
    m_poll.start();
}

void StartWatch::sample()
{
    m_samples.push_back({bootClockMs(), cpuMs()});
}

std::optional<StartReading> StartWatch::wait(int timeoutMs)
{
    if (!m_reading) {
        // An event loop that sleeps between events: one that polled would spend processor time of
        // its own, and the process would never be idle.
        QEventLoop loop;
        m_loop = &loop;
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
        m_loop = nullptr;
    }
    m_poll.stop();
    return m_reading;
}
