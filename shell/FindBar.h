// SPDX-License-Identifier: MIT
#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

class QAction;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The find bar: a field for any part of a font's name, "Find Next", "Find Previous", a close
// button and a note. It stands at the right end of the tool strip, or, where the strip has no room
// beside the captions on it, in a small box of its own above the frame. The bar only asks: a search
// and what it shows are the business of whoever listens to its signals.
class FindBar final : public QWidget {
    Q_OBJECT
public:
    enum class Step { AsTyped, Next, Previous };
    enum class Outcome { None, Found, WrappedToFirst, WrappedToLast, NoMatch };

    // `strip` is the tool strip it stands in; `keepClear` are the strip's controls it must not cover.
    FindBar(QWidget *strip, std::vector<QWidget *> keepClear);
    ~FindBar() override;

    // Shows the bar with the field's text selected and the keyboard in the field.
    void open();
    void close();
    bool isOpen() const { return m_open; }
    QString text() const;
    // The box used where the strip has no room (nullptr until it is first needed).
    QDialog *box() const { return m_box; }
    bool inStrip() const { return m_open && parentWidget() == m_strip; }
    // Where the page buttons end: the bar's left edge while it stands in the strip.
    int stripRoomRight() const;
    // Tells the user what the last search found: a note, and the field in the error colour for none.
    void showOutcome(Outcome outcome);
    Outcome outcome() const { return m_outcome; }

    QLineEdit *txtFind = nullptr;
    QPushButton *cmdFindNext = nullptr;
    QPushButton *cmdFindPrevious = nullptr;
    QToolButton *cmdFindClose = nullptr;
    QLabel *lblFindNote = nullptr;
    // F3 and Shift+F3, acting wherever the keyboard is in the frame (and in the box).
    QAction *actFindNext = nullptr;
    QAction *actFindPrevious = nullptr;

signals:
    void findRequested(const QString &text, FindBar::Step step);
    // Enter in the field.
    void openRequested();
    // The bar opened, closed or moved: the room left for the page buttons changed.
    void placeChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();
    void request(Step step);
    bool fitsStrip(int width) const;

    QWidget *m_strip = nullptr;
    std::vector<QWidget *> m_keepClear;
    QDialog *m_box = nullptr;
    QPointer<QWidget> m_focusBefore; // gets the keyboard back when the bar closes
    bool m_open = false;
    bool m_placing = false;
    // The first key after opening replaces the text searched before, as its selection says, even
    // where the window system took the selection away (no window manager to activate the bar).
    bool m_replaceOnType = false;
    Outcome m_outcome = Outcome::None;
};
