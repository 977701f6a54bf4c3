// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

// Face `index` of the font file `path` cut down to what draws `text` (one or more lines, each
// shaped on its own) and the characters of `more`, as a font file of that face alone (HarfBuzz's
// subsetter): the glyphs of those characters and of everything the face's layout makes of them,
// with every name record, the metrics, the layout and the hinting, so that Qt names, shapes and
// draws the text as with the whole face. Only what the cut needs is read, never mapped: the face's
// tables but its glyph outlines, then the outlines of the glyphs kept; the other faces of a
// collection and the outlines of all other glyphs stay unread, so a CJK face costs a few megabytes
// rather than its whole file. Empty where the face cannot be cut down: no OpenType face with
// outlines (bitmap and Type 1 fonts, WOFF), a face that HarfBuzz would shape `text` with otherwise
// once cut, or a file that is unreadable, broken or larger than 512 MB.
QByteArray subsetFace(const QByteArray &path, int index, const QString &text, const QString &more = {});
