// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

class QWidget;

// A window of the program. Loading a form constructs it (which registers it, in load order)
// and runs its load handling; unloading runs Form_Unload once and discards the window.
class Form {
public:
    explicit Form(QWidget *self);
    virtual ~Form();
    Form(const Form &) = delete;
    Form &operator=(const Form &) = delete;

    QWidget *formWidget() const { return m_self; }
    bool isUnloading() const { return m_unloading; }

protected:
    virtual void Form_Unload() { }

private:
    friend void unloadForm(Form *form);
    QWidget *m_self;
    bool m_unloading = false;
};

namespace Forms {
int count();
Form *at(int index); // 0 is the first loaded
// Ends the program: leaves the event loop. Tests replace it to observe the end.
void endProgram();
void setEndProgramHook(std::function<void()> hook);
// The composition's wiring: called with every form once it is made, before its load step runs, so
// that what the load step emits already reaches its handlers.
void setMadeHook(std::function<void(Form *)> hook);
void formMade(Form *form);
} // namespace Forms

// Runs the form's unload handling (once), removes it from the loaded forms and deletes its window.
void unloadForm(Form *form);
