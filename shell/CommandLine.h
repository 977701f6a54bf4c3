// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// The command line is read before the application object exists, because that object needs a
// display: --help and --version must work without one, and a missing display must be a message,
// not an abort.
namespace CommandLine {

struct Outcome {
    bool run = true; // go on and start the program
    int exitCode = 0; // when not running
    QString out; // for standard output
    QString err; // for standard error, one line
    QStringList files; // font files and folders to open, as given
};

using EnvLookup = std::function<QByteArray(const char *name)>;

// args holds the arguments after the program name.
Outcome check(const QStringList &args, const EnvLookup &env);

// The display that start-up is about to open, for the message when that fails.
QString displayName(const QStringList &args, const EnvLookup &env);

// One line for standard error when the platform could not open the display.
QString cannotOpenDisplay(const QString &display);

QString usage();
QString version();

} // namespace CommandLine
