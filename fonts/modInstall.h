// SPDX-License-Identifier: MIT
#pragma once

// Installed fonts that change while the program runs, and installing opened font files for the
// user.

// File > Install for Me: the font files shown are copied into the user's font folder (a file of
// the same name with other bytes is replaced only when the user says so), fontconfig is brought
// up to date, and one message tells what was done, naming each file that could not be installed
// and why.
void mnuFileInstall_Click();

// The installed fonts are read again. When their families changed and they are shown, the pages
// are laid out anew, on the page that was on view where it still exists, and with the current
// label where its family still exists.
void ReloadInstalledFonts();

// From now on the installed fonts are read again whenever fontconfig's folders change.
void WatchInstalledFonts();
