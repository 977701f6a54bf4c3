// SPDX-License-Identifier: MIT
#include "frmFonts.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "shell/Twips.h"
#include "shell/frmMain.h"

namespace {
frmFonts *g_instance = nullptr;
}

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
    m_sub = frmMain::load()->mdiArea->addSubWindow(this, Qt::FramelessWindowHint | Qt::SubWindow);
    m_sub->setGeometry(0, 0, Twips::toPxX(4680), Twips::toPxY(3195));
}

frmFonts::~frmFonts()
{
    if (g_instance == this)
        g_instance = nullptr;
}

void frmFonts::Form_Load() {}

void frmFonts::Show()
{
    m_sub->show();
    show();
}

void frmFonts::Hide()
{
    m_sub->hide();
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

float frmFonts::innerWidth() const
{
    return Twips::fromPxX(width());
}

float frmFonts::innerHeight() const
{
    return Twips::fromPxY(height());
}
