// SPDX-License-Identifier: MIT
#include "frmInfo.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cmath>

#include "engine/FontEngine.h"
#include "fonts/FontPages.h"
#include "shell/Icons.h"
#include "shell/MessageBox.h"
#include "shell/PlainText.h"

namespace {

// Fills and draws the single font information window. A family given to showFamily becomes the
// rows of the styles list, and choosing a row leads to selectStyle, which reads that face's
// details and rebuilds the table and the waterfall from m_selected and m_rows. The list's delegate
// and the waterfall's lines both measure faces with the font engine and paint through
// drawFaceLine. The delegate only borrows m_styles and m_sample, so they are replaced in place and
// the list is rebuilt after them. Closing runs the unload, which clears this pointer, and the next
// load makes a new window.
frmInfo *g_instance = nullptr;

// The styles list draws each style's name and the sample line at this size.
constexpr float kStylePoints = 12;
// Room around a drawn line, in pixels.
constexpr int kPad = 6;
// A font's line height within these many times its size: a face of absurd metrics keeps its row
// readable.
constexpr double kMaxLineFactor = 3;
// The role holding a detail's value as the font gives it, and its link.
constexpr int kValueRole = Qt::UserRole;
// Set only on rows with a valid link; for the others data() gives an invalid QUrl, and a click
// does nothing.
constexpr int kLinkRole = Qt::UserRole + 1;

// Relative luminance of an sRGB colour, from 0 for black to 1 for white, as contrast() needs it.
double luminance(const QColor &c)
{
    // The sRGB curve is undone before the channels are weighted: a stored 0.5 counts as about 0.21
    // of full light.
    auto channel = [](double s) { return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The ratio is the same whichever colour comes first: 1 for equal colours, 1.05 / 0.05 = 21 for
// black and white. The added 0.05 also keeps the divisor above zero.
double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// One line of text in a face, drawn by the font engine at the screen's own pixels, centred in
// `box` and cut at its edges. Only what lies in `exposed` is made (a long line at a large size
// reaches far beyond what a scroll area shows of it).
void drawFaceLine(QPainter &p, const QRect &box, const QRect &exposed, const FaceRef &face,
                  const QString &text, double px, double lineHeight, const QColor &ink)
{
    // `box`, `exposed` and `px` are in logical pixels, but `lineHeight` is in device pixels, so it
    // is divided by this ratio where the two meet.
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    // A 40 pixel line at ratio 2 takes 20 of a box 30 high and starts 5 below its top. A line
    // taller than the box starts at the top and loses its lower part instead.
    const double top = box.top() + std::max(0.0, (box.height() - lineHeight / dpr) / 2);
    const QRect seen = box.intersected(exposed);
    if (seen.isEmpty())
        return;
    p.save();
    // Cancels the painter's own scaling, so that one unit is one device pixel; every coordinate
    // passed on from here has to be multiplied by dpr.
    p.scale(1 / dpr, 1 / dpr);
    const QRectF clip(QPointF(seen.topLeft()) * dpr, QSizeF(seen.size()) * dpr);
    // The origin comes from `box`, not from `seen`: a line repainted in part must stay where the
    // whole line would be.
    FontEngine::instance().drawFace(p, QPointF(box.left(), top) * dpr, face, text, px * dpr, ink, clip);
    p.restore();
}

// A row of the styles list: the style's name in its face, and the sample line in the same face
// beside it. The item's own text (the name) is what assistive technology reads.
class StyleDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Borrowed from the window, which sets both pointers in showFamily. They are null until then,
    // and paint() checks for that.
    const std::vector<FaceStyle> *styles = nullptr;
    const QString *sample = nullptr;
    std::vector<double> lineHeights; // device pixels, per style
    double px = 16;
    int nameWidth = 0; // logical pixels
    int rowHeight = 24;

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        // The name is taken out of the option before the style draws it, so the control paints the
        // row's background and selection but no text. The name then follows in its own face.
        const QString name = opt.text;
        opt.text.clear();
        const QWidget *w = opt.widget;
        (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &opt, p, w);
        // The row number is the index into both `styles` and `lineHeights`, so the list has to
        // keep their order.
        const auto row = std::size_t(index.row());
        if (!styles || row >= styles->size())
            return;
        const QColor ink = opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                : QPalette::Text);
        const QRect r = opt.rect.adjusted(kPad, 0, -kPad, 0);
        // A long name gets at most two thirds of the row. In 300 pixels that is 200, which leaves
        // the sample 300 - 200 - 12 = 88.
        const int nameRoom = std::min(nameWidth, r.width() * 2 / 3);
        const double lh = row < lineHeights.size() ? lineHeights[row] : 0;
        const FaceRef &face = (*styles)[row].ref;
        drawFaceLine(*p, QRect(r.left(), r.top(), nameRoom, r.height()), r, face, name, px, lh, ink);
        // In a very narrow list this width falls to zero or below, and the sample is then not
        // drawn.
        const QRect sampleBox(r.left() + nameRoom + 2 * kPad, r.top(), r.width() - nameRoom - 2 * kPad,
                              r.height());
        if (sample && sampleBox.width() > 0)
            drawFaceLine(*p, sampleBox, r, face, *sample, px, lh, ink);
    }

    // The height is the one showFamily measured for the tallest style, the same for every row, as
    // the list's uniform item sizes require.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), rowHeight);
    }
};

// One line of the waterfall: the sample line in the selected face at one size.
class WaterfallLine final : public QWidget {
public:
    // The line is measured once, here. Another face, text or size needs a new widget, which is why
    // fillWaterfall rebuilds them all.
    WaterfallLine(const FaceRef &face, const QString &text, double px, QWidget *parent)
        : QWidget(parent)
        , m_face(face)
        , m_text(text)
        , m_px(px)
    {
        setObjectName(QStringLiteral("picWaterfallLine"));
        const qreal dpr = parent->devicePixelRatioF();
        const FontEngine::Metrics m = FontEngine::instance().measureFace(face, text, px * dpr);
        // At 24 pixels and ratio 1 the line height stays at 72 or less, whatever the font's
        // metrics claim.
        m_lineHeight = std::min(m.lineHeight(), px * dpr * kMaxLineFactor);
        // The minimum size is what makes the scroll area scroll instead of squeezing the line. The
        // advance is capped before the cast, so that an absurd width still fits an int, and the
        // height never falls below the text size.
        setMinimumSize(int(std::ceil(std::min(m.advance, 1e6) / dpr)) + 2 * kPad,
                       int(std::ceil(std::max(m_lineHeight, px * dpr) / dpr)) + kPad);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        // The event's rectangle limits the work to the part being repainted, which matters for the
        // long lines at 72 points.
        drawFaceLine(p, rect().adjusted(kPad, 0, 0, 0), event->rect(), m_face, m_text, m_px, m_lineHeight,
                     palette().color(QPalette::Text));
    }

private:
    FaceRef m_face;
    QString m_text;
    double m_px;
    double m_lineHeight = 0;
};

// The cast is unchecked: it relies on createStylesPane having given the list a StyleDelegate.
StyleDelegate *delegateOf(QListWidget *list)
{
    return static_cast<StyleDelegate *>(list->itemDelegate());
}

} // namespace

// Makes the window on the first call and returns the same one until it is unloaded. It is not
// shown here; that is the caller's step.
frmInfo *frmInfo::load()
{
    if (!g_instance) {
        g_instance = new frmInfo;
        Forms::formMade(g_instance);
    }
    return g_instance;
}

// Unlike load(), this never makes a window: it gives null while there is none.
frmInfo *frmInfo::instance()
{
    return g_instance;
}

frmInfo::frmInfo()
    : QWidget(nullptr, Qt::Window)
    , Form(this)
{
    setObjectName(QStringLiteral("frmInfo"));
    setWindowIcon(Icons::appIcon());
    // Closing must not delete the widget by itself, since closeEvent hands it to unloadForm.
    setAttribute(Qt::WA_DeleteOnClose, false);
    createControls();
    // As large as the styles, details and waterfall want, on the screen it opens on.
    QSize size(900, 680);
    // Each side is limited on its own: an available area of 800 by 600 gives 720 by 540, while a
    // large screen leaves 900 by 680 as it is.
    if (const QScreen *s = screen())
        size = size.boundedTo(s->availableGeometry().size() * 9 / 10);
    resize(size);
    // A window of the program coming or going decides whether this one stays on top.
    qApp->installEventFilter(this);
}

frmInfo::~frmInfo()
{
    // The test matters when Form_Unload has already cleared the pointer and load() has made
    // another window since: that one must stay registered.
    if (g_instance == this)
        g_instance = nullptr;
}

// The panes are made first because the tab order at the end names controls from all three of them.
void frmInfo::createControls()
{
    auto *outer = new QVBoxLayout(this);
    auto *split = new QSplitter(Qt::Vertical, this);
    split->setObjectName(QStringLiteral("splInfo"));
    split->setChildrenCollapsible(false);
    auto *top = new QSplitter(Qt::Horizontal, split);
    top->setChildrenCollapsible(false);
    top->addWidget(createStylesPane());
    top->addWidget(createDetailsPane());
    // With the next line this shares extra width 2 to 3 between styles and details; further down,
    // extra height goes 3 to 2 to the upper part and the waterfall.
    top->setStretchFactor(1, 3);
    top->setStretchFactor(0, 2);
    split->addWidget(top);
    split->addWidget(createWaterfallPane());
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    outer->addWidget(split, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto button = [this, buttons](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    cmdCopy = button("cmdCopy", tr("Copy Details"));
    cmdCopy->setToolTip(tr("Copy the details of this style as text"));
    cmdShowFile = button("cmdShowFile", tr("Show File"));
    cmdShowFile->setToolTip(tr("Open the folder of this style's file"));
    cmdClose = button("cmdClose", tr("Close"));
    outer->addLayout(buttons);

    connect(cmdCopy, &QPushButton::clicked, this, &frmInfo::cmdCopy_Click);
    connect(cmdShowFile, &QPushButton::clicked, this, &frmInfo::cmdShowFile_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    // Alt+F4 closes it as the window manager's own key does, also where there is none.
    auto *altF4 = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), this);
    connect(altF4, &QShortcut::activated, this, &QWidget::close);
    // Each call puts its second widget right after its first, so the chain has to be built from
    // front to back.
    setTabOrder(lstStyles, tblDetails);
    setTabOrder(tblDetails, scrWaterfall);
    setTabOrder(scrWaterfall, cmdCopy);
    setTabOrder(cmdCopy, cmdShowFile);
    setTabOrder(cmdShowFile, cmdClose);
}

QWidget *frmInfo::createStylesPane()
{
    auto *pane = new QWidget(this);
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    lblStyles = new QLabel(tr("&Styles"), pane);
    lblStyles->setObjectName(QStringLiteral("lblStyles"));
    lstStyles = new QListWidget(pane);
    lstStyles->setObjectName(QStringLiteral("lstStyles"));
    lstStyles->setAccessibleName(tr("Styles"));
    lstStyles->setUniformItemSizes(true);
    lstStyles->setItemDelegate(new StyleDelegate(lstStyles));
    // Nothing lies beyond the right edge, as the delegate cuts both texts to the row's width.
    lstStyles->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lblStyles->setBuddy(lstStyles);
    layout->addWidget(lblStyles);
    layout->addWidget(lstStyles, 1);
    // A cleared list reports row -1, which is ignored. A row that is already selected is skipped
    // too, so its file is not read again.
    connect(lstStyles, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row != m_selected)
            selectStyle(row);
    });
    return pane;
}

QWidget *frmInfo::createDetailsPane()
{
    auto *pane = new QWidget(this);
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    lblDetails = new QLabel(tr("&Details"), pane);
    lblDetails->setObjectName(QStringLiteral("lblDetails"));
    tblDetails = new QTreeWidget(pane);
    tblDetails->setObjectName(QStringLiteral("tblDetails"));
    tblDetails->setAccessibleName(tr("Details"));
    tblDetails->setColumnCount(2);
    tblDetails->setHeaderLabels({tr("Field"), tr("Value")});
    tblDetails->setHeaderHidden(true);
    tblDetails->setRootIsDecorated(false);
    // Holds because screenLine puts every value on a single line.
    tblDetails->setUniformRowHeights(true);
    tblDetails->setWordWrap(false);
    tblDetails->setTextElideMode(Qt::ElideRight);
    tblDetails->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tblDetails->setAllColumnsShowFocus(true);
    // Values are cut to the width at hand, never scrolled sideways.
    tblDetails->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tblDetails->header()->setStretchLastSection(true);
    tblDetails->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    tblDetails->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    // The filter gets the table's keys before the table does. The view's own copy would take the
    // shortened display form rather than the font's full value.
    tblDetails->installEventFilter(this);
    lblDetails->setBuddy(tblDetails);
    layout->addWidget(lblDetails);
    layout->addWidget(tblDetails, 1);
    connect(tblDetails, &QTreeWidget::itemClicked, this, &frmInfo::detailClicked);
    return pane;
}

QWidget *frmInfo::createWaterfallPane()
{
    auto *pane = new QWidget(this);
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    lblWaterfall = new QLabel(tr("&Waterfall"), pane);
    lblWaterfall->setObjectName(QStringLiteral("lblWaterfall"));
    scrWaterfall = new QScrollArea(pane);
    scrWaterfall->setObjectName(QStringLiteral("scrWaterfall"));
    scrWaterfall->setAccessibleName(tr("Waterfall"));
    // The page fills the viewport when it is smaller, and keeps its minimum size and scrolls when
    // it is larger.
    scrWaterfall->setWidgetResizable(true);
    scrWaterfall->setBackgroundRole(QPalette::Base);
    scrWaterfall->setFocusPolicy(Qt::StrongFocus);
    lblWaterfall->setBuddy(scrWaterfall);
    layout->addWidget(lblWaterfall);
    layout->addWidget(scrWaterfall, 1);
    return pane;
}

// The members are replaced first, then the styles measured, then the list rebuilt, and only then
// is a style selected, because painting and selectStyle read what the earlier steps leave.
void frmInfo::showFamily(const QString &family, std::vector<FaceStyle> styles, const QString &sampleLine,
                         int selected)
{
    m_family = family;
    m_styles = std::move(styles);
    m_sample = sampleLine;
    // The old row number means nothing in the new list, and keeping it would make an equal new row
    // look already selected.
    m_selected = -1;
    m_rows.clear();
    // A name longer than any title bar shows is cut here already.
    QString shown = family.size() > 200 ? family.left(199) + QChar(0x2026) : family;
    shown.replace(QLatin1String("[*]"), QLatin1String("[*][*]")); // "[*]" would be the modified mark
    setWindowTitle(tr("Font Information \u2013 %1").arg(isolated(shown)));

    FontEngine &engine = FontEngine::instance();
    StyleDelegate *delegate = delegateOf(lstStyles);
    const qreal dpr = devicePixelRatioF();
    delegate->styles = &m_styles;
    delegate->sample = &m_sample;
    delegate->px = labelPixelSize(kStylePoints);
    delegate->lineHeights.clear();
    delegate->nameWidth = 0;
    // Starts at the text size, so that faces reporting a tiny line height still get a usable row.
    double tallest = delegate->px * dpr;
    for (const FaceStyle &s : m_styles) {
        const FontEngine::Metrics m = engine.measureFace(s.ref, s.style, delegate->px * dpr);
        const double lh = std::min(m.lineHeight(), delegate->px * dpr * kMaxLineFactor);
        // One entry per style, in the order of m_styles, since paint() looks it up by row.
        delegate->lineHeights.push_back(lh);
        tallest = std::max(tallest, lh);
        // The name column is as wide as the widest name, each measured in its own face and rounded
        // up to logical pixels.
        delegate->nameWidth = std::max(delegate->nameWidth, int(std::ceil(std::min(m.advance, 1e6) / dpr)));
    }
    // A tallest line of 45 device pixels at ratio 1.5 gives 30 + 6 = 36. The window's own font
    // sets the lower limit.
    delegate->rowHeight = std::max(int(std::ceil(tallest / dpr)) + kPad, fontMetrics().height() + kPad);

    // Clearing and filling the list would report row changes, and each could start a selectStyle
    // on a half-built list. The block lasts to the end of the function.
    const QSignalBlocker blocker(lstStyles);
    lstStyles->clear();
    for (const FaceStyle &s : m_styles) {
        auto *item = new QListWidgetItem(s.style, lstStyles);
        item->setToolTip(plainToolTip(s.style));
    }
    // Both buttons act on a selected style, so they stay off until selectStyle has one.
    cmdCopy->setEnabled(false);
    cmdShowFile->setEnabled(false);
    selectStyle(std::clamp(selected, 0, int(m_styles.size()) - 1));
    if (m_styles.empty()) {
        tblDetails->clear();
        fillWaterfall();
    }
}

// Reached from the list, from showFamily and from outside callers. A row out of range changes
// nothing and keeps the present selection.
void frmInfo::selectStyle(int row)
{
    if (row < 0 || std::size_t(row) >= m_styles.size())
        return;
    m_selected = row;
    {
        // setCurrentRow would report the change back to the list's handler, so it is silenced for
        // this block only.
        const QSignalBlocker blocker(lstStyles);
        lstStyles->setCurrentRow(row);
    }
    const FaceStyle &s = m_styles[std::size_t(row)];
    // The details are read at every selection. The rows are kept because fillDetails and the copy
    // button both work from them.
    m_rows = FontInfoText::detailRows(s, readFaceDetails(s.ref));
    fillDetails();
    fillWaterfall();
    cmdCopy->setEnabled(true);
    cmdShowFile->setEnabled(true);
}

QColor frmInfo::linkColor() const
{
    // A desktop's link colour that cannot be read on its base colour (blue on a dark palette)
    // gives way to the text colour; the underline marks the link.
    const QPalette &pal = tblDetails->palette();
    const QColor link = pal.color(QPalette::Link);
    // Pure blue reaches about 8.6 on white and stays; on black it reaches only about 2.4, so the
    // text colour is used.
    return contrast(link, pal.color(QPalette::Base)) >= 4.5 ? link : pal.color(QPalette::Text);
}

// Rebuilds the table from m_rows, so those have to be set first. The link colour is worked out at
// each fill and follows the palette of that moment.
void frmInfo::fillDetails()
{
    tblDetails->clear();
    const QColor link = linkColor();
    for (const FontInfoText::Row &r : m_rows) {
        auto *item = new QTreeWidgetItem(tblDetails);
        item->setText(0, r.field);
        item->setText(1, FontInfoText::screenLine(r.value));
        // The whole value, as text, in the tool tip and for copying; on screen it is cut to fit.
        item->setToolTip(1, plainWrappedToolTip(isolated(r.value)));
        // Copying reads this role, because the text in the column has had its controls replaced
        // and isolate marks added.
        item->setData(1, kValueRole, r.value);
        item->setData(1, Qt::AccessibleTextRole, r.value);
        if (r.link.isValid()) {
            item->setData(1, kLinkRole, r.link);
            item->setForeground(1, link);
            QFont f = tblDetails->font();
            f.setUnderline(true);
            item->setFont(1, f);
        }
    }
}

// Builds a whole new page for m_selected, or a blank one while it is -1.
void frmInfo::fillWaterfall()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("picWaterfall"));
    content->setAccessibleName(tr("Waterfall"));
    content->setBackgroundRole(QPalette::Base);
    content->setAutoFillBackground(true);
    auto *grid = new QGridLayout(content);
    grid->setHorizontalSpacing(kPad);
    grid->setVerticalSpacing(0);
    if (m_selected >= 0) {
        const FaceRef &face = m_styles[std::size_t(m_selected)].ref;
        int row = 0;
        for (const int points : FontInfoText::kWaterfallPoints) {
            auto *size = new QLabel(tr("%1 pt").arg(points), content);
            size->setObjectName(QStringLiteral("lblWaterfallSize"));
            size->setProperty("points", points);
            size->setForegroundRole(QPalette::Text);
            size->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            auto *line = new WaterfallLine(face, m_sample, labelPixelSize(float(points)), content);
            line->setProperty("points", points);
            line->setAccessibleName(tr("%1 points").arg(points));
            line->setAccessibleDescription(m_sample);
            size->setBuddy(line);
            grid->addWidget(size, row, 0);
            grid->addWidget(line, row, 1, Qt::AlignLeft);
            ++row;
        }
        // `row` is now one past the last line. This empty row takes the spare height, so the lines
        // stay together at the top.
        grid->setRowStretch(row, 1);
        grid->setColumnStretch(1, 1);
    }
    // Pointed at the new page before the old one is deleted, so it never refers to a dead widget.
    picWaterfall = content;
    scrWaterfall->setWidget(content); // deletes the one before
}

// Serves mouse clicks and the Enter key alike. The window opens nothing itself: it emits the
// address and leaves the rest to whoever is connected.
void frmInfo::detailClicked(QTreeWidgetItem *item, int column)
{
    if (!item || column != 1)
        return;
    const QUrl link = item->data(1, kLinkRole).toUrl();
    if (link.isValid())
        emit addressOpenRequested(link);
}

// Copies the values alone, without field names, one after another on lines of their own. With
// nothing selected the clipboard keeps what it had.
void frmInfo::copySelectedValues()
{
    QStringList values;
    for (const QTreeWidgetItem *item : tblDetails->selectedItems())
        values << item->data(1, kValueRole).toString();
    if (!values.isEmpty())
        QGuiApplication::clipboard()->setText(values.join(QLatin1Char('\n')));
}

// Copies every row with its field name, whatever is selected in the table.
void frmInfo::cmdCopy_Click()
{
    if (!m_rows.empty())
        QGuiApplication::clipboard()->setText(FontInfoText::copyText(m_rows));
}

void frmInfo::cmdShowFile_Click()
{
    // The path is kept as the file system's bytes; decodeName turns it into text by the platform's
    // file name encoding.
    if (m_selected >= 0)
        emit showFileRequested(QFile::decodeName(m_styles[std::size_t(m_selected)].ref.file));
}

void frmInfo::keyPressEvent(QKeyEvent *event)
{
    // Only a plain Escape closes the window; with a modifier held it is passed on like any other
    // key.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Installed on the table for its keys and on the application for windows coming and going, so it
// sees the events of every widget and must pass on whatever it does not handle.
bool frmInfo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tblDetails && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Copy)) {
            copySelectedValues();
            return true;
        }
        // Enter acts as a click on the current row's value. It is consumed even when the row has
        // no link.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && tblDetails->currentItem()) {
            detailClicked(tblDetails->currentItem(), 1);
            return true;
        }
    }
    const QEvent::Type type = event->type();
    // This window's own events are left out, as it is not what it follows. The pending flag folds
    // a burst of events into one check, and an unloading window schedules none.
    if ((type == QEvent::Show || type == QEvent::Hide || type == QEvent::WindowStateChange) && watched != this
        && !m_followPending && !isUnloading()) {
        const auto *w = qobject_cast<const QWidget *>(watched);
        // Menus, tool tips and other short-lived popups have other window types and do not count.
        if (w && w->isWindow() && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog)) {
            m_followPending = true;
            // Queued because a filter runs before the watched window has handled the event; the
            // check comes later, when its state has settled.
            QMetaObject::invokeMethod(this, &frmInfo::followTopmostWindows, Qt::QueuedConnection);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmInfo::followTopmostWindows()
{
    // Cleared first, so that a window shown or hidden during the rest of this call can schedule
    // another check.
    m_followPending = false;
    QWidget *other = shownTopmostWindow(this);
    const bool want = other != nullptr;
    // When the flag already fits, nothing is touched, not even the stacking order.
    if (want == bool(windowFlags() & Qt::WindowStaysOnTopHint))
        return;
    setInTopmostBand(want);
    // The window that came into the band was just opened: it stays in front of this one.
    if (other && isVisible())
        other->raise();
}

void frmInfo::setInTopmostBand(bool on)
{
    // Only the one bit changes; the other window flags are carried over.
    const Qt::WindowFlags flags =
        on ? windowFlags() | Qt::WindowStaysOnTopHint : windowFlags() & ~Qt::WindowStaysOnTopHint;
    QWindow *handle = windowHandle();
    // Before the native window exists there is nothing to make anew, so the ordinary setter will
    // do, and the flag applies once the window is created.
    if (!handle) {
        setWindowFlags(flags);
        return;
    }
    // Told to the window system as it is: changing the widget's flags would make the window anew,
    // and it would come back elsewhere, or not at all.
    overrideWindowFlags(flags);
    // The override changes only the widget's own record, which followTopmostWindows compares
    // against; the native window has to be told separately.
    handle->setFlags(flags);
}

// The Close button, Escape and Alt+F4 all call close() and so arrive here, which makes this the
// one way into the unload.
void frmInfo::closeEvent(QCloseEvent *event)
{
    event->accept();
    unloadForm(this);
}

void frmInfo::Form_Unload()
{
    // Cleared at unload rather than left to the destructor, so that load() cannot hand out a
    // window that is going away.
    if (g_instance == this)
        g_instance = nullptr;
    // From here on, windows shown or hidden no longer reach this one.
    qApp->removeEventFilter(this);
    // The faces opened to draw the styles and the waterfall are closed with the window.
    FontEngine::instance().closeFaceViews();
}
