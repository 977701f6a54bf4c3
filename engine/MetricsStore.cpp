// SPDX-License-Identifier: MIT
#include "MetricsStore.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <sys/stat.h>

#include <algorithm>
#include <bit>

namespace {
// The file starts with these 16 raw bytes, then holds the format number, the signature, a table of
// font files, the entries, the images and last a digest of all that precedes it. open() reads in
// the order in which save() writes, so a change to one side needs the same change on the other and
// a new format number.
const QByteArray kMagic = QByteArrayLiteral("TYPORAMA-METRICS");
// Raise it whenever measuring gives other figures for the same face and text, or the keys change.
constexpr quint32 kFormat = 3;
// Stands in the file for a key without a font file; other numbers are positions in the file table.
constexpr quint32 kNoFile = 0xffffffffU;
// A store bigger than this is not from us: it is not read.
constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;
// Entries kept: every family's name at the sizes of both displays, many times over.
constexpr qsizetype kMaxEntries = 200000;
// Page 1's images, with room to spare for a large screen; and no image larger than a label can be.
constexpr qsizetype kMaxInks = 2000;
constexpr qint64 kMaxInkBytes = 4 * 1024 * 1024;
// Reading and writing both fix this version, so the layout stays the same when the program runs
// with a newer Qt.
constexpr int kStreamVersion = QDataStream::Qt_6_4;
constexpr auto kDigest = QCryptographicHash::Sha1;
} // namespace

std::optional<MetricsStore::FileId> MetricsStore::identify(const QByteArray &file)
{
    // The identity comes from the file's status alone, without opening it. An empty path, a failed
    // stat or anything but a regular file gives no identity. The time joins seconds and
    // nanoseconds in one number: 2 s and 5 ns become 2000000005.
    struct stat st { };
    if (file.isEmpty() || ::stat(file.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return FileId {qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + qint64(st.st_mtim.tv_nsec),
                   qint64(st.st_ino)};
}

std::optional<MetricsStore::FileId> MetricsStore::fileId(const QByteArray &file)
{
    // Each path is looked up on disk once until open() clears the table, and a failure is
    // remembered too. Entries made during a run are thus saved with the identity first seen.
    auto it = m_files.find(file);
    if (it == m_files.end())
        it = m_files.insert(file, identify(file));
    return *it;
}

MetricsStore::Key MetricsStore::key(const std::optional<FaceRef> &face, double pixelSize, const QString &text)
{
    // The size goes in as its bit pattern, so keys compare exactly and 12.0 and 12.5 are different
    // entries. Without a face the file is empty and the index 0, which save() later writes as
    // kNoFile.
    return face ? Key {face->file, face->index, std::bit_cast<quint64>(pixelSize), text}
                : Key {QByteArray(), 0, std::bit_cast<quint64>(pixelSize), text};
}

// What the entries depend on besides their own font file: the engine and its libraries, and the
// fallback face.
QByteArray MetricsStore::signature(const std::optional<FaceRef> &fallback)
{
    // Built as one text that open() compares whole, so a difference in any part drops the entire
    // store. The FreeType numbers are those compiled against, while HarfBuzz reports the library
    // that is running.
    QByteArray s = "engine " + QByteArray::number(kFormat) + " freetype " + QByteArray::number(FREETYPE_MAJOR)
        + '.' + QByteArray::number(FREETYPE_MINOR) + '.' + QByteArray::number(FREETYPE_PATCH) + " harfbuzz "
        + QByteArray(hb_version_string()) + " fallback ";
    if (fallback) {
        const std::optional<FileId> id = fileId(fallback->file);
        s += fallback->file + ' ' + QByteArray::number(fallback->index);
        if (id)
            s += ' ' + QByteArray::number(id->size) + ' ' + QByteArray::number(id->modified) + ' '
                + QByteArray::number(id->inode);
    }
    return s;
}

void MetricsStore::open(const QString &path, const std::optional<FaceRef> &fallback)
{
    // The path is set before anything is read: when a check below fails, the store is still open,
    // only empty, and save() can write it anew. With an empty path isOpen() stays false, and
    // insert(), keepInks() and save() do nothing.
    m_path = path;
    m_files.clear();
    m_entries.clear();
    m_dirty = false;
    if (path.isEmpty())
        return;
    // Must come after m_files is cleared, as it looks up the fallback's file through that table.
    m_signature = signature(fallback);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes)
        return;
    const QByteArray bytes = file.readAll();
    const int digestSize = QCryptographicHash::hashLength(kDigest);
    // The length check also keeps first() and last() below in range: with 16 bytes of magic and 20
    // of SHA-1, anything under 36 bytes is refused.
    if (bytes.size() < kMagic.size() + digestSize || !bytes.startsWith(kMagic))
        return;
    const QByteArray payload = bytes.first(bytes.size() - digestSize);
    // Checked before parsing, so a damaged file is dropped before any count or length in it is
    // used.
    if (QCryptographicHash::hash(payload, kDigest) != bytes.last(digestSize))
        return;

    QDataStream in(payload);
    in.setVersion(kStreamVersion);
    // The magic was written raw, without a length before it, so it is skipped by its size.
    in.skipRawData(int(kMagic.size()));
    quint32 format = 0;
    QByteArray signature;
    in >> format >> signature;
    if (in.status() != QDataStream::Ok || format != kFormat || signature != m_signature)
        return;

    quint32 fileCount = 0;
    in >> fileCount;
    std::vector<QByteArray> files;
    std::vector<bool> holds;
    // The status check ends the loop at the first failed read, so a count larger than the data
    // does not keep it running.
    for (quint32 i = 0; i < fileCount && in.status() == QDataStream::Ok; ++i) {
        QByteArray name;
        FileId id;
        in >> name >> id.size >> id.modified >> id.inode;
        files.push_back(name);
        // True while the file on disk is still the one recorded. Files that no longer match keep
        // their place in both lists, because the entries refer to them by position.
        holds.push_back(fileId(name) == id);
    }
    quint32 entryCount = 0;
    in >> entryCount;
    QHash<Key, TextMetrics> entries;
    // The count comes from the file and may be anything up to 4294967295, so the memory reserved
    // for it is capped.
    entries.reserve(qsizetype(std::min<quint32>(entryCount, quint32(kMaxEntries))));
    for (quint32 i = 0; i < entryCount && in.status() == QDataStream::Ok; ++i) {
        quint32 fileIndex = 0;
        Key k;
        double pixelSize = 0;
        TextMetrics metrics;
        in >> fileIndex >> k.index >> pixelSize >> k.text >> metrics.advance >> metrics.ascent
            >> metrics.descent;
        if (in.status() != QDataStream::Ok)
            break;
        // The record has been read in full by now, so skipping it leaves the stream at the start
        // of the next one.
        if (!completeKey(k, fileIndex, pixelSize, files, holds))
            continue;
        // Entries beyond the limit are still read, since the images follow them in the stream.
        if (entries.size() < kMaxEntries)
            entries.insert(std::move(k), metrics);
    }
    QHash<Key, TextInk> inks = readInks(in, files, holds);
    // A store cut short or with figures left over is not what was written: none of it is used.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return;
    // The members are filled only once the whole stream has proved readable, so a failure halfway
    // leaves no partial set of entries.
    m_entries = std::move(entries);
    m_inks = std::move(inks);
}

bool MetricsStore::completeKey(Key &k, quint32 fileIndex, double pixelSize,
                               const std::vector<QByteArray> &files, const std::vector<bool> &holds)
{
    if (fileIndex != kNoFile) {
        // The range is tested first, as it guards the access to holds: with 3 files, number 3 is
        // refused. A key with kNoFile skips this and keeps its empty file name.
        if (fileIndex >= files.size() || !holds[fileIndex])
            return false;
        k.file = files[fileIndex];
    }
    // The same conversion as in key(), so that a key read back equals the one a lookup builds.
    k.sizeBits = std::bit_cast<quint64>(pixelSize);
    return true;
}

QHash<MetricsStore::Key, TextInk>
MetricsStore::readInks(QDataStream &in, const std::vector<QByteArray> &files, const std::vector<bool> &holds)
{
    QHash<Key, TextInk> inks;
    quint32 count = 0;
    in >> count;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        quint32 fileIndex = 0;
        Key k;
        double pixelSize = 0;
        TextInk ink;
        QByteArray coverage;
        in >> fileIndex >> k.index >> pixelSize >> k.text >> ink.left >> ink.top >> ink.width >> ink.height
            >> ink.stride >> ink.bounds >> coverage;
        // The product is taken in 64 bits: a stride and height of 65536 give 4294967296, which
        // would not fit in 32 bits, and fail the limit. A row may be padded: width 30, stride 32
        // and height 10 need exactly 320 bytes of coverage.
        const bool sound = ink.width >= 0 && ink.height >= 0 && ink.stride >= ink.width
            && qint64(ink.stride) * ink.height <= kMaxInkBytes
            && coverage.size() == qint64(ink.stride) * ink.height;
        if (in.status() != QDataStream::Ok || !sound) {
            // Marks the stream itself as bad, which makes open() discard the entries as well as
            // the images.
            in.setStatus(QDataStream::ReadCorruptData);
            break;
        }
        if (!completeKey(k, fileIndex, pixelSize, files, holds))
            continue;
        ink.coverage.assign(coverage.cbegin(), coverage.cend());
        if (inks.size() < kMaxInks)
            inks.insert(std::move(k), std::move(ink));
    }
    return inks;
}

void MetricsStore::writeInks(QDataStream &out, const QHash<QByteArray, quint32> &fileIndex) const
{
    out << quint32(m_inks.size());
    for (auto it = m_inks.cbegin(); it != m_inks.cend(); ++it) {
        const Key &k = it.key();
        const TextInk &ink = it.value();
        // The field order must match readInks(). value() would give 0 for a file not in the table,
        // so save() has to number the images' files first. fromRawData() borrows the pixels
        // without copying them, which is enough as they are written within this statement.
        out << (k.file.isEmpty() ? kNoFile : fileIndex.value(k.file)) << k.index
            << std::bit_cast<double>(k.sizeBits) << k.text << ink.left << ink.top << ink.width << ink.height
            << ink.stride << ink.bounds
            << QByteArray::fromRawData(reinterpret_cast<const char *>(ink.coverage.data()),
                                       qsizetype(ink.coverage.size()));
    }
}

std::optional<TextInk> MetricsStore::findInk(const std::optional<FaceRef> &face, const QString &text,
                                             double pixelSize) const
{
    // An empty store answers before a key is built and hashed.
    if (m_inks.isEmpty())
        return std::nullopt;
    const auto it = m_inks.constFind(key(face, pixelSize, text));
    return it == m_inks.cend() ? std::nullopt : std::optional<TextInk>(*it);
}

void MetricsStore::keepInks(std::vector<KeptInk> inks)
{
    if (!isOpen())
        return;
    QHash<Key, TextInk> kept;
    for (KeptInk &k : inks) {
        const TextInk &ink = k.ink;
        // The file has no fields for a picture or a clip, so an image with either could not be
        // restored. The size tests mirror those of readInks(), where one unsound image would cost
        // the whole store.
        const bool plain = ink.picture.isNull() && !ink.clipped
            && ink.coverage.size() == std::size_t(qint64(ink.stride) * ink.height)
            && qint64(ink.coverage.size()) <= kMaxInkBytes;
        if (!plain || (k.face && !fileId(k.face->file)) || kept.size() >= kMaxInks)
            continue;
        // The image is moved out of the caller's list, and `ink` must not be used after this. Of
        // two images with the same key the later one stays.
        kept.insert(key(k.face, k.pixelSize, k.text), std::move(k.ink));
    }
    // The same images as kept already: nothing to write.
    if (kept.size() == m_inks.size()
        && std::all_of(kept.keyBegin(), kept.keyEnd(), [this](const Key &k) { return m_inks.contains(k); }))
        return;
    m_inks = std::move(kept);
    m_dirty = true;
}

std::optional<TextMetrics> MetricsStore::find(const std::optional<FaceRef> &face, const QString &text,
                                              double pixelSize) const
{
    if (m_entries.isEmpty())
        return std::nullopt;
    const auto it = m_entries.constFind(key(face, pixelSize, text));
    return it == m_entries.cend() ? std::nullopt : std::optional<TextMetrics>(*it);
}

void MetricsStore::insert(const std::optional<FaceRef> &face, const QString &text, double pixelSize,
                          const TextMetrics &metrics)
{
    if (!isOpen())
        return;
    // A face whose file cannot be identified could change unnoticed: it is measured every time.
    if (face && !fileId(face->file))
        return;
    Key k = key(face, pixelSize, text);
    // Figures that are already held leave the store unmarked, so a run that measures nothing new
    // writes no file.
    if (const auto it = m_entries.constFind(k); it != m_entries.cend() && it->advance == metrics.advance
        && it->ascent == metrics.ascent && it->descent == metrics.descent)
        return;
    // A full store is emptied rather than trimmed: no order of use is kept that could tell which
    // entries to drop.
    if (m_entries.size() >= kMaxEntries)
        m_entries.clear();
    m_entries.insert(std::move(k), metrics);
    m_dirty = true;
}

void MetricsStore::clear()
{
    // The dirty mark, the path and the file identities stay, so clearing by itself gives save()
    // nothing to write.
    m_entries.clear();
    m_inks.clear();
}

bool MetricsStore::save()
{
    if (!isOpen() || !m_dirty)
        return true;
    QHash<QByteArray, quint32> fileIndex;
    std::vector<QByteArray> files;
    // Numbers the files in the order they are met, so a path shared by many entries is written
    // once and the entries carry a 4-byte number. Empty names are left out, as they become
    // kNoFile.
    const auto addFile = [&](const QByteArray &file) {
        if (!file.isEmpty() && !fileIndex.contains(file)) {
            fileIndex.insert(file, quint32(files.size()));
            files.push_back(file);
        }
    };
    std::for_each(m_entries.keyBegin(), m_entries.keyEnd(), [&](const Key &k) { addFile(k.file); });
    std::for_each(m_inks.keyBegin(), m_inks.keyEnd(), [&](const Key &k) { addFile(k.file); });
    QByteArray payload;
    {
        QDataStream out(&payload, QIODevice::WriteOnly);
        out.setVersion(kStreamVersion);
        out.writeRawData(kMagic.constData(), int(kMagic.size()));
        out << kFormat << m_signature << quint32(files.size());
        for (const QByteArray &f : files) {
            // A file without an identity is written with zeros, to keep its place in the table.
            const FileId id = fileId(f).value_or(FileId {});
            out << f << id.size << id.modified << id.inode;
        }
        out << quint32(m_entries.size());
        for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
            const Key &k = it.key();
            out << (k.file.isEmpty() ? kNoFile : fileIndex.value(k.file)) << k.index
                << std::bit_cast<double>(k.sizeBits) << k.text << it->advance << it->ascent << it->descent;
        }
        writeInks(out, fileIndex);
    }
    // QSaveFile does not create missing folders, so the path is made first.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    // QSaveFile writes to a temporary file and replaces the old store only in commit(). A short
    // write or failed commit returns with the previous file intact and the dirty mark still set,
    // so a later save() tries again.
    if (!file.open(QIODevice::WriteOnly) || file.write(payload) != payload.size()
        || file.write(QCryptographicHash::hash(payload, kDigest)) != QCryptographicHash::hashLength(kDigest)
        || !file.commit())
        return false;
    m_dirty = false;
    return true;
}
