// SPDX-License-Identifier: MIT
#pragma once

class QString;

// A tool tip that shows `text` exactly as it is: Qt takes a tool tip that looks like markup as
// rich text, and font names and typed text are outside input.
QString plainToolTip(const QString &text);

// `text` set apart from the words around it (a first-strong isolate), so that its own bidi controls
// cannot turn them around: an isolate it closes without opening, or opens without closing, is
// matched inside. Every character of `text` is kept.
QString isolatedText(const QString &text);
