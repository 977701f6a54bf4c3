// SPDX-License-Identifier: MIT
#include "Forms.h"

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

} // namespace

Form::Form(QWidget *self)
    : m_self(self)
{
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
