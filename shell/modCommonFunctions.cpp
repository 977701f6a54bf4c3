// SPDX-License-Identifier: MIT
#include "modCommonFunctions.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QWidget>

#include "shell/Forms.h"
#include "shell/MessageBox.h"
#include "shell/Rounding.h"
#include "shell/ViewState.h"

namespace {

// Reports program errors, ends the program and raises windows to the topmost band. A report is
// built once as text, shown in a message box and then added to the log in viewState.AppFolder.
// MakeMeTopmost sends its own failures down the same path, with the numbers below, and needs the
// twips factors that start-up records in viewState.
constexpr std::int32_t kErrOverflow = 6;
constexpr std::int32_t kErrDivisionByZero = 11;
constexpr std::int32_t kErrObjectRequired = 424;

} // namespace

void UnloadAllForms()
{
    // The count is taken once and walked downwards, so a form that leaves the list does not shift
    // those still to be visited. An empty slot is skipped.
    int n = Forms::count();
    while (n != 0) {
        --n;
        if (Form *f = Forms::at(n))
            unloadForm(f);
    }
    Forms::endProgram();
}

QString ErrorReportText(const QString &procedureName, std::int32_t errorNumber,
                        const QString &errorDescription)
{
    const QLocale locale;
    const QDateTime now = QDateTime::currentDateTime();
    const QString generalDate = locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ')
        + locale.toString(now.time(), QLocale::LongFormat);
    // All four values go into a single arg call, so a "%1" inside a procedure name or description
    // is not taken for a placeholder. The blank line at the end separates reports in the log.
    return QCoreApplication::translate(
               "modCommonFunctions",
               "%1\r\nAn error occurred in %2.\r\nError Number: %3\r\nError Description: %4\r\n\r\n")
        .arg(generalDate, procedureName, QString::number(errorNumber), errorDescription);
}

void ShowProgramError(const QString &procedureName, std::int32_t errorNumber, const QString &errorDescription)
{
    const QString text = ErrorReportText(procedureName, errorNumber, errorDescription);
    // The log is written only after the box is closed. The dialog with its single button gives Ok
    // however it is closed; only a hook can answer otherwise and skip the log.
    if (MsgBox(text, QCoreApplication::translate("modCommonFunctions", "Program Error")) == MsgResult::Ok)
        AppendErrorLog(text);
}

void AppendErrorLog(const QString &text)
{
    // The name is joined without a separator, so AppFolder must already end with '/'.
    const QString path = viewState.AppFolder + QStringLiteral("Error.log");
    // A read-only log is made plain again so that the report can still be added.
    if (QFile::exists(path)) {
        QFile::setPermissions(path,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser
                                  | QFile::ReadGroup | QFile::ReadOther);
    }
    QFile log(path);
    // Failure to open is dropped silently, as reporting it through ShowProgramError would lead
    // back here.
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    // The file is not opened in text mode, so the \r\n line ends are written unchanged.
    log.write(text.toLocal8Bit());
    log.close();
}

void MakeMeTopmost(QWidget *form, bool topmost)
{
    if (!topmost)
        return;
    if (!form) {
        ShowProgramError(QStringLiteral("MakeMeTopmost"), kErrObjectRequired,
                         QCoreApplication::translate("modCommonFunctions", "Object required"));
        return;
    }
    const float tx = viewState.TwipsPerPixelX;
    const float ty = viewState.TwipsPerPixelY;
    // The factors are 0 until start-up has read a screen. This and the range check come before any
    // change, so a failed call leaves the window as it was.
    if (tx == 0.0F || ty == 0.0F) {
        ShowProgramError(QStringLiteral("MakeMeTopmost"), kErrDivisionByZero,
                         QCoreApplication::translate("modCommonFunctions", "Division by zero"));
        return;
    }
    // The window's place and size in twips, back to pixels with the recorded factors.
    const QRect frame = form->frameGeometry();
    const float leftTw = float(frame.x()) * tx;
    const float topTw = float(frame.y()) * ty;
    const float widthTw = float(form->width()) * tx;
    const float heightTw = float(form->height()) * ty;
    // The position only takes part in the range check below; just the size is applied again.
    const double x = double(leftTw) / tx;
    const double y = double(topTw) / ty;
    const double w = double(widthTw) / tx;
    const double h = double(heightTw) / ty;
    if (!fitsInt32(x) || !fitsInt32(y) || !fitsInt32(w) || !fitsInt32(h)) {
        ShowProgramError(QStringLiteral("MakeMeTopmost"), kErrOverflow,
                         QCoreApplication::translate("modCommonFunctions", "Overflow"));
        return;
    }
    // The window keeps its place and size; the window manager keeps it above the others.
    const bool wasVisible = form->isVisible();
    // Changing a window flag hides a visible widget, which is why wasVisible is read before and
    // show() must follow.
    form->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    form->resize(roundHalfEven(w), roundHalfEven(h));
    if (!wasVisible) {
        // The attribute covers just this first show of a hidden window and is cleared again, so
        // that later shows activate normally. Activation here is left to activateWindow below.
        form->setAttribute(Qt::WA_ShowWithoutActivating, true);
        form->show();
        form->setAttribute(Qt::WA_ShowWithoutActivating, false);
    }
    form->show();
    form->raise();
    form->activateWindow();
}
