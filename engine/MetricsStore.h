// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

#include "engine/FaceSession.h"
#include "engine/FontCatalogue.h"

// Label measurements kept in a file between runs, so that a start after the first opens only the
// faces whose files are new or changed. An entry holds while its font file is the file it was
// (path, size, modification time, inode), the fallback face is the one it was, and the engine
// measures as it did; anything else is measured again. The file is a cache: missing, unreadable,
// damaged or from another version, it is ignored and written anew.
class QDataStream;

class MetricsStore {
public:
    // Reads the store at `path` (empty: none). `fallback` is the face that stands in for missing
    // characters: entries made with another one do not hold.
    void open(const QString &path, const std::optional<FaceRef> &fallback);
    bool isOpen() const { return !m_path.isEmpty(); }

    std::optional<TextMetrics> find(const std::optional<FaceRef> &face, const QString &text,
                                    double pixelSize) const;
    void insert(const std::optional<FaceRef> &face, const QString &text, double pixelSize,
                const TextMetrics &metrics);
    // Label images kept beside the measurements (page 1's, so that a later start draws it without
    // opening a face): plain coverage images of a text, made without a clip.
    std::optional<TextInk> findInk(const std::optional<FaceRef> &face, const QString &text,
                                   double pixelSize) const;
    struct KeptInk {
        std::optional<FaceRef> face;
        QString text;
        double pixelSize = 0;
        TextInk ink;
    };
    // The images kept from now on, in place of those kept so far; others than plain, unclipped
    // coverage images are left out.
    void keepInks(std::vector<KeptInk> inks);
    // Forgets the entries held in memory; the file stays as it is.
    void clear();
    int size() const { return int(m_entries.size()); }

    // Writes the entries to the file when something was added since it was read or written.
    // Returns false when the file could not be written.
    bool save();

private:
    struct FileId {
        qint64 size = 0;
        qint64 modified = 0; // nanoseconds since the epoch
        qint64 inode = 0;
        bool operator==(const FileId &) const = default;
    };
    static std::optional<FileId> identify(const QByteArray &file);
    std::optional<FileId> fileId(const QByteArray &file);
    static QByteArray key(const QByteArray &file, int index, double pixelSize, const QString &text);
    QByteArray signature(const std::optional<FaceRef> &fallback);

    struct Entry {
        QByteArray file; // empty: the family has no face and is measured with the fallback face
        int index = 0;
        double pixelSize = 0;
        QString text;
        TextMetrics metrics;
    };
    QString m_path;
    QByteArray m_signature;
    QHash<QByteArray, std::optional<FileId>> m_files; // identities of the font files seen this run
    QHash<QByteArray, Entry> m_entries;
    struct InkEntry {
        QByteArray file;
        int index = 0;
        double pixelSize = 0;
        QString text;
        TextInk ink;
    };
    QHash<QByteArray, InkEntry> m_inks;
    bool m_dirty = false;
    static QHash<QByteArray, InkEntry> readInks(QDataStream &in, const std::vector<QByteArray> &files,
                                                const std::vector<bool> &holds);
    void writeInks(QDataStream &out, const QHash<QByteArray, quint32> &fileIndex) const;
};
