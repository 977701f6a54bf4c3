// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QFont;

// Qt's own font engines map the files of the faces they draw, and FreeType trusts what it checked
// when it opened them: a file rewritten in place meanwhile (a type designer's new build, a package
// upgrade, a disk that filled up) hands it bytes it never checked, and the process dies. So the
// faces that Qt draws and prints for a family come from bytes the program owns: the face's file,
// read once and whole into memory, registered with Qt's font database, which from then on draws
// that family's faces from the copy. One copy serves every face of its file (the faces of a
// collection) and stays as it was read for as long as a hold on one of them lives: what happens to
// the file meanwhile is not seen. A face held for one text alone (a printed page) is a copy of that
// face cut down to the text, a few kilobytes where its file may be 20 MB. Used on the UI thread only.
class OwnedFaces {
public:
    static OwnedFaces &instance();
    OwnedFaces(const OwnedFaces &) = delete;
    OwnedFaces &operator=(const OwnedFaces &) = delete;

    // A claim on the copy of one face's file, for as long as the hold lives. A hold moved from, or
    // made empty, claims nothing.
    class Hold {
    public:
        Hold() = default;
        ~Hold();
        Hold(Hold &&other) noexcept;
        Hold &operator=(Hold &&other) noexcept;
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

        // Makes `font` draw the held face: its family and its style name, so that Qt takes exactly
        // that face of the family. The font's weight and italic stay, for Qt to fake what the face
        // lacks. An empty hold leaves the font as it is.
        void applyTo(QFont &font) const;
        // Whether the family's own face is held; false: the fallback face stands in, or nothing
        // could be held at all.
        bool isOwn() const { return m_own; }

    private:
        friend class OwnedFaces;
        void release();
        QByteArray m_copy; // the copy claimed: its file, or its file, face and text; empty: none
        QString m_family;
        QString m_style;
        bool m_own = false;
    };

    // Holds the face that draws `family` as bold and italic as asked (FontEngine::styledFace),
    // reading and registering its file unless a copy of it is held already. A face that cannot be
    // had (a name not installed; a file gone, empty, not a regular file, larger than 512 MB, or no
    // longer a font of that family) gives a hold of the fallback face instead, and when that fails
    // too, an empty hold (Qt then chooses what to draw). Never maps or waits on a file (a FIFO is
    // not read) and asks fontconfig nothing. Copies that no hold claims any longer are given up
    // first when they come to more than 64 MB together.
    Hold hold(const QString &family, bool bold, bool italic);
    // The same for drawing `text` alone (lines separated by line feeds) exactly as the whole face
    // draws it, and the characters of `more` (of other lines, for which the face may stand in as a
    // fallback face) as the whole face has them: a copy of the face cut down to those (subsetFace),
    // read from the file without the rest of it. The whole file's copy where one is held already,
    // where the file is small (64 KB), or where the face cannot be cut down.
    Hold holdForText(const QString &family, bool bold, bool italic, const QString &text,
                     const QString &more = {});

    // Gives up the copies that no hold claims. Qt rebuilds its font database on its next use then
    // (a tenth of a second with 10,000 families), so this is for moments where that is not felt:
    // after a print, once the sample window is gone. Only where no font of a released face is laid
    // out again: Qt would draw that family from its installed file again.
    void dropUnused();

    // The copies held in memory now (of a whole file, or of a face cut down), and their bytes (tests).
    int fileCount() const;
    qint64 byteCount() const;

private:
    OwnedFaces();
    ~OwnedFaces();
    // For a text: what it draws, and what else it has (see holdForText).
    struct Cut {
        QString text;
        QString more;
    };
    Hold holdFace(const QString &family, bool bold, bool italic, const Cut *cut);
    Hold holdStyledFace(const QString &family, bool bold, bool italic, const Cut *cut);
    struct Private;
    std::unique_ptr<Private> d;
};
