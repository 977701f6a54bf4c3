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
class QToolButton;
class FindBar;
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

    // The page buttons stand side by side without end. Where they run past the strip's right edge,
    // two arrow buttons there scroll the row (so does the mouse wheel over it) so that every page
    // can be reached. Call after the buttons or the strip's width change.
    void updatePageRow();
    // Scrolls the row so that button `index` is in view.
    void showPageButton(int index);
    // Scrolls the row by `px` pixels (positive: towards the later pages).
    void scrollPageRow(int px);

    // Enabled entries for the display mode: print and normal in the printable display.
    void setDisplayModeMenus(bool printable);

    SortedListBox *lstFonts = nullptr;
    QWidget *picTools = nullptr;
    QWidget *picRight = nullptr;
    QScrollBar *VScroll1 = nullptr;
    QLabel *lblFontNum = nullptr;
    QLabel *lblViewPage = nullptr;
    QMdiArea *mdiArea = nullptr;
    QToolButton *cmdPagesBack = nullptr;
    QToolButton *cmdPagesOn = nullptr;
    FindBar *findBar = nullptr;

    QMenu *mnuFile = nullptr;
    QAction *mnuFilePrint = nullptr;
    QMenu *mnuEdit = nullptr;
    QAction *mnuEditReset = nullptr;
    QAction *mnuEditFind = nullptr;
    QMenu *mnuView = nullptr;
    QAction *mnuViewNormal = nullptr;
    QAction *mnuViewPrintable = nullptr;
    QMenu *mnuHelp = nullptr;
    QAction *mnuHelpContents = nullptr;
    QAction *mnuHelpVersion = nullptr;
    QMenu *mnuAbout = nullptr;
    QAction *mnuAboutUs = nullptr;
    QAction *mnuMoreProducts = nullptr;

signals:
    // Page 1 has been laid out for the first time; its paint follows in the same event.
    void firstLayoutFinished();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void Form_Unload() override;

private:
    frmMain();
    void Form_Load();
    void createControls();
    void createMenus();

    void mnuFilePrint_Click();
    void mnuEditReset_Click();
    void mnuEditFind_Click();
    void mnuViewNormal_Click();
    void mnuViewPrintable_Click();
    void mnuHelpContents_Click();
    void mnuHelpVersion_Click();
    void mnuAboutUs_Click();
    void mnuMoreProducts_Click();

    void layOutPages();
    void relayoutAfterWindowManager(bool maximized);
    void endRelayoutWait();
    int pageRowRoom() const;

    QWidget *m_pageRow = nullptr; // holds the page buttons; moved left to scroll them
    int m_pageRowShift = 0;

    std::vector<GraphicalButton *> m_cmdPage;
    bool m_watchingExpose = false;
    bool m_relayoutOpen = false; // the window manager's resize of the maximized frame is still awaited
    QSize m_laidOutInner;        // inner size (pixels) of the last layout from here
    bool m_loading = false;
    bool m_firstLayoutDone = false;
};
