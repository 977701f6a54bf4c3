// SPDX-License-Identifier: MIT
#include "frmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QMimeData>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>

#include "fonts/FontPages.h"
#include "shell/Colors.h"
#include "shell/FindBar.h"
#include "shell/GraphicalButton.h"
#include "shell/Icons.h"
#include "shell/SortedListBox.h"
#include "shell/Twips.h"
#include "shell/ViewState.h"
#include "shell/modCommonFunctions.h"

namespace {
frmMain *g_instance = nullptr;

// Design client size; the load step maximizes the frame.
constexpr float kDesignWidth = 11880;
constexpr float kDesignHeight = 8310;
constexpr float kToolStripHeight = 615;
constexpr float kScrollStripWidth = 300;
} // namespace

frmMain *frmMain::load()
{
    if (!g_instance) {
        g_instance = new frmMain;
        Forms::formMade(g_instance);
        g_instance->Form_Load();
    }
    return g_instance;
}

frmMain *frmMain::instance()
{
    return g_instance;
}

frmMain::frmMain()
    : Form(this)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Typorama"));
    setWindowIcon(Icons::appIcon());
    createControls();
    createMenus();
    // Font files and folders dropped anywhere on the frame are opened.
    setAcceptDrops(true);
    resize(Twips::toPxX(kDesignWidth), Twips::toPxY(kDesignHeight) + menuBar()->sizeHint().height());
}

frmMain::~frmMain()
{
    if (g_instance == this)
        g_instance = nullptr;
}

void frmMain::createControls()
{
    createFrame();
    createScrollBar();
    createToolStrip();
}

// The tool strip above, the MDI area and the scroll strip beside it below.
void frmMain::createFrame()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("frmMainClient"));
    auto *outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    picTools = new QWidget(central);
    picTools->setObjectName(QStringLiteral("picTools"));
    picTools->setFixedHeight(Twips::toPxY(kToolStripHeight));
    outer->addWidget(picTools);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    mdiArea = new QMdiArea(central);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    // The program scrolls frmFonts itself (scroll bar and keys); the frame shows no bars of its own.
    mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mdiArea->setBackground(palette().brush(QPalette::Dark));
    row->addWidget(mdiArea, 1);

    picRight = new QWidget(central);
    picRight->setObjectName(QStringLiteral("picRight"));
    picRight->setFixedWidth(Twips::toPxX(kScrollStripWidth));
    row->addWidget(picRight);
    outer->addLayout(row, 1);
    setCentralWidget(central);
}

void frmMain::createScrollBar()
{
    VScroll1 = new QScrollBar(Qt::Vertical, picRight);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    Twips::setGeometry(VScroll1, 0, 0, 255, 795);
    VScroll1->setRange(0, 32767);
    VScroll1->setSingleStep(1);
    VScroll1->setPageStep(1);
    VScroll1->setValue(0);
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { emit scrolled(false); });
    connect(VScroll1, &QScrollBar::sliderMoved, this, [this] { emit scrolled(true); });
}

// The hidden font list, the page buttons with their arrows, the captions and the find bar.
void frmMain::createToolStrip()
{
    lstFonts = new SortedListBox(picTools);
    lstFonts->setObjectName(QStringLiteral("lstFonts"));
    Twips::setGeometry(lstFonts, 2880, 0, 3915, 450);
    lstFonts->hide();

    // Covers the strip and moves left when the page buttons are scrolled; transparent elsewhere.
    m_pageRow = new QWidget(picTools);
    m_pageRow->setObjectName(QStringLiteral("pageRow"));
    m_pageRow->setGeometry(0, 0, 0, picTools->height());
    m_pageRow->installEventFilter(this);
    picTools->installEventFilter(this);
    createFirstPageButton();

    lblFontNum = new QLabel(QStringLiteral("lblFontNum"), picTools);
    lblFontNum->setObjectName(QStringLiteral("lblFontNum"));
    lblFontNum->setAlignment(Qt::AlignCenter);
    Twips::setGeometry(lblFontNum, 5160, 30, 795, 195);
    lblFontNum->hide();

    lblViewPage = new QLabel(tr("Choose Page to View Below"), picTools);
    lblViewPage->setObjectName(QStringLiteral("lblViewPage"));
    Twips::setGeometry(lblViewPage, 30, 30, 2010, 195);
    lblViewPage->adjustSize();
    lblViewPage->hide();

    cmdPagesBack = makePageArrow("cmdPagesBack", Qt::LeftArrow, tr("Earlier Pages"), -1);
    cmdPagesOn = makePageArrow("cmdPagesOn", Qt::RightArrow, tr("Later Pages"), 1);
    // A page button that takes the keyboard focus is scrolled into view.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && now->parentWidget() == m_pageRow)
            showPageButton(now->property("index").toInt());
    });

    findBar = new FindBar(picTools, {lblViewPage, lblFontNum});
    connect(findBar, &FindBar::placeChanged, this, &frmMain::updatePageRow);
}

// Element 0 of the page buttons, the one that later elements copy.
void frmMain::createFirstPageButton()
{
    auto *first = new GraphicalButton(m_pageRow);
    first->setObjectName(QStringLiteral("cmdPage"));
    first->setProperty("index", 0);
    first->setText(QStringLiteral("1"));
    first->setBackColor(Colors::lightGrey());
    // Reached with Tab after the labels; Space or Enter turns the page.
    first->setFocusPolicy(Qt::TabFocus);
    first->setAutoDefault(true);
    Twips::setGeometry(first, 60, 300, 315, 255);
    first->hide();
    connect(first, &QPushButton::clicked, this, [this] { cmdPage_Click(0); });
    m_cmdPage.push_back(first);
}

QToolButton *frmMain::makePageArrow(const char *name, Qt::ArrowType type, const QString &tip, int direction)
{
    auto *b = new QToolButton(picTools);
    b->setObjectName(QLatin1String(name));
    b->setArrowType(type);
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    b->setAutoRepeat(true);
    b->setFocusPolicy(Qt::NoFocus);
    Twips::setGeometry(b, 0, 300, 255, 255);
    b->hide();
    connect(b, &QToolButton::clicked, this, [this, direction] {
        // A row's worth of buttons at a time, less one, so the last one seen stays in view.
        const int step = m_cmdPage.front()->width();
        scrollPageRow(direction * std::max(step, (pageRowRoom() / step - 1) * step));
    });
    return b;
}

int frmMain::pageRowRoom() const
{
    return findBar->stripRoomRight()
        - (cmdPagesBack->isHidden() ? 0 : cmdPagesBack->width() + cmdPagesOn->width());
}

void frmMain::updatePageRow()
{
    if (!findBar) // still making the controls
        return;
    // The find bar, when it stands in the strip, takes its right end.
    const int stripWidth = findBar->stripRoomRight();
    int rowRight = 0;
    for (const GraphicalButton *b : m_cmdPage)
        rowRight = std::max(rowRight, b->geometry().right() + 1);
    const bool overflow = rowRight > stripWidth;
    cmdPagesBack->setVisible(overflow);
    cmdPagesOn->setVisible(overflow);
    const int room = pageRowRoom();
    // Scrolled to its end, the row keeps the design's left margin after its last button.
    const int maxShift = overflow ? std::max(0, rowRight + m_cmdPage.front()->x() - room) : 0;
    m_pageRowShift = std::clamp(m_pageRowShift, 0, maxShift);
    m_pageRow->setGeometry(-m_pageRowShift, 0, std::max(rowRight, stripWidth + m_pageRowShift),
                           picTools->height());
    if (overflow) {
        const int top = m_cmdPage.front()->y();
        cmdPagesBack->move(room, top);
        cmdPagesOn->move(room + cmdPagesBack->width(), top);
        cmdPagesBack->setEnabled(m_pageRowShift > 0);
        cmdPagesOn->setEnabled(m_pageRowShift < maxShift);
        cmdPagesBack->raise();
        cmdPagesOn->raise();
    }
}

void frmMain::showPageButton(int index)
{
    const GraphicalButton *b = cmdPage(index);
    if (!b)
        return;
    updatePageRow();
    // With the design's margin before and after the button, as the row has at its ends.
    const int room = pageRowRoom();
    const int margin = m_cmdPage.front()->x();
    if (b->x() - margin < m_pageRowShift)
        m_pageRowShift = b->x() - margin;
    else if (b->geometry().right() + 1 + margin > m_pageRowShift + room)
        m_pageRowShift = b->geometry().right() + 1 + margin - room;
    updatePageRow();
}

void frmMain::scrollPageRow(int px)
{
    m_pageRowShift += px;
    updatePageRow();
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (m_relayoutOpen) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
        case QEvent::Wheel:
            endRelayoutWait();
            break;
        case QEvent::Show:
            if (watched != this && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow())
                endRelayoutWait();
            break;
        default:
            break;
        }
    }
    if (watched == windowHandle() && event->type() == QEvent::Expose) {
        // The frame is on screen with the size the window system gave it.
        if (!m_firstLayoutDone && windowHandle()->isExposed())
            Form_Resize();
        return false;
    }
    if (watched == picTools && event->type() == QEvent::Resize) {
        updatePageRow();
    } else if (watched == m_pageRow && event->type() == QEvent::Wheel && !cmdPagesOn->isHidden()) {
        // Wheel or touchpad, either axis: one notch moves one button.
        const QPoint delta = static_cast<QWheelEvent *>(event)->angleDelta();
        const int notches = (std::abs(delta.x()) > std::abs(delta.y()) ? -delta.x() : -delta.y()) / 120;
        scrollPageRow(notches * m_cmdPage.front()->width());
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::createMenus()
{
    auto action = [this](QMenu *menu, const char *name, const QString &caption, void (frmMain::*handler)()) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    mnuFile = menuBar()->addMenu(tr("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFileOpen = action(mnuFile, "mnuFileOpen", tr("&Open Font Files\u2026"), &frmMain::mnuFileOpen_Click);
    mnuFileOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuFileInstalled =
        action(mnuFile, "mnuFileInstalled", tr("Show &Installed Fonts"), &frmMain::mnuFileInstalled_Click);
    mnuFileInstall = action(mnuFile, "mnuFileInstall", tr("Install for &Me"), &frmMain::mnuFileInstall_Click);
    mnuFile->addSeparator();
    mnuFilePrint = action(mnuFile, "mnuFilePrint", tr("Print This Page"), &frmMain::mnuFilePrint_Click);
    mnuFilePrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));

    mnuEdit = menuBar()->addMenu(tr("&Edit"));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    mnuEditReset = action(mnuEdit, "mnuEditReset", tr("&Reset Labels"), &frmMain::mnuEditReset_Click);
    mnuEditReset->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    mnuEditFind = action(mnuEdit, "mnuEditFind", tr("&Find Font\u2026"), &frmMain::mnuEditFind_Click);
    mnuEditFind->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    QAction *mnuEditInfo = mnuEdit->addAction(tr("Font &Information\u2026"));
    mnuEditInfo->setObjectName(QStringLiteral("mnuEditInfo"));
    mnuEditInfo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    connect(mnuEditInfo, &QAction::triggered, this, &frmMain::fontInformationRequested);

    mnuView = menuBar()->addMenu(tr("&View"));
    mnuView->setObjectName(QStringLiteral("mnuView"));
    mnuViewNormal = action(mnuView, "mnuViewNormal", tr("&Normal Display"), &frmMain::mnuViewNormal_Click);
    mnuViewPrintable =
        action(mnuView, "mnuViewPrintable", tr("&Printable Display"), &frmMain::mnuViewPrintable_Click);
    mnuView->addSeparator();
    mnuViewOnlyWithText = action(mnuView, "mnuViewOnlyWithText", tr("&Only Fonts That Have the Text"),
                                 &frmMain::mnuViewOnlyWithText_Click);
    mnuViewOnlyWithText->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
    mnuViewOnlyWithText->setCheckable(true);
    // There is a text to look for only while the labels show one; the check follows the model.
    const FontPages &pages = FontPages::instance();
    mnuViewOnlyWithText->setEnabled(pages.showsSampleText());
    mnuViewOnlyWithText->setChecked(pages.onlyFamiliesWithText());
    connect(&pages, &FontPages::sampleTextShownChanged, mnuViewOnlyWithText, &QAction::setEnabled);
    connect(&pages, &FontPages::onlyFamiliesWithTextChanged, mnuViewOnlyWithText, &QAction::setChecked);

    mnuHelp = menuBar()->addMenu(tr("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuHelpContents = action(mnuHelp, "mnuHelpContents", tr("&Contents"), &frmMain::mnuHelpContents_Click);
    mnuHelpVersion =
        action(mnuHelp, "mnuHelpVersion", tr("Software Version"), &frmMain::mnuHelpVersion_Click);

    mnuAbout = menuBar()->addMenu(tr("&About"));
    mnuAbout->setObjectName(QStringLiteral("mnuAbout"));
    mnuAboutUs = action(mnuAbout, "mnuAboutUs", tr("About Quillfeld"), &frmMain::mnuAboutUs_Click);
    mnuMoreProducts =
        action(mnuAbout, "mnuMoreProducts", tr("&View Our Other Products"), &frmMain::mnuMoreProducts_Click);
}

void frmMain::setDisplayModeMenus(bool printable)
{
    mnuViewNormal->setEnabled(printable);
    mnuViewPrintable->setEnabled(!printable);
    mnuFilePrint->setEnabled(printable);
}

void frmMain::setOpenedFilesMenus(bool opened)
{
    mnuFileInstalled->setEnabled(opened);
    mnuFileInstall->setEnabled(opened);
}

void frmMain::Form_Load()
{
    m_loading = true;
    picRight->hide();
    setWindowState(windowState() | Qt::WindowMaximized);
    viewState.LabelMargin = kNormalLabelMargin;
    viewState.LabelTopMargin = kNormalLabelMargin;
    viewState.SampleFontSize = 12;
    viewState.LabelFontSize = 12;
    setDisplayModeMenus(false);
    setOpenedFilesMenus(FontPages::instance().showsOpenedFiles());
    emit fontWindowWanted();
    m_loading = false;
}

float frmMain::innerWidth() const
{
    return Twips::fromPxX(mdiArea->width());
}

float frmMain::innerHeight() const
{
    return Twips::fromPxY(mdiArea->height());
}

void frmMain::applyLayout()
{
    // Setting the outer layout's geometry alone skips the inner row while its rectangle stays the
    // same, so the scroll strip shown or hidden would count only at the next event-loop pass.
    if (QLayout *l = centralWidget()->layout()) {
        l->invalidate();
        l->activate();
    }
}

void frmMain::Form_Resize()
{
    // Lay the client area out now, so that the inner size read below is that of this resize.
    applyLayout();
    Twips::setHeight(VScroll1, innerHeight());
    if (m_loading)
        return;
    const bool maximized = windowState() & Qt::WindowMaximized;
    if (m_firstLayoutDone) {
        relayoutAfterWindowManager(maximized);
        return;
    }
    if (!maximized)
        return;
    // Until the window system shows the frame, its size is the one it was made with: the window
    // manager gives the maximized size before it maps the frame, or (some of them) right after.
    if (!windowHandle() || !windowHandle()->isExposed())
        return;
    layOutPages();
    m_firstLayoutDone = true;
    m_laidOutInner = mdiArea->size();
    m_relayoutOpen = true;
    qApp->installEventFilter(this); // to notice the user's first action
    emit firstLayoutFinished();
}

void frmMain::layOutPages()
{
    emit layoutWanted(false);
}

// Window managers differ in when and how they size a maximized frame: the work area exactly,
// the work area less a border, a tile, or (without one) nothing at all. The first layout takes
// the size the frame has when it is first shown; should the window manager then give the still
// maximized frame another size, the pages are laid out once more for it. The user's first action
// (a click, a key, another window of the program shown), leaving the maximized state or the
// printable display ends that wait: later sizes are the user's, as a tiling window manager's
// making room for the sample window is.
void frmMain::relayoutAfterWindowManager(bool maximized)
{
    if (!m_relayoutOpen)
        return;
    if (!maximized || FontPages::instance().isPrintable()) {
        endRelayoutWait();
        return;
    }
    if (mdiArea->size() == m_laidOutInner || !windowHandle() || !windowHandle()->isExposed())
        return;
    endRelayoutWait();
    m_laidOutInner = mdiArea->size();
    emit layoutWanted(true);
}

void frmMain::endRelayoutWait()
{
    if (!m_relayoutOpen)
        return;
    m_relayoutOpen = false;
    qApp->removeEventFilter(this);
}

void frmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (QWindow *w = windowHandle(); w && !m_watchingExpose) {
        m_watchingExpose = true;
        w->installEventFilter(this);
    }
}

void frmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

void frmMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    // A new state can be reported before the window system has applied the new size.
    QMetaObject::invokeMethod(this, &frmMain::Form_Resize, Qt::QueuedConnection);
}

void frmMain::closeEvent(QCloseEvent *event)
{
    event->accept();
    unloadForm(this);
}

void frmMain::Form_Unload()
{
    UnloadAllForms();
}

GraphicalButton *frmMain::cmdPage(int index) const
{
    return index >= 0 && index < int(m_cmdPage.size()) ? m_cmdPage[std::size_t(index)] : nullptr;
}

GraphicalButton *frmMain::loadPageButton(int index)
{
    Q_ASSERT(index == int(m_cmdPage.size()));
    GraphicalButton *proto = m_cmdPage.front();
    auto *b = new GraphicalButton(m_pageRow);
    b->setObjectName(proto->objectName());
    b->setProperty("index", index);
    b->setText(proto->text());
    b->setBackColor(proto->backColor());
    b->setFocusPolicy(proto->focusPolicy());
    b->setAutoDefault(proto->autoDefault());
    b->setFont(proto->font());
    const QRectF g = Twips::geometry(proto);
    Twips::setGeometry(b, float(g.left()), float(g.top()), float(g.width()), float(g.height()));
    b->hide();
    connect(b, &QPushButton::clicked, this, [this, index] { cmdPage_Click(index); });
    QWidget::setTabOrder(m_cmdPage.back(), b);
    m_cmdPage.push_back(b);
    return b;
}

void frmMain::unloadPageButton(int index)
{
    if (index <= 0 || index >= int(m_cmdPage.size()))
        return;
    delete m_cmdPage[std::size_t(index)];
    m_cmdPage.erase(m_cmdPage.begin() + index);
    updatePageRow();
}

void frmMain::cmdPage_Click(int index)
{
    emit pageButtonClicked(index);
}

void frmMain::mnuFileOpen_Click()
{
    emit openFilesRequested();
}
void frmMain::mnuFileInstalled_Click()
{
    emit installedFontsRequested();
}
void frmMain::mnuFileInstall_Click()
{
    emit installForMeRequested();
}
void frmMain::mnuFilePrint_Click()
{
    emit printPageRequested();
}
void frmMain::mnuEditReset_Click()
{
    emit resetLabelsRequested();
}
void frmMain::mnuEditFind_Click()
{
    findBar->open();
}
void frmMain::mnuViewNormal_Click()
{
    emit normalDisplayRequested();
}
void frmMain::mnuViewPrintable_Click()
{
    emit printableDisplayRequested();
}
void frmMain::mnuViewOnlyWithText_Click()
{
    emit onlyFontsWithTextRequested(mnuViewOnlyWithText->isChecked());
}
void frmMain::mnuHelpContents_Click()
{
    emit helpContentsRequested();
}
void frmMain::mnuHelpVersion_Click()
{
    emit softwareVersionRequested();
}
void frmMain::mnuAboutUs_Click()
{
    emit aboutUsRequested();
}
void frmMain::mnuMoreProducts_Click()
{
    emit moreProductsRequested();
}

void frmMain::showFamilies(const QStringList &sorted)
{
    if (lstFonts->items() == sorted)
        return;
    lstFonts->Clear();
    lstFonts->addItems(sorted);
}

namespace {
// The local files and folders of a drag, in its order; nothing from elsewhere (a web address).
QStringList droppedPaths(const QMimeData *data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            paths << url.toLocalFile();
    }
    return paths;
}
} // namespace

void frmMain::dragEnterEvent(QDragEnterEvent *event)
{
    if (!droppedPaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void frmMain::dragMoveEvent(QDragMoveEvent *event)
{
    if (!droppedPaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void frmMain::dropEvent(QDropEvent *event)
{
    const QStringList paths = droppedPaths(event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    // Opened once the drop is over: the source of the drag is not kept waiting by the reading.
    QMetaObject::invokeMethod(
        this, [this, paths] { emit filesDropped(paths); }, Qt::QueuedConnection);
}

void frmMain::showCountCaption(const QString &text)
{
    lblViewPage->show();
    lblFontNum->setText(text);
    lblFontNum->adjustSize();
    Twips::setLeft(lblFontNum, Twips::width(picTools) / 2 - Twips::width(lblFontNum) / 2);
    lblFontNum->show();
}

void frmMain::showScrollStrip(bool shown)
{
    picRight->setVisible(shown);
}

void frmMain::setUpScrollBar(int minimum, int maximum, int largeStep, int smallStep)
{
    VScroll1->setMaximum(maximum);
    VScroll1->setMinimum(minimum);
    VScroll1->setPageStep(largeStep);
    VScroll1->setSingleStep(smallStep);
    VScroll1->setValue(minimum);
}

int frmMain::scrollValue() const
{
    return VScroll1->value();
}

int frmMain::scrollMinimum() const
{
    return VScroll1->minimum();
}

int frmMain::scrollMaximum() const
{
    return VScroll1->maximum();
}

void frmMain::setScrollValue(int value)
{
    VScroll1->setValue(value);
}
