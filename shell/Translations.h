// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QTranslator;

// The folder of the program's compiled translations: share/typorama/translations beside the
// program's bin folder, where both the build folder and an install put them.
QString translationsFolder();

// Loads the program's translation for the desktop's language into translator; false when there
// is none (English, the language of the texts themselves, has none).
bool loadProgramTranslation(QTranslator &translator);

// Installs the program's and Qt's own translations for the desktop's language; call once the
// application object exists.
void installTranslations();
