// SPDX-License-Identifier: MIT
#pragma once

// Qt's font engines map font files into memory. A font file rewritten in place while it is mapped
// (a newer version copied over it) leaves pages of the mapping without a file behind them, and
// reading one raises SIGBUS. With the guard installed, such a page of a mapped font file reads as
// zeros instead: the face draws nothing or garbage until it is loaded again, and the program lives
// on. Every other bus error goes on to the handler that was there before (or ends the program).
void installMappedFontGuard();
