// SPDX-License-Identifier: MIT
#pragma once

// "Print This Page": the labels of the page shown, on the default printer.
void PrintThisPage();
