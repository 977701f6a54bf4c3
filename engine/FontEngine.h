// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/FontCatalogue.h"

class QPainter;

// Measures and draws the font labels without a Qt font engine per family: each family is
// resolved once to a font file and face from the fontconfig list, shaped with HarfBuzz and
// rasterized with FreeType. Faces that cannot be used fall back to one common face.
class FontEngine {
public:
    static FontEngine &instance();
    ~FontEngine();
    FontEngine(const FontEngine &) = delete;
    FontEngine &operator=(const FontEngine &) = delete;

    // One name per installed family, as Qt names families, in the order fontconfig reports them.
    // Names that differ only in letter case are two families (Qt folds them into one).
    // Read once, and again by reloadInstalled().
    QStringList familyNames();
    // Reads the installed fonts anew, fontconfig's configuration with them (fonts installed or
    // removed since). Returns whether the families or their faces changed. Measurements and label
    // images made so far are dropped.
    bool reloadInstalled();
    // The folders fontconfig takes fonts from, and those its configuration names that do not exist
    // (yet): where fonts appear when they are installed.
    static QStringList fontFolders();

    // Faces of font files the user opened, shown instead of the installed families: from now on a
    // family of theirs is measured and drawn with its own face, also where an installed family has
    // the same name. Their names are chosen as for the installed families (one face per family).
    // None: the installed families alone again. Measurements and label images are dropped.
    void openFaces(const std::vector<FontRecord> &faces);
    // The families of the opened files, in the order of their faces; empty when none is open.
    QStringList openedFamilyNames() const;
    // The faces of the opened files, as openFaces was given them.
    const std::vector<FontRecord> &openedFaces() const;
    // The file and face that measure and draw a family: an opened file's for a family of the
    // opened files, else the installed face. For everything else that shows a family (the sample
    // window, printing).
    std::optional<FaceRef> faceFor(const QString &family);
    // The number of font families the system reports at this moment.
    int screenFontCount();
    // The family of the face that stands in for missing characters and unusable faces: what
    // fontconfig gives for "sans-serif". Empty without fonts.
    QString fallbackFamily();
    // The face that draws `family` as bold and italic as asked: the family's face of the nearest
    // slant, then weight (the labels' own face when neither is asked), with the style name Qt
    // lists it under. A family of the opened files gets an opened file's face, as faceFor finds it.
    // nullopt for a name neither opened nor installed. Asks fontconfig nothing.
    std::optional<StyledFace> styledFace(const QString &family, bool bold, bool italic);

    // How a character that a family's face lacks is drawn: with the fallback face, or as a hollow
    // box about as tall as the face's capitals, so that the text shows the face alone.
    enum class MissingGlyphs { FromFallback, AsBoxes };

    // The families, of those given and in their order, whose face maps every character of `text`:
    // white space and control characters aside, a character given decomposed counting as mapped
    // when the face maps its composed form, and the other way round. Symbol fonts map what their
    // symbol character map holds and the same code points less U+F000. Read from fontconfig's own
    // record of each face's characters: no face is opened (an opened file's face: its characters
    // read from the file once).
    QStringList familiesWithText(const QStringList &families, const QString &text);

    struct Metrics {
        double advance = 0; // width of the text on one line, pixels
        double ascent = 0; // pixels above the baseline
        double descent = 0; // pixels below the baseline
        double lineHeight() const { return ascent + descent; }
    };
    // Sizes are taken in whole pixels, as Qt's font engines take them. A family that is not
    // installed, or whose face cannot be used, is measured and drawn with the fallback face.
    Metrics measure(const QString &family, const QString &text, double pixelSize,
                    MissingGlyphs missing = MissingGlyphs::FromFallback);

    struct MeasureJob {
        QString family;
        QString text;
        double pixelSize = 0;
        Metrics result;
        MissingGlyphs missing = MissingGlyphs::FromFallback;
    };
    // Measures many texts, spread over the machine's cores. With `alsoAt`, each text is measured
    // at those pixel sizes too while its face is open, for a later layout at another size.
    // Measurements are kept: a text measured before is not measured again.
    void measureAll(std::span<MeasureJob> jobs, std::span<const double> alsoAt = {});

    // Draws one line of text with the top of its line box at topLeft, clipped to `clip` when it is
    // not empty.
    void draw(QPainter &painter, const QPointF &topLeft, const QString &family, const QString &text,
              double pixelSize, const QColor &color, const QRectF &clip = QRectF(),
              MissingGlyphs missing = MissingGlyphs::FromFallback);

    // The face that draws a family's label; none for a family that is not installed.
    std::optional<FaceRef> faceOf(const QString &family);
    // A face named by its file and index rather than by a family: the styles of one family side
    // by side. Measured and drawn as labels are, with the fallback face for missing characters,
    // by faces opened for these calls alone and kept apart from the labels' images.
    Metrics measureFace(const FaceRef &face, const QString &text, double pixelSize);
    void drawFace(QPainter &painter, const QPointF &topLeft, const FaceRef &face, const QString &text,
                  double pixelSize, const QColor &color, const QRectF &clip = QRectF());
    // Closes the faces that measureFace and drawFace opened and drops their images.
    void closeFaceViews();
    // How many faces those calls hold open now (tests: closed again when their window closes).
    int openFaceViews() const;

    struct InkJob {
        QString family;
        QString text;
        double pixelSize = 0;
        QRect bounds {}; // what can be seen of the line (inkBounds); empty: an area around the line
        MissingGlyphs missing = MissingGlyphs::FromFallback;
    };
    // The part of a line whose box starts at lineTopLeft that can be seen on a device of `area`
    // pixels, within `clip` when that is not empty, plus a margin: in pixels relative to the line.
    // Drawing takes it from the painter; ink outside it is never rasterized.
    static QRect inkBounds(const QSize &area, const QPoint &lineTopLeft, const QRect &clip = QRect());
    // Rasterizes these texts ahead of their drawing on a thread of their own, in the given order
    // (put the pages likely to be shown next first), so that showing them later only composites.
    // Returns at once; a new call replaces what is still waiting. Drawing a text that is not
    // ready yet rasterizes it then. The cache holds a few thousand labels; the oldest go first.
    void prepareInk(std::span<const InkJob> jobs);
    // Rasterizes these texts now, spread over the cores, and returns when they are ready: for the
    // labels of a page about to be painted whose images are not ready yet. With `until`, no text
    // is started after that time but the first: returns the jobs (indices) left without an image.
    std::vector<std::size_t>
    rasterizeAll(std::span<const InkJob> jobs,
                 std::chrono::steady_clock::time_point until = std::chrono::steady_clock::time_point::max());
    // The images of these labels (page 1's) are kept between starts, with the measurements: those
    // an earlier start kept are taken now, so that drawing them opens no face, and saveMeasurements
    // keeps these from now on in place of the earlier ones. Only labels that show their family's
    // name in its face, made without a clip, are kept.
    void keepInkBetweenStarts(std::span<const InkJob> jobs);
    // Drops every label image made so far (the labels are about to change), keeping open faces.
    void dropInk();
    // How many label images have been rasterized so far (tests: a paint that finds its images
    // ready makes none).
    int renderCount() const;
    // Waits until everything asked for by prepareInk is ready (tests and benchmarks).
    void waitForPreparedInk();

    // Drops cached faces and glyphs and what prepareInk still had to do (tests and benchmarks
    // start cold with it). Measurements stay.
    void clearCaches();
    // Drops the measurements kept in memory, those read from the store included (tests and
    // benchmarks measure from cold with it).
    void forgetMeasurements();
    // Keeps the labels' own measurements (each family's name in its face, at any size) in the file
    // at `path` between runs, and takes those an earlier run kept there for faces whose files are
    // unchanged. Empty: nothing is kept on disk.
    void keepMeasurementsIn(const QString &path);
    // Writes what was measured since the store was read or written; false if the file could not
    // be written (the measurements stay valid in memory).
    bool saveMeasurements();
    // How many texts have been measured with their faces so far (tests: a start that finds its
    // measurements in the store measures none).
    int measureCount() const;

private:
    FontEngine();
    struct Private;
    std::unique_ptr<Private> d;
};
