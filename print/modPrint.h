// SPDX-License-Identifier: MIT
#pragma once

class QPainter;
class FontPages;

// "Print This Page": the labels of the page shown, on the default printer. A failure is told
// in a message box ("User Cancelled Print" or "Printer Error"); nothing on screen changes.
void PrintThisPage();

// Draws every visible label of `fonts` on the painter's device, whose whole surface stands for
// the printable area: the layout's area (the font window's inner width and height) is stretched
// over it, point sizes are kept. Each label is drawn in a font of its own, at its left and top (top of its
// line box), its whole caption on one line.
void printPage(QPainter &painter, const FontPages &fonts);
