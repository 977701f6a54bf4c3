// SPDX-License-Identifier: MIT
#pragma once

// The Help and About menu commands of the frame.
void ShowHelpContents();
void ShowSoftwareVersion();
void OpenAboutPage();
void OpenProductsPage();
