// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

#include <cstdint>

#include "shell/Forms.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;

// The help window: a topic list and the chosen topic's text. A normal top-level window beside the
// frame, loaded on first use and unloaded when the user closes it.
class frmHelp final : public QWidget, public Form {
    Q_OBJECT
public:
    // The loaded window, loading it (and running its load handling) on first use.
    static frmHelp *load();
    // The loaded window or nullptr.
    static frmHelp *instance();
    ~frmHelp() override;

    void cmbHelp_Click();

    // List index last taken from cmbHelp, -1 when none.
    std::int16_t SelectedTopic = -1;

protected:
    void closeEvent(QCloseEvent *event) override;
    void Form_Unload() override;

private:
    frmHelp();
    void Form_Load();

    QLabel *lblTopic = nullptr;
    QComboBox *cmbHelp = nullptr;
    QPlainTextEdit *txtHelp = nullptr;
};
