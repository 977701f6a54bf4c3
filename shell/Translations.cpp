// SPDX-License-Identifier: MIT
#include "Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

// Finds the program's compiled translations relative to the running executable, and installs them
// after Qt's own, both for the default QLocale.
QString translationsFolder()
{
    // Known before the application object exists, so the command line's texts can use it too.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    // For /opt/x/bin/typorama this gives /opt/x/share/typorama/translations; cleanPath removes the
    // ".." from the text alone, without asking the file system.
    return QDir::cleanPath(QFileInfo(program).absolutePath()
                           + QStringLiteral("/../share/typorama/translations"));
}

bool loadProgramTranslation(QTranslator &translator)
{
    return translator.load(QLocale(), QStringLiteral("typorama"), QStringLiteral("_"), translationsFolder());
}

void installTranslations()
{
    auto *qt = new QTranslator(QCoreApplication::instance());
    if (qt->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    // Qt searches the translator installed last first, so the program's texts take precedence over
    // Qt's.
    auto *own = new QTranslator(QCoreApplication::instance());
    if (loadProgramTranslation(*own))
        QCoreApplication::installTranslator(own);
}
