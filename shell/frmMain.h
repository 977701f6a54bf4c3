// SPDX-License-Identifier: MIT
#pragma once

#include <QMainWindow>

#include <vector>

#include "shell/Forms.h"

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QScrollBar;
class GraphicalButton;
class SortedListBox;

// The frame: tool strip with the page buttons and the count caption, the hidden font list,
// the scroll strip of the printable display, the menus, and the MDI area holding frmFonts.
class frmMain final : public QMainWindow, public Form {
    Q_OBJECT
public:
    // The loaded frame, loading it (and running its load step) on first use.
    static frmMain *load();
    // The loaded frame or nullptr.
    static frmMain *instance();
    ~frmMain() override;

    // Places the tool strip, the MDI area and the scroll strip now (after one was shown or hidden).
    void applyLayout();
    // Inner area left for child windows, in twips.
    float innerWidth() const;
    float innerHeight() const;

    void Form_Resize();
    bool firstLayoutDone() const { return m_firstLayoutDone; }

    // Page button array: element 0 exists from the start.
    GraphicalButton *cmdPage(int index) const;
    int cmdPageUBound() const { return int(m_cmdPage.size()) - 1; }
    // Creates element `index` (the next one) as a hidden copy of element 0's settings.
    GraphicalButton *loadPageButton(int index);
    void unloadPageButton(int index);
    void cmdPage_Click(int index);

    // Enabled entries for the display mode: print and normal in the printable display.
    void setDisplayModeMenus(bool printable);

    SortedListBox *lstFonts = nullptr;
    QWidget *picTools = nullptr;
    QWidget *picRight = nullptr;
    QScrollBar *VScroll1 = nullptr;
    QLabel *lblFontNum = nullptr;
    QLabel *lblViewPage = nullptr;
    QMdiArea *mdiArea = nullptr;

    QMenu *mnuFile = nullptr;
    QAction *mnuFilePrint = nullptr;
    QMenu *mnuEdit = nullptr;
    QAction *mnuEditReset = nullptr;
    QMenu *mnuView = nullptr;
    QAction *mnuViewNormal = nullptr;
    QAction *mnuViewPrintable = nullptr;
    QMenu *mnuHelp = nullptr;
    QAction *mnuHelpContents = nullptr;
    QAction *mnuHelpVersion = nullptr;
    QMenu *mnuAbout = nullptr;
    QAction *mnuAboutUs = nullptr;
    QAction *mnuMoreProducts = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void Form_Unload() override;

private:
    frmMain();
    void Form_Load();
    void createControls();
    void createMenus();

    void mnuFilePrint_Click();
    void mnuEditReset_Click();
    void mnuViewNormal_Click();
    void mnuViewPrintable_Click();
    void mnuHelpContents_Click();
    void mnuHelpVersion_Click();
    void mnuAboutUs_Click();
    void mnuMoreProducts_Click();

    bool maximizedSizeSettled();

    std::vector<GraphicalButton *> m_cmdPage;
    bool m_settleWaitStarted = false;
    bool m_settleWaitOver = false;
    bool m_loading = false;
    bool m_firstLayoutDone = false;
};
