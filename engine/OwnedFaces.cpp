// SPDX-License-Identifier: MIT
#include "OwnedFaces.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QStringList>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/FileBytes.h"
#include "engine/FontEngine.h"

namespace {

// The largest font collections are some 100 MB; a file far beyond is no font to read whole.
constexpr qint64 kLargestFile = qint64(512) << 20;
// Copies no hold claims are kept up to this much, so that a face sampled again is not read again.
constexpr qint64 kUnclaimedBytes = qint64(64) << 20;

// The whole file as it is now, read rather than mapped, without waiting on anything that is not a
// regular file; what was there when a file is cut short while it is read. Empty when unreadable.
QByteArray readWhole(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray bytes;
    struct stat st { };
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && st.st_size <= kLargestFile) {
        bytes.resize(qsizetype(st.st_size));
        bytes.truncate(qsizetype(readFileBytes(fd, 0, reinterpret_cast<unsigned char *>(bytes.data()),
                                               static_cast<unsigned long>(bytes.size()))));
    }
    ::close(fd);
    return bytes;
}

} // namespace

struct OwnedFaces::Private {
    // One file as it was read, registered with Qt's font database as an application font.
    struct Copy {
        QByteArray bytes;
        int id = -1; // Qt's application font; -1: the bytes were no font Qt could use
        QStringList families; // the first family name of each of its faces, as Qt read them
        int holds = 0;
    };
    QHash<QByteArray, Copy> copies;

    qint64 unclaimedBytes() const
    {
        qint64 n = 0;
        for (const Copy &c : copies) {
            if (c.holds == 0)
                n += c.bytes.size();
        }
        return n;
    }

    // The copy of `file`, read and registered now unless there is one; a file that gave no usable
    // font is remembered as such until the next dropUnused, and not read again before.
    Copy &copyOf(const QByteArray &file)
    {
        auto it = copies.find(file);
        if (it != copies.end())
            return *it;
        Copy c;
        c.bytes = readWhole(file);
        if (!c.bytes.isEmpty())
            c.id = QFontDatabase::addApplicationFontFromData(c.bytes);
        if (c.id >= 0)
            c.families = QFontDatabase::applicationFontFamilies(c.id);
        else
            c.bytes.clear();
        return *copies.insert(file, c);
    }
};

OwnedFaces &OwnedFaces::instance()
{
    // Never destroyed: a hold may be given up after the end of main().
    static OwnedFaces *faces = new OwnedFaces;
    return *faces;
}

OwnedFaces::OwnedFaces()
    : d(std::make_unique<Private>())
{
}

OwnedFaces::~OwnedFaces() = default;

OwnedFaces::Hold OwnedFaces::hold(const QString &family, bool bold, bool italic)
{
    if (d->unclaimedBytes() > kUnclaimedBytes)
        dropUnused();
    Hold own = holdFace(family, bold, italic);
    if (!own.m_file.isEmpty()) {
        own.m_own = true;
        return own;
    }
    const QString fallback = FontEngine::instance().fallbackFamily();
    if (fallback.isEmpty() || fallback == family)
        return {};
    return holdFace(fallback, bold, italic);
}

OwnedFaces::Hold OwnedFaces::holdFace(const QString &family, bool bold, bool italic)
{
    std::optional<StyledFace> face = FontEngine::instance().styledFace(family, bold, italic);
    // Qt gives a variable font from memory its default instance only: a named instance (fontconfig
    // counts them in the upper bits of the index) would be drawn from the installed file. The
    // family's regular face stands in, Qt faking the weight and slant asked.
    if (face && face->ref.index >= 0x10000)
        face = FontEngine::instance().styledFace(family, false, false);
    if (!face || face->ref.index >= 0x10000)
        return {};
    Private::Copy &copy = d->copyOf(face->ref.file);
    // The file may hold another font by now than fontconfig listed: then Qt would go on drawing the
    // family from the installed file.
    if (copy.id < 0 || !copy.families.contains(face->firstFamily, Qt::CaseInsensitive))
        return {};
    ++copy.holds;
    Hold h;
    h.m_file = face->ref.file;
    h.m_family = family;
    // An opened file's family may be installed too: Qt takes "Family [Foundry]" for the faces of
    // that foundry alone, and of those (the same foundry) the one it was given last, this copy.
    if (face->opened && !face->foundry.isEmpty())
        h.m_family = face->firstFamily + QStringLiteral(" [") + face->foundry + QLatin1Char(']');
    h.m_style = face->style;
    return h;
}

void OwnedFaces::dropUnused()
{
    const qsizetype before = d->copies.size();
    for (auto it = d->copies.begin(); it != d->copies.end();) {
        if (it->holds > 0) {
            ++it;
            continue;
        }
        if (it->id >= 0)
            QFontDatabase::removeApplicationFont(it->id);
        it = d->copies.erase(it);
    }
    // Qt fills its database again at its next use: at once, so that the next click is not kept
    // waiting by it.
    if (before != d->copies.size())
        QTimer::singleShot(0, QCoreApplication::instance(), [] { QFontDatabase::styles(QString()); });
}

int OwnedFaces::fileCount() const
{
    int n = 0;
    for (const Private::Copy &c : d->copies)
        n += c.id >= 0 ? 1 : 0;
    return n;
}

qint64 OwnedFaces::byteCount() const
{
    qint64 n = 0;
    for (const Private::Copy &c : d->copies)
        n += c.bytes.size();
    return n;
}

OwnedFaces::Hold::~Hold()
{
    release();
}

OwnedFaces::Hold::Hold(Hold &&other) noexcept
    : m_file(std::exchange(other.m_file, {}))
    , m_family(std::move(other.m_family))
    , m_style(std::move(other.m_style))
    , m_own(std::exchange(other.m_own, false))
{
}

OwnedFaces::Hold &OwnedFaces::Hold::operator=(Hold &&other) noexcept
{
    if (this != &other) {
        release();
        m_file = std::exchange(other.m_file, {});
        m_family = std::move(other.m_family);
        m_style = std::move(other.m_style);
        m_own = std::exchange(other.m_own, false);
    }
    return *this;
}

void OwnedFaces::Hold::release()
{
    if (m_file.isEmpty())
        return;
    auto &copies = OwnedFaces::instance().d->copies;
    const auto it = copies.find(m_file);
    if (it != copies.end() && it->holds > 0)
        --it->holds;
    m_file.clear();
}

void OwnedFaces::Hold::applyTo(QFont &font) const
{
    if (m_file.isEmpty())
        return;
    font.setFamily(m_family);
    font.setStyleName(m_style);
}
