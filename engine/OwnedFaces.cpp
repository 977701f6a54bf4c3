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
#include <utility>

#include "engine/FaceSubset.h"
#include "engine/FileBytes.h"
#include "engine/FontEngine.h"

namespace {

// The largest font collections are some 100 MB; a file far beyond is no font to read whole.
constexpr qint64 kLargestFile = qint64(512) << 20;
// Copies no hold claims are kept up to this much, so that a face sampled again is not read again.
constexpr qint64 kUnclaimedBytes = qint64(64) << 20;
// A file this small costs no more whole than the tables that cutting a face of it reads, and
// takes longer to cut than to read.
constexpr qint64 kSmallestCut = qint64(64) << 10;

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

    static Copy registered(QByteArray bytes)
    {
        Copy c;
        c.bytes = std::move(bytes);
        if (!c.bytes.isEmpty())
            c.id = QFontDatabase::addApplicationFontFromData(c.bytes);
        if (c.id >= 0)
            c.families = QFontDatabase::applicationFontFamilies(c.id);
        else
            c.bytes.clear();
        return c;
    }

    // The copy of `file`, read and registered now unless there is one; a file that gave no usable
    // font is remembered as such until the next dropUnused, and not read again before.
    Copy &copyOf(const QByteArray &file)
    {
        auto it = copies.find(file);
        if (it != copies.end())
            return *it;
        return *copies.insert(file, registered(readWhole(file)));
    }

    // The copy that draws a text with face `face`: the whole file's where there is one or the file is
    // small, else the face cut down to the text, else the whole file's read now. Its key is put in
    // `key`.
    Copy &copyFor(const FaceRef &face, const Cut &cut, QByteArray &key)
    {
        key = face.file;
        auto whole = copies.find(key);
        struct stat st { };
        if ((whole != copies.end() && whole->id >= 0)
            || (::stat(face.file.constData(), &st) == 0 && st.st_size <= kSmallestCut))
            return copyOf(key);
        // A path holds no NUL: file, face and text make a key no whole file's copy has.
        key = face.file + '\0' + QByteArray::number(face.index) + '\0' + cut.text.toUtf8() + '\0'
            + cut.more.toUtf8();
        auto it = copies.find(key);
        if (it != copies.end())
            return *it;
        Copy subset = registered(subsetFace(face.file, face.index, cut.text, cut.more));
        if (subset.id >= 0)
            return *copies.insert(key, subset);
        key = face.file;
        return copyOf(face.file);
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
    return holdFace(family, bold, italic, nullptr);
}

OwnedFaces::Hold OwnedFaces::holdForText(const QString &family, bool bold, bool italic, const QString &text,
                                         const QString &more)
{
    const Cut cut {text, more};
    return holdFace(family, bold, italic, &cut);
}

OwnedFaces::Hold OwnedFaces::holdFace(const QString &family, bool bold, bool italic, const Cut *cut)
{
    if (d->unclaimedBytes() > kUnclaimedBytes)
        dropUnused();
    Hold own = holdStyledFace(family, bold, italic, cut);
    if (!own.m_copy.isEmpty()) {
        own.m_own = true;
        return own;
    }
    const QString fallback = FontEngine::instance().fallbackFamily();
    if (fallback.isEmpty() || fallback == family)
        return {};
    return holdStyledFace(fallback, bold, italic, cut);
}

OwnedFaces::Hold OwnedFaces::holdStyledFace(const QString &family, bool bold, bool italic, const Cut *cut)
{
    std::optional<StyledFace> face = FontEngine::instance().styledFace(family, bold, italic);
    // Qt gives a variable font from memory its default instance only: a named instance (fontconfig
    // counts them in the upper bits of the index) would be drawn from the installed file. The
    // family's regular face stands in, Qt faking the weight and slant asked.
    if (face && face->ref.index >= 0x10000)
        face = FontEngine::instance().styledFace(family, false, false);
    if (!face || face->ref.index >= 0x10000)
        return {};
    QByteArray key = face->ref.file;
    Private::Copy &copy = cut ? d->copyFor(face->ref, *cut, key) : d->copyOf(key);
    // The file may hold another font by now than fontconfig listed: then Qt would go on drawing the
    // family from the installed file.
    if (copy.id < 0 || !copy.families.contains(face->firstFamily, Qt::CaseInsensitive))
        return {};
    ++copy.holds;
    Hold h;
    h.m_copy = key;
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
    : m_copy(std::exchange(other.m_copy, {}))
    , m_family(std::move(other.m_family))
    , m_style(std::move(other.m_style))
    , m_own(std::exchange(other.m_own, false))
{
}

OwnedFaces::Hold &OwnedFaces::Hold::operator=(Hold &&other) noexcept
{
    if (this != &other) {
        release();
        m_copy = std::exchange(other.m_copy, {});
        m_family = std::move(other.m_family);
        m_style = std::move(other.m_style);
        m_own = std::exchange(other.m_own, false);
    }
    return *this;
}

void OwnedFaces::Hold::release()
{
    if (m_copy.isEmpty())
        return;
    auto &copies = OwnedFaces::instance().d->copies;
    const auto it = copies.find(m_copy);
    if (it != copies.end() && it->holds > 0)
        --it->holds;
    m_copy.clear();
}

void OwnedFaces::Hold::applyTo(QFont &font) const
{
    if (m_copy.isEmpty())
        return;
    font.setFamily(m_family);
    font.setStyleName(m_style);
}
