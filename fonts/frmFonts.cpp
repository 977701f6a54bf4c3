// SPDX-License-Identifier: MIT
#include "frmFonts.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "fonts/FontEngine.h"
#include "fonts/FontsAccessible.h"
#include "fonts/modDisplay.h"
#include "fonts/modFonts.h"
#include "sample/modSampling.h"
#include "shell/SortedListBox.h"
#include "shell/Twips.h"
#include "shell/frmMain.h"

namespace {
frmFonts *g_instance = nullptr;


double pixelSizeFor(float points)
{
    // 20 twips per point, then twips to pixels.
    return double(points) * 20.0 / Twips::perPixelY();
}

// A self-sizing label takes its caption's advance and line height, but never a size that cannot be
// seen, hovered or clicked: a face whose advances are all zero, a name of zero-width characters, or
// a face without a usable line still get a box of some pixels.
float labelWidthTwips(const FontEngine::Metrics &m, double pixelSize)
{
    return Twips::fromPxX(m.advance >= 1 ? m.advance : std::max(1.0, std::round(pixelSize / 2)));
}

float labelHeightTwips(const FontEngine::Metrics &m, double pixelSize)
{
    return Twips::fromPxY(m.lineHeight() >= 1 ? m.lineHeight() : std::max(1.0, std::round(pixelSize)));
}

// The tool tip as the user sees it. The label's face name is outside input: it is shown as text,
// never read as markup (which could load files or pose as another name), and its bidi controls are
// kept from turning the words after it around.
QString toolTipHtml(const FontLabel &l)
{
    QString shown = l.ToolTipText;
    if (!l.FontName.isEmpty() && shown.startsWith(l.FontName))
        shown = QChar(0x2068) + l.FontName + QChar(0x2069) + shown.mid(l.FontName.size());
    return QStringLiteral("<p style=\"white-space:pre\">") + shown.toHtmlEscaped() + QStringLiteral("</p>");
}

// Windows virtual-key codes of the keys the window acts on; 0 for every other key.
int virtualKeyCode(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_PageUp:
        return kVkPageUp;
    case Qt::Key_PageDown:
        return kVkPageDown;
    case Qt::Key_Up:
        return kVkUp;
    case Qt::Key_Down:
        return kVkDown;
    default:
        return 0;
    }
}
} // namespace

frmFonts *frmFonts::load()
{
    if (!g_instance) {
        g_instance = new frmFonts;
        g_instance->Form_Load();
    }
    return g_instance;
}

frmFonts *frmFonts::instance()
{
    return g_instance;
}

frmFonts::frmFonts()
    : Form(this)
{
    installFontsAccessibleFactory();
    setObjectName(QStringLiteral("frmFonts"));
    setWindowTitle(tr("Viewing Fonts"));
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    m_labels.emplace_back();
    m_sizeDirty.push_back(true);
    m_loaded.push_back(true);
    m_sub = frmMain::load()->mdiArea->addSubWindow(this, Qt::FramelessWindowHint | Qt::SubWindow);
    m_sub->setGeometry(0, 0, Twips::toPxX(4680), Twips::toPxY(3195));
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

void frmFonts::Form_Load()
{
    frmMain::load()->lstFonts->addItems(SortedFamilyNames());
}

void frmFonts::Show()
{
    m_sub->show();
    show();
}

void frmFonts::Hide()
{
    m_sub->hide();
}

bool frmFonts::isShown() const
{
    return m_sub->isVisible();
}

void frmFonts::setSizeTwips(float width, float height)
{
    const QSize px(Twips::toPxX(width), Twips::toPxY(height));
    m_sub->resize(px);
    resize(px); // the frameless sub-window's contents are this window, edge to edge
}

// The top keeps its exact twips (a scroll value need not be a whole number of pixels).
void frmFonts::setTopTwips(float top)
{
    Twips::setTop(m_sub, top);
}

float frmFonts::topTwips() const
{
    return Twips::top(m_sub);
}

float frmFonts::innerWidth() const
{
    return Twips::fromPxX(width());
}

float frmFonts::innerHeight() const
{
    return Twips::fromPxY(height());
}

const FontLabel &frmFonts::lblFont(int index) const
{
    measure(index);
    return m_labels.at(std::size_t(index));
}

FontLabel &frmFonts::label(int index)
{
    return m_labels.at(std::size_t(index));
}

bool frmFonts::isLabelLoaded(int index) const
{
    return index >= 0 && index < int(m_loaded.size()) && m_loaded[std::size_t(index)];
}

void frmFonts::loadLabel(int index)
{
    Q_ASSERT(index > 0 && index <= int(m_labels.size()) && !isLabelLoaded(index));
    if (index <= 0 || index > int(m_labels.size()) || isLabelLoaded(index))
        return;
    measure(0);
    FontLabel copy = m_labels.front();
    copy.Visible = false;
    if (index == int(m_labels.size())) {
        m_labels.push_back(std::move(copy));
        m_sizeDirty.push_back(false);
        m_loaded.push_back(true);
    } else {
        m_labels[std::size_t(index)] = std::move(copy);
        m_sizeDirty[std::size_t(index)] = false;
        m_loaded[std::size_t(index)] = true;
    }
}

void frmFonts::unloadLabel(int index)
{
    if (index <= 0 || !isLabelLoaded(index))
        return;
    setLabelVisible(index, false);
    dropAccessibleLabel(index);
    m_loaded[std::size_t(index)] = false;
    // Elements keep their indices; trailing destroyed elements are released.
    while (m_labels.size() > 1 && !m_loaded.back()) {
        m_labels.pop_back();
        m_sizeDirty.pop_back();
        m_loaded.pop_back();
    }
}

void frmFonts::measure(int index) const
{
    const auto i = std::size_t(index);
    if (i >= m_labels.size() || !m_sizeDirty[i] || !m_labels[i].AutoSize)
        return;
    FontLabel &l = m_labels[i];
    const double px = pixelSizeFor(l.FontSize);
    const FontEngine::Metrics m = FontEngine::instance().measure(l.FontName, l.Caption, px);
    l.Width = labelWidthTwips(m, px);
    l.Height = labelHeightTwips(m, px);
    m_sizeDirty[i] = false;
}

void frmFonts::measureLabels(std::initializer_list<float> alsoAt)
{
    std::vector<int> indices;
    std::vector<FontEngine::MeasureJob> jobs;
    for (std::size_t i = 0; i < m_labels.size(); ++i) {
        const FontLabel &l = m_labels[i];
        if (!m_sizeDirty[i] || !l.AutoSize)
            continue;
        indices.push_back(int(i));
        jobs.push_back({l.FontName, l.Caption, pixelSizeFor(l.FontSize), {}});
    }
    if (jobs.empty())
        return;
    std::vector<double> alsoAtPx;
    for (const float points : alsoAt)
        alsoAtPx.push_back(pixelSizeFor(points));
    FontEngine::instance().measureAll(jobs, alsoAtPx);
    for (std::size_t k = 0; k < jobs.size(); ++k) {
        FontLabel &l = m_labels[std::size_t(indices[k])];
        l.Width = labelWidthTwips(jobs[k].result, jobs[k].pixelSize);
        l.Height = labelHeightTwips(jobs[k].result, jobs[k].pixelSize);
        m_sizeDirty[std::size_t(indices[k])] = false;
    }
}

template<typename Change> void frmFonts::changeLabel(int index, Change change)
{
    FontLabel &l = label(index);
    if (l.Visible)
        repaintLabel(index);
    change(l);
    if (l.Visible)
        repaintLabel(index);
}

// A change of caption, font or size re-sizes a self-sizing label.
void frmFonts::setLabelCaption(int index, const QString &caption)
{
    changeLabel(index, [&](FontLabel &l) {
        l.Caption = caption;
        m_sizeDirty[std::size_t(index)] = l.AutoSize;
    });
}

void frmFonts::setLabelFontName(int index, const QString &name)
{
    changeLabel(index, [&](FontLabel &l) {
        l.FontName = name;
        m_sizeDirty[std::size_t(index)] = l.AutoSize;
    });
}

void frmFonts::setLabelFontSize(int index, float points)
{
    changeLabel(index, [&](FontLabel &l) {
        l.FontSize = points;
        m_sizeDirty[std::size_t(index)] = l.AutoSize;
    });
}

void frmFonts::setLabelAutoSize(int index, bool autoSize)
{
    FontLabel &l = label(index);
    if (l.AutoSize == autoSize)
        return;
    // Switching sizing off keeps the size the label has for its current caption.
    measure(index);
    changeLabel(index, [&](FontLabel &changed) {
        changed.AutoSize = autoSize;
        m_sizeDirty[std::size_t(index)] = autoSize;
    });
}

void frmFonts::setLabelLeft(int index, float left)
{
    changeLabel(index, [&](FontLabel &l) { l.Left = left; });
}

void frmFonts::setLabelTop(int index, float top)
{
    changeLabel(index, [&](FontLabel &l) { l.Top = top; });
}

void frmFonts::setLabelWidth(int index, float width)
{
    measure(index);
    changeLabel(index, [&](FontLabel &l) { l.Width = width; });
}

void frmFonts::setLabelHeight(int index, float height)
{
    measure(index);
    changeLabel(index, [&](FontLabel &l) { l.Height = height; });
}

void frmFonts::setLabelVisible(int index, bool visible)
{
    FontLabel &l = label(index);
    if (l.Visible == visible)
        return;
    if (!visible && index == m_current)
        setCurrentLabel(-1);
    l.Visible = visible;
    repaintLabel(index);
    visibilityChanged();
}

void frmFonts::setLabelToolTip(int index, const QString &tip)
{
    label(index).ToolTipText = tip;
}

float frmFonts::labelWidth(int index) const
{
    return lblFont(index).Width;
}

float frmFonts::labelHeight(int index) const
{
    return lblFont(index).Height;
}

QRect frmFonts::labelRectPx(int index) const
{
    const FontLabel &l = lblFont(index);
    return QRect(Twips::toPxX(l.Left), Twips::toPxY(l.Top), Twips::toPxX(l.Width), Twips::toPxY(l.Height));
}

QRect frmFonts::paintRectPx(int index) const
{
    const QRect r = labelRectPx(index);
    if (!m_labels[std::size_t(index)].AutoSize)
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
    return FontEngine::inkBounds(area, lineAt, m_labels[std::size_t(index)].AutoSize ? QRect() : device.toAlignedRect());
}

void frmFonts::repaintLabel(int index)
{
    if (isVisible())
        update(index == m_current ? paintRectPx(index).united(markRectPx(index)) : paintRectPx(index));
}

void frmFonts::setCurrentLabel(int index)
{
    if (index >= 0 && !(isLabelLoaded(index) && m_labels[std::size_t(index)].Visible))
        return;
    if (index == m_current)
        return;
    const int old = m_current;
    m_current = index;
    if (old >= 0 && isVisible())
        update(paintRectPx(old).united(markRectPx(old)));
    if (index >= 0)
        repaintLabel(index);
    if (hasFocus())
        notifyFocusedLabel();
    emit currentLabelChanged(index);
}

// Screen readers follow the focus to the label itself, not only to this window.
void frmFonts::notifyFocusedLabel()
{
    if (!QAccessible::isActive() || m_current < 0)
        return;
    if (QAccessibleInterface *label = accessibleLabel(m_current)) {
        QAccessibleEvent focus(label, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

void frmFonts::visibilityChanged()
{
    m_visibleDirty = true;
    // With the focus here, a page that comes into view has its first label marked at once.
    if (m_current < 0 && hasFocus() && !m_markPending) {
        m_markPending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_markPending = false;
                if (m_current < 0 && hasFocus() && !visibleLabels().empty())
                    setCurrentLabel(visibleLabels().front());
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

const std::vector<int> &frmFonts::visibleLabels() const
{
    if (m_visibleDirty) {
        m_visible.clear();
        for (std::size_t i = 0; i < m_labels.size(); ++i) {
            if (m_labels[i].Visible)
                m_visible.push_back(int(i));
        }
        m_visibleDirty = false;
    }
    return m_visible;
}

int frmFonts::labelAt(const QPoint &pos) const
{
    // Later labels lie above earlier ones.
    const std::vector<int> &shown = visibleLabels();
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        if (labelRectPx(*it).contains(pos))
            return *it;
    }
    return -1;
}

void frmFonts::clickLabel(int index)
{
    emit labelClicked(index);
    lblFont_Click(index);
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
    std::vector<FontEngine::InkJob> jobs;
    jobs.reserve(m_inkFirst.size() + m_inkAhead.size());
    for (const std::vector<int> *labels : {&m_inkFirst, &m_inkAhead}) {
        for (const int i : *labels) {
            if (i >= 0 && std::size_t(i) < m_labels.size() && m_loaded[std::size_t(i)]) {
                const FontLabel &l = m_labels[std::size_t(i)];
                jobs.push_back({l.FontName, l.Caption, pixelSizeFor(l.FontSize) * dpr, inkBounds(i)});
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

void frmFonts::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    const QRect exposed = event->rect();
    FontEngine &engine = FontEngine::instance();
    const QColor ink = palette().color(QPalette::Text); // the text colour that goes with Base
    // Label images are made in the screen's own pixels, as sharp as the rest of the desktop on a
    // scaled screen; the labels' sizes and places stay those of the layout in twips.
    const qreal dpr = devicePixelRatioF();
    std::vector<int> exposedLabels;
    std::vector<FontEngine::InkJob> jobs;
    for (const int i : visibleLabels()) {
        if (!paintRectPx(i).intersects(exposed))
            continue;
        const FontLabel &l = m_labels[std::size_t(i)];
        exposedLabels.push_back(i);
        jobs.push_back({l.FontName, l.Caption, pixelSizeFor(l.FontSize) * dpr, inkBounds(i)});
    }
    auto until = std::chrono::steady_clock::time_point::max();
    if (m_quickPaint) {
        m_quickPaint = false;
        const auto current = std::find(exposedLabels.begin(), exposedLabels.end(), m_current);
        if (current != exposedLabels.end()) {
            const auto at = current - exposedLabels.begin();
            std::rotate(exposedLabels.begin(), current, current + 1);
            std::rotate(jobs.begin(), jobs.begin() + at, jobs.begin() + at + 1);
        }
        until = std::chrono::steady_clock::now() + m_quickPaintTime;
    }
    // Images that are not ready yet are made on every core at once, not one by one as drawn.
    const std::vector<std::size_t> left = engine.rasterizeAll(jobs, until);
    std::vector<char> drawn(exposedLabels.size(), 1);
    for (const std::size_t k : left)
        drawn[k] = 0;
    p.save();
    p.scale(1 / dpr, 1 / dpr);
    for (std::size_t k = 0; k < exposedLabels.size(); ++k) {
        if (!drawn[k])
            continue;
        const int i = exposedLabels[k];
        const QRectF r(labelRectPx(i));
        const QRectF device(r.topLeft() * dpr, r.size() * dpr);
        const FontLabel &l = m_labels[std::size_t(i)];
        const double size = pixelSizeFor(l.FontSize) * dpr;
        if (l.AutoSize)
            engine.draw(p, device.topLeft(), l.FontName, l.Caption, size, ink);
        else if (!r.isEmpty())
            engine.draw(p, device.topLeft(), l.FontName, l.Caption, size, ink, device);
    }
    p.restore();
    if (m_current >= 0 && m_labels[std::size_t(m_current)].Visible) {
        const QRect mark = markRectPx(m_current);
        if (mark.intersects(exposed)) {
            p.setPen(QPen(palette().color(QPalette::Highlight), 2));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(mark).adjusted(1, 1, -1, -1));
        }
    }

    // The labels left are drawn by a paint that follows at once; making labels ahead waits for it.
    std::vector<int> waiting;
    for (const int i : m_waiting) {
        if (isLabelLoaded(i) && m_labels[std::size_t(i)].Visible && !paintRectPx(i).intersects(exposed))
            waiting.push_back(i);
    }
    QRegion again;
    for (const std::size_t k : left) {
        waiting.push_back(exposedLabels[k]);
        again += paintRectPx(exposedLabels[k]);
    }
    m_waiting = std::move(waiting);
    if (!left.empty()) {
        QMetaObject::invokeMethod(this, [this, again] { update(again); }, Qt::QueuedConnection);
        m_inkAheadDue = true;
        return;
    }
    if (m_inkAheadDue) {
        m_inkAheadDue = false;
        queueInkAhead();
    }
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
    if (const int code = virtualKeyCode(event->key())) {
        frmFonts_KeyDown(code);
        event->accept();
        return;
    }
    const std::vector<int> &shown = visibleLabels();
    switch (event->key()) {
    case Qt::Key_Left:
        MoveCurrentLabel(-1);
        break;
    case Qt::Key_Right:
        MoveCurrentLabel(1);
        break;
    case Qt::Key_Home:
        if (!shown.empty())
            setCurrentLabel(shown.front());
        break;
    case Qt::Key_End:
        if (!shown.empty())
            setCurrentLabel(shown.back());
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (m_current >= 0)
            clickLabel(m_current);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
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
    if (m_current < 0 && !visibleLabels().empty())
        setCurrentLabel(visibleLabels().front());
    // After the toolkit's own note that this window has the focus.
    QMetaObject::invokeMethod(this, &frmFonts::notifyFocusedLabel, Qt::QueuedConnection);
}

bool frmFonts::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int i = labelAt(help->pos());
        if (i >= 0 && !m_labels[std::size_t(i)].ToolTipText.isEmpty())
            QToolTip::showText(help->globalPos(), toolTipHtml(m_labels[std::size_t(i)]), this, labelRectPx(i));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

QAccessibleInterface *frmFonts::accessibleLabel(int index) const
{
    if (index < 0 || index > lblFontUBound())
        return nullptr;
    if (m_accessibleIds.size() <= std::size_t(index))
        m_accessibleIds.resize(m_labels.size(), 0);
    QAccessible::Id &id = m_accessibleIds[std::size_t(index)];
    if (id)
        if (QAccessibleInterface *known = QAccessible::accessibleInterface(id))
            return known;
    QAccessibleInterface *made = createFontLabelAccessible(const_cast<frmFonts *>(this), index);
    id = QAccessible::registerAccessibleInterface(made);
    return made;
}

void frmFonts::dropAccessibleLabel(int index)
{
    if (std::size_t(index) >= m_accessibleIds.size() || !m_accessibleIds[std::size_t(index)])
        return;
    QAccessible::deleteAccessibleInterface(m_accessibleIds[std::size_t(index)]);
    m_accessibleIds[std::size_t(index)] = 0;
}
