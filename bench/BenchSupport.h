// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QEventLoop;

// Milliseconds on the clock that process start times are kept on.
double bootClockMs();
// When this process was launched, on that clock (the kernel keeps it in clock ticks since boot).
double processStartMs();
// Processor time of every thread of this process, those ended included, since it was launched.
double cpuMs();
// The most memory this process has had resident at once (its VmHWM).
double peakRssMb();
// The resident memory of this process now, in MB.
double residentMb();

// One line of name=value columns on standard output.
class Report {
public:
    void add(const char *name, double value) { m_columns.emplace_back(name, value); }
    void print() const;

private:
    std::vector<std::pair<std::string, double>> m_columns;
};

// What a start cost, read inside the started process in the same way for every program the
// benchmark starts, all from the moment the process was launched.
struct StartReading {
    double paintedMs = 0; // until the widget that stands for "shown" was first painted on screen
    double idleMs = 0; // until the process used no more processor time
    double cpuMs = 0; // processor time of all its threads until then
};

// Watches the application's paint events from its construction on: make it before the window
// is shown.
class StartWatch final : public QObject {
public:
    // `isShown` tells whether a paint of `painted` is the one that counts (the first that does).
    explicit StartWatch(std::function<bool(QObject *painted)> isShown);
    ~StartWatch() override;
    Q_DISABLE_COPY_MOVE(StartWatch)

    // Runs the event loop until that paint is on screen and then until the process is idle;
    // nothing when either did not come within `timeoutMs`.
    std::optional<StartReading> wait(int timeoutMs = 60000);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Sample {
        double at;
        double cpu;
    };
    void noteShown();
    void sample();

    std::function<bool(QObject *)> m_isShown;
    const double m_started;
    double m_paintedAt = -1;
    bool m_painting = false;
    std::vector<Sample> m_samples; // from the paint that counts on
    QTimer m_poll;
    QEventLoop *m_loop = nullptr;
    std::optional<StartReading> m_reading;
};
