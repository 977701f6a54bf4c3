// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <array>

class QComboBox;

inline constexpr int kHelpTopicCount = 6;

// The help topics, index i in both arrays is topic i; text lines are separated by CR LF.
extern std::array<QString, kHelpTopicCount> HelpTopicTitles;
extern std::array<QString, kHelpTopicCount> HelpTopicTexts;

// Fills both arrays anew and appends the titles to the help window's topic list, so that
// list index i is topic i.
void LoadHelpTopics(QComboBox &cmbHelp);
