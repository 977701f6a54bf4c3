// SPDX-License-Identifier: MIT
#include "frmSample.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include "fonts/FontPages.h"
#include "sample/DesignFont.h"
#include "shell/Colors.h"
#include "shell/GraphicalButton.h"
#include "shell/Icons.h"
#include "shell/PlainText.h"
#include "shell/Twips.h"
#include "shell/ViewState.h"
#include "shell/modCommonFunctions.h"

namespace {

frmSample *g_instance = nullptr;

constexpr float kClientWidth = 8910;
constexpr float kClientHeight = 6960;
// txtSample(0) covers area 1 in single mode and leaves it free in compare mode.
constexpr float kSingleHeight = 5595;
constexpr float kCompareHeight = 2535;
constexpr float kLoadPointSize = 24;
// Least room between a face name and the control after it in its row.
constexpr float kNameGap = 60;
// The face an area samples, by name: its font names the face that draws it, which may stand in.
const char *const kFaceName = "faceName";

const char *const kSingleCaption = QT_TRANSLATE_NOOP("frmSample", "Compare with Another Font");
const char *const kCompareCaption = QT_TRANSLATE_NOOP("frmSample", "Close Compare");
const char *const kCompareTip = QT_TRANSLATE_NOOP("frmSample", "Try this Text with a Different Font");
const char *const kClearTip = QT_TRANSLATE_NOOP("frmSample", "Clear Text in Sample Area");

// The window's fonts, as its design names them.
QFont windowFont()
{
    return designFont(QStringLiteral("MS Sans Serif"), 8.25, false);
} // controls naming none
QFont toggleFont(bool italic)
{
    return designFont(QStringLiteral("Times New Roman"), 12, true, italic);
}
QFont captionFont()
{
    return designFont(QStringLiteral("MS Sans Serif"), 9.75, true);
}
QFont sizeCaptionFont()
{
    return designFont(QStringLiteral("MS Sans Serif"), 8.25, true);
}

// The two toggles of an area are cyan while down and the button face while up.
void colourToggle(GraphicalButton *button, bool down)
{
    if (down)
        button->setBackColor(Colors::cyan());
    else
        button->setButtonFace();
}

// An editable box whose typed text never counts as a pick: only choosing an entry of its list
// raises the click. Qt would otherwise complete, insert, or pick the entry matching the typed text.
void makePickOnly(QComboBox *box)
{
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    QObject::disconnect(box->lineEdit(), &QLineEdit::editingFinished, box, nullptr);
    // Placed by twips, never sized to its entries (thousands of face names).
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
}

// Fills a pick-only box without selecting an entry; it goes on showing `text`.
void appendEntries(QComboBox *box, const QStringList &entries, const QString &text)
{
    box->addItems(entries);
    box->setCurrentIndex(-1);
    box->setEditText(text);
}

QLabel *makeAutoSizeLabel(QWidget *parent, const char *name, const QString &caption, float left, float top,
                          float width, float height, const QFont &font)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(QLatin1String(name));
    // Face names come from font files: text, never markup that could load files or pose as another name.
    l->setTextFormat(Qt::PlainText);
    l->setFont(font);
    Twips::setGeometry(l, left, top, width, height);
    l->adjustSize();
    return l;
}

QPlainTextEdit *makeTextBox(QWidget *parent, int index, float top)
{
    auto *t = new QPlainTextEdit(QStringLiteral("Text1"), parent);
    t->setObjectName(QStringLiteral("txtSample"));
    t->setProperty("index", index);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setTabChangesFocus(true);
    Twips::setGeometry(t, 120, top, 8655, 2535);
    return t;
}

// `index` is the element of a control array, or -1 for a control of its own.
QPushButton *makeButton(QWidget *parent, const char *name, int index, const QString &caption, float left,
                        float top, float width, float height, const QString &tip = QString())
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    if (index >= 0)
        b->setProperty("index", index);
    b->setToolTip(tip);
    b->setAutoDefault(false);
    Twips::setGeometry(b, left, top, width, height);
    return b;
}

GraphicalButton *makeToggle(QWidget *parent, const char *name, int index, const QString &caption, float left,
                            float top, bool italic)
{
    auto *b = new GraphicalButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setProperty("index", index);
    b->setText(caption);
    b->setFont(toggleFont(italic));
    b->setAutoDefault(false);
    Twips::setGeometry(b, left, top, 315, 285);
    return b;
}

QComboBox *makePickOnlyBox(QWidget *parent, const char *name, const QString &text, float left, float top,
                           float width, float height)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    makePickOnly(box);
    box->setEditText(text);
    Twips::setGeometry(box, left, top, width, height);
    return box;
}

void setAutoSizeCaption(QLabel *label, const QString &caption)
{
    label->setText(caption);
    label->adjustSize();
}

// A face name sizes itself to the name up to the room before the next control of its row; a
// longer one is cut there with an ellipsis, and its tool tip gives it whole.
class FontNameLabel final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QRect r = contentsRect();
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, r.width());
        style()->drawItemText(&p, r, int(alignment()), palette(), isEnabled(), shown, foregroundRole());
    }
};

} // namespace

frmSample *frmSample::load()
{
    if (!g_instance) {
        g_instance = new frmSample;
        Forms::formMade(g_instance);
        g_instance->Form_Load();
    }
    return g_instance;
}

frmSample *frmSample::instance()
{
    return g_instance;
}

void frmSample::prepareAhead()
{
    for (const QFont &font :
         {windowFont(), toggleFont(false), toggleFont(true), captionFont(), sizeCaptionFont()})
        QFontMetricsF(font).height(); // loads the font engine, which Qt keeps
    Icons::sampleIcon();
}

frmSample::frmSample()
    : Form(this)
{
    setObjectName(QStringLiteral("frmSample"));
    setWindowTitle(tr("Sampling Font"));
    setWindowIcon(Icons::sampleIcon());
    // Sizable, with a minimize button but no maximize button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // The light grey is fixed, so is the black on it: a dark desktop palette must not put its light
    // text there. Controls with colours of their own (text boxes, buttons) follow the desktop.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Colors::lightGrey());
    pal.setColor(QPalette::WindowText, Colors::black());
    setPalette(pal);
    setAutoFillBackground(true);
    createControls();
    createMenus();
    setTabOrder();
    resize(Twips::toPxX(kClientWidth), Twips::toPxY(kClientHeight));
    centreOnScreen();
}

frmSample::~frmSample()
{
    if (g_instance == this)
        g_instance = nullptr;
    // Once the window and its fonts are gone, the copies of the faces it drew are given up.
    QTimer::singleShot(0, qApp, [] { OwnedFaces::instance().dropUnused(); });
}

void frmSample::createControls()
{
    // Controls sit where they are put: no layout, so a resize moves nothing.
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("frmSampleClient"));
    // The window's default font, for the controls that name none.
    client->setFont(windowFont());
    setCentralWidget(client);

    // In the order of creation of the original design; the stacking follows it.
    createTopControls(client);
    createArea1Controls(client);
    createLabels(client);
    // Area 1 lies under txtSample(0) until compare mode shortens it.
    m_txtSample[0]->raise();

    nameForAssistiveTechnology();
    collectCoveredFocus();
    connectControls();
}

// Area 0 with its row, and the window's own commands and size box at the top right.
void frmSample::createTopControls(QWidget *client)
{
    m_txtSample[0] = makeTextBox(client, 0, 1200);
    cmdCompare =
        makeButton(client, "cmdCompare", -1, tr(kSingleCaption), 6420, 120, 2295, 285, tr(kCompareTip));
    m_cmdItalic[0] = makeToggle(client, "cmdItalic", 0, tr("I", "italic"), 6060, 840, true);
    m_cmdBold[0] = makeToggle(client, "cmdBold", 0, tr("B", "bold"), 5700, 840, false);
    m_cmdABC[0] = makeButton(client, "cmdABC", 0, QStringLiteral("AaBbCc"), 6420, 840, 1095, 285);
    cmdSampleAll = makeButton(client, "cmdSampleAll", -1, tr("Sample Text with All Labels"), 6420, 480, 2295,
                              285, tr(kCompareTip));
    m_cmdClearAll[0] =
        makeButton(client, "cmdClearAll", 0, tr("Clear Text"), 7560, 840, 1155, 285, tr(kClearTip));
    cmbFontSize = makePickOnlyBox(client, "cmbFontSize", QStringLiteral("24"), 5280, 120, 1035, 315);
    cmbFontSize->setToolTip(tr("Change Sample Font Size Here"));
}

// Area 1 with its row and the face list: under area 0 until compare mode.
void frmSample::createArea1Controls(QWidget *client)
{
    m_txtSample[1] = makeTextBox(client, 1, 4260);
    m_cmdABC[1] = makeButton(client, "cmdABC", 1, QStringLiteral("AaBbCc"), 6420, 3900, 1095, 285);
    m_cmdClearAll[1] =
        makeButton(client, "cmdClearAll", 1, tr("Clear Text"), 7560, 3900, 1155, 285, tr(kClearTip));
    m_cmdItalic[1] = makeToggle(client, "cmdItalic", 1, tr("I", "italic"), 6060, 3900, true);
    m_cmdBold[1] = makeToggle(client, "cmdBold", 1, tr("B", "bold"), 5700, 3900, false);
    cmbFonts = makePickOnlyBox(client, "cmbFonts", QStringLiteral("Combo1"), 2820, 3840, 2775, 315);
}

void frmSample::createLabels(QWidget *client)
{
    const QFont labelFont = captionFont();
    lblSample =
        makeAutoSizeLabel(client, "lblSample", tr("Enter Text Below"), 180, 180, 1755, 240, labelFont);
    for (int i = 0; i < 2; ++i) {
        auto *l = new FontNameLabel(QStringLiteral("lblFontName"), client);
        l->setObjectName(QStringLiteral("lblFontName"));
        l->setTextFormat(Qt::PlainText); // a face name is text, never markup
        l->setFont(labelFont);
        Twips::setGeometry(l, 180, i == 0 ? 840 : 3900, 1335, 240);
        // Up to the bold button in area 0's row, up to the face list in area 1's.
        l->setMaximumWidth(Twips::toPxX((i == 0 ? 5700 : 2820) - 180 - kNameGap));
        l->adjustSize();
        l->setProperty("index", i);
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, Colors::blue());
        l->setPalette(pal);
        m_lblFontName[std::size_t(i)] = l;
    }
    lblFontSize = makeAutoSizeLabel(client, "lblFontSize", tr("Current Font Size"), 3660, 180, 1485, 195,
                                    sizeCaptionFont());
    lblFontSize->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// Names for assistive technology where the control shows no caption of its own.
void frmSample::nameForAssistiveTechnology()
{
    m_txtSample[0]->setAccessibleName(tr("Sample text"));
    m_txtSample[1]->setAccessibleName(tr("Second sample text"));
    for (const auto &[box, name] :
         {std::pair {cmbFontSize, tr("Font size")}, std::pair {cmbFonts, tr("Font")}}) {
        box->setAccessibleName(name);
        box->lineEdit()->setAccessibleName(name);
    }
    // Where a box reads its entry as its name (AT-SPI), the caption beside it labels it.
    lblFontSize->setBuddy(cmbFontSize);
}

// The controls that txtSample(0) covers in single mode, with the focus they take when seen.
void frmSample::collectCoveredFocus()
{
    for (QWidget *w : {static_cast<QWidget *>(m_txtSample[1]), static_cast<QWidget *>(m_cmdABC[1]),
                       static_cast<QWidget *>(m_cmdClearAll[1]), static_cast<QWidget *>(m_cmdItalic[1]),
                       static_cast<QWidget *>(m_cmdBold[1]), static_cast<QWidget *>(cmbFonts)}) {
        QList<QWidget *> all = w->findChildren<QWidget *>();
        all.prepend(w);
        for (QWidget *c : all) {
            if (c->focusPolicy() != Qt::NoFocus)
                m_coveredFocus.push_back({c, c->focusPolicy()});
        }
    }
}

void frmSample::connectControls()
{
    for (int i = 0; i < 2; ++i) {
        m_txtSample[std::size_t(i)]->installEventFilter(this);
        connect(m_cmdBold[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmdBold_Click(i); });
        connect(m_cmdItalic[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmdItalic_Click(i); });
        connect(m_cmdABC[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmdABC_Click(i); });
        connect(m_cmdClearAll[std::size_t(i)], &QPushButton::clicked, this,
                [this, i] { cmdClearAll_Click(i); });
    }
    connect(cmdCompare, &QPushButton::clicked, this, &frmSample::cmdCompare_Click);
    connect(cmdSampleAll, &QPushButton::clicked, this, &frmSample::sampleAllRequested);
    connect(cmbFontSize, &QComboBox::activated, this, &frmSample::cmbFontSize_Click);
    connect(cmbFonts, &QComboBox::activated, this, &frmSample::cmbFonts_Click);
}

void frmSample::createMenus()
{
    mnuFile = menuBar()->addMenu(tr("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFilePrint = mnuFile->addAction(tr("&Print"));
    mnuFilePrint->setObjectName(QStringLiteral("mnuFilePrint"));
    mnuFilePrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(mnuFilePrint, &QAction::triggered, this, &frmSample::mnuFilePrint_Click);
    // On the window itself: its only menu is hidden.
    auto *info = new QAction(tr("Font Information\u2026"), this);
    info->setObjectName(QStringLiteral("actFontInformation"));
    info->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    addAction(info);
    connect(info, &QAction::triggered, this,
            [this] { emit fontInformationRequested(viewState.SampleTarget); });
}

void frmSample::setTabOrder()
{
    // Tab indices 0 to 17; the labels in between take no focus.
    QWidget *const order[] = {m_txtSample[0],   cmbFontSize,    m_cmdClearAll[0], cmdSampleAll, m_cmdABC[0],
                              m_cmdBold[0],     m_cmdItalic[0], m_txtSample[1],   cmdCompare,   m_cmdABC[1],
                              m_cmdClearAll[1], m_cmdItalic[1], m_cmdBold[1],     cmbFonts};
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void frmSample::centreOnScreen()
{
    // On the frame's screen: the frame is the first window loaded.
    const QWidget *frame = Forms::count() > 0 ? Forms::at(0)->formWidget() : nullptr;
    const QScreen *s = frame && frame != this ? frame->screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    // By the outer frame, as the user sees the window; the frame is known once the window manager
    // has framed the window (see event()), until then the client area stands for it.
    const QRect screenRect = s->geometry();
    const QSize outer = frameGeometry().size();
    move(screenRect.center() - QPoint(outer.width() / 2, outer.height() / 2));
}

bool frmSample::event(QEvent *event)
{
    if (m_centreOnFrame && (event->type() == QEvent::Move || event->type() == QEvent::Resize) && isVisible()
        && frameGeometry().size() != size()) {
        m_centreOnFrame = false;
        centreOnScreen();
    }
    return QMainWindow::event(event);
}

void frmSample::Form_Load()
{
    MakeMeTopmost(this, true);
    mnuFile->menuAction()->setVisible(false);
    menuBar()->setVisible(false); // its only menu is hidden: no empty bar
    viewState.SampleOpen = true;
    appendEntries(cmbFontSize,
                  {QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("18"),
                   QStringLiteral("24"), QStringLiteral("36"), QStringLiteral("48"), QStringLiteral("64"),
                   QStringLiteral("72")},
                  cmbFontSize->currentText());
    setSampleFontSize(0, kLoadPointSize);
    setSampleFontSize(1, kLoadPointSize);
    Twips::setHeight(m_txtSample[0], kSingleHeight);
    setArea1Seen(false);
    LoadComboFonts();
}

// The covered area takes no focus: Tab would otherwise put typed text where nobody sees it.
void frmSample::setArea1Seen(bool seen)
{
    for (const auto &[w, policy] : m_coveredFocus)
        w->setFocusPolicy(seen ? policy : Qt::NoFocus);
}

void frmSample::LoadComboFonts()
{
    // Entry i here is entry i of the font list; the box is not emptied first. Opened files' families
    // are followed by the installed ones.
    appendEntries(cmbFonts, FontPages::instance().sampleFamilies(), cmbFonts->currentText());
}

void frmSample::reloadFontEntries()
{
    const QString shown = cmbFonts->currentText();
    cmbFonts->clear();
    appendEntries(cmbFonts, FontPages::instance().sampleFamilies(), shown);
}

void frmSample::Form_Unload()
{
    viewState.SampleOpen = false;
    viewState.SampleTarget = 0;
    // A new window starts with plain text areas and toggles up; the stored toggles agree with it.
    viewState.SampleBold = {};
    viewState.SampleItalic = {};
    if (g_instance == this)
        g_instance = nullptr;
}

void frmSample::closeEvent(QCloseEvent *event)
{
    event->accept();
    unloadForm(this);
}

bool frmSample::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && !isUnloading()) {
        for (int i = 0; i < 2; ++i) {
            if (watched == m_txtSample[std::size_t(i)])
                txtSample_GotFocus(i);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

QString frmSample::sampleFontName(int index) const
{
    const QVariant name = txtSample(index)->property(kFaceName);
    return name.isValid() ? name.toString() : txtSample(index)->font().family();
}

void frmSample::setSampleFontName(int index, const QString &name)
{
    txtSample(index)->setProperty(kFaceName, name);
    setAreaFont(index, txtSample(index)->font());
}

// The area's face is drawn from the program's own copy of its file, which a rewrite of the file
// cannot reach; a face that cannot be had is drawn with the fallback face.
void frmSample::setAreaFont(int index, QFont font)
{
    if (txtSample(index)->property(kFaceName).isValid()) {
        const QString name = sampleFontName(index);
        font.setFamily(name);
        font.setStyleName(QString());
        OwnedFaces::Hold face = OwnedFaces::instance().hold(name, font.bold(), font.italic());
        face.applyTo(font);
        txtSample(index)->setFont(font);
        m_faces.at(std::size_t(index)) = std::move(face);
    } else {
        txtSample(index)->setFont(font);
    }
}

float frmSample::sampleFontSize(int index) const
{
    return float(txtSample(index)->font().pointSizeF());
}

void frmSample::setSampleFontSize(int index, float points)
{
    QFont f = txtSample(index)->font();
    f.setPointSizeF(points);
    txtSample(index)->setFont(f);
}

bool frmSample::sampleBold(int index) const
{
    return txtSample(index)->font().bold();
}

void frmSample::setSampleBold(int index, bool bold)
{
    QFont f = txtSample(index)->font();
    f.setBold(bold);
    setAreaFont(index, f);
}

bool frmSample::sampleItalic(int index) const
{
    return txtSample(index)->font().italic();
}

void frmSample::setSampleItalic(int index, bool italic)
{
    QFont f = txtSample(index)->font();
    f.setItalic(italic);
    setAreaFont(index, f);
}

QString frmSample::sampleText(int index) const
{
    return txtSample(index)->toPlainText();
}

void frmSample::setSampleText(int index, const QString &text)
{
    txtSample(index)->setPlainText(text);
}

void frmSample::setSamplingCaption(const QString &name)
{
    // Qt reads "[*]" in a window title as the place of the modified mark; doubled it stays itself.
    // The name's bidi controls end with it.
    setWindowTitle(
        tr("Sampling %1").arg(isolatedText(name).replace(QLatin1String("[*]"), QLatin1String("[*][*]"))));
}

void frmSample::setFontNameCaption(int index, const QString &caption)
{
    setAutoSizeCaption(lblFontName(index), caption);
    lblFontName(index)->setToolTip(plainToolTip(caption));
    lblFontName(index)->setAccessibleDescription(caption);
}

void frmSample::setCmbFontsListIndex(int index)
{
    cmbFonts->setCurrentIndex(index);
    // Also when the entry was selected already: area 1 takes its face again.
    cmbFonts_Click();
}

bool frmSample::isCompareMode() const
{
    return cmdCompare->text() == tr(kCompareCaption);
}

void frmSample::txtSample_GotFocus(int index)
{
    viewState.SampleTarget = index;
    setSamplingCaption(sampleFontName(index));
}

void frmSample::cmdBold_Click(int index)
{
    bool &down = viewState.SampleBold.at(std::size_t(index));
    down = !down;
    setSampleBold(index, down);
    colourToggle(cmdBold(index), down);
}

void frmSample::cmdItalic_Click(int index)
{
    bool &down = viewState.SampleItalic.at(std::size_t(index));
    down = !down;
    setSampleItalic(index, down);
    colourToggle(cmdItalic(index), down);
}

void frmSample::cmdABC_Click(int index)
{
    QPlainTextEdit *t = txtSample(index);
    t->hide();
    QString text;
    for (char16_t c = u'A'; c <= u'Z'; ++c) {
        text += QChar(c);
        text += QChar(c).toLower();
    }
    for (char16_t d = u'0'; d <= u'9'; ++d)
        text += QChar(d);
    text += QStringLiteral("\n\n") + tr("The quick brown fox jumps over the lazy dog.");
    setSampleText(index, text);
    t->show();
}

void frmSample::cmdClearAll_Click(int index)
{
    txtSample(index)->clear();
    txtSample(index)->setFocus(Qt::OtherFocusReason);
}

void frmSample::cmbFontSize_Click()
{
    viewState.SampleFontSize = float(cmbFontSize->currentText().toInt());
    setSampleFontSize(0, viewState.SampleFontSize);
}

void frmSample::cmbFonts_Click()
{
    const int picked = cmbFonts->currentIndex();
    if (picked < 0)
        return;
    setSampleFontName(1, cmbFonts->itemText(picked));
}

void frmSample::cmdCompare_Click()
{
    if (cmdCompare->text() == tr(kSingleCaption)) {
        cmdCompare->setText(tr(kCompareCaption));
        setSampleText(1, sampleText(0));
        setSampleFontName(1, sampleFontName(0));
        cmbFonts->setEditText(sampleFontName(0));
        viewState.SampleBold[1] = viewState.SampleBold[0];
        viewState.SampleItalic[1] = viewState.SampleItalic[0];
        setSampleBold(1, viewState.SampleBold[1]);
        setSampleItalic(1, viewState.SampleItalic[1]);
        colourToggle(cmdBold(1), viewState.SampleBold[1]);
        colourToggle(cmdItalic(1), viewState.SampleItalic[1]);
        Twips::setHeight(txtSample(0), kCompareHeight);
        setArea1Seen(true);
        setFontNameCaption(1, lblFontName(0)->text());
        txtSample(1)->setFocus(Qt::OtherFocusReason);
    } else {
        cmdCompare->setText(tr(kSingleCaption));
        Twips::setHeight(txtSample(0), kSingleHeight);
        txtSample(0)->setFocus(Qt::OtherFocusReason);
        setArea1Seen(false);
    }
}

int frmSample::fontEntryCount() const
{
    return cmbFonts->count();
}

void frmSample::mnuFilePrint_Click()
{
    // The sample window prints nothing; its menu stays hidden.
}
