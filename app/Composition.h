// SPDX-License-Identifier: MIT
#pragma once

// Makes every window of the program reach its handlers: each form's signals are connected to the
// modules that handle them as soon as the form is made, and the model's to the modules that follow
// it. Called once before the first window is loaded; a second call changes nothing.
void ComposeProgram();
