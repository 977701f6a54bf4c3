// SPDX-License-Identifier: MIT
#include "FifoWatch.h"

#include <QFile>

#include <chrono>

#include <fcntl.h>
#include <unistd.h>

// Tries about every 2 ms to open the FIFO for writing without blocking, which succeeds only while
// a reader has it open; closing at once then gives that reader end of file.
FifoWatch::FifoWatch(const QString &path)
    : m_path(QFile::encodeName(path))
    , m_thread([this] {
        while (!m_stop) {
            const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                m_opened = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    })
{
}

FifoWatch::~FifoWatch()
{
    // Set before join(), which would otherwise wait forever.
    m_stop = true;
    m_thread.join();
}
