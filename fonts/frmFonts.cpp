// SPDX-License-Identifier: MIT
#include "frmFonts.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/FontEngine.h"
#include "fonts/FontPages.h"
#include "shell/PlainText.h"
#include "shell/Twips.h"

namespace {
frmFonts *g_instance = nullptr;

// The tool tip as the user sees it. The label's face name is outside input: it is shown as text,
// never read as markup (which could load files or pose as another name), and its bidi controls are
// kept from turning the words after it around.
QString toolTipHtml(const FontLabel &l)
{
    QString shown = l.ToolTipText;
    if (!l.FontName.isEmpty() && shown.startsWith(l.FontName))
        shown = isolatedText(l.FontName) + shown.mid(l.FontName.size());
    return QStringLiteral("<p style=\"white-space:pre\">") + shown.toHtmlEscaped() + QStringLiteral("</p>");
}

} // namespace

frmFonts *frmFonts::load(QMdiArea *area)
{
    if (!g_instance) {
        g_instance = new frmFonts;
        if (area) {
            g_instance->m_sub = area->addSubWindow(g_instance, Qt::FramelessWindowHint | Qt::SubWindow);
            g_instance->m_sub->setGeometry(0, 0, Twips::toPxX(4680), Twips::toPxY(3195));
        }
        Forms::formMade(g_instance);
    }
    return g_instance;
}

frmFonts *frmFonts::instance()
{
    return g_instance;
}

frmFonts::frmFonts()
    : Form(this)
    , m_pages(FontPages::instance())
{
    setObjectName(QStringLiteral("frmFonts"));
    setWindowTitle(tr("Viewing Fonts"));
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    connect(&m_pages, &FontPages::labelAboutToChange, this, &frmFonts::repaintLabel);
    connect(&m_pages, &FontPages::labelChanged, this, &frmFonts::repaintLabel);
    connect(&m_pages, &FontPages::labelVisibilityChanged, this, &frmFonts::visibilityChanged);
    connect(&m_pages, &FontPages::labelUnloaded, this, &frmFonts::dropAccessibleLabel);
    connect(&m_pages, &FontPages::currentLabelChanged, this, &frmFonts::currentLabelChanged);
    // Every caption changes: the images made for the old ones are of no use.
    connect(&m_pages, &FontPages::captionsAboutToChange, this, [this] { cancelInkAhead(true); });
}

frmFonts::~frmFonts()
{
    for (const QAccessible::Id id : m_accessibleIds) {
        if (id)
            QAccessible::deleteAccessibleInterface(id);
    }
    if (g_instance == this)
        g_instance = nullptr;
}

// The frameless sub-window of the frame that holds this window, or this window without one.
QWidget *frmFonts::box() const
{
    return m_sub ? static_cast<QWidget *>(m_sub) : const_cast<frmFonts *>(this);
}

void frmFonts::Show()
{
    box()->show();
    show();
}

void frmFonts::Hide()
{
    box()->hide();
}

bool frmFonts::isShown() const
{
    return box()->isVisible();
}

void frmFonts::setSizeTwips(float width, float height)
{
    const QSize px(Twips::toPxX(width), Twips::toPxY(height));
    box()->resize(px);
    resize(px); // the frameless sub-window's contents are this window, edge to edge
    // The labels are laid out on this window's inner area, and printed from it.
    m_pages.setArea(innerWidth(), innerHeight());
}

// The top keeps its exact twips (a scroll value need not be a whole number of pixels).
void frmFonts::setTopTwips(float top)
{
    Twips::setTop(box(), top);
}

float frmFonts::topTwips() const
{
    return Twips::top(box());
}

float frmFonts::innerWidth() const
{
    return Twips::fromPxX(width());
}

float frmFonts::innerHeight() const
{
    return Twips::fromPxY(height());
}

QRect frmFonts::labelRectPx(int index) const
{
    const FontLabel &l = m_pages.lblFont(index);
    return QRect(Twips::toPxX(l.Left), Twips::toPxY(l.Top), Twips::toPxX(l.Width), Twips::toPxY(l.Height));
}

QRect frmFonts::paintRectPx(int index) const
{
    const QRect r = labelRectPx(index);
    if (!m_pages.lblFont(index).AutoSize)
        return r;
    // Italic and swash glyphs reach past the advance box; accents can rise above the line.
    const int h = qMax(r.height(), 1);
    return QRect(r.topLeft(), QSize(qMax(r.width(), 1), h)).adjusted(-h / 2, -h / 4, h / 2, h / 4);
}

QRect frmFonts::markRectPx(int index) const
{
    return labelRectPx(index).adjusted(-3, -2, 3, 2);
}

// What can be seen of a label's line in this window, as drawing it here will ask for it: in the
// screen's own pixels, where the label images are made.
QRect frmFonts::inkBounds(int index) const
{
    const qreal dpr = devicePixelRatioF();
    const QRectF r(labelRectPx(index));
    const QRectF device(r.topLeft() * dpr, r.size() * dpr);
    const QPoint lineAt(qRound(device.x()), qRound(device.y()));
    const QSize area = (QSizeF(size()) * dpr).toSize();
    return FontEngine::inkBounds(area, lineAt,
                                 m_pages.lblFont(index).AutoSize ? QRect() : device.toAlignedRect());
}

void frmFonts::repaintLabel(int index)
{
    if (isVisible())
        update(index == m_pages.currentLabel() ? paintRectPx(index).united(markRectPx(index))
                                               : paintRectPx(index));
}

void frmFonts::currentLabelChanged(int index)
{
    const int old = std::exchange(m_marked, index);
    if (old >= 0 && m_pages.isLabelLoaded(old) && isVisible())
        update(paintRectPx(old).united(markRectPx(old)));
    if (index >= 0)
        repaintLabel(index);
    if (hasFocus())
        notifyFocusedLabel();
}

// Screen readers follow the focus to the label itself, not only to this window.
void frmFonts::notifyFocusedLabel()
{
    const int current = m_pages.currentLabel();
    if (!QAccessible::isActive() || current < 0)
        return;
    if (QAccessibleInterface *label = accessibleLabel(current)) {
        QAccessibleEvent focus(label, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

void frmFonts::visibilityChanged()
{
    // With the focus here, a page that comes into view has its first label marked at once.
    if (m_pages.currentLabel() < 0 && hasFocus() && !m_markPending) {
        m_markPending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_markPending = false;
                const std::vector<int> &shown = m_pages.visibleLabels();
                if (m_pages.currentLabel() < 0 && hasFocus() && !shown.empty())
                    m_pages.setCurrentLabel(shown.front());
            },
            Qt::QueuedConnection);
    }
    if (QAccessible::isActive() && !m_accessibilityNotePending) {
        m_accessibilityNotePending = true;
        QMetaObject::invokeMethod(this, &frmFonts::notifyAccessibility, Qt::QueuedConnection);
    }
}

// One note per batch of changes (a page turn changes hundreds of labels).
void frmFonts::notifyAccessibility()
{
    m_accessibilityNotePending = false;
    QAccessibleEvent reorder(this, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reorder);
}

int frmFonts::labelAt(const QPoint &pos) const
{
    // Later labels lie above earlier ones.
    const std::vector<int> &shown = m_pages.visibleLabels();
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        if (labelRectPx(*it).contains(pos))
            return *it;
    }
    return -1;
}

void frmFonts::clickLabel(int index)
{
    emit labelClicked(index);
}

void frmFonts::prepareInkAhead(const std::vector<int> &labels)
{
    m_inkAhead = labels;
    m_inkFirst.clear();
    m_inkAheadDue = true;
    m_quickPaint = false;
    if (isVisible())
        update();
}

void frmFonts::prepareInkFirst(const std::vector<int> &labels)
{
    m_inkFirst = labels;
    if (!m_inkAheadDue)
        queueInkAhead();
}

void frmFonts::cancelInkAhead(bool dropImages)
{
    m_inkAhead.clear();
    m_inkFirst.clear();
    m_inkAheadDue = false;
    m_quickPaint = false;
    FontEngine &engine = FontEngine::instance();
    engine.prepareInk({});
    if (dropImages)
        engine.dropInk();
}

void frmFonts::queueInkAhead()
{
    const qreal dpr = devicePixelRatioF();
    const FontEngine::MissingGlyphs missing = m_pages.missingGlyphs();
    std::vector<FontEngine::InkJob> jobs;
    jobs.reserve(m_inkFirst.size() + m_inkAhead.size());
    for (const std::vector<int> *labels : {&m_inkFirst, &m_inkAhead}) {
        for (const int i : *labels) {
            if (m_pages.isLabelLoaded(i)) {
                const FontLabel &l = m_pages.lblFont(i);
                jobs.push_back(
                    {l.FontName, l.Caption, labelPixelSize(l.FontSize) * dpr, inkBounds(i), missing});
            }
        }
    }
    FontEngine::instance().prepareInk(jobs);
}

void frmFonts::paintCurrentFirst()
{
    m_quickPaint = true;
}

void frmFonts::setQuickPaintTime(std::chrono::milliseconds time)
{
    m_quickPaintTime = time;
}

struct frmFonts::ExposedLabels {
    std::vector<int> indices;
    std::vector<FontEngine::InkJob> jobs; // the image of each of them
};

frmFonts::ExposedLabels frmFonts::collectExposed(const QRect &exposed) const
{
    // Label images are made in the screen's own pixels, as sharp as the rest of the desktop on a
    // scaled screen; the labels' sizes and places stay those of the layout in twips.
    const qreal dpr = devicePixelRatioF();
    const FontEngine::MissingGlyphs missing = m_pages.missingGlyphs();
    ExposedLabels out;
    for (const int i : m_pages.visibleLabels()) {
        if (!paintRectPx(i).intersects(exposed))
            continue;
        const FontLabel &l = m_pages.lblFont(i);
        out.indices.push_back(i);
        out.jobs.push_back({l.FontName, l.Caption, labelPixelSize(l.FontSize) * dpr, inkBounds(i), missing});
    }
    return out;
}

std::chrono::steady_clock::time_point frmFonts::quickPaintFirst(ExposedLabels &shown)
{
    if (!m_quickPaint)
        return std::chrono::steady_clock::time_point::max();
    m_quickPaint = false;
    std::vector<int> &labels = shown.indices;
    const auto found = std::find(labels.begin(), labels.end(), m_pages.currentLabel());
    if (found != labels.end()) {
        const auto at = found - labels.begin();
        std::rotate(labels.begin(), found, found + 1);
        std::rotate(shown.jobs.begin(), shown.jobs.begin() + at, shown.jobs.begin() + at + 1);
    }
    return std::chrono::steady_clock::now() + m_quickPaintTime;
}

void frmFonts::drawLabels(QPainter &p, const ExposedLabels &shown, const std::vector<std::size_t> &left) const
{
    FontEngine &engine = FontEngine::instance();
    const QColor ink = palette().color(QPalette::Text); // the text colour that goes with Base
    const qreal dpr = devicePixelRatioF();
    const FontEngine::MissingGlyphs missing = m_pages.missingGlyphs();
    std::vector<char> drawn(shown.indices.size(), 1);
    for (const std::size_t k : left)
        drawn[k] = 0;
    p.save();
    p.scale(1 / dpr, 1 / dpr);
    for (std::size_t k = 0; k < shown.indices.size(); ++k) {
        if (!drawn[k])
            continue;
        const int i = shown.indices[k];
        const QRectF r(labelRectPx(i));
        const QRectF device(r.topLeft() * dpr, r.size() * dpr);
        const FontLabel &l = m_pages.lblFont(i);
        const double size = labelPixelSize(l.FontSize) * dpr;
        if (l.AutoSize)
            engine.draw(p, device.topLeft(), l.FontName, l.Caption, size, ink, QRectF(), missing);
        else if (!r.isEmpty())
            engine.draw(p, device.topLeft(), l.FontName, l.Caption, size, ink, device, missing);
    }
    p.restore();
}

void frmFonts::drawFocusMark(QPainter &p, const QRect &exposed) const
{
    const int current = m_pages.currentLabel();
    if (current < 0 || !m_pages.lblFont(current).Visible)
        return;
    const QRect mark = markRectPx(current);
    if (mark.intersects(exposed)) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(mark).adjusted(1, 1, -1, -1));
    }
}

// The labels left are drawn by a paint that follows at once; making labels ahead waits for it.
void frmFonts::leaveToNextPaint(const QRect &exposed, const ExposedLabels &shown,
                                const std::vector<std::size_t> &left)
{
    std::vector<int> waiting;
    for (const int i : m_waiting) {
        if (m_pages.isLabelLoaded(i) && m_pages.lblFont(i).Visible && !paintRectPx(i).intersects(exposed))
            waiting.push_back(i);
    }
    QRegion again;
    for (const std::size_t k : left) {
        waiting.push_back(shown.indices[k]);
        again += paintRectPx(shown.indices[k]);
    }
    m_waiting = std::move(waiting);
    if (!left.empty()) {
        QMetaObject::invokeMethod(
            this, [this, again] { update(again); }, Qt::QueuedConnection);
        m_inkAheadDue = true;
        return;
    }
    if (m_inkAheadDue) {
        m_inkAheadDue = false;
        queueInkAhead();
    }
}

void frmFonts::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    const QRect exposed = event->rect();
    ExposedLabels shown = collectExposed(exposed);
    const auto until = quickPaintFirst(shown);
    // Images that are not ready yet are made on every core at once, not one by one as drawn.
    const std::vector<std::size_t> left = FontEngine::instance().rasterizeAll(shown.jobs, until);
    drawLabels(p, shown, left);
    drawFocusMark(p, exposed);
    leaveToNextPaint(exposed, shown, left);
}

void frmFonts::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton ? labelAt(event->position().toPoint()) : -1;
    QWidget::mousePressEvent(event);
}

void frmFonts::mouseReleaseEvent(QMouseEvent *event)
{
    const int pressed = m_pressed;
    m_pressed = -1;
    if (event->button() == Qt::LeftButton && pressed >= 0 && labelAt(event->position().toPoint()) == pressed)
        clickLabel(pressed);
    QWidget::mouseReleaseEvent(event);
}

void frmFonts::keyPressEvent(QKeyEvent *event)
{
    const std::vector<int> &shown = m_pages.visibleLabels();
    const int key = event->key();
    switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Up:
    case Qt::Key_Down:
        emit scrollKeyPressed(Qt::Key(key));
        break;
    case Qt::Key_Left:
        emit moveRequested(-1);
        break;
    case Qt::Key_Right:
        emit moveRequested(1);
        break;
    case Qt::Key_Home:
        if (!shown.empty())
            m_pages.setCurrentLabel(shown.front());
        break;
    case Qt::Key_End:
        if (!shown.empty())
            m_pages.setCurrentLabel(shown.back());
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (m_pages.currentLabel() >= 0)
            clickLabel(m_pages.currentLabel());
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void frmFonts::contextMenuEvent(QContextMenuEvent *event)
{
    // The label under the mouse, or for the menu key the current one; it becomes the current label.
    const bool byMouse = event->reason() == QContextMenuEvent::Mouse;
    const int index = byMouse ? labelAt(event->pos()) : m_pages.currentLabel();
    if (index < 0) {
        event->ignore();
        return;
    }
    m_pages.setCurrentLabel(index);
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("mnuLabel"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction *sample = menu->addAction(tr("&Sample This Font"));
    sample->setObjectName(QStringLiteral("mnuLabelSample"));
    QAction *info = menu->addAction(tr("Font &Information\u2026"));
    info->setObjectName(QStringLiteral("mnuLabelInfo"));
    connect(sample, &QAction::triggered, this, [this, index] {
        if (m_pages.isLabelLoaded(index))
            clickLabel(index);
    });
    connect(info, &QAction::triggered, this, [this, index] {
        if (m_pages.isLabelLoaded(index))
            emit fontInformationRequested(index);
    });
    menu->popup(byMouse ? event->globalPos() : mapToGlobal(labelRectPx(index).bottomLeft()));
    event->accept();
}

// The window sits in a sub-window of the frame, in which Tab would go round this one window: it goes
// on in the frame's Tab order instead, to the page buttons.
bool frmFonts::focusNextPrevChild(bool next)
{
    QWidget *w = this;
    for (;;) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == this)
            return true;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() && w->window() == window()
            && !w->isAncestorOf(this) && !w->focusProxy()) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
}

void frmFonts::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    if (m_pages.currentLabel() < 0 && !m_pages.visibleLabels().empty())
        m_pages.setCurrentLabel(m_pages.visibleLabels().front());
    // After the toolkit's own note that this window has the focus.
    QMetaObject::invokeMethod(this, &frmFonts::notifyFocusedLabel, Qt::QueuedConnection);
}

bool frmFonts::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int i = labelAt(help->pos());
        if (i >= 0 && !m_pages.lblFont(i).ToolTipText.isEmpty())
            QToolTip::showText(help->globalPos(), toolTipHtml(m_pages.lblFont(i)), this, labelRectPx(i));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void frmFonts::dropAccessibleLabel(int index)
{
    if (std::size_t(index) >= m_accessibleIds.size() || !m_accessibleIds[std::size_t(index)])
        return;
    QAccessible::deleteAccessibleInterface(m_accessibleIds[std::size_t(index)]);
    m_accessibleIds[std::size_t(index)] = 0;
}
