// SPDX-License-Identifier: MIT
#include "modPrint.h"

void PrintThisPage() {}
