// SPDX-License-Identifier: MIT
#include "FileBytes.h"

#include <cerrno>
#include <unistd.h>

unsigned long readFileBytes(int fd, unsigned long offset, unsigned char *buffer, unsigned long count)
{
    unsigned long done = 0;
    while (done < count) {
        // pread leaves the descriptor's file position alone, so each pass adds `done` to resume
        // after a short read.
        const ssize_t n = ::pread(fd, buffer + done, count - done, off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        // End of file and error look alike to the caller: a short count.
        if (n <= 0)
            break;
        done += static_cast<unsigned long>(n);
    }
    return done;
}
