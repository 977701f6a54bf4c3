// SPDX-License-Identifier: MIT
#include "FontWatcher.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

#include <fontconfig/fontconfig.h>

#include "engine/FontEngine.h"

namespace {
// From the first change of a burst to the fonts being read again: the files copied with it are
// mostly there by then.
constexpr int kDelayMs = 600;

QStringList configFiles()
{
    QStringList files;
    FcConfig *config = FcConfigReference(nullptr);
    if (!config)
        return files;
    if (FcStrList *list = FcConfigGetConfigFiles(config)) {
        while (FcChar8 *file = FcStrListNext(list))
            files << QString::fromLocal8Bit(reinterpret_cast<const char *>(file));
        FcStrListDone(list);
    }
    FcConfigDestroy(config);
    return files;
}

// The nearest folder above `path` that exists, or an empty string.
QString existingAncestor(const QString &path)
{
    QDir dir(path);
    while (dir.cdUp()) {
        if (dir.exists())
            return dir.absolutePath();
    }
    return QString();
}
} // namespace

FontWatcher::FontWatcher(QObject *parent)
    : QObject(parent)
    , m_watcher(new QFileSystemWatcher(this))
    , m_delay(new QTimer(this))
{
    m_delay->setSingleShot(true);
    m_delay->setInterval(kDelayMs);
    connect(m_delay, &QTimer::timeout, this, &FontWatcher::fontsChanged);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &FontWatcher::changed);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &FontWatcher::changed);
}

FontWatcher::~FontWatcher() = default;

void FontWatcher::watch()
{
    m_folders.clear();
    m_missing.clear();
    m_ancestors.clear();
    for (const QString &folder : FontEngine::fontFolders()) {
        if (QFileInfo(folder).isDir()) {
            m_folders << folder;
            continue;
        }
        // Noticed when it is made: a user's first font goes into a folder that is not there yet.
        m_missing << folder;
        const QString above = existingAncestor(folder);
        if (!above.isEmpty() && !m_ancestors.contains(above))
            m_ancestors << above;
    }
    QStringList wanted = m_folders + m_ancestors + configFiles();
    wanted.removeDuplicates();
    const QStringList now = watchedPaths();
    QStringList gone;
    for (const QString &path : now) {
        if (!wanted.contains(path))
            gone << path;
    }
    if (!gone.isEmpty())
        m_watcher->removePaths(gone);
    QStringList added;
    for (const QString &path : std::as_const(wanted)) {
        if (!now.contains(path) && QFileInfo::exists(path))
            added << path;
    }
    if (!added.isEmpty())
        m_watcher->addPaths(added);
}

QStringList FontWatcher::watchedPaths() const
{
    return m_watcher->directories() + m_watcher->files();
}

void FontWatcher::changed(const QString &path)
{
    // Above a missing folder only its coming into being counts: the rest of a home folder changes
    // all the time.
    if (m_ancestors.contains(path) && !m_folders.contains(path)) {
        bool made = false;
        for (const QString &missing : std::as_const(m_missing))
            made = made || QFileInfo(missing).isDir();
        if (!made)
            return;
    }
    if (!m_delay->isActive())
        m_delay->start();
}
