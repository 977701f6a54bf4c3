// SPDX-License-Identifier: MIT
#pragma once

class QAccessibleInterface;
class frmFonts;

// Lets assistive technology read the font window: each shown label is an accessible child of
// frmFonts with its caption as name, its tool tip as description, its rectangle and a press action.
void installFontsAccessibleFactory();
// The interface of one label; the caller registers it with QAccessible, which then owns it.
QAccessibleInterface *createFontLabelAccessible(frmFonts *fonts, int index);
