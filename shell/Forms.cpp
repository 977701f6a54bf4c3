// SPDX-License-Identifier: MIT
#include "Forms.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

std::vector<Form *> &loaded()
{
    static std::vector<Form *> forms;
    return forms;
}

std::function<void()> &endHook()
{
    static std::function<void()> h;
    return h;
}

std::function<void(Form *)> &madeHook()
{
    static std::function<void(Form *)> h;
    return h;
}

// The help window is a plain widget of its own: assistive technology reads it as the window it is,
// where the toolkit would give it the role of a filler pane. (frmFonts, a plain widget too, is a
// pane inside the frame and has its own reading.)
QAccessibleInterface *plainWindowFactory(const QString &className, QObject *object)
{
    if (className != QLatin1String("frmHelp") || !object || !object->isWidgetType())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
}

} // namespace

Form::Form(QWidget *self)
    : m_self(self)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(plainWindowFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    loaded().push_back(this);
}

Form::~Form()
{
    auto &forms = loaded();
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
}

void unloadForm(Form *form)
{
    if (!form || form->m_unloading)
        return;
    form->m_unloading = true;
    form->Form_Unload();
    auto &forms = loaded();
    forms.erase(std::remove(forms.begin(), forms.end(), form), forms.end());
    QWidget *w = form->formWidget();
    // An MDI child lives inside its sub-window frame; discard the frame with it.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
        w = sub;
    w->hide();
    w->deleteLater();
}

namespace Forms {

int count()
{
    return int(loaded().size());
}

Form *at(int index)
{
    auto &forms = loaded();
    return index >= 0 && index < int(forms.size()) ? forms[std::size_t(index)] : nullptr;
}

void setEndProgramHook(std::function<void()> hook)
{
    endHook() = std::move(hook);
}

void endProgram()
{
    if (endHook()) {
        endHook()();
        return;
    }
    QCoreApplication::exit(0);
}

} // namespace Forms

void Forms::setMadeHook(std::function<void(Form *)> hook)
{
    madeHook() = std::move(hook);
}

void Forms::formMade(Form *form)
{
    if (madeHook())
        madeHook()(form);
}
