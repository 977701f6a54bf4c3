// SPDX-License-Identifier: MIT
#include "FontFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Entries looked at in folders before the search stops: a file system's root holds millions.
constexpr qsizetype kMaxEntries = 20 * qsizetype(FontFiles::kMaxFiles);

struct Candidate {
    QString named; // as named or found
    QString absolute; // for the list of font files and for finding one named twice
    bool exists = true;
};

struct Found {
    std::vector<Candidate> files;
    qsizetype entries = 0;
    bool tooMany = false;
    QSet<QString> seen;

    bool full() const { return tooMany; }
    void add(const QString &named, bool exists = true)
    {
        const QString absolute = QFileInfo(named).absoluteFilePath();
        if (seen.contains(absolute))
            return;
        if (files.size() >= std::size_t(FontFiles::kMaxFiles)) {
            tooMany = true;
            return;
        }
        seen.insert(absolute);
        files.push_back({named, absolute, exists});
    }
};

// The font files under a folder, in the order of their paths. Hidden entries, and folders reached
// through symbolic links, are left out.
void searchFolder(const QString &folder, Found &found)
{
    QStringList names;
    QDirIterator it(folder, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (++found.entries > kMaxEntries) {
            found.tooMany = true;
            break;
        }
        if (FontFiles::hasFontSuffix(it.fileName()) && !it.fileInfo().isDir())
            names << path;
    }
    names.sort();
    for (const QString &name : std::as_const(names)) {
        found.add(name);
        if (found.full())
            return;
    }
}

// Only what is a regular file with something in it and may be read is opened.
std::vector<FontRecord> facesOf(const QString &path)
{
    const QByteArray file = QFile::encodeName(path);
    struct stat st { };
    if (::stat(file.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0
        || ::access(file.constData(), R_OK) != 0)
        return {};
    return FontCatalogue::queryFile(file);
}

} // namespace

namespace FontFiles {

const QStringList &suffixes()
{
    static const QStringList list {QStringLiteral("ttf"),    QStringLiteral("otf"),  QStringLiteral("ttc"),
                                   QStringLiteral("otc"),    QStringLiteral("woff"), QStringLiteral("woff2"),
                                   QStringLiteral("pfb"),    QStringLiteral("pfa"),  QStringLiteral("pcf"),
                                   QStringLiteral("pcf.gz"), QStringLiteral("bdf")};
    return list;
}

bool hasFontSuffix(const QString &fileName)
{
    const QStringList &all = suffixes();
    return std::any_of(all.begin(), all.end(), [&](const QString &suffix) {
        return fileName.size() > suffix.size() + 1 && fileName.endsWith(suffix, Qt::CaseInsensitive)
            && fileName.at(fileName.size() - suffix.size() - 1) == QLatin1Char('.');
    });
}

Scan scan(const QStringList &paths)
{
    Found found;
    for (const QString &path : paths) {
        if (found.full())
            break;
        struct stat st { };
        if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0) {
            found.add(path, false); // missing, a link loop, a folder that may not be entered
            continue;
        }
        if (S_ISDIR(st.st_mode))
            searchFolder(path, found);
        else
            found.add(path);
    }

    // Each file is read on its own; the results keep the order of the files.
    std::vector<std::vector<FontRecord>> faces(found.files.size());
    std::atomic<std::size_t> next {0};
    auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < found.files.size();)
            faces[i] = found.files[i].exists ? facesOf(found.files[i].named) : std::vector<FontRecord>();
    };
    const unsigned cores = std::clamp(std::thread::hardware_concurrency(), 1U, 8U);
    const std::size_t threads = std::min<std::size_t>(cores, (found.files.size() + 15) / 16);
    std::vector<std::thread> pool;
    for (std::size_t t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    for (std::thread &t : pool)
        t.join();

    Scan result;
    result.tooMany = found.tooMany;
    for (std::size_t i = 0; i < found.files.size(); ++i) {
        if (faces[i].empty()) {
            result.badFiles << found.files[i].named;
            continue;
        }
        result.fontFiles << found.files[i].absolute;
        std::move(faces[i].begin(), faces[i].end(), std::back_inserter(result.faces));
    }
    return result;
}

} // namespace FontFiles
