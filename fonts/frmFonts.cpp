// SPDX-License-Identifier: MIT
#include "frmFonts.h"

#include <QHelpEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "fonts/FontEngine.h"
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
    setObjectName(QStringLiteral("frmFonts"));
    setWindowTitle(QStringLiteral("Viewing Fonts"));
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    m_labels.emplace_back();
    m_sizeDirty.push_back(true);
    m_sub = frmMain::load()->mdiArea->addSubWindow(this, Qt::FramelessWindowHint | Qt::SubWindow);
    m_sub->setGeometry(0, 0, Twips::toPxX(4680), Twips::toPxY(3195));
}

frmFonts::~frmFonts()
{
    if (g_instance == this)
        g_instance = nullptr;
}

void frmFonts::Form_Load()
{
    frmMain::load()->lstFonts->addItems(FontEngine::instance().familyNames());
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

void frmFonts::setTopTwips(float top)
{
    m_sub->move(m_sub->x(), Twips::toPxY(top));
}

float frmFonts::topTwips() const
{
    return Twips::fromPxY(m_sub->y());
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

void frmFonts::loadLabel(int index)
{
    Q_ASSERT(index == int(m_labels.size()));
    measure(0);
    FontLabel copy = m_labels.front();
    copy.Visible = false;
    m_labels.push_back(copy);
    m_sizeDirty.push_back(false);
}

void frmFonts::unloadLabel(int index)
{
    if (index <= 0 || index >= int(m_labels.size()))
        return;
    const bool wasVisible = m_labels[std::size_t(index)].Visible;
    m_labels.erase(m_labels.begin() + index);
    m_sizeDirty.erase(m_sizeDirty.begin() + index);
    if (wasVisible)
        update();
}

void frmFonts::measure(int index) const
{
    const auto i = std::size_t(index);
    if (!m_sizeDirty[i] || !m_labels[i].AutoSize)
        return;
    FontLabel &l = m_labels[i];
    const FontEngine::Metrics m = FontEngine::instance().measure(l.FontName, l.Caption, pixelSizeFor(l.FontSize));
    l.Width = Twips::fromPxX(m.advance);
    l.Height = Twips::fromPxY(m.lineHeight());
    m_sizeDirty[i] = false;
}

void frmFonts::setLabelCaption(int index, const QString &caption)
{
    FontLabel &l = m_labels.at(std::size_t(index));
    l.Caption = caption;
    m_sizeDirty[std::size_t(index)] = l.AutoSize;
    if (l.Visible)
        update();
}

void frmFonts::setLabelFontName(int index, const QString &name)
{
    FontLabel &l = m_labels.at(std::size_t(index));
    l.FontName = name;
    m_sizeDirty[std::size_t(index)] = l.AutoSize;
    if (l.Visible)
        update();
}

void frmFonts::setLabelFontSize(int index, float points)
{
    FontLabel &l = m_labels.at(std::size_t(index));
    l.FontSize = points;
    m_sizeDirty[std::size_t(index)] = l.AutoSize;
    if (l.Visible)
        update();
}

void frmFonts::setLabelAutoSize(int index, bool autoSize)
{
    FontLabel &l = m_labels.at(std::size_t(index));
    l.AutoSize = autoSize;
    m_sizeDirty[std::size_t(index)] = autoSize;
}

void frmFonts::setLabelLeft(int index, float left)
{
    m_labels.at(std::size_t(index)).Left = left;
    if (m_labels[std::size_t(index)].Visible)
        update();
}

void frmFonts::setLabelTop(int index, float top)
{
    m_labels.at(std::size_t(index)).Top = top;
    if (m_labels[std::size_t(index)].Visible)
        update();
}

void frmFonts::setLabelWidth(int index, float width)
{
    measure(index);
    m_labels.at(std::size_t(index)).Width = width;
}

void frmFonts::setLabelHeight(int index, float height)
{
    measure(index);
    m_labels.at(std::size_t(index)).Height = height;
}

void frmFonts::setLabelVisible(int index, bool visible)
{
    FontLabel &l = m_labels.at(std::size_t(index));
    if (l.Visible == visible)
        return;
    l.Visible = visible;
    update();
}

void frmFonts::setLabelToolTip(int index, const QString &tip)
{
    m_labels.at(std::size_t(index)).ToolTipText = tip;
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

int frmFonts::labelAt(const QPoint &pos) const
{
    // Later labels lie above earlier ones.
    for (int i = lblFontUBound(); i >= 0; --i) {
        if (m_labels[std::size_t(i)].Visible && labelRectPx(i).contains(pos))
            return i;
    }
    return -1;
}

void frmFonts::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    const QRect exposed = event->rect();
    FontEngine &engine = FontEngine::instance();
    const QColor ink = palette().color(QPalette::WindowText);
    for (int i = 0; i <= lblFontUBound(); ++i) {
        if (!m_labels[std::size_t(i)].Visible)
            continue;
        const QRect r = labelRectPx(i);
        const FontLabel &l = m_labels[std::size_t(i)];
        if (l.AutoSize) {
            if (!QRect(r.topLeft(), QSize(qMax(r.width(), 1), qMax(r.height(), 1))).intersects(exposed))
                continue;
            engine.draw(p, r.topLeft(), l.FontName, l.Caption, pixelSizeFor(l.FontSize), ink);
        } else {
            if (!r.intersects(exposed))
                continue;
            engine.draw(p, r.topLeft(), l.FontName, l.Caption, pixelSizeFor(l.FontSize), ink, QRectF(r));
        }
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
        lblFont_Click(pressed);
    QWidget::mouseReleaseEvent(event);
}

bool frmFonts::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int i = labelAt(help->pos());
        if (i >= 0 && !m_labels[std::size_t(i)].ToolTipText.isEmpty())
            QToolTip::showText(help->globalPos(), m_labels[std::size_t(i)].ToolTipText, this, labelRectPx(i));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}
