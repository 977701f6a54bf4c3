// SPDX-License-Identifier: MIT
#include "MappedFontGuard.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

struct sigaction g_previous { };
std::atomic<bool> g_installed {false};
std::uintptr_t g_pageSize = 4096;

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool endsWith(const char *text, std::size_t length, const char *suffix)
{
    const std::size_t n = std::strlen(suffix);
    if (length < n)
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (lower(text[length - n + i]) != suffix[i])
            return false;
    }
    return true;
}

// Font files by their names, as fontconfig and Qt open them; bitmap fonts come compressed too.
bool isFontFileName(const char *path, std::size_t length)
{
    for (const char *suffix : {".ttf", ".otf", ".ttc", ".otc", ".pfa", ".pfb", ".pcf", ".bdf", ".cff", ".t42",
                               ".dfont", ".woff", ".woff2", ".pcf.gz", ".pcf.z", ".bdf.gz", ".bdf.z"}) {
        if (endsWith(path, length, suffix))
            return true;
    }
    return false;
}

std::uintptr_t parseHex(const char *&p, const char *end)
{
    std::uintptr_t v = 0;
    for (; p < end; ++p) {
        const char c = lower(*p);
        if (c >= '0' && c <= '9')
            v = v * 16 + std::uintptr_t(c - '0');
        else if (c >= 'a' && c <= 'f')
            v = v * 16 + std::uintptr_t(c - 'a' + 10);
        else
            break;
    }
    return v;
}

// One line of /proc/self/maps: "start-end perms offset dev inode   path".
bool lineMapsFontAt(const char *line, std::size_t length, std::uintptr_t address)
{
    const char *p = line;
    const char *end = line + length;
    const std::uintptr_t start = parseHex(p, end);
    if (p >= end || *p != '-')
        return false;
    ++p;
    const std::uintptr_t stop = parseHex(p, end);
    if (address < start || address >= stop)
        return false;
    const char *path = static_cast<const char *>(std::memchr(line, '/', length));
    return path && isFontFileName(path, std::size_t(end - path));
}

// Whether `address` lies in a mapping of a font file. Only system calls that may run in a signal
// handler: open, read, close.
bool isMappedFontFile(std::uintptr_t address)
{
    const int fd = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buffer[4096];
    char line[4096];
    std::size_t used = 0;
    bool found = false;
    bool skipping = false; // inside a line too long to hold
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        for (ssize_t i = 0; i < n && !found; ++i) {
            if (buffer[i] == '\n') {
                found = !skipping && lineMapsFontAt(line, used, address);
                used = 0;
                skipping = false;
            } else if (used < sizeof line) {
                line[used++] = buffer[i];
            } else {
                skipping = true;
            }
        }
        if (found)
            break;
    }
    ::close(fd);
    return found;
}

void onBusError(int signal, siginfo_t *info, void *context)
{
    const int savedErrno = errno;
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    // A page past the end of a mapped file that shrank: put a page of zeros in its place.
    if (info->si_code == BUS_ADRERR && isMappedFontFile(address)) {
        void *page = reinterpret_cast<void *>(address & ~(g_pageSize - 1));
        if (::mmap(page, g_pageSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0)
            != MAP_FAILED) {
            errno = savedErrno;
            return;
        }
    }
    if ((g_previous.sa_flags & SA_SIGINFO) && g_previous.sa_sigaction) {
        g_previous.sa_sigaction(signal, info, context);
    } else if (!(g_previous.sa_flags & SA_SIGINFO) && g_previous.sa_handler != SIG_DFL
               && g_previous.sa_handler != SIG_IGN) {
        g_previous.sa_handler(signal);
    } else {
        // The fault comes again on return, now with the default action.
        struct sigaction fallback { };
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        ::sigaction(signal, &fallback, nullptr);
    }
    errno = savedErrno;
}

} // namespace

void installMappedFontGuard()
{
    if (g_installed.exchange(true))
        return;
    if (const long size = ::sysconf(_SC_PAGESIZE); size > 0)
        g_pageSize = std::uintptr_t(size);
    struct sigaction action { };
    action.sa_sigaction = onBusError;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &g_previous);
}
