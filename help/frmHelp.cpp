// SPDX-License-Identifier: MIT
#include "frmHelp.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "help/modHelp.h"
#include "shell/Icons.h"
#include "shell/Twips.h"

namespace {
frmHelp *g_instance = nullptr;

constexpr float kClientWidth = 7710;
constexpr float kClientHeight = 5955;
} // namespace

frmHelp *frmHelp::load()
{
    if (!g_instance) {
        g_instance = new frmHelp;
        Forms::formMade(g_instance);
        g_instance->Form_Load();
    }
    return g_instance;
}

frmHelp *frmHelp::instance()
{
    return g_instance;
}

frmHelp::frmHelp()
    : QWidget(nullptr,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , Form(this)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(tr("Help Contents: Typorama"));
    setWindowIcon(Icons::helpIcon());
    // Sizable, but no layout: the controls keep their places whatever the size. No move():
    // the window system chooses where the window first appears.
    resize(Twips::toPxX(kClientWidth), Twips::toPxY(kClientHeight));

    lblTopic = new QLabel(tr("Select a Topic Below"), this);
    lblTopic->setObjectName(QStringLiteral("lblTopic"));
    Twips::setGeometry(lblTopic, 240, 180, 2655, 195);

    cmbHelp = new QComboBox(this);
    cmbHelp->setObjectName(QStringLiteral("cmbHelp"));
    cmbHelp->setEditable(true);
    // Typing in the field neither adds entries nor completes titles; only picking chooses a topic.
    cmbHelp->setInsertPolicy(QComboBox::NoInsert);
    cmbHelp->setCompleter(nullptr);
    // Screen readers take the name from the controls (the label above is not tied to the box), the
    // edit field's too, which has the focus while the box has it.
    const QString topic = tr("Help topic");
    cmbHelp->setAccessibleName(topic);
    cmbHelp->lineEdit()->setAccessibleName(topic);
    Twips::setGeometry(cmbHelp, 180, 480, 2835, 315);

    txtHelp = new QPlainTextEdit(this);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    txtHelp->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtHelp->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtHelp->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtHelp->setTabChangesFocus(true);
    txtHelp->setAccessibleName(tr("Help text"));
    Twips::setGeometry(txtHelp, 180, 960, 7335, 4815);

    setTabOrder(cmbHelp, txtHelp);
    cmbHelp->setFocus(Qt::OtherFocusReason);

    connect(cmbHelp, &QComboBox::activated, this, &frmHelp::cmbHelp_Click);
}

frmHelp::~frmHelp()
{
    if (g_instance == this)
        g_instance = nullptr;
}

void frmHelp::Form_Load()
{
    LoadHelpTopics(*cmbHelp);
    cmbHelp->setEditText(HelpTopicTitles[0]);
    txtHelp->setPlainText(HelpTopicTexts[0]);
}

void frmHelp::cmbHelp_Click()
{
    SelectedTopic = std::int16_t(cmbHelp->currentIndex());
    if (SelectedTopic == -1)
        return;
    txtHelp->setPlainText(HelpTopicTexts[std::size_t(SelectedTopic)]);
    txtHelp->setFocus(Qt::OtherFocusReason);
}

void frmHelp::closeEvent(QCloseEvent *event)
{
    event->accept();
    unloadForm(this);
}

void frmHelp::Form_Unload()
{
    // The window is deleted later; from now on Help > Contents must load a fresh one.
    if (g_instance == this)
        g_instance = nullptr;
}
