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
    QByteArray signature(const std::optional<FaceRef> &fallback);

    // What an entry is of: a face (no file: the family has no face and is measured with the
    // fallback face), a size (its exact bits) and a text. The strings are shared with the
    // catalogue's and the file's, so a lookup builds no string.
    struct Key {
        QByteArray file;
        int index = 0;
        quint64 sizeBits = 0;
        QString text;
        bool operator==(const Key &) const = default;
        friend size_t qHash(const Key &k, size_t seed = 0)
        {
            return qHashMulti(seed, k.file, k.index, k.sizeBits, k.text);
        }
    };
    static Key key(const std::optional<FaceRef> &face, double pixelSize, const QString &text);
    // A key read from the file given its face file (by number) and size; false when that file is
    // not the file it was.
    static bool completeKey(Key &k, quint32 fileIndex, double pixelSize, const std::vector<QByteArray> &files,
                            const std::vector<bool> &holds);

    QString m_path;
    QByteArray m_signature;
    QHash<QByteArray, std::optional<FileId>> m_files; // identities of the font files seen this run
    QHash<Key, TextMetrics> m_entries;
    QHash<Key, TextInk> m_inks;
    bool m_dirty = false;
    static QHash<Key, TextInk> readInks(QDataStream &in, const std::vector<QByteArray> &files,
                                        const std::vector<bool> &holds);
    void writeInks(QDataStream &out, const QHash<QByteArray, quint32> &fileIndex) const;
};
