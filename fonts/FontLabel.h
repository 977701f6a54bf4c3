// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// One element of the windowless label array lblFont: what a label control would hold.
// Lengths are twips relative to frmFonts, sizes points.
struct FontLabel {
    QString Caption = QStringLiteral("Label1");
    QString FontName = QStringLiteral("Arial");
    float FontSize = 9.75F;
    bool FontBold = false;
    bool FontItalic = false;
    float Left = 780;
    float Top = 660;
    float Width = 3630;
    float Height = 240;
    bool AutoSize = true; // sizes itself to its caption on one line
    bool Visible = true;
    QString ToolTipText;
};
