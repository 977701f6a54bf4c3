// SPDX-License-Identifier: MIT
#include "FontInstall.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

constexpr qint64 kChunk = 1024 * 1024;

// The context must equal the one in the QT_TRANSLATE_NOOP marks, or the lookup finds no
// translation and returns the source text.
QString tx(const char *text)
{
    return QCoreApplication::translate("FontInstall", text);
}

// Whether both files hold the same bytes; nullopt when one cannot be read.
std::optional<bool> sameBytes(const QString &a, const QString &b)
{
    QFile fa(a);
    QFile fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Equal sizes also let the loop below watch the end of `fa` alone.
    if (fa.size() != fb.size())
        return false;
    while (!fa.atEnd()) {
        const QByteArray ca = fa.read(kChunk);
        const QByteArray cb = fb.read(kChunk);
        if (ca.isEmpty() && fa.error() != QFileDevice::NoError)
            return std::nullopt;
        if (ca != cb)
            return false;
    }
    return true;
}

// Writes the bytes of `from` into `to`; the reason for the user when it fails.
QString copyBytes(QFile &from, QFile &to)
{
    while (!from.atEnd()) {
        const QByteArray chunk = from.read(kChunk);
        if (chunk.isEmpty() && from.error() != QFileDevice::NoError)
            return from.errorString();
        if (to.write(chunk) != chunk.size())
            return to.errorString();
    }
    // write() may only have filled the buffer, so a full disk can first show here.
    if (!to.flush())
        return to.errorString();
    return QString();
}

} // namespace

namespace FontInstall {

QString userFontFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/fonts");
}

Result installFile(const QString &file, const QString &folder,
                   const std::function<bool(const QString &)> &replace)
{
    // The outcome starts as Failed, so the early returns below set only the reason.
    Result result;
    result.name = QFileInfo(file).fileName();
    if (result.name.isEmpty()) {
        result.reason = tx(QT_TRANSLATE_NOOP("FontInstall", "it has no file name"));
        return result;
    }
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        result.reason = tx(QT_TRANSLATE_NOOP("FontInstall", "the folder %1 cannot be made")).arg(folder);
        return result;
    }
    const QString target = QDir(folder).filePath(result.name);
    if (QFileInfo::exists(target) && QFileInfo(target).isFile()) {
        const std::optional<bool> same = sameBytes(file, target);
        // An unreadable file gives nullopt, which counts as different: the caller is asked.
        if (same && *same) {
            result.outcome = Outcome::Same;
            return result;
        }
        if (!replace(result.name)) {
            result.outcome = Outcome::Kept;
            return result;
        }
    }
    QFile from(file);
    if (!from.open(QIODevice::ReadOnly)) {
        result.reason = from.errorString();
        return result;
    }
    // Hidden, in the same folder: the rename below is then one step of the file system.
    QTemporaryFile to(QDir(folder).filePath(QStringLiteral(".") + result.name + QStringLiteral(".XXXXXX")));
    if (!to.open()) {
        result.reason = to.errorString();
        return result;
    }
    result.reason = copyBytes(from, to);
    if (!result.reason.isEmpty())
        return result; // the temporary file goes with `to`
    // QTemporaryFile creates its file for the owner alone; the installed font is to be readable by
    // others too.
    to.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                      | QFileDevice::ReadOther);
    to.close();
    // Unlike QFile::rename, which refuses an existing target, this replaces the old font.
    if (std::rename(QFile::encodeName(to.fileName()).constData(), QFile::encodeName(target).constData())
        != 0) {
        result.reason = QString::fromLocal8Bit(std::strerror(errno));
        return result;
    }
    // Only after the rename succeeded: until then, each failing return lets the destructor delete
    // the temporary file.
    to.setAutoRemove(false);
    result.outcome = Outcome::Copied;
    return result;
}

} // namespace FontInstall
