// SPDX-License-Identifier: MIT
#pragma once

#include <QMainWindow>

#include <array>
#include <utility>
#include <vector>

#include "engine/OwnedFaces.h"
#include "shell/Forms.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class GraphicalButton;

// The sample window: a top-level window that stays above the others. Area 0 is seen alone in
// single mode; compare mode shows area 1 below it. Each area's face, size, bold, italic and text
// are held by its text box and nowhere else.
class frmSample final : public QMainWindow, public Form {
    Q_OBJECT
public:
    // The loaded window, loading it (and running Form_Load) on first use.
    static frmSample *load();
    // The loaded window or nullptr.
    static frmSample *instance();
    // Makes ready ahead of the first click what every sample window needs: its fonts, each found
    // by a match over every installed face the first time, and its icon.
    static void prepareAhead();
    ~frmSample() override;

    // Control arrays with their two design-time elements, 0 and 1.
    QPlainTextEdit *txtSample(int index) const { return m_txtSample.at(std::size_t(index)); }
    GraphicalButton *cmdBold(int index) const { return m_cmdBold.at(std::size_t(index)); }
    GraphicalButton *cmdItalic(int index) const { return m_cmdItalic.at(std::size_t(index)); }
    QPushButton *cmdABC(int index) const { return m_cmdABC.at(std::size_t(index)); }
    QPushButton *cmdClearAll(int index) const { return m_cmdClearAll.at(std::size_t(index)); }
    QLabel *lblFontName(int index) const { return m_lblFontName.at(std::size_t(index)); }

    // What a sample area holds, read and written through its text box.
    QString sampleFontName(int index) const;
    void setSampleFontName(int index, const QString &name);
    float sampleFontSize(int index) const;
    void setSampleFontSize(int index, float points);
    bool sampleBold(int index) const;
    void setSampleBold(int index, bool bold);
    bool sampleItalic(int index) const;
    void setSampleItalic(int index, bool italic);
    QString sampleText(int index) const;
    void setSampleText(int index, const QString &text);

    // Sets the window's caption to "Sampling " and the face name, shown as it is.
    void setSamplingCaption(const QString &name);
    // Caption of lblFontName(index); the label sizes itself to it.
    void setFontNameCaption(int index, const QString &caption);
    // Selects entry `index` of cmbFonts and raises its click, as a user's pick does.
    void setCmbFontsListIndex(int index);
    bool isCompareMode() const;
    // Entries of the face list cmbFonts.
    int fontEntryCount() const;

    void LoadComboFonts();
    // The face list anew, for other families shown (what it shows in its box stays).
    void reloadFontEntries();

    void txtSample_GotFocus(int index);
    void cmdBold_Click(int index);
    void cmdItalic_Click(int index);
    void cmdABC_Click(int index);
    void cmdClearAll_Click(int index);
    void cmbFontSize_Click();
    void cmbFonts_Click();
    void cmdCompare_Click();
    void mnuFilePrint_Click();

signals:
    // "Sample Text with All Labels": the sample text is to be written onto every label.
    void sampleAllRequested();
    // Ctrl+I: the font information of sample area `index`'s face (the area last clicked in).
    void fontInformationRequested(int index);

protected:
    void Form_Unload() override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    QPushButton *cmdCompare = nullptr;
    QPushButton *cmdSampleAll = nullptr;
    QComboBox *cmbFontSize = nullptr;
    QComboBox *cmbFonts = nullptr;
    QLabel *lblSample = nullptr;
    QLabel *lblFontSize = nullptr;
    QMenu *mnuFile = nullptr;
    QAction *mnuFilePrint = nullptr;

    frmSample();
    void Form_Load();
    void createControls();
    void createTopControls(QWidget *client);
    void createArea1Controls(QWidget *client);
    void createLabels(QWidget *client);
    void nameForAssistiveTechnology();
    void collectCoveredFocus();
    void connectControls();
    void createMenus();
    void setTabOrder();
    void centreOnScreen();
    void setArea1Seen(bool seen);
    void setAreaFont(int index, QFont font);

    std::array<QPlainTextEdit *, 2> m_txtSample {};
    std::array<GraphicalButton *, 2> m_cmdBold {};
    std::array<GraphicalButton *, 2> m_cmdItalic {};
    std::array<QPushButton *, 2> m_cmdABC {};
    std::array<QPushButton *, 2> m_cmdClearAll {};
    std::array<QLabel *, 2> m_lblFontName {};
    // The faces the text areas are drawn with, held as the program's own copies.
    std::array<OwnedFaces::Hold, 2> m_faces {};
    std::vector<std::pair<QWidget *, Qt::FocusPolicy>> m_coveredFocus;
    bool m_centreOnFrame = true; // until the window manager's frame is known
};
