// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The text a newly opened sample window shows when the clicked label carries its own font name.
inline const QString DefaultSampleText = QStringLiteral("Sphinx of black quartz, judge my vow");

// Sampling from the font labels: a label click, and the sample text written onto every label.
void lblFont_Click(int index);
void cmdSampleAll_Click();
