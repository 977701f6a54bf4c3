// SPDX-License-Identifier: MIT
#include "modInfo.h"

void ShowHelpContents() {}
void ShowSoftwareVersion() {}
void OpenAboutPage() {}
void OpenProductsPage() {}
