// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QStringList>

class QFileSystemWatcher;
class QTimer;

// Tells when the installed fonts may have changed: a font folder of fontconfig's, or one of its
// configuration files, changed, or a font folder its configuration names came into being. The
// folders are watched by the system (no polling: nothing runs while nothing changes); a burst of
// changes (a package being unpacked) is told once, shortly after it begins.
class FontWatcher final : public QObject {
    Q_OBJECT
public:
    explicit FontWatcher(QObject *parent = nullptr);
    ~FontWatcher() override;

    // Watches what fontconfig's configuration names now; call again after the fonts were read anew
    // (new sub-folders).
    void watch();
    QStringList watchedPaths() const;

signals:
    void fontsChanged();

private:
    void changed(const QString &path);
    QFileSystemWatcher *m_watcher = nullptr;
    QTimer *m_delay = nullptr;
    QStringList m_folders; // the font folders that exist
    QStringList m_missing; // font folders the configuration names that do not exist
    QStringList m_ancestors; // the nearest existing folders above them
};
