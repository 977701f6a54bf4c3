// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>

#include <cstdio>
#include <cstdlib>

// The control of a window by its object name, as a user's tool finds it. A missing control ends
// the test at once: every later line would only fail for the same reason.
template<typename T> T *child(const QObject *window, const char *name)
{
    T *found = window ? window->findChild<T *>(QString::fromLatin1(name)) : nullptr;
    if (!found) {
        std::fprintf(stderr, "no control named %s\n", name);
        std::abort();
    }
    return found;
}
