// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QRgb>

// The contrast ratio of two colours as the accessibility guidelines define it (1 to 21).
double contrast(QRgb a, QRgb b);
// The contrast of the text in a picture: its most frequent colour is the background, and the
// text's own colour is the one farthest from it (edges of the letters blend the two).
double textContrast(const QImage &image);
