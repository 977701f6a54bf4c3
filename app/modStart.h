// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

// The program's start-up procedure: records the program folder and the screen's twips per
// pixel, makes the "Typorama" folder in the user's documents folder, and shows the frame. With
// font files or folders (the command line), the frame shows the families of those files.
void Main(const QStringList &files = {});
// The first step of the start, before the application object is made: reading the fonts begins
// (Main begins it when this was not called).
void BeginStart();

// The start-up steps before the frame is shown, apart for tests.
void PrepareStart();

// Settings of the application object, right after it is made: names, icon, and the default font.
void PrepareApplication();

// The folder path with exactly one trailing '/' (the root stays "/").
QString folderWithSeparator(const QString &folder);
