// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <cstdint>

class QWidget;

// Unloads every loaded form, the last loaded first, then ends the program.
void UnloadAllForms();

// Tells the user which procedure failed, then appends the same report to Error.log.
void ShowProgramError(const QString &procedureName, std::int32_t errorNumber,
                      const QString &errorDescription);

// Appends text to Error.log in the program folder; never fails towards the caller.
void AppendErrorLog(const QString &text);

// The report text shown and logged by ShowProgramError.
QString ErrorReportText(const QString &procedureName, std::int32_t errorNumber,
                        const QString &errorDescription);

// Puts the window in the band of topmost windows and shows it. A false flag does nothing.
void MakeMeTopmost(QWidget *form, bool topmost);
