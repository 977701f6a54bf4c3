// SPDX-License-Identifier: MIT
#pragma once

class QUrl;

// Opens an address with the desktop's own handler: a web page in the default browser, a folder
// in the file manager. False when nothing could open it. Callers decide what may be opened.
bool OpenAddress(const QUrl &address);
