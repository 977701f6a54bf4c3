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
// The same, broken into lines where it is wider than a tool tip: for long texts of a font file.
QString plainWrappedToolTip(const QString &text);
// Outside text placed among the program's own: in a bidi isolate (U+2068 ... U+2069) whose end it
// cannot move. Its own isolates are closed within it and a stray end of one is left out, so that
// neither its direction nor its overrides reach the text after it.
QString isolated(const QString &text);
