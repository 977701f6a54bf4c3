// SPDX-License-Identifier: MIT
// The font information window on fonts whose name tables and OS/2 fields the fixture writes: the
// styles, every detail as written, links that open only web addresses, the copy, the waterfall, one
// window at a time, the keys that close it, names for screen readers, hostile fonts shown as text,
// and (in runs of their own) a dark palette and a screen scaled 2x.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTreeWidget>
#include <QtTest>

#include <cmath>

#include "Contrast.h"
#include "FontSet.h"
#include "InfoFonts.h"
#include "TestSupport.h"
#include "engine/FontEngine.h"
#include "fonts/FontPages.h"
#include "fonts/frmFonts.h"
#include "fonts/frmMain.h"
#include "fonts/modFonts.h"
#include "info/FontInfoText.h"
#include "info/frmInfo.h"
#include "info/modFontInfo.h"
#include "sample/frmSample.h"
#include "shell/PlainText.h"
#include "shell/Twips.h"
#include "shell/ViewState.h"

using namespace InfoFonts;

namespace {

// The fixture installs this family through options.vanished. The rows of hostileFonts_data()
// expect "Unknown" for what can then no longer be read from its file, while its window must still
// open and paint.
const QString kVanished = QStringLiteral("Info Vanished");
const QString kBroken = QStringLiteral("Info Broken");
// The line the window must show when it gets no sample text or only blank text. It is compared
// character for character, so it has to change together with the window's own default.
const QString kDefaultLine = QStringLiteral("The quick brown fox jumps over the lazy dog 0123456789");

// Names the run this process belongs to. With the variable unset it is "plain"; a variable set to
// the empty string, or to a name that no test uses, makes each test guarded by ONLY_IN skip.
QString run()
{
    return qEnvironmentVariable("TYPORAMA_RUN", QStringLiteral("plain"));
}

// Stands in for the desktop while a test runs: QDesktopServices::setUrlHandler calls the slot by
// its name "openUrl", so that name and its QUrl parameter must stay, and nothing leaves the
// process.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // In order of arrival, with repeats kept. links() relies on that: a click and then Return on
    // one address must leave two equal entries.
    QList<QUrl> urls;
public slots:
    void openUrl(const QUrl &url) { urls.append(url); }
};

// The absolute path the window is expected to show for a fixture file, built from the folder the
// fonts were installed in.
QString fontFile(const QString &file)
{
    return QDir(FontSet::fontsPath(FontSet::installedFolder())).filePath(file);
}

// Opens the window for a family, or turns the open one to it, and waits until it is on screen.
// Returns null if there is no window or it is not exposed in time, so callers check the result
// before they use it.
frmInfo *shown(const QString &family, const QString &sample = QString())
{
    ShowFontInformation(family, sample);
    frmInfo *f = frmInfo::instance();
    return f && QTest::qWaitForWindowExposed(f) ? f : nullptr;
}

QTreeWidget *detailsTable(frmInfo *f)
{
    return child<QTreeWidget>(f, "tblDetails");
}

// The details table as the user reads it: field and whole value of each row.
QStringList tableLines(frmInfo *f, bool withLanguages = false)
{
    // Reads the value kept under Qt::UserRole, not the text of the cell, because the cell adds
    // bidi isolates and may cut a long value. Languages is left out by default: it has tests of
    // its own, and the others would have to repeat a long list.
    QStringList lines;
    QTreeWidget *t = detailsTable(f);
    for (int i = 0; i < t->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = t->topLevelItem(i);
        if (withLanguages || item->text(0) != QLatin1String("Languages"))
            lines << item->text(0) + QStringLiteral(": ") + item->data(1, Qt::UserRole).toString();
    }
    return lines;
}

// The first row whose field name matches exactly, or null. A null result is meaningful, since the
// window leaves out fields a font does not have, such as Vendor for the collection.
QTreeWidgetItem *row(frmInfo *f, const QString &field)
{
    QTreeWidget *t = detailsTable(f);
    for (int i = 0; i < t->topLevelItemCount(); ++i) {
        if (t->topLevelItem(i)->text(0) == field)
            return t->topLevelItem(i);
    }
    return nullptr;
}

// A missing style is recorded as a failure, but QVERIFY2 returns from this helper only: the
// calling test goes on with whichever style was selected before.
void selectStyle(frmInfo *f, const QString &style)
{
    QListWidget *list = child<QListWidget>(f, "lstStyles");
    const QList<QListWidgetItem *> found = list->findItems(style, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(style));
    list->setCurrentItem(found.first());
}

// Removes just the first-strong isolate (U+2068) and the end of an isolate (U+2069). Other
// controls, such as the override U+202E, stay, so a comparison after this still notices if one is
// lost or added.
QString withoutIsolates(QString text)
{
    return text.remove(QChar(0x2068)).remove(QChar(0x2069));
}

// Rows of dark ink in a picture of black text on white: from the first to the last.
int inkHeight(const QImage &image)
{
    // -1 means that no dark row has been seen. Greys of 128 and lighter do not count, which leaves
    // faint antialiased edges out of the height.
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
        }
    }
    // Both ends are included: ink in rows 10 to 41 gives 41 - 10 + 1 = 32. A picture without dark
    // pixels gives 0.
    return top < 0 ? 0 : bottom - top + 1;
}

// The painted lines in order of point size. The property is compared as a number, so 8 comes
// before 10, and callers may pick by position: value(2) is the 12 pt line and value(3) the 14 pt
// line.
QList<QWidget *> waterfallLines(frmInfo *f)
{
    QList<QWidget *> lines =
        child<QWidget>(f, "picWaterfall")->findChildren<QWidget *>(QStringLiteral("picWaterfallLine"));
    std::sort(lines.begin(), lines.end(), [](QWidget *a, QWidget *b) {
        return a->property("points").toInt() < b->property("points").toInt();
    });
    return lines;
}

// The frame with the font labels, shown once; the label of `family` on view.
int labelOnView(const QString &family)
{
    // Loads the frame on first use and shows it once; later calls find it visible and skip the
    // wait. The result is the label's index, or -1 if the first layout did not finish in time or
    // the family has no label, so callers check for 0 or more.
    frmMain *frame = frmMain::load();
    if (!frame->isVisible()) {
        frame->show();
        // Being exposed is not enough: the labels get their places in the first layout, which may
        // come later, and until then a label's page and rectangle cannot be relied on.
        if (!QTest::qWaitForWindowExposed(frame)
            || !QTest::qWaitFor([frame] { return frame->firstLayoutDone(); }, 5000))
            return -1;
    }
    const FontPages &pages = FontPages::instance();
    const int index = int(pages.families().indexOf(family));
    // pageOfLabel() and shownPage() count from 0 while ShowPage() counts from 1, so a label on
    // page 0 needs ShowPage(1). Nothing is done when the page is already on view.
    if (index >= 0 && pages.shownPage() != pages.pageOfLabel(index))
        ShowPage(pages.pageOfLabel(index) + 1);
    return index;
}

// In pixels of the font window, as events sent to it need. labelOnView() should have brought the
// label's page up first.
QPoint centreOf(int label)
{
    return frmFonts::instance()->labelRectPx(label).center();
}

// The menu a context-menu event on the font window opens (by the mouse over `label`, or by the
// keyboard for the current label).
QMenu *openLabelMenu(int label, QContextMenuEvent::Reason reason)
{
    // With the keyboard as the reason, `label` is not used and the position is the window's
    // corner, so the window itself has to choose its current label; callers pass -1 then.
    frmFonts *fonts = frmFonts::instance();
    const QPoint at = reason == QContextMenuEvent::Mouse ? centreOf(label) : QPoint(0, 0);
    QContextMenuEvent event(reason, at, fonts->mapToGlobal(at));
    // sendEvent() returns only once the handler has finished, so the menu must be opened without
    // blocking and still be up here. If no popup is open, or it is not a menu, the result is null.
    QApplication::sendEvent(fonts, &event);
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

} // namespace

// Each process does one run: most tests belong to "plain", while the dark palette and the doubled
// screen need settings that are fixed once the application exists. init() closes the information
// window before each test row, but the frame and the sample window live on between tests, so a
// test that depends on the sample window unloads it itself.
class TestInfoWindow : public QObject {
    Q_OBJECT
public:
    // Qt Test calls this before it creates QApplication. The environment has to be set here,
    // because the platform theme and the scale factor are read while the application starts; in
    // initTestCase() it would be too late.
    static void initMain()
    {
        if (run() == QLatin1String("dark")) {
            // Static, so that the folder outlives this function: a local one would be deleted on
            // return, before the theme plugin reads its configuration.
            static QTemporaryDir config;
            QDir(config.path()).mkpath(QStringLiteral("qt6ct"));
            QFile conf(config.filePath(QStringLiteral("qt6ct/qt6ct.conf")));
            if (conf.open(QIODevice::WriteOnly)) {
                // The colours come from a scheme file installed with qt6ct. Where it or the plugin
                // is absent, the palette does not turn dark, which readableInADarkPalette() checks
                // before it measures anything.
                conf.write("[Appearance]\ncustom_palette=true\n"
                           "color_scheme_path=/usr/share/qt6ct/colors/darker.conf\nstyle=Fusion\n");
                conf.close();
            }
            // Points qt6ct at the folder just written, so the settings of whoever runs the test
            // play no part.
            qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
            qputenv("QT_QPA_PLATFORMTHEME", "qt6ct");
        } else if (run() == QLatin1String("2x")) {
            qunsetenv("QT_ENABLE_HIGHDPI_SCALING");
            // Qt multiplies this with the screen's own factor, so the test for this run, which
            // requires a ratio of exactly 2.0, needs a screen whose own factor is 1.
            qputenv("QT_SCALE_FACTOR", "2");
        }
        FontSetOptions options;
        options.count = 3;
        options.broken = {kBroken};
        options.vanished = {kVanished};
        options.copies = {kType1File};
        options.infoFonts = fontsDescription();
        FontSet::install(options);
    }

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void details_data();
    void details();
    void formats_data();
    void formats();
    void embedding_data();
    void embedding();
    void languagesByName();
    void languagesInTheUsersLanguage_data();
    void languagesInTheUsersLanguage();
    void copyDetails();
    void copyOneValue();
    void links_data();
    void links();
    void showFile();
    void markupAndBidiShownAsText();
    void isolates_data();
    void isolates();
    void sampleLine_data();
    void sampleLine();
    void waterfall();
    void oneWindowAtATime();
    void closeKeys_data();
    void closeKeys();
    void accessibleNames();
    void hostileFonts_data();
    void hostileFonts();

    void labelMenu_data();
    void labelMenu();
    void labelMenuByKeyboard();
    void editMenuForTheCurrentLabel_data();
    void editMenuForTheCurrentLabel();
    void ctrlIInTheSampleWindow_data();
    void ctrlIInTheSampleWindow();

    void readableInADarkPalette();
    void sharpOnAScreenScaled2x();

private:
    bool skipUnless(const char *wanted);
};

// True when the current run is not the wanted one, that is, when the test is to be skipped.
bool TestInfoWindow::skipUnless(const char *wanted)
{
    return run() != QLatin1String(wanted);
}

// A macro because QSKIP returns from the function it stands in; inside a helper function it would
// leave just the helper. The run must be given as a string literal, since it is joined to the
// literals around it. Used in a _data function, it skips the test with all its rows.
#define ONLY_IN(name)                                                                                        \
    if (skipUnless(name))                                                                                    \
    QSKIP("in the run " name " only")

void TestInfoWindow::initTestCase()
{
    // The scale is set after the reset, so that the reset cannot undo it. A twip is 1/1440 inch,
    // so 15 twips a pixel means 96 pixels an inch.
    resetProgramState();
    viewState.TwipsPerPixelX = 15;
    viewState.TwipsPerPixelY = 15;
}

void TestInfoWindow::init()
{
    // Runs before each data row as well as each plain test, so no row finds the window, family or
    // style an earlier one left behind.
    if (frmInfo *f = frmInfo::instance())
        unloadForm(f);
    // Carries out pending deleteLater() calls now. Otherwise a closed window could live on into
    // the next test and be counted among the top-level windows there.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestInfoWindow::cleanupTestCase()
{
    resetProgramState();
}

void TestInfoWindow::details_data()
{
    ONLY_IN("plain");
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("style");
    QTest::addColumn<QStringList>("lines");
    const QString folder = FontSet::installedFolder();
    // These counts also serve the "English names first" row below, so the fixture's language font
    // must keep the same glyphs and characters as the plain one.
    const Counts plain = counts(folder, fileOf(kPlain));
    std::map<int, QString> n = plainNames();
    QTest::newRow("every field") << kPlain << "Regular"
                                 << QStringList {"Style: Regular",
                                                 "File: " + fontFile(fileOf(kPlain)),
                                                 "Format: TrueType",
                                                 "Version: " + n[5],
                                                 "Designer: " + n[9] + " (" + n[12] + ")",
                                                 "Manufacturer: " + n[8],
                                                 "Copyright: " + n[0],
                                                 "Licence: " + n[13],
                                                 "Licence Address: " + n[14],
                                                 "Vendor: TYPO (" + n[11] + ")",
                                                 "Embedding: Editable",
                                                 "Glyphs: " + QString::number(plain.glyphs),
                                                 "Characters: " + QString::number(plain.characters)};
    // The last argument counts faces from 0, while the window counts from 1: face 1 is shown as "2
    // of 3".
    const Counts bold = counts(folder, fileOf(kCollection), 1);
    QTest::newRow("collection, face 2 of 3")
        << kCollection << "Bold"
        << QStringList {"Style: Bold",
                        "File: " + fontFile(fileOf(kCollection)),
                        "Face in File: 2 of 3",
                        "Format: TrueType",
                        "Embedding: Installable",
                        "Glyphs: " + QString::number(bold.glyphs),
                        "Characters: " + QString::number(bold.characters)};
    // An instance is a position in the file's design space, so Light has the file's own glyph and
    // character counts. Its Axes row gives minimum, default and maximum of each axis, not the
    // place of Light: weight still reads 400 in the middle.
    const Counts var = counts(folder, fileOf(kVariable));
    QTest::newRow("variable, named instance")
        << kVariable << "Light"
        << QStringList {
               "Style: Light",
               "File: " + fontFile(fileOf(kVariable)),
               "Format: TrueType, variable",
               "Embedding: Installable",
               "Glyphs: " + QString::number(var.glyphs),
               "Characters: " + QString::number(var.characters),
               QStringLiteral("Axes: wght Weight 100\u2013400\u2013900; wdth Width 75\u2013100\u2013125")};
    // This font has neither a designer address nor a vendor, so Designer is the bare name without
    // brackets and no Vendor row may appear.
    n = languageNames();
    QTest::newRow("English names first") << kLanguages << "Regular"
                                         << QStringList {"Style: Regular",
                                                         "File: " + fontFile(fileOf(kLanguages)),
                                                         "Format: TrueType",
                                                         "Version: " + n[5],
                                                         "Manufacturer: " + n[8],
                                                         "Designer: " + n[9],
                                                         "Copyright: " + n[0],
                                                         "Licence: " + n[13],
                                                         "Licence Address: " + n[14],
                                                         "Embedding: Installable",
                                                         "Glyphs: " + QString::number(plain.glyphs),
                                                         "Characters: " + QString::number(plain.characters)};
}

void TestInfoWindow::details()
{
    QFETCH(QString, family);
    QFETCH(QString, style);
    QFETCH(QStringList, lines);
    frmInfo *f = shown(family);
    QVERIFY(f);
    selectStyle(f, style);
    // The rows of details_data() may list fields in an order of their own: "English names first"
    // has Manufacturer before Designer, and this sort swaps them to match the window.
    QStringList sorted = lines;
    // The window's order: the fields as the issue of the window lists them.
    const QStringList order {"Style",    "File",         "Face in File", "Format",     "Version",
                             "Designer", "Manufacturer", "Copyright",    "Licence",    "Licence Address",
                             "Vendor",   "Embedding",    "Glyphs",       "Characters", "Languages",
                             "Axes"};
    // Compares by the text before the first ": ", so colons inside a value do not matter. A field
    // missing from `order` gets index -1 and sorts to the front, where the comparison with the
    // table fails.
    std::stable_sort(sorted.begin(), sorted.end(), [&](const QString &a, const QString &b) {
        return order.indexOf(a.section(QLatin1String(": "), 0, 0))
            < order.indexOf(b.section(QLatin1String(": "), 0, 0));
    });
    QCOMPARE(tableLines(f), sorted);
    // tableLines() left this row out above, so only its presence is checked here.
    QVERIFY(row(f, QStringLiteral("Languages")));
}

// For web fonts the container is expected, not the kind of outlines inside it: "WOFF" and "WOFF2"
// stand alone.
void TestInfoWindow::formats_data()
{
    ONLY_IN("plain");
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("format");
    QTest::newRow("OpenType (CFF)") << kCff << "OpenType (CFF)";
    QTest::newRow("OpenType (CFF2)") << kCff2 << "OpenType (CFF2)";
    QTest::newRow("WOFF") << kWoff << "WOFF";
    QTest::newRow("WOFF2") << kWoff2 << "WOFF2";
    QTest::newRow("Type 1") << kType1 << "Type 1";
    QTest::newRow("bitmap") << kBitmap << "Bitmap (BDF)";
}

void TestInfoWindow::formats()
{
    QFETCH(QString, family);
    QFETCH(QString, format);
    frmInfo *f = shown(family);
    QVERIFY(f);
    QTreeWidgetItem *r = row(f, QStringLiteral("Format"));
    QVERIFY(r);
    QCOMPARE(r->data(1, Qt::UserRole).toString(), format);
}

// The low bits of fsType give the permission and the higher ones add restrictions. 0x104 is 0x100
// (no subsetting) plus 4 (preview and print), and 0x208 is 0x200 (bitmap only) plus 8 (editable);
// the text puts the permission first.
void TestInfoWindow::embedding_data()
{
    ONLY_IN("plain");
    QTest::addColumn<int>("fsType");
    QTest::addColumn<QString>("text");
    QTest::newRow("0: installable") << 0 << "Installable";
    QTest::newRow("2: restricted") << 2 << "Restricted";
    QTest::newRow("4: preview and print") << 4 << "Preview & Print";
    QTest::newRow("8: editable") << 8 << "Editable";
    QTest::newRow("0x104: preview, no subsetting") << 0x104 << "Preview & Print, No subsetting";
    QTest::newRow("0x208: editable, bitmap only") << 0x208 << "Editable, Bitmap only";
}

// The family is derived from the number, so a new row also needs a font with that fsType among
// those the fixture installs.
void TestInfoWindow::embedding()
{
    QFETCH(int, fsType);
    QFETCH(QString, text);
    frmInfo *f = shown(embeddingFamily(fsType));
    QVERIFY(f);
    QTreeWidgetItem *r = row(f, QStringLiteral("Embedding"));
    QVERIFY(r);
    QCOMPARE(r->data(1, Qt::UserRole).toString(), text);
}

void TestInfoWindow::languagesByName()
{
    ONLY_IN("plain");
    frmInfo *f = shown(kPlain);
    QVERIFY(f);
    QTreeWidgetItem *r = row(f, QStringLiteral("Languages"));
    QVERIFY(r);
    // Split into entries because QStringList::contains() compares whole ones: searched as one
    // text, the code "es" would be found inside a name such as "Portuguese".
    const QStringList names = r->data(1, Qt::UserRole).toString().split(QStringLiteral(", "));
    // Latin-1 covers these languages (not French: it lacks Œ): by their English names, never as codes.
    for (const char *name : {"English", "German", "Spanish", "Danish"})
        QVERIFY2(names.contains(QLatin1String(name)), qPrintable(names.join(',')));
    for (const char *code : {"en", "de", "es", "da"})
        QVERIFY(!names.contains(QLatin1String(code)));
}

void TestInfoWindow::languagesInTheUsersLanguage_data()
{
    // "und-zsye" and "xx" have no name in either language and stay as codes. The list is sorted by
    // the text shown, not by code: zh-tw comes first as "Chinese (Taiwan)", but last in German,
    // where it stays a code.
    ONLY_IN("plain");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("names");
    // Qt's names of languages in English; in another language only those of that language.
    QTest::newRow("English") << "en_US"
                             << "Chinese (Taiwan), German, German (Switzerland), und-zsye, xx";
    QTest::newRow("German") << "de_DE"
                            << "Deutsch, Deutsch (Schweiz), und-zsye, xx, zh-tw";
}

void TestInfoWindow::languagesInTheUsersLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QString, names);
    // A default-constructed QLocale is the current default. It is put back before the comparison,
    // because a failing QCOMPARE returns at once and would leave the changed locale to the tests
    // after it.
    const QLocale before;
    QLocale::setDefault(QLocale(locale));
    const QString shown = FontInfoText::languagesText({"de", "de-ch", "und-zsye", "xx", "zh-tw"});
    QLocale::setDefault(before);
    QCOMPARE(shown, names);
}

void TestInfoWindow::copyDetails()
{
    ONLY_IN("plain");
    frmInfo *f = shown(kPlain);
    QVERIFY(f);
    // Emptied first, so that text left by an earlier test cannot pass for the result of this
    // click.
    QApplication::clipboard()->clear();
    QTest::mouseClick(child<QPushButton>(f, "cmdCopy"), Qt::LeftButton);
    const std::map<int, QString> n = plainNames();
    const Counts c = counts(FontSet::installedFolder(), fileOf(kPlain));
    // One "Field: value" line for each row, in the table's order, the last one ended by a newline
    // too. The languages are taken from the table itself, so this checks that they are copied
    // whole, not which they are.
    const QString expected = QStringLiteral("Style: Regular\nFile: ") + fontFile(fileOf(kPlain))
        + QStringLiteral("\nFormat: TrueType\nVersion: ") + n.at(5) + QStringLiteral("\nDesigner: ") + n.at(9)
        + QStringLiteral(" (") + n.at(12) + QStringLiteral(")\nManufacturer: ") + n.at(8)
        + QStringLiteral("\nCopyright: ") + n.at(0) + QStringLiteral("\nLicence: ") + n.at(13)
        + QStringLiteral("\nLicence Address: ") + n.at(14) + QStringLiteral("\nVendor: TYPO (") + n.at(11)
        + QStringLiteral(")\nEmbedding: Editable\nGlyphs: ") + QString::number(c.glyphs)
        + QStringLiteral("\nCharacters: ") + QString::number(c.characters) + QStringLiteral("\nLanguages: ")
        + row(f, QStringLiteral("Languages"))->data(1, Qt::UserRole).toString() + QLatin1Char('\n');
    QCOMPARE(QApplication::clipboard()->text(), expected);
}

void TestInfoWindow::copyOneValue()
{
    ONLY_IN("plain");
    frmInfo *f = shown(kPlain);
    QVERIFY(f);
    QTreeWidget *t = detailsTable(f);
    t->setFocus();
    t->setCurrentItem(row(f, QStringLiteral("File")));
    QApplication::clipboard()->clear();
    QTest::keySequence(t, QKeySequence::Copy);
    // Just the value, without "File: " in front and without the isolates shown in the cell, so it
    // can be pasted as a path.
    QCOMPARE(QApplication::clipboard()->text(), fontFile(fileOf(kPlain)));
}

void TestInfoWindow::links_data()
{
    ONLY_IN("plain");
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("opened"); // empty: nothing is opened
    const std::map<int, QString> n = plainNames();
    // For Designer and Vendor the cell reads "name (address)", and the address alone has to be
    // opened.
    QTest::newRow("licence address, http:") << kPlain << "Licence Address" << n.at(14);
    QTest::newRow("designer's address") << kPlain << "Designer" << n.at(12);
    QTest::newRow("vendor's address") << kPlain << "Vendor" << n.at(11);
    QTest::newRow("no address") << kPlain << "Copyright"
                                << "";
    QTest::newRow("file: address") << kMarkup << "Designer"
                                   << "";
    QTest::newRow("javascript: address") << kMarkup << "Vendor"
                                         << "";
    // An https: scheme is not enough: an address that carries markup or bidi controls must not be
    // opened either.
    QTest::newRow("https: address with markup and bidi controls") << kMarkup << "Licence Address"
                                                                  << "";
}

void TestInfoWindow::links()
{
    QFETCH(QString, family);
    QFETCH(QString, field);
    QFETCH(QString, opened);
    UrlCatcher browser;
    // Schemes that must be refused are caught too. If the window tried to open one, it would show
    // up in browser.urls and fail the comparison instead of going unnoticed.
    const QStringList schemes {"http", "https", "file", "javascript"};
    for (const QString &scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, &browser, "openUrl");
    // Declared after `browser`, so it runs before `browser` is destroyed, also when a check fails
    // and returns early. A handler left registered would point at a dead object.
    const auto unset = qScopeGuard([&] {
        for (const QString &scheme : schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    });
    MessageRecorder messages;
    frmInfo *f = shown(family);
    QVERIFY(f);
    QTreeWidget *t = detailsTable(f);
    QTreeWidgetItem *r = row(f, field);
    QVERIFY(r);
    // The rectangle of the value column, in coordinates of the viewport. That is why the click
    // goes to the viewport, while the key goes to the tree itself.
    const QRect cell = t->visualRect(t->model()->index(t->indexOfTopLevelItem(r), 1));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, cell.center());
    // Enter on the row does what the click does.
    t->setCurrentItem(r);
    QTest::keyClick(t, Qt::Key_Return);
    // One entry from the click and one from Return, or none at all for a row that must not open
    // anything.
    const QList<QUrl> expected = opened.isEmpty() ? QList<QUrl>() : QList<QUrl>({QUrl(opened), QUrl(opened)});
    QCOMPARE(browser.urls, expected);
    QVERIFY(messages.messages.isEmpty());
}

void TestInfoWindow::showFile()
{
    ONLY_IN("plain");
    UrlCatcher fileManager;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &fileManager, "openUrl");
    const auto unset = qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); });
    frmInfo *f = shown(kCollection);
    QVERIFY(f);
    QTest::mouseClick(child<QPushButton>(f, "cmdShowFile"), Qt::LeftButton);
    // The button hands over the folder that holds the font file, not the file itself, which the
    // desktop might open in another program.
    QCOMPARE(fileManager.urls,
             QList<QUrl> {QUrl::fromLocalFile(FontSet::fontsPath(FontSet::installedFolder()))});
}

void TestInfoWindow::markupAndBidiShownAsText()
{
    ONLY_IN("plain");
    frmInfo *f = shown(kMarkup);
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QStringLiteral("Font Information \u2013 \u2068Info <b>Markup</b>\u2069"));
    const std::map<int, QString> n = markupNames();
    // Contained rather than compared as a whole table: file, counts and languages are not what
    // this test is about.
    const QStringList expected {
        "Version: " + n.at(5),           "Designer: " + n.at(9) + " (" + n.at(12) + ")",
        "Manufacturer: " + n.at(8),      "Copyright: " + n.at(0),
        "Licence: " + n.at(13),          "Licence Address: " + n.at(14),
        "Vendor: <b> (" + n.at(11) + ")"};
    const QStringList lines = tableLines(f);
    for (const QString &line : expected)
        QVERIFY2(lines.contains(line), qPrintable(line));
    QTreeWidget *t = detailsTable(f);
    for (int i = 0; i < t->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = t->topLevelItem(i);
        const QString value = item->data(1, Qt::UserRole).toString();
        // On screen: the text itself on one line, in a bidi isolate.
        const QString onScreen = item->text(1);
        QVERIFY(onScreen.startsWith(QChar(0x2068)) && onScreen.endsWith(QChar(0x2069)));
        // Isolates are removed from both sides because the screen text gains a pair around it, and
        // unbalanced ones in the value are evened out. What remains must match to the character,
        // tags and overrides included.
        QCOMPARE(withoutIsolates(onScreen), withoutIsolates(value));
        // The tool tip, as Qt renders it: the text itself, not its markup.
        QTextDocument tip;
        tip.setHtml(item->toolTip(1));
        QCOMPARE(withoutIsolates(tip.toPlainText()), withoutIsolates(value));
    }
}

// The result must be balanced, so that nothing in a name reaches the text around it. An end with
// no start is dropped and a start with no end gets one. In "one closed, one stray" the first
// U+2069 closes U+2066, the second has nothing left to close and goes. An override may stay, since
// it ends with the isolate around it.
void TestInfoWindow::isolates_data()
{
    ONLY_IN("plain");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("isolated");
    QTest::newRow("plain") << "Quill" << QStringLiteral("\u2068Quill\u2069");
    QTest::newRow("override") << QStringLiteral("a\u202Eb") << QStringLiteral("\u2068a\u202Eb\u2069");
    QTest::newRow("stray end of an isolate")
        << QStringLiteral("a\u2069b") << QStringLiteral("\u2068ab\u2069");
    QTest::newRow("isolate left open")
        << QStringLiteral("\u2067a") << QStringLiteral("\u2068\u2067a\u2069\u2069");
    QTest::newRow("one closed, one stray")
        << QStringLiteral("\u2066a\u2069\u2069b") << QStringLiteral("\u2068\u2066a\u2069b\u2069");
}

void TestInfoWindow::isolates()
{
    QFETCH(QString, text);
    QFETCH(QString, isolated);
    // The leading :: is needed: QFETCH declares a local variable `isolated` that hides the
    // function of that name.
    QCOMPARE(::isolated(text), isolated);
}

void TestInfoWindow::sampleLine_data()
{
    ONLY_IN("plain");
    QTest::addColumn<QString>("sample");
    QTest::addColumn<QString>("line");
    // The line is the first one that is not blank, without the spaces around it, and at most 100
    // UTF-16 units long.
    QTest::newRow("no sample window") << "" << kDefaultLine;
    QTest::newRow("blank") << " \n\t\n" << kDefaultLine;
    QTest::newRow("first line that is not blank") << "\n  Hello world \nsecond"
                                                  << "Hello world";
    QTest::newRow("a long line, cut") << QString(300, QLatin1Char('W')) << QString(100, QLatin1Char('W'));
    // 99 letters and a character outside the BMP: not cut in two.
    QTest::newRow("not inside a character")
        << QString(99, QLatin1Char('a')) + QStringLiteral("\U0001F600") << QString(99, QLatin1Char('a'));
}

void TestInfoWindow::sampleLine()
{
    QFETCH(QString, sample);
    QFETCH(QString, line);
    frmInfo *f = shown(kPlain, sample);
    QVERIFY(f);
    QCOMPARE(f->sampleLine(), line);
    // Each size must describe itself to screen readers with the same text. The loop would pass
    // with no lines at all; waterfall() is what checks that there are nine.
    for (QWidget *w : waterfallLines(f))
        QCOMPARE(w->accessibleDescription(), line);
}

void TestInfoWindow::waterfall()
{
    ONLY_IN("plain");
    // Capital H has flat ends and nothing below the baseline, so the height of its ink is the
    // font's capital height, without the overshoot of round letters.
    frmInfo *f = shown(kPlain, QStringLiteral("HHHH"));
    QVERIFY(f);
    // The lines as the window paints them, each away from the window's corner.
    const QImage whole = f->grab().toImage();
    QStringList sizes;
    QList<QLabel *> labels =
        child<QWidget>(f, "picWaterfall")->findChildren<QLabel *>(QStringLiteral("lblWaterfallSize"));
    // Sorted by position, so the comparison below checks the order the user sees from top to
    // bottom.
    std::sort(labels.begin(), labels.end(), [](QLabel *a, QLabel *b) { return a->y() < b->y(); });
    for (const QLabel *l : labels)
        sizes << l->text();
    QCOMPARE(sizes,
             QStringList({"8 pt", "10 pt", "12 pt", "14 pt", "18 pt", "24 pt", "36 pt", "48 pt", "72 pt"}));
    // Each line's capitals as tall as the fixture's "H" at that size: 96 pixels an inch, 72 points.
    const double capHeight = counts(FontSet::installedFolder(), fileOf(kPlain)).capHeight;
    // A fraction of the em. A value of zero or near it would make the expected heights below
    // meaningless, so the fixture is checked first.
    QVERIFY(capHeight > 0.5);
    const QList<QWidget *> lines = waterfallLines(f);
    QCOMPARE(lines.size(), 9);
    int previous = 0;
    for (QWidget *line : lines) {
        const int points = line->property("points").toInt();
        // Sizes are rounded to whole pixels: 10 pt is 13.33 and becomes 13, 14 pt is 18.67 and
        // becomes 19, 72 pt is 96.
        const double px = std::round(points * 96.0 / 72.0);
        QImage image = line->grab().toImage();
        const int ink = inkHeight(image);
        QVERIFY2(
            std::abs(ink - capHeight * px) <= 1.5,
            qPrintable(
                QStringLiteral("%1 pt: %2 px of ink, %3 expected").arg(points).arg(ink).arg(capHeight * px)));
        // With the tolerance of 1.5 pixels alone, neighbouring small sizes could pass though drawn
        // alike; each line must also be taller than the one before.
        QVERIFY(ink > previous);
        previous = ink;
    }
    // Painted with the whole window: the same.
    QWidget *viewport = child<QScrollArea>(f, "scrWaterfall")->viewport();
    // The part of the scroll area on view, in window coordinates. Lines outside it, or cut at its
    // edge, are not whole in the picture and are passed over below.
    const QRect seen(viewport->mapTo(f, QPoint(0, 0)), viewport->size());
    int checked = 0;
    for (QWidget *line : lines) {
        const QRect r = QRect(line->mapTo(f, QPoint(0, 0)), line->size()).intersected(seen);
        if (r.height() < line->height())
            continue;
        // Cutting by widget coordinates works because one unit is one pixel in the plain run. A
        // line cut at the right still has its first capitals, and those give the full height.
        QCOMPARE(inkHeight(whole.copy(r)), inkHeight(line->grab().toImage()));
        ++checked;
    }
    // Without a minimum, the loop would also pass if it had skipped each line.
    QVERIFY(checked >= 3);
}

void TestInfoWindow::oneWindowAtATime()
{
    ONLY_IN("plain");
    frmInfo *first = shown(kPlain);
    QVERIFY(first);
    frmInfo *second = shown(kCollection);
    // The same object, not just the same family: the second request turns the open window to the
    // new font. As `first` is not null, this also rules out a null `second`.
    QCOMPARE(second, first);
    QCOMPARE(second->windowTitle(), QStringLiteral("Font Information \u2013 \u2068Info Collection\u2069"));
    QListWidget *list = child<QListWidget>(second, "lstStyles");
    QCOMPARE(list->count(), 3);
    // The face that draws the family's label (its regular one) is shown first.
    QCOMPARE(list->currentItem()->text(), QStringLiteral("Regular"));
    QCOMPARE(row(second, QStringLiteral("Style"))->data(1, Qt::UserRole).toString(),
             QStringLiteral("Regular"));
    // Counts hidden windows as well as visible ones, so a second window that was closed but not
    // deleted would be found.
    int windows = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        windows += qobject_cast<frmInfo *>(w) != nullptr;
    QCOMPARE(windows, 1);
}

void TestInfoWindow::closeKeys_data()
{
    ONLY_IN("plain");
    QTest::addColumn<QKeySequence>("key");
    QTest::newRow("Escape") << QKeySequence(Qt::Key_Escape);
    // The keys go straight to the widget and no window manager sees them, so the window has to act
    // on Alt+F4 itself.
    QTest::newRow("Alt+F4") << QKeySequence(Qt::ALT | Qt::Key_F4);
}

void TestInfoWindow::closeKeys()
{
    QFETCH(QKeySequence, key);
    frmInfo *f = shown(kCollection);
    QVERIFY(f);
    // Makes sure faces are open to begin with; otherwise the count of 0 at the end would prove
    // nothing.
    QVERIFY(FontEngine::instance().openFaceViews() > 0);
    // Turns null when the window is deleted, which may happen later than the key press. After the
    // key, `f` must not be used any more.
    QPointer<frmInfo> window(f);
    child<QListWidget>(f, "lstStyles")->setFocus();
    QTest::keySequence(f->focusWidget() ? f->focusWidget() : f, key);
    QTRY_VERIFY(!window);
    QCOMPARE(frmInfo::instance(), nullptr);
    // The faces opened to draw its styles are closed again.
    QCOMPARE(FontEngine::instance().openFaceViews(), 0);
}

void TestInfoWindow::accessibleNames()
{
    ONLY_IN("plain");
    frmInfo *f = shown(kCollection);
    QVERIFY(f);
    QStringList unnamed;
    QList<QWidget *> widgets = f->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        // Checks what the Tab key or the mouse can focus, plus the waterfall lines, which count
        // even without focus because they show content a reader has to learn about. Hidden widgets
        // are passed over.
        if (!w->isVisibleTo(f)
            || (w->focusPolicy() == Qt::NoFocus && w->objectName() != QLatin1String("picWaterfallLine")))
            continue;
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
        if (!a || a->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << w->metaObject()->className() + QStringLiteral(" ") + w->objectName();
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
    // The styles by their names.
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(child<QListWidget>(f, "lstStyles"));
    QStringList styles;
    for (int i = 0; i < list->childCount(); ++i)
        styles << list->child(i)->text(QAccessible::Name);
    QCOMPARE(styles, QStringList({"Light", "Regular", "Bold"}));
}

void TestInfoWindow::hostileFonts_data()
{
    ONLY_IN("plain");
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    const std::map<int, QString> huge = hugeNames();
    QTest::newRow("30,000 characters") << kHuge << "Copyright" << huge.at(0);
    QTest::newRow("10,000 name records") << kMany << "Designer" << kManyDesigner;
    // With only its glyph data damaged, a file still tells its format; with the file emptied, not
    // even that is known.
    QTest::newRow("glyph data cut off") << kBroken << "Format"
                                        << "TrueType";
    QTest::newRow("file emptied: format") << kVanished << "Format"
                                          << "Unknown";
    QTest::newRow("file emptied: glyphs") << kVanished << "Glyphs"
                                          << "Unknown";
    QTest::newRow("file emptied: characters") << kVanished << "Characters"
                                              << "Unknown";
}

void TestInfoWindow::hostileFonts()
{
    QFETCH(QString, family);
    QFETCH(QString, field);
    QFETCH(QString, value);
    frmInfo *f = shown(family);
    QVERIFY(f);
    QTreeWidgetItem *r = row(f, field);
    QVERIFY2(r, qPrintable(field));
    QCOMPARE(r->data(1, Qt::UserRole).toString(), value);
    // Cut on screen only: the tool tip has all of it.
    QTextDocument tip;
    tip.setHtml(r->toolTip(1));
    // `value` is compared as it stands, so the rows of hostileFonts_data() must not contain
    // isolates of their own.
    QCOMPARE(withoutIsolates(tip.toPlainText()), value);
    // Makes the window paint its styles and waterfall with the damaged font, which the table
    // checks above do not do.
    QVERIFY(!f->grab().isNull());
}

void TestInfoWindow::labelMenu_data()
{
    ONLY_IN("plain");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("sampleOpen"); // the sample window is open, with a text of its own
    QTest::newRow("Sample This Font") << "mnuLabelSample" << false;
    QTest::newRow("Font Information") << "mnuLabelInfo" << false;
    QTest::newRow("Font Information, the sample window's text") << "mnuLabelInfo" << true;
}

void TestInfoWindow::labelMenu()
{
    QFETCH(QString, action);
    QFETCH(bool, sampleOpen);
    // init() leaves the sample window open between tests, and its text would take the place of the
    // default line expected below.
    if (frmSample *s = frmSample::instance())
        unloadForm(s);
    // The sample window is opened on another family than the menu, to show that the family comes
    // from the label and the text from the sample window. The leading newline makes "Sample words"
    // the first line that is not blank.
    if (sampleOpen) {
        const int other = labelOnView(kPlain);
        QVERIFY(other >= 0);
        frmFonts::instance()->clickLabel(other);
        QVERIFY(frmSample::instance());
        frmSample::instance()->setSampleText(0, QStringLiteral("\nSample words\nsecond line"));
    }
    const int label = labelOnView(kCollection);
    QVERIFY(label >= 0);
    QMenu *menu = openLabelMenu(label, QContextMenuEvent::Mouse);
    QVERIFY(menu);
    QStringList captions;
    for (const QAction *a : menu->actions())
        captions << a->text();
    QCOMPARE(captions, QStringList({"&Sample This Font", QStringLiteral("Font &Information\u2026")}));
    // Opening the menu with the mouse also makes the label under it the current one.
    QCOMPARE(FontPages::instance().currentLabel(), label);
    child<QAction>(menu, qPrintable(action))->trigger();
    menu->close();
    if (action == QLatin1String("mnuLabelSample")) {
        // As a click on the label does.
        QVERIFY(frmSample::instance());
        QCOMPARE(frmSample::instance()->sampleFontName(0), kCollection);
        QVERIFY(!frmInfo::instance());
        return;
    }
    frmInfo *f = frmInfo::instance();
    QVERIFY(f);
    QCOMPARE(f->family(), kCollection);
    QCOMPARE(f->sampleLine(), sampleOpen ? QStringLiteral("Sample words") : kDefaultLine);
}

void TestInfoWindow::labelMenuByKeyboard()
{
    ONLY_IN("plain");
    const int label = labelOnView(kVariable);
    QVERIFY(label >= 0);
    FontPages::instance().setCurrentLabel(label);
    // No label is passed: the menu must act on the current label set above.
    QMenu *menu = openLabelMenu(-1, QContextMenuEvent::Keyboard);
    QVERIFY(menu);
    child<QAction>(menu, "mnuLabelInfo")->trigger();
    menu->close();
    QVERIFY(frmInfo::instance());
    QCOMPARE(frmInfo::instance()->family(), kVariable);
}

void TestInfoWindow::editMenuForTheCurrentLabel_data()
{
    ONLY_IN("plain");
    QTest::addColumn<bool>("byKey");
    QTest::newRow("Edit > Font Information") << false;
    QTest::newRow("Ctrl+I in the font window") << true;
}

// The menu item and the key must both work on the current label, without a mouse position to go
// by.
void TestInfoWindow::editMenuForTheCurrentLabel()
{
    QFETCH(bool, byKey);
    if (frmSample *s = frmSample::instance())
        unloadForm(s);
    const int label = labelOnView(kPlain);
    QVERIFY(label >= 0);
    FontPages::instance().setCurrentLabel(label);
    frmMain *frame = frmMain::instance();
    QAction *item = child<QAction>(frame, "mnuEditInfo");
    QCOMPARE(item->text(), QStringLiteral("Font &Information\u2026"));
    QCOMPARE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
    if (byKey) {
        frmFonts::instance()->setFocus();
        QTest::keyClick(frmFonts::instance(), Qt::Key_I, Qt::ControlModifier);
    } else {
        item->trigger();
    }
    QVERIFY(frmInfo::instance());
    QCOMPARE(frmInfo::instance()->family(), kPlain);
}

void TestInfoWindow::ctrlIInTheSampleWindow_data()
{
    ONLY_IN("plain");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("style");
    QTest::newRow("the area's face") << false << "Regular";
    QTest::newRow("with bold down") << true << "Bold";
}

void TestInfoWindow::ctrlIInTheSampleWindow()
{
    QFETCH(bool, bold);
    QFETCH(QString, style);
    if (frmSample *s = frmSample::instance())
        unloadForm(s);
    const int label = labelOnView(kCollection);
    QVERIFY(label >= 0);
    frmFonts::instance()->clickLabel(label);
    frmSample *sample = frmSample::instance();
    QVERIFY(sample);
    sample->setSampleText(0, QStringLiteral("Words to try"));
    // With bold down, the window must open on the face that the area is drawn with, not on the
    // family's regular one.
    if (bold)
        sample->cmdBold_Click(0);
    sample->activateWindow();
    // Keyboard focus and shortcuts depend on the active window, so the key must wait for the
    // activation.
    QVERIFY(QTest::qWaitForWindowActive(sample));
    QPlainTextEdit *area = sample->txtSample(0);
    area->setFocus();
    QTest::keyClick(area, Qt::Key_I, Qt::ControlModifier);
    frmInfo *f = frmInfo::instance();
    QVERIFY(f);
    QCOMPARE(f->family(), kCollection);
    QCOMPARE(f->sampleLine(), QStringLiteral("Words to try"));
    QCOMPARE(child<QListWidget>(f, "lstStyles")->currentItem()->text(), style);
    // Ctrl+I is not typed into the text.
    QCOMPARE(sample->sampleText(0), QStringLiteral("Words to try"));
    // Reached only when the checks above pass, which is why the other tests unload a leftover
    // sample window at their start.
    unloadForm(sample);
}

void TestInfoWindow::readableInADarkPalette()
{
    ONLY_IN("dark");
    // Lightness runs from 0 to 255. Without this check, a run whose theme did not load would
    // measure a light palette and pass.
    QVERIFY2(QApplication::palette().color(QPalette::Window).lightness() < 96,
             "the platform theme gave no dark palette");
    frmInfo *f = shown(kPlain);
    QVERIFY(f);
    QTreeWidget *t = detailsTable(f);
    // One row of plain text and one shown as a link, since links have a colour of their own; 4.5 :
    // 1 is the contrast WCAG asks for text of normal size.
    for (const char *field : {"Style", "Licence Address"}) {
        QTreeWidgetItem *r = row(f, QLatin1String(field));
        QVERIFY(r);
        const QRect cell = t->visualRect(t->model()->index(t->indexOfTopLevelItem(r), 1));
        const double ratio = textContrast(t->viewport()->grab(cell).toImage());
        QVERIFY2(ratio >= 4.5,
                 qPrintable(QStringLiteral("%1: contrast %2 : 1").arg(QLatin1String(field)).arg(ratio)));
    }
    QListWidget *list = child<QListWidget>(f, "lstStyles");
    const QRect styleRow = list->visualItemRect(list->item(0));
    // The first style may be selected, and then the highlight colours would be measured instead of
    // the ordinary ones.
    list->clearSelection();
    list->setCurrentRow(-1);
    QVERIFY(textContrast(list->viewport()->grab(styleRow).toImage()) >= 4.5);
    QWidget *line = waterfallLines(f).value(3);
    QVERIFY(line);
    QVERIFY(textContrast(line->grab().toImage()) >= 4.5);
}

void TestInfoWindow::sharpOnAScreenScaled2x()
{
    ONLY_IN("2x");
    frmInfo *f = shown(kPlain);
    QVERIFY(f);
    QCOMPARE(f->devicePixelRatioF(), 2.0);
    // Drawn at the screen's pixels: detail inside the 2 x 2 blocks, not a 1x picture doubled.
    for (QWidget *w : {waterfallLines(f).value(2),
                       static_cast<QWidget *>(child<QListWidget>(f, "lstStyles")->viewport())}) {
        QVERIFY(w);
        const QImage shot = w->grab().toImage();
        QCOMPARE(shot.devicePixelRatio(), 2.0);
        int inked = 0;
        int detailed = 0;
        // Steps through whole blocks of 2 x 2 screen pixels; an odd last row or column is left
        // out. A 1x picture doubled has four equal pixels in each block, so `detailed` would stay
        // 0.
        for (int y = 0; y + 1 < shot.height(); y += 2) {
            for (int x = 0; x + 1 < shot.width(); x += 2) {
                const QRgb a = shot.pixel(x, y);
                const bool uniform =
                    shot.pixel(x + 1, y) == a && shot.pixel(x, y + 1) == a && shot.pixel(x + 1, y + 1) == a;
                // A block counts as inked if it is dark enough or not uniform, so each block with
                // detail is inked too.
                inked += qGray(a) < 200 || !uniform;
                detailed += !uniform;
            }
        }
        QVERIFY2(inked > 20, "no ink");
        // More than half of the inked blocks must have detail: of 100, 51 pass and 50 do not.
        // Blocks inside a thick stem are uniform even in a sharp picture, so not all can be asked
        // for.
        QVERIFY2(detailed * 2 > inked,
                 qPrintable(QStringLiteral("%1 of %2 inked blocks have detail").arg(detailed).arg(inked)));
    }
}

QTEST_MAIN(TestInfoWindow)
#include "tst_infowindow.moc"
