// SPDX-License-Identifier: MIT
#pragma once

// Sampling from the font labels: a label click, and the sample text written onto every label.
void lblFont_Click(int index);
void cmdSampleAll_Click();
