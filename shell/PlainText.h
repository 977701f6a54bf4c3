// SPDX-License-Identifier: MIT
#pragma once

class QString;

// A tool tip that shows `text` exactly as it is: Qt takes a tool tip that looks like markup as
// rich text, and font names and typed text are outside input.
QString plainToolTip(const QString &text);
