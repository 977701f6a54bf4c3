// SPDX-License-Identifier: MIT
// Font data from outside, made to hurt: family names that look like markup or carry control and
// bidi characters, faces whose metrics give enormous, zero or negative sizes, and a face file
// rewritten while the sample window shows it. Real fonts, real widgets.
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolTip>
#include <QWindow>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FifoWatch.h"
#include "FontSet.h"
#include "TestSupport.h"
#include "engine/FaceSession.h"
#include "engine/FontCatalogue.h"
#include "engine/FontEngine.h"
#include "fonts/FontPages.h"
#include "fonts/frmFonts.h"
#include "fonts/frmMain.h"
#include "fonts/modFonts.h"
#include "sample/frmSample.h"
#include "sample/modSampling.h"
#include "shell/SortedListBox.h"
#include "shell/Twips.h"
#include "shell/ViewState.h"

namespace {

// A FIFO that a name points an image at: whoever opens it to read would wait for ever.
QString g_fifo;

QString imageName()
{
    return QStringLiteral("<img src=\"%1\">").arg(g_fifo);
}
QString nestedTables()
{
    QString name;
    for (int i = 0; i < 20; ++i)
        name += QStringLiteral("<table><tr><td>");
    return name + QStringLiteral("Deep");
}
const QString kHeading = QStringLiteral("<h1>Headline</h1>");
const QString kEntity = QStringLiteral("Fish &amp; Chips");
const QString kLink = QStringLiteral("<a href=\"#top\">Quill Plain</a>");
const QString kControls = QStringLiteral("Bell\aTab\tEscape\x1b[7m");
const QString kBidi = QStringLiteral("Quill \u202Egnp.exe");
// An isolate closed that the name never opened, before its override.
const QString kBidiClosed = QStringLiteral("Quill \u2069\u202Egnp.exe");
const QString kPlaceholder = QStringLiteral("Star [*] Face");

// Faces whose metrics no designer would ship.
const QString kHuge = QStringLiteral("Huge Stride"); // 16 units per em, every advance 65,535
const QString kZero = QStringLiteral("Zero Stride"); // every advance 0
const QString kUpside = QStringLiteral("Upside Metrics"); // ascender -30,000, descender +30,000
const QString kZeroWidthSpaces = QStringLiteral("\u200B\u200B");
const QString kByteOrderMark = QStringLiteral("\u200B\uFEFF"); // fontconfig drops a leading one
const QString kPlain = QStringLiteral("Quill Plain");
const QString kRewritten = QStringLiteral("Quill Rewritten");
const QString kFallback = QStringLiteral("DejaVu Sans");

constexpr qsizetype kInkBound = 4 * 1024 * 1024;

SortedListBox *lstFonts()
{
    return child<SortedListBox>(frmMain::load(), "lstFonts");
}
int labelOf(const QString &face)
{
    return int(lstFonts()->items().indexOf(face));
}

void showPageOf(int label)
{
    for (int p = 0; p <= viewState.LastPage; ++p) {
        if (viewState.PageFirstLabel[std::size_t(p)] <= label
            && label <= viewState.PageLastLabel[std::size_t(p)])
            ShowPage(p + 1);
    }
}

QLabel *shownToolTip()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->inherits("QTipLabel") && w->isVisible())
            return qobject_cast<QLabel *>(w);
    }
    return nullptr;
}

// What a label of rich or plain text shows, as text.
QString shownText(const QLabel *label)
{
    if (label->textFormat() == Qt::PlainText)
        return label->text();
    QTextDocument doc;
    doc.setHtml(label->text());
    return doc.toPlainText();
}

QString accessibleName(QObject *object)
{
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(object);
    return a ? a->text(QAccessible::Name) : QString();
}

std::optional<FaceRef> faceOf(const QString &family)
{
    return FontCatalogue::fromRecords(FontCatalogue::listRecords()).face(family);
}

// The coverage of an ink image at a point of its line, 0 outside it.
int coverageAt(const TextInk &ink, int x, int y)
{
    const int cx = x - ink.left;
    const int cy = y - ink.top;
    if (cx < 0 || cy < 0 || cx >= ink.width || cy >= ink.height)
        return 0;
    return ink.coverage[std::size_t(cy) * std::size_t(ink.stride) + std::size_t(cx)];
}

} // namespace

class TestHostile : public QObject {
    Q_OBJECT
public:
    static void initMain()
    {
        static QTemporaryDir fifoFolder;
        g_fifo = fifoFolder.filePath(QStringLiteral("picture.png"));
        if (::mkfifo(QFile::encodeName(g_fifo).constData(), 0600) != 0)
            qFatal("cannot make a FIFO");
        FontSetOptions options;
        options.count = 20;
        options.names = {imageName(), nestedTables(), kHeading,         kEntity,        kLink,  kControls,
                         kBidi,       kPlaceholder,   kZeroWidthSpaces, kByteOrderMark, kPlain, kRewritten};
        options.names << kBidiClosed;
        options.hugeAdvance = {kHuge};
        options.zeroAdvance = {kZero};
        options.inverted = {kUpside};
        FontSet::install(options);
    }

private slots:
    void init();
    void cleanup();

    void namesAreText_data();
    void namesAreText();
    void oddMetricsGiveUsableLabels_data();
    void oddMetricsGiveUsableLabels();
    void hugeAdvancesMeasuredExactly();
    void labelImagesAreBounded();
    void clippedInkMatchesWholeInk();
    void bigLabelIsNotRenderedAgain();
    void faceFileRewrittenWhileSampled();
};

void TestHostile::init()
{
    resetProgramState();
    viewState.TwipsPerPixelX = 15;
    viewState.TwipsPerPixelY = 15;
    frmMain::load();
    layOutLabelsAnew(15000, 9000);
}

void TestHostile::cleanup()
{
    resetProgramState();
}

void TestHostile::namesAreText_data()
{
    QTest::addColumn<QString>("name");
    // The name as titles and tool tips show it: between a first-strong isolate and its end, that
    // stand for its own bidi controls.
    QTest::addColumn<QString>("isolated");
    const auto isolated = [](const QString &name) { return u'\u2068' + name + u'\u2069'; };
    QTest::newRow("image of a FIFO") << imageName() << isolated(imageName());
    QTest::newRow("nested tables") << nestedTables() << isolated(nestedTables());
    QTest::newRow("heading") << kHeading << isolated(kHeading);
    QTest::newRow("entity") << kEntity << isolated(kEntity);
    QTest::newRow("link") << kLink << isolated(kLink);
    QTest::newRow("control characters") << kControls << isolated(kControls);
    QTest::newRow("bidi override") << kBidi << isolated(kBidi);
    // The isolate the name closes is one of its own: the one around it still ends after it.
    QTest::newRow("bidi isolate closed early")
        << kBidiClosed << QStringLiteral("\u2068\u2068Quill \u2069\u202Egnp.exe\u2069");
    QTest::newRow("title placeholder") << kPlaceholder << isolated(kPlaceholder);
}

// The tool tip, the label for assistive technology, the sample window's caption, the name above
// the sample area and the face list: each shows the name as it is, and nothing opens a file.
void TestHostile::namesAreText()
{
    QFETCH(QString, name);
    QFETCH(QString, isolated);
    const FifoWatch fifo(g_fifo);
    const int i = labelOf(name);
    QVERIFY2(i >= 0, qPrintable(lstFonts()->items().join(u'|')));
    frmFonts *fonts = frmFonts::instance();
    showPageOf(i);
    QVERIFY(FontPages::instance().lblFont(i).Visible);
    QVERIFY(!fonts->grab().isNull());

    const QRect r = fonts->labelRectPx(i);
    QVERIFY(!r.isEmpty());
    QHelpEvent help(QEvent::ToolTip, r.center(), fonts->mapToGlobal(r.center()));
    QApplication::sendEvent(fonts, &help);
    QLabel *tip = shownToolTip();
    QVERIFY(tip);
    QVERIFY(!tip->grab().isNull());
    // The name stands apart from the words after it: its own bidi controls end with it.
    QCOMPARE(shownText(tip), isolated + QStringLiteral(": Click to Sample"));
    QToolTip::hideText();

    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(fonts);
    QVERIFY(window);
    bool found = false;
    for (int c = 0; c < window->childCount(); ++c) {
        QAccessibleInterface *child = window->child(c);
        if (child && child->rect().center() == fonts->mapToGlobal(r.center())) {
            QCOMPARE(child->text(QAccessible::Name), name);
            QCOMPARE(child->text(QAccessible::Description), name + QStringLiteral(": Click to Sample"));
            found = true;
        }
    }
    QVERIFY(found);

    QTest::mouseClick(fonts, Qt::LeftButton, {}, r.center());
    frmSample *f = frmSample::instance();
    QVERIFY(f && f->windowHandle());
    QVERIFY(!f->grab().isNull());
    QCOMPARE(f->windowHandle()->title(), QStringLiteral("Sampling ") + isolated);
    QCOMPARE(accessibleName(f), QStringLiteral("Sampling ") + isolated);
    QCOMPARE(f->sampleFontName(0), name);
    QCOMPARE(shownText(f->lblFontName(0)), name);
    QCOMPARE(accessibleName(f->lblFontName(0)), name);
    // The name caption's tool tip (the whole name where the caption is cut) shows it as it is.
    const QPoint inCaption(1, 1);
    QHelpEvent captionHelp(QEvent::ToolTip, inCaption, f->lblFontName(0)->mapToGlobal(inCaption));
    QApplication::sendEvent(f->lblFontName(0), &captionHelp);
    tip = shownToolTip();
    QVERIFY(tip);
    QVERIFY(!tip->grab().isNull());
    QCOMPARE(shownText(tip), name);
    QToolTip::hideText();
    QVERIFY(child<QComboBox>(f, "cmbFonts")->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0);
    QTest::mouseClick(child<QPushButton>(f, "cmdCompare"), Qt::LeftButton);
    QVERIFY(!f->grab().isNull());
    QCOMPARE(shownText(f->lblFontName(1)), name);
    QCOMPARE(f->windowHandle()->title(), QStringLiteral("Sampling ") + isolated);
    QCOMPARE(accessibleName(f), QStringLiteral("Sampling ") + isolated);
    QCOMPARE(child<QComboBox>(f, "cmbFonts")->currentText(), name);

    QCoreApplication::processEvents();
    QVERIFY2(!fifo.opened(), "a name was read as markup and its image opened");
}

void TestHostile::oddMetricsGiveUsableLabels_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("advances of 4,096 em") << kHuge;
    QTest::newRow("zero advances") << kZero;
    QTest::newRow("inverted line") << kUpside;
    QTest::newRow("zero-width spaces") << kZeroWidthSpaces;
    QTest::newRow("byte order mark") << kByteOrderMark;
}

// Every label has a size that can be seen and clicked, lies within the window, and samples its
// face; a face without a usable line takes the fallback face's line.
void TestHostile::oddMetricsGiveUsableLabels()
{
    QFETCH(QString, name);
    const int i = labelOf(name);
    QVERIFY2(i >= 0, qPrintable(name));
    frmFonts *fonts = frmFonts::instance();
    for (int j = 0; j <= FontPages::instance().lblFontUBound(); ++j) {
        const FontLabel &l = FontPages::instance().lblFont(j);
        QVERIFY2(l.Width >= 15 && l.Height >= 15,
                 qPrintable(QStringLiteral("label %1: %2 x %3").arg(j).arg(l.Width).arg(l.Height)));
        QVERIFY2(l.Top >= viewState.LabelTopMargin && l.Top < fonts->innerHeight(),
                 qPrintable(QStringLiteral("label %1 at top %2").arg(j).arg(l.Top)));
    }
    if (name == kUpside)
        QCOMPARE(FontPages::instance().lblFont(i).Height,
                 FontPages::instance().lblFont(labelOf(kFallback)).Height);

    showPageOf(i);
    QVERIFY(!fonts->grab().isNull());
    // The part of the label the user can point at.
    const QRect r = fonts->labelRectPx(i) & fonts->rect();
    QVERIFY(!r.isEmpty());
    QCOMPARE(fonts->labelAt(r.center()), i);
    QTest::mouseClick(fonts, Qt::LeftButton, {}, r.center());
    QVERIFY(frmSample::instance());
    QCOMPARE(frmSample::instance()->sampleFontName(0), name);
    QVERIFY(!frmSample::instance()->grab().isNull());
}

// 11 characters of 65,535 units at 16 units per em and 16 pixels: 65,535 pixels each.
void TestHostile::hugeAdvancesMeasuredExactly()
{
    const FontLabel &l = FontPages::instance().lblFont(labelOf(kHuge));
    QCOMPARE(l.Caption, kHuge);
    QCOMPARE(l.Width, float(11.0 * 65535 * 15));
}

// However long the line and however large its glyphs, what is rasterized is what a window can show.
void TestHostile::labelImagesAreBounded()
{
    FaceSession session(faceOf(kFallback), 1);
    const QString text = QString(700, u'W');
    const QRect window = FontEngine::inkBounds(QSize(1920, 1080), QPoint(30, 24));
    for (const double px : {16.0, 21.0}) { // the two label sizes
        const TextInk ink = session.render(faceOf(kHuge), text, px, qRgb(0, 0, 0), window);
        QVERIFY2(ink.bytes() > 0 && ink.bytes() <= std::size_t(kInkBound),
                 qPrintable(QString::number(ink.bytes())));
        QVERIFY(ink.clipped);
        QVERIFY(QRect(ink.left, ink.top, ink.width, ink.height).intersects(window));
        // Without bounds: an area around the line, no larger.
        const TextInk around = session.render(faceOf(kHuge), text, px, qRgb(0, 0, 0));
        QVERIFY2(around.bytes() <= std::size_t(kInkBound), qPrintable(QString::number(around.bytes())));
    }
}

// Cut to bounds that pass through glyphs, the image is the whole one's part within them (glyphs
// rasterized in part may differ by the rasterizer's rounding, a level or two of 255).
void TestHostile::clippedInkMatchesWholeInk()
{
    FaceSession session(faceOf(kFallback), 1);
    const QString text = QStringLiteral("Quill jumps Wavy");
    const TextInk whole = session.render(faceOf(kPlain), text, 48, qRgb(0, 0, 0));
    QVERIFY(!whole.clipped && whole.width > 100);
    for (const QRect &bounds : {QRect(37, 11, 60, 20), QRect(-5, 30, 200, 7), QRect(120, -10, 13, 80)}) {
        const TextInk part = session.render(faceOf(kPlain), text, 48, qRgb(0, 0, 0), bounds);
        QVERIFY(part.clipped);
        QVERIFY(QRect(part.left, part.top, part.width, part.height).isEmpty()
                || bounds.contains(QRect(part.left, part.top, part.width, part.height)));
        int inked = 0;
        int differ = 0;
        for (int y = bounds.top(); y <= bounds.bottom(); ++y) {
            for (int x = bounds.left(); x <= bounds.right(); ++x) {
                const int a = coverageAt(part, x, y);
                const int b = coverageAt(whole, x, y);
                inked += b > 0;
                differ += std::abs(a - b) > 2 || (a > 0) != (b > 0);
            }
        }
        QVERIFY(inked > 20);
        QCOMPARE(differ, 0);
    }
}

// A label image too big for the cache of ordinary labels is kept, clipped, and not made again at
// the next paint.
void TestHostile::bigLabelIsNotRenderedAgain()
{
    frmFonts *fonts = frmFonts::instance();
    showPageOf(labelOf(kHuge));
    FontEngine &engine = FontEngine::instance();
    QVERIFY(!fonts->grab().isNull());
    engine.waitForPreparedInk(); // the pages around it, made ahead
    const int before = engine.renderCount();
    for (int n = 0; n < 5; ++n)
        QVERIFY(!fonts->grab().isNull());
    engine.waitForPreparedInk();
    QCOMPARE(engine.renderCount(), before);
}

// A newer version copied over the face's file while the sample window shows it: the window goes on.
void TestHostile::faceFileRewrittenWhileSampled()
{
    const std::optional<FaceRef> face = faceOf(kRewritten);
    QVERIFY(face);
    QFile file(QFile::decodeName(face->file));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray original = file.readAll();
    file.close();

    lblFont_Click(labelOf(kRewritten));
    frmSample *f = frmSample::instance();
    QVERIFY(f);
    QVERIFY(!f->grab().isNull());

    // Cut short, then written again in full: pages of Qt's mapping have no file behind them.
    for (const QByteArray &content : {original.left(1024), original}) {
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(content), content.size());
        file.close();
        f->cmdABC_Click(0);
        // Letters the face has not drawn yet are looked up in its file.
        f->setSampleText(0, f->sampleText(0) + QStringLiteral("xyz 0123 QRST"));
        QVERIFY(!f->grab().isNull());
        QVERIFY(f->sampleText(0).endsWith(QStringLiteral("xyz 0123 QRST")));
        QCOMPARE(f->sampleFontName(0), kRewritten);
    }
}

QTEST_MAIN(TestHostile)
#include "tst_hostile.moc"
