// SPDX-License-Identifier: MIT
// The sample window and sampling from the font labels, on real widgets.
#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTextDocument>
#include <QtTest>

#include "FontSet.h"
#include "TestSupport.h"
#include "fonts/FontPages.h"
#include "fonts/frmFonts.h"
#include "fonts/frmMain.h"
#include "fonts/modFonts.h"
#include "sample/frmSample.h"
#include "sample/modSampling.h"
#include "shell/Colors.h"
#include "shell/GraphicalButton.h"
#include "shell/Rounding.h"
#include "shell/SortedListBox.h"
#include "shell/Twips.h"
#include "shell/ViewState.h"

namespace {

// Generated families; the lower-case twin is listed first and must never be taken for the other.
const QString kAlphaTwin = QStringLiteral("quill sample alpha");
// Differs from kAlphaTwin in letter case alone, so a lookup that ignores case finds the twin
// first. labelClickWhileOpen clicks this face for that reason.
const QString kAlpha = QStringLiteral("Quill Sample Alpha");
const QString kBeta = QStringLiteral("Quill Sample Beta");
const QString kGamma = QStringLiteral("Quill Sample Gamma");
// A family whose file is cut off in its glyph data, and one whose file is gone since fontconfig listed it.
const QString kBroken = QStringLiteral("Quill Broken");
const QString kVanished = QStringLiteral("Quill Vanished");
// The label on no machine: a face name that fontconfig does not know at all.
const QString kMissing = QStringLiteral("Quill Missing");

// In twips. At the 15 twips per pixel that init() sets this is 360 / 15 = 24 pixels.
// sampleAllClipsToLabels uses it both as the left edge of the first column and as the width of the
// gap after it.
constexpr float kMargin = 360;

// The two line breaks make three text blocks: the letters and digits, an empty one, and the
// sentence. alphabetTwice counts them.
const QString kAbcText = QStringLiteral("AaBbCcDdEeFfGgHhIiJjKkLlMmNnOoPpQqRrSsTtUuVvWwXxYyZz0123456789\n\n"
                                        "The quick brown fox jumps over the lazy dog.");

// Looked up anew on each call, so no pointer is kept from one test to the next across
// resetProgramState().
SortedListBox *lstFonts()
{
    return child<SortedListBox>(frmMain::load(), "lstFonts");
}

// A face's place in lstFonts serves as the number of its label, which is what lblFont_Click takes.
// The comparison is case-sensitive, and a face that is not listed gives -1.
int labelOf(const QString &face)
{
    return int(lstFonts()->items().indexOf(face));
}

// Chooses an entry of the box's drop-down list with the keyboard, as a user does.
void pick(QComboBox *box, const QString &entry)
{
    // The match has to heed case, or the lower-case twin would be picked for kAlpha. An entry that
    // is not in the box gives -1 and fails the test before any popup is opened.
    const int i = box->findText(entry, Qt::MatchExactly | Qt::MatchCaseSensitive);
    QVERIFY2(i >= 0, qPrintable(entry));
    box->setFocus(Qt::MouseFocusReason);
    box->showPopup();
    QAbstractItemView *view = box->view();
    // The popup may come up some event loop turns later, and a key sent before that would be lost.
    QTRY_VERIFY(view->isVisible());
    // This moves the highlight in the popup's view alone. Return then commits the entry, which is
    // what makes it a pick by the user and not a change made by the program.
    view->setCurrentIndex(box->model()->index(i, 0));
    QTest::keyClick(view, Qt::Key_Return);
    QTRY_VERIFY(!view->isVisible());
}

// A click on the label of `face`, the way frmFonts reports it.
frmSample *clickLabel(const QString &face)
{
    // Calls the click handler directly, without a mouse event on the label. The result is whatever
    // window exists afterwards, so it can be null, and it is the same window as before if one was
    // open.
    lblFont_Click(labelOf(face));
    return frmSample::instance();
}

// Opens the window, or reuses it, and waits until it is active, because
// QApplication::focusWidget() and key events depend on that. Returns null when there is no window
// or it does not become active in time; callers check for this before they use it.
frmSample *openOn(const QString &face)
{
    frmSample *f = clickLabel(face);
    if (f && !QTest::qWaitForWindowActive(f))
        return nullptr;
    return f;
}

// In the coordinates of the top-level window, which is what childAt() on the sample window
// expects, however deeply the widget is nested.
QPoint centreOf(const QWidget *w)
{
    return w->mapTo(w->window(), w->rect().center());
}

// The widget the user sees at the centre of `w`.
bool coveredByArea0(frmSample *f, const QWidget *w)
{
    // childAt() returns the innermost widget at the point. Over a text area that is its viewport
    // and not the area itself, hence the test for an ancestor as well.
    const QWidget *seen = f->childAt(centreOf(w));
    return seen && (seen == f->txtSample(0) || f->txtSample(0)->isAncestorOf(seen));
}

// A pressed toggle must meet both conditions: the plain button face is off and the back colour is
// cyan. The colour by itself does not count.
bool isCyan(const GraphicalButton *b)
{
    return !b->hasButtonFace() && b->backColor() == Colors::cyan();
}

// The face's name set apart from the title's words, so that its bidi controls end with it.
QString expectedCaption(const QString &face)
{
    // U+2068 opens a directional isolate and U+2069 closes it. Both are invisible, yet they are
    // part of the title, so a comparison without them fails.
    return QStringLiteral("Sampling \u2068") + face + u'\u2069';
}

} // namespace

// Qt Test runs init(), one slot and cleanup() for each test, and for each data row where a slot
// has a matching _data() function. Nearly every test opens the window on kBeta through openOn(),
// acts on it as a user would, and then compares three things that must agree: the widgets, the
// sample fonts and the shared viewState.
class TestSample : public QObject {
    Q_OBJECT
public:
    // QTEST_MAIN calls this before it creates the QApplication, so the test families are installed
    // before Qt first asks for the system's fonts.
    static void initMain()
    {
        FontSetOptions options;
        options.count = 30;
        options.names = QStringList {kAlphaTwin, kAlpha, kBeta, kGamma};
        options.broken = QStringList {kBroken};
        options.vanished = QStringList {kVanished};
        // A face of the design's sans widths, as the project's packages install one.
        options.copies = QStringList {QStringLiteral("LiberationSans-Regular.ttf")};
        FontSet::install(options);
    }

private slots:
    void init();
    void cleanup();

    void labelClickOpensWindow();
    void preparedAheadStaysClosed();
    void controls_data();
    void captionsFitTheirButtons();
    void controls();
    void tabOrder_data();
    void tabOrder();
    void accessibleNames_data();
    void accessibleNames();
    void longNamesFit();
    void toggles_data();
    void toggles();
    void alphabetTwice();
    void compare_data();
    void compare();
    void typedSizeIsNoPick();
    void area1TextAcrossCompare();
    void faceListChangesArea1Only();
    void clearTextInArea1();
    void closeInCompareReopensSingle();
    void labelClickWhileOpen_data();
    void labelClickWhileOpen();
    void sampleAll_data();
    void sampleAll();
    void sampleAllClipsToLabels();
    void damagedFaces_data();
    void damagedFaces();
};

// Gives each test, and each data row, the same start: fresh state, a loaded frame and newly laid
// out labels. With 15 twips to the pixel on both axes, the design's measures come out as whole
// pixels, for instance 8910 / 15 = 594.
void TestSample::init()
{
    resetProgramState();
    viewState.TwipsPerPixelX = 15;
    viewState.TwipsPerPixelY = 15;
    frmMain::load();
    layOutLabelsAnew(15000, 3000);
    // A failed check in init() keeps the test itself from running, so a bad layout or a missing
    // family is reported here and not as a puzzling failure further on.
    QVERIFY(viewState.LastPage > 0);
    // The cut-off and the vanished family must have labels too, since damagedFaces clicks them.
    // kMissing is left out because it must have none.
    for (const QString &face : {kAlphaTwin, kAlpha, kBeta, kGamma, kBroken, kVanished})
        QVERIFY2(labelOf(face) >= 0, qPrintable(face));
}

// Runs after a failed test as well, so that a window left open does not reach the next one;
// labelClickOpensWindow starts from the condition that none exists.
void TestSample::cleanup()
{
    resetProgramState();
}

// Pins down everything a first opening must give: the window's kind, size and place, the contents
// of both areas, the state in viewState and the entries of the two lists.
void TestSample::labelClickOpensWindow()
{
    // Has to exist before the click, so that a message shown while the window opens is recorded
    // too.
    MessageRecorder messages;
    QVERIFY(!frmSample::instance());
    frmSample *f = openOn(kBeta);
    QVERIFY(f);
    QVERIFY(messages.messages.isEmpty());

    // A window of its own, above the others, light grey, sized and centred as designed.
    QVERIFY(f->isWindow());
    // The window has no parent although the frame is loaded, so staying above the others rests on
    // the flag checked next and not on ownership.
    QVERIFY(!f->parentWidget());
    QVERIFY(f->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(f->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(f->windowFlags() & Qt::WindowMaximizeButtonHint));
    // Differing limits mean that the window is not of a fixed size, even though it offers no
    // maximize button.
    QVERIFY(f->minimumSize() != f->maximumSize());
    QVERIFY(f->windowIcon().availableSizes().contains(QSize(32, 32)));
    QVERIFY(!f->menuBar()->isVisible());
    // 8910 by 6960 twips is 594 by 464 pixels here. The central widget is measured, so the
    // window's frame does not enter into it.
    QCOMPARE(f->centralWidget()->size(), QSize(Twips::toPxX(8910), Twips::toPxY(6960)));
    // QRect::center() rounds to whole pixels, so the two centres may differ slightly. The
    // allowance of 2 is for both axes together.
    const QPoint offCentre = f->geometry().center() - f->screen()->geometry().center();
    QVERIFY2(offCentre.manhattanLength() <= 2,
             qPrintable(QString("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
    const QImage shot = f->grab().toImage();
    // The point at 2500, 700 twips is bare background: it lies above the row of buttons that
    // starts at 840 and left of the size box.
    QCOMPARE(QColor(shot.pixel(Twips::toPxX(2500), Twips::toPxY(700))), Colors::lightGrey());

    // Single mode, area 0 sampling the clicked face with the default text.
    QCOMPARE(f->windowTitle(), expectedCaption(kBeta));
    QCOMPARE(f->lblFontName(0)->text(), kBeta);
    QCOMPARE(f->lblFontName(0)->palette().color(QPalette::WindowText), Colors::blue());
    QCOMPARE(f->sampleText(0), DefaultSampleText);
    QCOMPARE(f->sampleFontName(0), kBeta);
    QCOMPARE(f->sampleFontSize(0), 24.0F);
    // Area 1 keeps this placeholder until compare mode copies the text of area 0 into it.
    QCOMPARE(f->sampleText(1), QString("Text1"));
    QCOMPARE(f->sampleFontSize(1), 24.0F);
    QCOMPARE(child<QPushButton>(f, "cmdCompare")->text(), QString("Compare with Another Font"));
    QCOMPARE(Twips::height(f->txtSample(0)), 5595.0F);
    // In single mode the controls of area 1 are not hidden. txtSample(0), at 5595 twips or 373
    // pixels high, merely lies over them, so isVisible() stays true and only a look at the topmost
    // widget shows that they are covered.
    for (const QWidget *w :
         {static_cast<QWidget *>(f->txtSample(1)), static_cast<QWidget *>(child<QComboBox>(f, "cmbFonts")),
          static_cast<QWidget *>(f->cmdBold(1)), static_cast<QWidget *>(f->cmdClearAll(1)),
          static_cast<QWidget *>(f->lblFontName(1))}) {
        QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
        QVERIFY2(coveredByArea0(f, w), qPrintable(w->objectName()));
    }
    // The focus may arrive after the window has become active, so this waits for it; the target
    // checked next follows the focus.
    QTRY_COMPARE(QApplication::focusWidget(), f->txtSample(0));
    QCOMPARE(viewState.SampleTarget, 0);
    QVERIFY(viewState.SampleOpen);

    // The lists: sizes with 64, no entry picked; faces in the order of lstFonts, none picked either.
    QStringList sizes;
    for (int i = 0; i < child<QComboBox>(f, "cmbFontSize")->count(); ++i)
        sizes << child<QComboBox>(f, "cmbFontSize")->itemText(i);
    QCOMPARE(sizes, QStringList({"10", "12", "14", "18", "24", "36", "48", "64", "72"}));
    // The box is editable, so it can show 24 as plain text with no entry chosen. The index of -1
    // is what tells this apart from a pick of 24.
    QCOMPARE(child<QComboBox>(f, "cmbFontSize")->currentIndex(), -1);
    QCOMPARE(child<QComboBox>(f, "cmbFontSize")->currentText(), QString("24"));
    QStringList faces;
    for (int i = 0; i < child<QComboBox>(f, "cmbFonts")->count(); ++i)
        faces << child<QComboBox>(f, "cmbFonts")->itemText(i);
    // The same order in both lists makes an index in cmbFonts equal to a label number.
    // labelClickWhileOpen and damagedFaces compare the two directly.
    QCOMPARE(faces, lstFonts()->items());
    QCOMPARE(viewState.FontTotal, lstFonts()->ListCount());
    QCOMPARE(child<QComboBox>(f, "cmbFonts")->currentIndex(), -1);
    QCOMPARE(child<QComboBox>(f, "cmbFonts")->currentText(), QString("Combo1"));

    // Ctrl+P in the sample window prints nothing, not even where the frame could print.
    frmMain::load()->setDisplayModeMenus(true);
    // The spy listens to the frame's own action, so a shortcut that got through from the sample
    // window to the frame would be counted.
    QSignalSpy framePrint(child<QAction>(frmMain::load(), "mnuFilePrint"), &QAction::triggered);
    QTest::keyClick(f, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(framePrint.size(), 0);
    QVERIFY(messages.messages.isEmpty());
}

// Preparing must leave neither a window nor the open flag behind, and a window opened afterwards
// must still come out with the right fonts and icon.
void TestSample::preparedAheadStaysClosed()
{
    // Start-up makes the window's fonts and icon ready while page 1 is on view: nothing opens.
    frmSample::prepareAhead();
    QVERIFY(!frmSample::instance());
    QVERIFY(!viewState.SampleOpen);
    frmSample *f = openOn(kBeta);
    QVERIFY(f);
    // QFontInfo reports the face really used, whereas font().family() would only repeat the name
    // that was asked for.
    QCOMPARE(QFontInfo(f->txtSample(0)->font()).family(), kBeta);
    QCOMPARE(QFontInfo(f->centralWidget()->font()).family(), QStringLiteral("Liberation Sans"));
    QVERIFY(f->windowIcon().availableSizes().contains(QSize(32, 32)));
}

// One row for each control. The place is left, top, width and height in twips; cmdBold(0) at 5700,
// 840, 315, 285 is 380, 56, 21, 19 in pixels. An index of -1 marks a control that exists once; 0
// and 1 name the sample area it belongs to.
void TestSample::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRectF>("twips"); // an empty size: the control sizes itself, only its place is fixed
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QString>("face"); // empty: the window's default font
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");

    const QString tnr = QStringLiteral("Times New Roman");
    const QString mss = QStringLiteral("MS Sans Serif");
    const QString compareTip = QStringLiteral("Try this Text with a Different Font");
    const QString clearTip = QStringLiteral("Clear Text in Sample Area");
    QTest::newRow("cmdCompare") << "cmdCompare" << -1 << "Compare with Another Font"
                                << QRectF(6420, 120, 2295, 285) << compareTip << QString() << 0.0 << false
                                << false;
    QTest::newRow("cmdItalic(0)") << "cmdItalic" << 0 << "I" << QRectF(6060, 840, 315, 285) << QString()
                                  << tnr << 12.0 << true << true;
    QTest::newRow("cmdBold(0)") << "cmdBold" << 0 << "B" << QRectF(5700, 840, 315, 285) << QString() << tnr
                                << 12.0 << true << false;
    QTest::newRow("cmdABC(0)") << "cmdABC" << 0 << "AaBbCc" << QRectF(6420, 840, 1095, 285) << QString()
                               << QString() << 0.0 << false << false;
    QTest::newRow("cmdSampleAll") << "cmdSampleAll" << -1 << "Sample Text with All Labels"
                                  << QRectF(6420, 480, 2295, 285) << compareTip << QString() << 0.0 << false
                                  << false;
    QTest::newRow("cmdClearAll(0)") << "cmdClearAll" << 0 << "Clear Text" << QRectF(7560, 840, 1155, 285)
                                    << clearTip << QString() << 0.0 << false << false;
    QTest::newRow("cmbFontSize") << "cmbFontSize" << -1 << "24" << QRectF(5280, 120, 1035, 315)
                                 << "Change Sample Font Size Here" << QString() << 0.0 << false << false;
    QTest::newRow("txtSample(1)") << "txtSample" << 1 << "Text1" << QRectF(120, 4260, 8655, 2535) << QString()
                                  << QString() << 0.0 << false << false;
    QTest::newRow("cmdABC(1)") << "cmdABC" << 1 << "AaBbCc" << QRectF(6420, 3900, 1095, 285) << QString()
                               << QString() << 0.0 << false << false;
    QTest::newRow("cmdClearAll(1)") << "cmdClearAll" << 1 << "Clear Text" << QRectF(7560, 3900, 1155, 285)
                                    << clearTip << QString() << 0.0 << false << false;
    QTest::newRow("cmdItalic(1)") << "cmdItalic" << 1 << "I" << QRectF(6060, 3900, 315, 285) << QString()
                                  << tnr << 12.0 << true << true;
    QTest::newRow("cmdBold(1)") << "cmdBold" << 1 << "B" << QRectF(5700, 3900, 315, 285) << QString() << tnr
                                << 12.0 << true << false;
    // Shares its row with the buttons of area 1: it ends at 2820 + 2775 = 5595, short of
    // cmdBold(1) at 5700.
    QTest::newRow("cmbFonts") << "cmbFonts" << -1 << "Combo1" << QRectF(2820, 3840, 2775, 315) << QString()
                              << QString() << 0.0 << false << false;
    // Zero width and height make the rectangle empty, so controls() checks the left and top alone
    // for this and the other labels.
    QTest::newRow("lblSample") << "lblSample" << -1 << "Enter Text Below" << QRectF(180, 180, 0, 0)
                               << QString() << mss << 9.75 << true << false;
    QTest::newRow("lblFontName(1)") << "lblFontName" << 1 << "lblFontName" << QRectF(180, 3900, 0, 0)
                                    << QString() << mss << 9.75 << true << false;
    QTest::newRow("lblFontSize") << "lblFontSize" << -1 << "Current Font Size" << QRectF(3660, 180, 0, 0)
                                 << QString() << mss << 8.25 << true << false;
}

// Finds the control named by the row, reads its caption in the way its kind of widget offers, then
// compares caption, place, tool tip and font.
void TestSample::controls()
{
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(QString, caption);
    QFETCH(QRectF, twips);
    QFETCH(QString, tip);
    QFETCH(QString, face);
    QFETCH(double, points);
    QFETCH(bool, bold);
    QFETCH(bool, italic);

    frmSample *f = openOn(kBeta);
    QVERIFY(f);
    QWidget *w = nullptr;
    // The controls of both areas share one object name and are told apart by their "index"
    // property. With an index below 0 whatever bears the name will do.
    for (QWidget *c : f->findChildren<QWidget *>(name)) {
        if (index < 0 || c->property("index").toInt() == index)
            w = c;
    }
    QVERIFY(w);
    QString text;
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        text = b->text();
    else if (auto *l = qobject_cast<QLabel *>(w))
        text = l->text();
    else if (auto *c = qobject_cast<QComboBox *>(w))
        text = c->currentText();
    else if (auto *t = qobject_cast<QPlainTextEdit *>(w))
        text = t->toPlainText();
    QCOMPARE(text, caption);
    const QRectF at = Twips::geometry(w);
    if (twips.isEmpty()) {
        // A label that sizes itself is compared by position alone and in pixels, since its width
        // depends on the fonts installed.
        QCOMPARE(Twips::toPxX(at.left()), Twips::toPxX(twips.left()));
        QCOMPARE(Twips::toPxY(at.top()), Twips::toPxY(twips.top()));
    } else {
        // Every fixed place in the table is a multiple of 15 twips, so going to pixels and back
        // loses nothing and the whole rectangle can be compared.
        QCOMPARE(at, twips);
    }
    QCOMPARE(w->toolTip(), tip);
    if (!face.isEmpty()) {
        // The named face where the system has it, else the face the system shows for that name.
        QFont named(face);
        // Size and style are set before the system is asked, because the face it shows for a name
        // may depend on them.
        named.setPointSizeF(points);
        named.setBold(bold);
        named.setItalic(italic);
        // The design's bitmap sans is shown in the installed face of its widths.
        const QString shown = face == QLatin1String("MS Sans Serif") ? QStringLiteral("Liberation Sans")
                                                                     : QFontInfo(named).family();
        QCOMPARE(QFontInfo(w->font()).family(), shown);
        QCOMPARE(w->font().pointSizeF(), points);
        QCOMPARE(w->font().bold(), bold);
        QCOMPARE(w->font().italic(), italic);
    } else if (!qobject_cast<QPlainTextEdit *>(w)) {
        // A text area is left out because it is drawn in the face being sampled. The others must
        // carry exactly the font of the central widget.
        QCOMPARE(w->font(), f->centralWidget()->font());
    }
}

// Measures each text button with the font it really has. A wider default face, or a longer
// caption, would fail here before a user saw it cut off.
void TestSample::captionsFitTheirButtons()
{
    frmSample *f = openOn(kBeta);
    QVERIFY(f);
    // The broad default sans is too wide for the design's buttons; the window's default font is a
    // face with the design's widths where one is installed.
    QCOMPARE(QFontInfo(f->centralWidget()->font()).family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(f->centralWidget()->font().pointSizeF(), 8.25);
    // The caption needs its own width plus the style's margin on both sides. cmdABC, for one, has
    // 1095 / 15 = 73 pixels for all of that.
    auto fits = [f](const QPushButton *b) {
        const int margin = b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b);
        return b->fontMetrics().horizontalAdvance(b->text()) + 2 * margin <= b->width();
    };
    const QList<QPushButton *> buttons = f->findChildren<QPushButton *>();
    // Two buttons serve the whole window, cmdCompare and cmdSampleAll, and each area has four: 2 +
    // 2 * 4 = 10. The count also shows that the loop below really had buttons to measure. A button
    // added to the window needs this number changed.
    QCOMPARE(buttons.size(), 10);
    for (const QPushButton *b : buttons) {
        if (!qobject_cast<const GraphicalButton *>(b)) // B and I: one letter, drawn by the button itself
            QVERIFY2(fits(b), qPrintable(b->text()));
    }
    // The caption of cmdCompare changes with the mode, so its second wording is measured as well.
    QTest::mouseClick(child<QPushButton>(f, "cmdCompare"), Qt::LeftButton);
    QCOMPARE(child<QPushButton>(f, "cmdCompare")->text(), QStringLiteral("Close Compare"));
    QVERIFY(fits(child<QPushButton>(f, "cmdCompare")));
}

void TestSample::tabOrder_data()
{
    QTest::addColumn<bool>("compare");
    QTest::newRow("single mode: the covered area is passed by") << false;
    QTest::newRow("compare mode: every control") << true;
}

// Walks the whole ring with the Tab key in either mode and checks at each step which control has
// the focus, and that entering a text area makes it the target.
void TestSample::tabOrder()
{
    QFETCH(bool, compare);
    frmSample *f = openOn(kBeta);
    QVERIFY(f);
    if (compare) {
        QTest::mouseClick(child<QPushButton>(f, "cmdCompare"), Qt::LeftButton);
        // Entering compare mode puts the focus into area 1, while the walk below starts from area
        // 0.
        f->txtSample(0)->setFocus(Qt::OtherFocusReason);
    }
    // With a face of its own in area 1, the title shows which area it was taken from; with kBeta
    // in both, a title that failed to change would go unnoticed.
    f->setSampleFontName(1, kGamma);

    // Tab walks the controls in their tab order and comes round again; while txtSample(0) covers
    // area 1, the controls under it take no focus (typed text would land where nobody sees it).
    QList<QWidget *> order {f->txtSample(0),
                            child<QComboBox>(f, "cmbFontSize"),
                            f->cmdClearAll(0),
                            child<QPushButton>(f, "cmdSampleAll"),
                            f->cmdABC(0),
                            f->cmdBold(0),
                            f->cmdItalic(0),
                            f->txtSample(1),
                            child<QPushButton>(f, "cmdCompare"),
                            f->cmdABC(1),
                            f->cmdClearAll(1),
                            f->cmdItalic(1),
                            f->cmdBold(1),
                            child<QComboBox>(f, "cmbFonts"),
                            f->txtSample(0)};
    // The full list has 15 entries with txtSample(0) at both ends, so 14 presses close the ring.
    // Without the six covered controls 9 entries remain, and 8 presses do.
    if (!compare) {
        for (QWidget *covered :
             {static_cast<QWidget *>(f->txtSample(1)), static_cast<QWidget *>(f->cmdABC(1)),
              static_cast<QWidget *>(f->cmdClearAll(1)), static_cast<QWidget *>(f->cmdItalic(1)),
              static_cast<QWidget *>(f->cmdBold(1)), static_cast<QWidget *>(child<QComboBox>(f, "cmbFonts"))})
            order.removeAll(covered);
    }
    QTRY_COMPARE(QApplication::focusWidget(), f->txtSample(0));
    for (int i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *now = QApplication::focusWidget();
        // An editable box may have the focus itself or through its edit field, so three forms
        // count as having arrived: the control, a widget whose focus proxy it is, and a widget
        // inside it.
        QVERIFY2(now == order[i] || (now && now->focusProxy() == order[i]) || order[i]->isAncestorOf(now),
                 qPrintable(QString("step %1: %2").arg(i).arg(now ? now->objectName() : "none")));
        // The target and the title change on entering a text area. The buttons and boxes passed
        // afterwards leave them alone, so area 1 stays the target until the last step returns to
        // area 0.
        if (order[i] == f->txtSample(1)) {
            QCOMPARE(viewState.SampleTarget, 1);
            QCOMPARE(f->windowTitle(), expectedCaption(kGamma));
        }
    }
    QCOMPARE(viewState.SampleTarget, 0);
    QCOMPARE(f->windowTitle(), expectedCaption(kBeta));

    // Leaving compare mode covers area 1 again, and Tab passes it by again.
    if (compare) {
        QTest::mouseClick(child<QPushButton>(f, "cmdCompare"), Qt::LeftButton);
        // Ten presses are more than the eight steps of the single-mode ring, so each control in it
        // is passed at least once.
        for (int i = 0; i < 10; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(QApplication::focusWidget() != f->txtSample(1));
            QVERIFY(!child<QComboBox>(f, "cmbFonts")->isAncestorOf(QApplication::focusWidget()));
        }
    }
}

void TestSample::accessibleNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected");
    QTest::newRow("txtSample(0)") << "txtSample" << 0 << "Sample text";
    QTest::newRow("txtSample(1)") << "txtSample" << 1 << "Second sample text";
    QTest::newRow("cmbFontSize") << "cmbFontSize" << -1 << "Font size";
    QTest::newRow("cmbFonts") << "cmbFonts" << -1 << "Font";
    QTest::newRow("cmdBold(0)") << "cmdBold" << 0 << "B";
    QTest::newRow("cmdClearAll(1)") << "cmdClearAll" << 1 << "Clear Text";
}

// What a screen reader names each control: its caption, else its purpose; an editable box's edit
// field, which has the focus while the box is used, as its box. (The box itself reads its current
// entry as its name on this desktop, as the toolkit does.) And no control that takes the focus
// goes without a name.
void TestSample::accessibleNames()
{
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(QString, expected);
    frmSample *f = openOn(kBeta);
    QVERIFY(f);
    QTest::mouseClick(child<QPushButton>(f, "cmdCompare"), Qt::LeftButton); // every control takes the focus
    QWidget *w = nullptr;
    for (QWidget *c : f->findChildren<QWidget *>(name)) {
        if (index < 0 || c->property("index").toInt() == index)
            w = c;
    }
    QVERIFY(w);
    auto *box = qobject_cast<QComboBox *>(w);
    // For a box the edit field is asked, since that is where the focus sits while the box is used.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(box ? box->lineEdit() : w);
    QVERIFY(iface);
    QCOMPARE(iface->text(QAccessible::Name), expected);
    for (QWidget *c : f->findChildren<QWidget *>()) {
        // The focus policy is a set of flags, so the Tab bit is tested by itself. Parts that take
        // no Tab focus may go without a name.
        if ((c->focusPolicy() & Qt::TabFocus) && c->isVisibleTo(f)) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(c);
            QVERIFY2(iface && !iface->text(QAccessible::Name).isEmpty(), qPrintable(c->objectName()));
        }
    }
    QCOMPARE(QAccessible::queryAccessibleInterface(f)->role(), QAccessible::Window);
}

// A long face name is cut at the control after it in its row, never drawn over it; its tool tip,
// and what it reads to a screen reader, is the whole name.
void TestSample::longNamesFit()
{
    frmSample *f = openOn(kBeta);
    QVERIFY(f);
    const QString longName =
        QStringLiteral("Extraordinarily Long Display Family Name With Many Words Condensed");
    // Only the label of area 0 is set here. Entering compare mode must carry its caption over to
    // the label of area 1, which the second row below relies on.
    f->setFontNameCaption(0, longName);
    QTest::mouseClick(child<QPushButton>(f, "cmdCompare"), Qt::LeftButton);
    // Each label is paired with the control that limits it: cmdBold(0) at 5700 twips for area 0,
    // cmbFonts at 2820 for area 1, which leaves the second label far less room.
    const QList<std::pair<QLabel *, QWidget *>> rows {{f->lblFontName(0), f->cmdBold(0)},
                                                      {f->lblFontName(1), child<QComboBox>(f, "cmbFonts")}};
    for (const auto &[label, next] : rows) {
        QCOMPARE(label->text(), longName);
        QTextDocument tip; // as the tool tip shows it
        // The tool tip is read as rich text and turned back into plain text, so that markup in it
        // does not matter but a name changed by escaping would show.
        tip.setHtml(label->toolTip());
        QCOMPARE(tip.toPlainText(), longName);
        QCOMPARE(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name), longName);
        // QRect::right() is the last column inside the label, so the label may touch the next
        // control but not overlap it.
        QVERIFY2(label->geometry().right() < next->geometry().left(), qPrintable(next->objectName()));
        // A lower bound, so that a label squeezed down to almost nothing does not pass as cut to
        // fit.
        QVERIFY(label->width() > label->fontMetrics().horizontalAdvance(QStringLiteral("Extraordinarily")));
    }
    // A short name keeps its own width.
    f->setFontNameCaption(1, kBeta);
    // The same label has just held the long name, so this also shows that its width is worked out
    // again for each caption and does not stay at the limit.
    QCOMPARE(f->lblFontName(1)->width(), f->lblFontName(1)->sizeHint().width());
    QTextDocument tip;
    tip.setHtml(f->lblFontName(1)->toolTip());
    QCOMPARE(tip.toPlainText(), kBeta);
}

void TestSample::toggles_data()
{
    QTest::addColumn<QStringList>("presses"); // "B0" is cmdBold(0), "I1" cmdItalic(1), …
    QTest::addColumn<QList<bool>>("down"); // bold 0, italic 0, bold 1, italic 1

    QTest::newRow("B once") << QStringList {"B0"} << QList<bool> {true, false, false, false};
    QTest::newRow("B twice") << QStringList {"B0", "B0"} << QList<bool> {false, false, false, false};
    QTest::newRow("I twice") << QStringList {"I0", "I0"} << QList<bool> {false, false, false, false};
    QTest::newRow("B and I") << QStringList {"B0", "I0"} << QList<bool> {true, true, false, false};
    QTest::newRow("B, I, B") << QStringList {"B0", "I0", "B0"} << QList<bool> {false, true, false, false};
    // I1 sets entry 2 * 1 + 1 = 3 and B0 sets entry 0, which gives true, false, false, true: a
    // press in one area must not show in the other.
    QTest::newRow("areas apart") << QStringList {"I1", "B0"} << QList<bool> {true, false, false, true};
}

// Presses the buttons in the order given, then checks that three records of each style agree: the
// flag in viewState, the font of the sample and the look of the button.
void TestSample::toggles()
{
    QFETCH(QStringList, presses);
    QFETCH(QList<bool>, down);

    frmSample *f = openOn(kBeta);
    QVERIFY(f);
    child<QPushButton>(f, "cmdCompare")->click(); // area 1 in view, so that its buttons can be clicked
    // Compare mode makes area 1 the target, so the focus goes back to area 0 first. The last check
    // of the test can then tell whether a press moved the target.
    f->txtSample(0)->setFocus();
    QTRY_COMPARE(viewState.SampleTarget, 0);
    for (const QString &p : presses) {
        // The second character of a press is the area, the first the button: "I1" gives i = 1 and
        // cmdItalic(1).
        const int i = p.at(1).digitValue();
        QTest::mouseClick(p.startsWith('B') ? f->cmdBold(i) : f->cmdItalic(i), Qt::LeftButton);
    }
    for (int i = 0; i < 2; ++i) {
        const bool bold = down[2 * i];
        const bool italic = down[2 * i + 1];
        QCOMPARE(viewState.SampleBold[i], bold);
        QCOMPARE(viewState.SampleItalic[i], italic);
        QCOMPARE(f->sampleBold(i), bold);
        QCOMPARE(f->sampleItalic(i), italic);
        QCOMPARE(isCyan(f->cmdBold(i)), bold);
        QCOMPARE(f->cmdBold(i)->hasButtonFace(), !bold);
        QCOMPARE(isCyan(f->cmdItalic(i)), italic);
        QCOMPARE(f->cmdItalic(i)->hasButtonFace(), !italic);
    }
    QCOMPARE(viewState.SampleTarget, 0); // pressing a toggle moves no target
}

// The button must replace the text, not add to it, however often it is pressed, and must leave the
// face, size and style as they were. Bold and some typed text are set first so that a reset or a
// leftover would be seen.
void TestSample::alphabetTwice()
{
    frmSample *f = openOn(kBeta);
    QVERIFY(f);
    f->cmdBold(0)->click();
    QTest::keyClicks(f->txtSample(0), "typed before");
    QTest::mouseClick(f->cmdABC(0), Qt::LeftButton);
    QTest::mouseClick(f->cmdABC(0), Qt::LeftButton);
    QCOMPARE(f->sampleText(0), kAbcText);
    QCOMPARE(f->txtSample(0)->document()->blockCount(), 3);
    QVERIFY(f->txtSample(0)->isVisible());
    // Unlike Clear Text, this button keeps the focus and does not hand it to the text area.
    QCOMPARE(QApplication::focusWidget(), f->cmdABC(0));
    QCOMPARE(f->sampleFontName(0), kBeta);
    QCOMPARE(f->sampleFontSize(0), 24.0F);
    QVERIFY(f->sampleBold(0));
    QCOMPARE(f->sampleText(1), QString("Text1"));
}

void TestSample::compare_data()
{
    QTest::addColumn<QString>("size"); // picked before entering compare mode, empty for none
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");

    QTest::newRow("48 then compare") << "48" << false << false;
    QTest::newRow("compare while bold") << QString() << true << false;
    QTest::newRow("compare while bold italic at 64") << "64" << true << true;
}

// Follows one round trip through compare mode: what area 1 takes over from area 0 on the way in,
// where a size picked meanwhile goes, and what is put back on the way out.
void TestSample::compare()
{
    QFETCH(QString, size);
    QFETCH(bool, bold);
    QFETCH(bool, italic);

    frmSample *f = openOn(kBeta);
    QVERIFY(f);
    QTest::keyClicks(f->txtSample(0), " typed");
    const QString text = f->sampleText(0);
    if (!size.isEmpty())
        pick(child<QComboBox>(f, "cmbFontSize"), size);
    // A failed check inside pick() returns from pick() alone, so the test has to stop here by
    // itself.
    if (QTest::currentTestFailed())
        return;
    if (bold)
        f->cmdBold(0)->click();
    if (italic)
        f->cmdItalic(0)->click();
    // Without a pick, area 0 still has the size it opened with, 24.
    const float area0Size = size.isEmpty() ? 24.0F : size.toFloat();
    QCOMPARE(f->sampleFontSize(0), area0Size);

    QTest::mouseClick(child<QPushButton>(f, "cmdCompare"), Qt::LeftButton);
    QCOMPARE(child<QPushButton>(f, "cmdCompare")->text(), QString("Close Compare"));
    QCOMPARE(f->sampleText(1), text);
    QCOMPARE(f->sampleFontName(1), kBeta);
    QCOMPARE(f->sampleFontSize(0), area0Size);
    // Compare mode copies the text, face, bold and italic of area 0 but not its size. With 48
    // picked before, area 0 stays at 48 and area 1 starts at 24.
    QCOMPARE(f->sampleFontSize(1), 24.0F);
    QCOMPARE(f->sampleBold(1), bold);
    QCOMPARE(f->sampleItalic(1), italic);
    QCOMPARE(viewState.SampleBold[1], bold);
    QCOMPARE(viewState.SampleItalic[1], italic);
    QCOMPARE(isCyan(f->cmdBold(1)), bold);
    QCOMPARE(isCyan(f->cmdItalic(1)), italic);
    QCOMPARE(child<QComboBox>(f, "cmbFonts")->currentText(), kBeta);
    QCOMPARE(f->lblFontName(1)->text(), kBeta);
    // 2535 twips, 169 pixels, is also the height of txtSample(1); area 0 shrinks to it and so
    // uncovers the controls beneath.
    QCOMPARE(Twips::height(f->txtSample(0)), 2535.0F);
    for (const QWidget *w :
         {static_cast<QWidget *>(f->txtSample(1)), static_cast<QWidget *>(child<QComboBox>(f, "cmbFonts")),
          static_cast<QWidget *>(f->cmdBold(1)), static_cast<QWidget *>(f->lblFontName(1))})
        QVERIFY2(!coveredByArea0(f, w), qPrintable(w->objectName()));
    QCOMPARE(QApplication::focusWidget(), f->txtSample(1));
    QCOMPARE(viewState.SampleTarget, 1);
    QCOMPARE(f->windowTitle(), expectedCaption(kBeta));
    // Kept so that the end of the test can show that switching modes only moves things within the
    // window.
    const QSize windowSize = f->size();

    // A size picked in compare mode still goes to area 0 alone.
    pick(child<QComboBox>(f, "cmbFontSize"), "12");
    QCOMPARE(f->sampleFontSize(0), 12.0F);
    QCOMPARE(f->sampleFontSize(1), 24.0F);
    QCOMPARE(viewState.SampleFontSize, 12.0F);

    QTest::mouseClick(child<QPushButton>(f, "cmdCompare"), Qt::LeftButton);
    QCOMPARE(child<QPushButton>(f, "cmdCompare")->text(), QString("Compare with Another Font"));
    QCOMPARE(Twips::height(f->txtSample(0)), 5595.0F);
    // The controls of area 1 are covered again by area 0 growing back over them.
    QVERIFY(coveredByArea0(f, f->txtSample(1)));
    QCOMPARE(QApplication::focusWidget(), f->txtSample(0));
    QCOMPARE(viewState.SampleTarget, 0);
    QCOMPARE(f->size(), windowSize);
}

// Text typed into either box, even when it matches an entry, must change neither the list nor a
// sample. Only an entry chosen from the list counts.
void TestSample::typedSizeIsNoPick()
{
    frmSample *f = openOn(kBeta);
    QVERIFY(f);
    // A value that is neither the 24 on show nor the 48 about to be typed, so any write to it
    // shows up below.
    viewState.SampleFontSize = 12;
    QLineEdit *edit = child<QComboBox>(f, "cmbFontSize")->lineEdit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "48");
    QTest::keyClick(edit, Qt::Key_Return);
    f->txtSample(0)->setFocus(); // leaving the box is no pick either
    QCOMPARE(child<QComboBox>(f, "cmbFontSize")->currentText(), QString("48"));
    // By default an editable QComboBox makes a typed text its current entry on Return if the list
    // has it, and adds it if not. The index of -1 and the count of 9 rule out both.
    QCOMPARE(child<QComboBox>(f, "cmbFontSize")->currentIndex(), -1);
    QCOMPARE(child<QComboBox>(f, "cmbFontSize")->count(), 9);
    QCOMPARE(viewState.SampleFontSize, 12.0F);
    QCOMPARE(f->sampleFontSize(0), 24.0F);

    // Read beforehand because the test needs only that the face stays the same, whatever it is in
    // single mode.
    const QString area1Face = f->sampleFontName(1);
    edit = child<QComboBox>(f, "cmbFonts")->lineEdit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, kGamma);
    QTest::keyClick(edit, Qt::Key_Return);
    f->txtSample(0)->setFocus();
    QCOMPARE(child<QComboBox>(f, "cmbFonts")->count(), lstFonts()->ListCount());
    QCOMPARE(child<QComboBox>(f, "cmbFonts")->currentIndex(), -1);
    QCOMPARE(f->sampleFontName(1), area1Face);
}

// Leaving compare mode keeps what was done in area 1, out of sight. Entering it again overwrites
// all of that with the state of area 0.
void TestSample::area1TextAcrossCompare()
{
    frmSample *f = openOn(kBeta);
    QVERIFY(f);
    child<QPushButton>(f, "cmdCompare")->click();
    // Selects the text copied from area 0, so that the typed words replace it.
    f->txtSample(1)->selectAll();
    QTest::keyClicks(f->txtSample(1), "area one");
    pick(child<QComboBox>(f, "cmbFonts"), kGamma);
    f->cmdBold(1)->click();
    child<QPushButton>(f, "cmdCompare")->click();
    QCOMPARE(f->sampleText(1), QString("area one"));
    QCOMPARE(f->sampleFontName(1), kGamma);
    QVERIFY(f->sampleBold(1));

    child<QPushButton>(f, "cmdCompare")->click();
    QCOMPARE(f->sampleText(1), DefaultSampleText);
    QCOMPARE(f->sampleFontName(1), kBeta);
    // Area 0 was never bold, so the copy turns bold off in area 1. The sample, the flag and the
    // button all have to follow, or the next press would toggle the wrong way.
    QVERIFY(!f->sampleBold(1));
    QVERIFY(!viewState.SampleBold[1]);
    QVERIFY(f->cmdBold(1)->hasButtonFace());
}

// A pick in cmbFonts changes the font of area 1 and nothing else: area 0, the label above area 1
// and the text stay as they were.
void TestSample::faceListChangesArea1Only()
{
    frmSample *f = openOn(kBeta);
    QVERIFY(f);
    child<QPushButton>(f, "cmdCompare")->click();
    QCOMPARE(viewState.SampleTarget, 1);
    pick(child<QComboBox>(f, "cmbFonts"), kGamma);
    QCOMPARE(f->sampleFontName(1), kGamma);
    QCOMPARE(f->sampleFontName(0), kBeta);
    QCOMPARE(f->lblFontName(1)->text(), kBeta);
    // Area 1 is the target and already has the new face, yet the title keeps the old one. It is
    // made anew when the text area gets the focus, as the last lines show.
    QCOMPARE(f->windowTitle(), expectedCaption(kBeta));
    QCOMPARE(f->sampleText(1), DefaultSampleText);

    f->txtSample(1)->setFocus();
    QCOMPARE(f->windowTitle(), expectedCaption(kGamma));
}

// Clear Text acts on its own area whichever is the target, then moves the focus, and with it the
// target and the title, to that area.
void TestSample::clearTextInArea1()
{
    frmSample *f = openOn(kBeta);
    QVERIFY(f);
    child<QPushButton>(f, "cmdCompare")->click();
    pick(child<QComboBox>(f, "cmbFonts"), kGamma);
    // Makes area 0 the target first; without this the move to area 1 could not be seen.
    f->txtSample(0)->setFocus();
    QCOMPARE(viewState.SampleTarget, 0);
    QTest::mouseClick(f->cmdClearAll(1), Qt::LeftButton);
    QCOMPARE(f->sampleText(1), QString());
    QCOMPARE(f->sampleText(0), DefaultSampleText);
    QCOMPARE(QApplication::focusWidget(), f->txtSample(1));
    QCOMPARE(viewState.SampleTarget, 1);
    QCOMPARE(f->windowTitle(), expectedCaption(kGamma));
}

// Closing in the middle of compare mode must drop the mode, the target and the styles, so that the
// next window opens as if it were the first.
void TestSample::closeInCompareReopensSingle()
{
    frmSample *f = openOn(kBeta);
    QVERIFY(f);
    pick(child<QComboBox>(f, "cmbFontSize"), "36");
    f->cmdBold(0)->click();
    f->cmdItalic(0)->click();
    child<QPushButton>(f, "cmdCompare")->click();
    // Entering compare mode copied bold from area 0, so the flags of both areas are set when the
    // window closes.
    QVERIFY(viewState.SampleBold[1]);
    QVERIFY(f->close());
    // Closing destroys the window or at least gives it up as the instance; the next click has to
    // make a new one and not show this one again.
    QVERIFY(!frmSample::instance());
    QVERIFY(!viewState.SampleOpen);
    QCOMPARE(viewState.SampleTarget, 0);
    QCOMPARE(viewState.SampleBold, (std::array<bool, 2> {false, false}));
    QCOMPARE(viewState.SampleItalic, (std::array<bool, 2> {false, false}));
    // The size last picked outlives the window, while the window opened next starts at 24 all the
    // same, as checked below.
    QCOMPARE(viewState.SampleFontSize, 36.0F);

    f = openOn(kGamma);
    QVERIFY(f);
    QCOMPARE(child<QPushButton>(f, "cmdCompare")->text(), QString("Compare with Another Font"));
    QCOMPARE(Twips::height(f->txtSample(0)), 5595.0F);
    QCOMPARE(child<QComboBox>(f, "cmbFontSize")->currentText(), QString("24"));
    QCOMPARE(child<QComboBox>(f, "cmbFonts")->count(), lstFonts()->ListCount());
    QCOMPARE(f->sampleFontSize(0), 24.0F);
    QCOMPARE(f->sampleText(1), QString("Text1"));
    for (int i = 0; i < 2; ++i) {
        QVERIFY(!f->sampleBold(i));
        QVERIFY(!f->sampleItalic(i));
        QVERIFY(f->cmdBold(i)->hasButtonFace());
        QVERIFY(f->cmdItalic(i)->hasButtonFace());
    }
    // The toggles agree with what is shown: one press makes the area bold.
    f->cmdBold(0)->click();
    QVERIFY(f->sampleBold(0));
    QVERIFY(isCyan(f->cmdBold(0)));
}

// The columns give the state in which the second click finds the window. Target 1 occurs with
// compare mode only, since area 1 is covered otherwise.
void TestSample::labelClickWhileOpen_data()
{
    QTest::addColumn<bool>("compare");
    QTest::addColumn<int>("target");
    QTest::addColumn<bool>("bold"); // toggles of the target area
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("minimized");

    QTest::newRow("single") << false << 0 << false << false << false;
    QTest::newRow("single, bold kept") << false << 0 << true << false << false;
    QTest::newRow("single, italic kept") << false << 0 << false << true << false;
    QTest::newRow("single, minimized") << false << 0 << false << false << true;
    QTest::newRow("compare, target 0") << true << 0 << false << false << false;
    QTest::newRow("compare, target 1") << true << 1 << false << false << false;
    QTest::newRow("compare, target 1, bold italic kept") << true << 1 << true << true << true;
}

// A label click with the window already open must reuse it: the target area gets the new face and
// keeps its text, size and style, and a minimized window comes back.
void TestSample::labelClickWhileOpen()
{
    QFETCH(bool, compare);
    QFETCH(int, target);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(bool, minimized);

    frmSample *f = openOn(kBeta);
    QVERIFY(f);
    if (compare)
        child<QPushButton>(f, "cmdCompare")->click();
    // The focus decides the target. In compare mode this is needed for target 0, as entering the
    // mode has put the focus into area 1.
    f->txtSample(target)->setFocus();
    QCOMPARE(viewState.SampleTarget, target);
    f->txtSample(target)->selectAll();
    QTest::keyClicks(f->txtSample(target), "typed");
    if (bold)
        f->cmdBold(target)->click();
    if (italic)
        f->cmdItalic(target)->click();
    // Turns 0 into 1 and 1 into 0. What the other area holds is read before the click, to be
    // compared afterwards.
    const int other = 1 - target;
    const QString otherFace = f->sampleFontName(other);
    const QString otherText = f->sampleText(other);
    const QString otherLabel = f->lblFontName(other)->text();
    if (minimized)
        f->setWindowState(Qt::WindowMinimized);

    // The exact-case face, listed after its lower-case twin.
    QVERIFY(clickLabel(kAlpha) == f);
    QCOMPARE(f->sampleFontName(target), kAlpha);
    QCOMPARE(f->sampleText(target), QString("typed"));
    QCOMPARE(f->sampleFontSize(target), 24.0F);
    QCOMPARE(f->sampleBold(target), bold);
    QCOMPARE(f->sampleItalic(target), italic);
    QCOMPARE(isCyan(f->cmdBold(target)), bold);
    QCOMPARE(f->windowTitle(), expectedCaption(kAlpha));
    QCOMPARE(f->lblFontName(target)->text(), kAlpha);
    // The label of the other area stays even where that is area 1 and its face changes through the
    // face list.
    QCOMPARE(f->lblFontName(other)->text(), otherLabel);
    QCOMPARE(f->sampleText(other), otherText);
    // Compares the index and not just the text, so that picking the lower-case twin would be
    // noticed.
    QCOMPARE(child<QComboBox>(f, "cmbFonts")->currentIndex(), labelOf(kAlpha));
    QCOMPARE(child<QComboBox>(f, "cmbFonts")->currentText(), kAlpha);
    // Area 1 takes the face through the face list; area 0 only when it is the target.
    QCOMPARE(f->sampleFontName(1), kAlpha);
    // Checked for target 1 alone: with target 0 the other area is area 1, which has just taken the
    // new face and no longer has otherFace.
    if (target == 1)
        QCOMPARE(f->sampleFontName(0), otherFace);
    QVERIFY(!(f->windowState() & Qt::WindowMinimized));
    QVERIFY(f->isVisible());
    QCOMPARE(child<QPushButton>(f, "cmdCompare")->text(),
             compare ? QString("Close Compare") : QString("Compare with Another Font"));
}

void TestSample::sampleAll_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("reopenOn"); // face whose label opens the window again
    QTest::addColumn<QString>("reopenText");

    const QString wide = QStringLiteral("A text far wider than the widest font name on any of these labels");
    QTest::newRow("one word") << "Hello" << 0 << kGamma << "Hello";
    // An empty caption is a text like any other: the window opens empty again and not on the
    // default text.
    QTest::newRow("empty") << "" << 0 << kGamma << "";
    // This row and the next set the same caption on each label. Clicked on kGamma, it equals the
    // face's own name and counts as no sample, so the default text appears; clicked on kBeta, it
    // is taken as a text.
    QTest::newRow("a font's name, its label") << kGamma << 0 << kGamma << DefaultSampleText;
    QTest::newRow("a font's name, another label") << kGamma << 0 << kBeta << kGamma;
    QTest::newRow("wider than the widest label") << wide << 0 << kAlpha << wide;
    QTest::newRow("several lines") << "one\ntwo" << 0 << kAlpha << "one\ntwo";
    QTest::newRow("from area 1") << "second area" << 1 << kAlpha << "second area";
}

// Puts the target area's text on every label, checks that captions and widths change while the
// layout stays, then follows a click with the window minimized and another with it closed.
void TestSample::sampleAll()
{
    QFETCH(QString, text);
    QFETCH(int, target);
    QFETCH(QString, reopenOn);
    QFETCH(QString, reopenText);

    frmMain *frame = frmMain::instance();
    frmSample *f = openOn(kBeta);
    QVERIFY(f);
    if (target == 1) {
        child<QPushButton>(f, "cmdCompare")->click();
        // A decoy, so that taking the text from area 0 regardless of the target would be caught.
        f->setSampleText(0, "not this one");
    }
    f->setSampleText(target, text);
    QCOMPARE(viewState.SampleTarget, target);

    // lblFontUBound() is the highest index, so the count is one more.
    const int n = FontPages::instance().lblFontUBound() + 1;
    QCOMPARE(n, viewState.FontTotal);
    QList<FontLabel> before;
    // Copies, taken before the labels are changed in place, to compare each one with its former
    // self.
    for (int i = 0; i < n; ++i)
        before << FontPages::instance().lblFont(i);
    const auto firsts = viewState.PageFirstLabel;
    const auto lasts = viewState.PageLastLabel;
    const int buttons = frame->cmdPageUBound();
    const std::int32_t widest = viewState.WidestLabel;

    QTest::mouseClick(child<QPushButton>(f, "cmdSampleAll"), Qt::LeftButton);
    QVERIFY(f->windowState() & Qt::WindowMinimized);
    QVERIFY(viewState.SampleAllActive);
    QCOMPARE(viewState.LabelCaptions, QStringList(QList<QString>(n, text)));
    for (int i = 0; i < n; ++i) {
        const FontLabel &l = FontPages::instance().lblFont(i);
        const FontLabel &b = before[i];
        QCOMPARE(l.Caption, text);
        QVERIFY(!l.AutoSize);
        // Each label gets the width of the widest one before the change and no longer sizes
        // itself. Long text is cut there, and columns and pages need no new layout.
        QCOMPARE(l.Width, float(widest));
        QCOMPARE(l.Left, b.Left);
        QCOMPARE(l.Top, b.Top);
        QCOMPARE(l.Height, b.Height);
        QCOMPARE(l.FontName, b.FontName);
        QCOMPARE(l.Visible, b.Visible);
    }
    QCOMPARE(viewState.WidestLabel, widest);
    QCOMPARE(viewState.PageFirstLabel, firsts);
    QCOMPARE(viewState.PageLastLabel, lasts);
    QCOMPARE(frame->cmdPageUBound(), buttons);

    // A click brings the window back as it was, with the clicked face.
    QVERIFY(clickLabel(kAlpha) == f);
    QVERIFY(!(f->windowState() & Qt::WindowMinimized));
    QCOMPARE(f->sampleText(target), text);
    QCOMPARE(f->sampleFontName(target), kAlpha);

    // Closed, the next click opens it on the label's caption, or on the default text for a name.
    QVERIFY(f->close());
    f = openOn(reopenOn);
    QVERIFY(f);
    // The new window is in single mode, so the text appears in area 0 even in the row where it
    // came from area 1.
    QCOMPARE(f->sampleText(0), reopenText);
    QCOMPARE(f->sampleFontName(0), reopenOn);
}

// Checks the drawn pixels and not just the label widths: text far too long must end at the edge of
// its label and leave the gap between the columns blank.
void TestSample::sampleAllClipsToLabels()
{
    frmFonts *fonts = frmFonts::instance();
    frmSample *f = openOn(kBeta);
    QVERIFY(f);
    // 200 wide letters, meant to run well past the widest label.
    f->setSampleText(0, QString(200, QChar('W')));
    child<QPushButton>(f, "cmdSampleAll")->click();

    // The gap between the first and the second column of page 1 stays blank.
    const int gapLeft = Twips::toPxX(kMargin + float(viewState.WidestLabel)) + 1;
    const int gapRight = Twips::toPxX(2 * kMargin + float(viewState.WidestLabel)) - 1;
    const QImage page = fonts->grab().toImage();
    // The blank colour is read from the gap itself near the top edge, so the test does not depend
    // on a particular background.
    const QRgb paper = page.pixel(gapLeft, 1);
    int column0 = 0;
    for (int i = 0; i <= viewState.PageLastLabel[0]; ++i) {
        const FontLabel &l = FontPages::instance().lblFont(i);
        QVERIFY(l.Visible);
        if (l.Left != kMargin)
            continue;
        ++column0;
        for (int y = Twips::toPxY(l.Top); y < Twips::toPxY(l.Top + l.Height); ++y) {
            for (int x = gapLeft; x <= gapRight; ++x)
                QVERIFY2(page.pixel(x, y) == paper, qPrintable(QString("ink at %1,%2").arg(x).arg(y)));
        }
    }
    // Guards against a test that passes because it looked at nothing: the first column must hold
    // more than one label.
    QVERIFY(column0 > 1);
    // PageLastLabel holds an index, so with 8 labels in the first column, 0 to 7, it must be at
    // least 8 for one more label to exist.
    QVERIFY(viewState.PageLastLabel[0] >= column0); // a second column follows the gap
    // And the labels do show the text.
    bool ink = false;
    // A page with no text at all would pass the blank-gap check, so this looks for a single pixel
    // in the first label that differs from the background, and stops at the first one.
    const FontLabel &first = FontPages::instance().lblFont(0);
    for (int x = Twips::toPxX(first.Left); x < gapLeft && !ink; ++x) {
        for (int y = Twips::toPxY(first.Top); y < Twips::toPxY(first.Top + first.Height) && !ink; ++y)
            ink = page.pixel(x, y) != paper;
    }
    QVERIFY(ink);
}

void TestSample::damagedFaces_data()
{
    QTest::addColumn<QString>("face");
    QTest::newRow("cut-off file") << kBroken;
    QTest::newRow("vanished file") << kVanished;
    QTest::newRow("unknown name") << kMissing;
}

// A face that cannot be loaded or is not known must still be taken by name, in a new window and in
// an open one, with no message to the user.
void TestSample::damagedFaces()
{
    QFETCH(QString, face);

    MessageRecorder messages;
    int label = labelOf(face);
    // An unknown face has no label of its own, so the one of kGamma is given its name and caption.
    // lstFonts and the face list still do not have the name.
    if (label < 0) {
        label = labelOf(kGamma);
        FontPages::instance().setLabelFontName(label, face);
        FontPages::instance().setLabelCaption(label, face);
    }

    // Closed: the window opens on the face by name, drawn with whatever face stands in.
    lblFont_Click(label);
    frmSample *f = frmSample::instance();
    QVERIFY(f);
    QVERIFY(QTest::qWaitForWindowActive(f));
    QCOMPARE(f->sampleFontName(0), face);
    QCOMPARE(f->sampleText(0), DefaultSampleText);
    QCOMPARE(f->windowTitle(), expectedCaption(face));
    // grab() makes the window paint itself, so the damaged face is really used for drawing and not
    // just stored as a name.
    QVERIFY(!f->grab().isNull());

    // Open: area 0 takes it again; an unknown name leaves the face list and area 1 alone.
    f->setSampleFontName(0, kAlpha);
    pick(child<QComboBox>(f, "cmbFonts"), kAlpha);
    lblFont_Click(label);
    QCOMPARE(f->sampleFontName(0), face);
    // A face in the list reaches area 1 through cmbFonts, whose index is the label number. An
    // unknown name has no entry there, so the box and area 1 keep kAlpha.
    if (face == kMissing) {
        QCOMPARE(child<QComboBox>(f, "cmbFonts")->currentText(), kAlpha);
        QCOMPARE(f->sampleFontName(1), kAlpha);
    } else {
        QCOMPARE(child<QComboBox>(f, "cmbFonts")->currentIndex(), label);
        QCOMPARE(f->sampleFontName(1), face);
    }
    QVERIFY(!f->grab().isNull());
    QVERIFY(messages.messages.isEmpty());
}

// Supplies main() with a full QApplication, which the widgets need. The moc output is included
// below because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestSample)
#include "tst_sample.moc"
