// SPDX-License-Identifier: MIT
#include "UrlOpener.h"

#include <QDesktopServices>
#include <QUrl>

// Hands valid addresses to the desktop; an invalid one gives false at once.
bool OpenAddress(const QUrl &address)
{
    return address.isValid() && QDesktopServices::openUrl(address);
}
