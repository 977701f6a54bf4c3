// SPDX-License-Identifier: MIT
#include "modSampling.h"

void lblFont_Click(int) {}
void cmdSampleAll_Click() {}
