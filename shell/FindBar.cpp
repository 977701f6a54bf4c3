// SPDX-License-Identifier: MIT
#include "FindBar.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

#include "shell/PlainText.h"

namespace {
// Gap between the bar and the captions beside it, and around the bar's insides, in pixels.
constexpr int kGap = 6;

// The field's colours when nothing matches: its base tinted red, so that a dark palette stays dark.
QPalette noMatchPalette(const QPalette &normal)
{
    // Each channel keeps 65% of the normal base and takes 35% of the red. A white base becomes
    // about (242, 190, 195), a dark base of (32, 32, 32) about (97, 45, 50).
    QPalette p = normal;
    const QColor base = normal.color(QPalette::Base);
    const QColor red(0xDA, 0x44, 0x53);
    constexpr double share = 0.35;
    p.setColor(QPalette::Base,
               QColor::fromRgbF(float(base.redF() * (1 - share) + red.redF() * share),
                                float(base.greenF() * (1 - share) + red.greenF() * share),
                                float(base.blueF() * (1 - share) + red.blueF() * share)));
    return p;
}
} // namespace

// The strip must already sit in its frame, because the find actions are added to whatever
// strip->window() returns at this moment. The widgets in keepClear are held as plain pointers and
// read at each placement, so they must live as long as the bar is in use.
FindBar::FindBar(QWidget *strip, std::vector<QWidget *> keepClear)
    : QWidget(strip)
    , m_strip(strip)
    , m_keepClear(std::move(keepClear))
{
    setObjectName(QStringLiteral("findBar"));
    setAutoFillBackground(true); // page buttons scrolled under it stay hidden
    hide();

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(kGap, 0, kGap / 2, 0);
    outer->setSpacing(0);
    lblFindNote = new QLabel(this);
    lblFindNote->setObjectName(QStringLiteral("lblFindNote"));
    lblFindNote->setTextFormat(Qt::PlainText); // the note quotes what the user typed
    lblFindNote->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Ignored makes the layout count the note's width as zero. Otherwise a long note would widen
    // the size hint that place() measures and could push the bar out of the strip.
    lblFindNote->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    outer->addWidget(lblFindNote);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kGap / 2);
    txtFind = new QLineEdit(this);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    txtFind->setAccessibleName(tr("Find Font"));
    txtFind->setPlaceholderText(tr("Font name"));
    txtFind->setMinimumWidth(txtFind->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 18);
    row->addWidget(txtFind, 1);

    auto button = [this, row](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false); // Enter in the field is not a click on a button of the box
        b->setFocusPolicy(Qt::TabFocus); // a click leaves the keyboard in the field
        row->addWidget(b);
        return b;
    };
    cmdFindNext = button("cmdFindNext", tr("Find Next"));
    cmdFindPrevious = button("cmdFindPrevious", tr("Find Previous"));
    cmdFindClose = new QToolButton(this);
    cmdFindClose->setObjectName(QStringLiteral("cmdFindClose"));
    cmdFindClose->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    cmdFindClose->setAutoRaise(true);
    cmdFindClose->setToolTip(tr("Close the Find Bar"));
    cmdFindClose->setAccessibleName(tr("Close the Find Bar"));
    cmdFindClose->setFocusPolicy(Qt::TabFocus);
    row->addWidget(cmdFindClose);
    outer->addLayout(row);

    actFindNext = new QAction(tr("Find Next"), this);
    actFindNext->setObjectName(QStringLiteral("actFindNext"));
    actFindNext->setShortcut(QKeySequence(Qt::Key_F3));
    actFindPrevious = new QAction(tr("Find Previous"), this);
    actFindPrevious->setObjectName(QStringLiteral("actFindPrevious"));
    actFindPrevious->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
    // Window shortcuts of the frame: they act wherever the keyboard is in it.
    strip->window()->addAction(actFindNext);
    strip->window()->addAction(actFindPrevious);

    // textEdited fires for the user's edits only, so setting the field's text from code starts no
    // search.
    connect(txtFind, &QLineEdit::textEdited, this, [this] { request(Step::AsTyped); });
    connect(txtFind, &QLineEdit::returnPressed, this, &FindBar::openRequested);
    connect(cmdFindNext, &QPushButton::clicked, this, [this] { request(Step::Next); });
    connect(cmdFindPrevious, &QPushButton::clicked, this, [this] { request(Step::Previous); });
    connect(cmdFindClose, &QToolButton::clicked, this, &FindBar::close);
    // The field keeps its text when the bar closes, so F3 on a closed bar opens it and repeats the
    // last search.
    const auto fromKeys = [this](Step step) {
        if (!m_open)
            open();
        request(step);
    };
    connect(actFindNext, &QAction::triggered, this, [fromKeys] { fromKeys(Step::Next); });
    connect(actFindPrevious, &QAction::triggered, this, [fromKeys] { fromKeys(Step::Previous); });

    m_strip->installEventFilter(this);
    txtFind->installEventFilter(this);
    for (QWidget *w : m_keepClear)
        w->installEventFilter(this);
}

FindBar::~FindBar() = default;

QString FindBar::text() const
{
    return txtFind->text();
}

// On a bar that is already open this only brings the keyboard back and selects the text; the
// remembered focus stays that of the first call.
void FindBar::open()
{
    if (!m_open) {
        QWidget *focus = QApplication::focusWidget();
        m_focusBefore = focus && !isAncestorOf(focus) ? focus : nullptr;
        // Set before place(), which does nothing for a closed bar.
        m_open = true;
        place();
    }
    if (m_box && m_box->isVisible())
        m_box->activateWindow();
    txtFind->selectAll();
    txtFind->setFocus(Qt::ShortcutFocusReason);
    m_replaceOnType = true;
}

// Clearing m_open first turns a nested call, such as one from the box's finished signal, into a
// no-op.
void FindBar::close()
{
    if (!m_open)
        return;
    m_open = false;
    // Read before hiding, since a hidden widget loses the focus. The keyboard is handed back only
    // if the bar had it, so closing does not pull it away from another control.
    const bool hadFocus = isAncestorOf(QApplication::focusWidget());
    hide();
    if (m_box)
        m_box->hide();
    showOutcome(Outcome::None);
    if (hadFocus && m_focusBefore && m_focusBefore->isVisible()) {
        m_focusBefore->activateWindow();
        m_focusBefore->setFocus(Qt::OtherFocusReason);
    }
    emit placeChanged();
}

int FindBar::stripRoomRight() const
{
    return inStrip() ? x() : m_strip->width();
}

// With a strip of 800 and a bar of 420, left is 380. A control whose right() is 373 leaves pixels
// 374 to 379 free, exactly kGap, and the bar fits; at 374 it does not. Geometry is relative to the
// parent, so the controls must share the strip's coordinates.
bool FindBar::fitsStrip(int width) const
{
    const int left = m_strip->width() - width;
    if (left < 0)
        return false;
    for (const QWidget *w : m_keepClear) {
        if (!w->isHidden() && w->geometry().right() + kGap >= left)
            return false;
    }
    return true;
}

// Chooses between strip and box afresh on each call. m_placing stops the resize, show and hide
// events caused by the work below from starting a second placement through eventFilter().
void FindBar::place()
{
    if (!m_open || m_placing)
        return;
    m_placing = true;
    // Changing the parent hides the bar and drops its focus, so the focused child is noted here
    // and gets the focus back at the end.
    QPointer<QWidget> focus = QApplication::focusWidget();
    const bool hadFocus = focus && isAncestorOf(focus);
    const int width = layout()->sizeHint().width();
    if (fitsStrip(width)) {
        if (parentWidget() != m_strip)
            setParent(m_strip);
        setGeometry(m_strip->width() - width, 0, width, m_strip->height());
        show();
        raise();
        if (m_box)
            m_box->hide();
    } else {
        if (!m_box) {
            m_box =
                new QDialog(m_strip->window(), Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
            m_box->setObjectName(QStringLiteral("frmFind"));
            m_box->setWindowTitle(tr("Find Font"));
            auto *l = new QVBoxLayout(m_box);
            l->setContentsMargins(kGap, kGap, kGap, kGap);
            m_box->addAction(actFindNext);
            m_box->addAction(actFindPrevious);
            // The window's own close button closes the bar.
            connect(m_box, &QDialog::finished, this, &FindBar::close);
        }
        // Runs only when the bar moves in from the strip, so a box that already holds it keeps its
        // size. The box must have its final width before its position is worked out below.
        if (parentWidget() != m_box) {
            m_box->layout()->addWidget(this);
            m_box->adjustSize();
        }
        show();
        // Positioned only when it appears: later strip resizes leave a box that the user has
        // dragged where it is.
        if (!m_box->isVisible()) {
            // Below the strip's right end, where the bar would stand.
            const QPoint at =
                m_strip->mapToGlobal(QPoint(m_strip->width() - m_box->width(), m_strip->height()));
            m_box->move(at);
            m_box->show();
        }
    }
    if (hadFocus && focus)
        focus->setFocus(Qt::OtherFocusReason);
    // Released before the signal, so that a listener which moves a watched control gets a new
    // placement rather than having it ignored.
    m_placing = false;
    emit placeChanged();
}

void FindBar::request(Step step)
{
    emit findRequested(txtFind->text(), step);
}

void FindBar::showOutcome(Outcome outcome)
{
    m_outcome = outcome;
    QString note;
    switch (outcome) {
    case Outcome::None:
    case Outcome::Found:
        break;
    case Outcome::WrappedToFirst:
        note = tr("Wrapped to the first font");
        break;
    case Outcome::WrappedToLast:
        note = tr("Wrapped to the last font");
        break;
    case Outcome::NoMatch:
        // Quotes the field as it is now, so the outcome must be reported while the field still
        // holds the text searched for.
        note = tr("No font named like \u201C%1\u201D").arg(txtFind->text());
        break;
    }
    lblFindNote->setText(note);
    lblFindNote->setToolTip(plainToolTip(note));
    txtFind->setAccessibleDescription(note);
    // Tints from the bar's own palette, not the field's, so repeated misses do not add up: a white
    // base's green stays at 190 instead of falling to 147 on the second. An empty QPalette lets
    // the field inherit its colours again.
    txtFind->setPalette(outcome == Outcome::NoMatch ? noMatchPalette(palette()) : QPalette());
}

// Receives the keys that the field or a button left unhandled. Accepting Escape and Enter keeps
// them from travelling on to the box or the frame.
void FindBar::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept(); // the field has acted on it; the box has no default button
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

bool FindBar::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type t = event->type();
    if (watched == txtFind) {
        // Any first key press uses up the flag, whether or not it replaces the text. If "Arial"
        // has lost its selection, typing B selects it again just before the field handles the key,
        // leaving "B". An arrow key carries no text and just moves the cursor.
        if (t == QEvent::KeyPress && std::exchange(m_replaceOnType, false) && !txtFind->hasSelectedText()) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (!key->text().isEmpty() || key->key() == Qt::Key_Delete)
                txtFind->selectAll();
        }
        // A click places the cursor on purpose, so the next key should edit the text there instead
        // of replacing it.
        if (t == QEvent::MouseButtonPress)
            m_replaceOnType = false;
        return QWidget::eventFilter(watched, event);
    }
    // The strip's width and the captions on it decide where the bar stands.
    if (m_open && m_strip->isVisible()
        && (t == QEvent::Resize
            || (watched != m_strip && (t == QEvent::Move || t == QEvent::Show || t == QEvent::Hide))))
        place();
    return QWidget::eventFilter(watched, event);
}
