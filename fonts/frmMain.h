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
    // Enabled entries while font files the user opened are shown: back to the installed fonts,
    // and installing them.
    void setOpenedFilesMenus(bool opened);

    // Shows the family list in the hidden sorted list box, in place of what it showed.
    void showFamilies(const QStringList &sorted);
    // The count caption centred on the tool strip, with "Choose Page to View Below" beside it.
    void showCountCaption(const QString &text);
    // The scroll strip of the printable display.
    void showScrollStrip(bool shown);
    // The scroll bar's range and steps, its value set to the minimum.
    void setUpScrollBar(int minimum, int maximum, int largeStep, int smallStep);
    int scrollValue() const;
    int scrollMinimum() const;
    int scrollMaximum() const;
    void setScrollValue(int value);
    // The font window's place: the frame's multiple-document area.
    QMdiArea *fontsArea() const { return mdiArea; }
    FindBar *findBarWidget() const { return findBar; }

signals:
    // Page 1 has been laid out for the first time; its paint follows in the same event.
    void firstLayoutFinished();
    // The load step shows the font window here.
    void fontWindowWanted();
    // The pages are to be laid out for the frame's inner area (`again`: replacing a layout).
    void layoutWanted(bool again);
    void pageButtonClicked(int index);
    // The scroll bar's value changed (`dragged`: by its thumb).
    void scrolled(bool dragged);
    // The menu commands.
    void openFilesRequested();
    void installedFontsRequested();
    void installForMeRequested();
    void printPageRequested();
    void resetLabelsRequested();
    // Edit > Font Information…: for the current label.
    void fontInformationRequested();
    void normalDisplayRequested();
    void printableDisplayRequested();
    // View > Only Fonts That Have the Text, checked (`only`) or unchecked.
    void onlyFontsWithTextRequested(bool only);
    void helpContentsRequested();
    void softwareVersionRequested();
    void aboutUsRequested();
    void moreProductsRequested();
    // Files or folders were dropped on the frame (local paths, in the order of the drop).
    void filesDropped(const QStringList &paths);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void Form_Unload() override;

private:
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
    QAction *mnuFileOpen = nullptr;
    QAction *mnuFileInstalled = nullptr;
    QAction *mnuFileInstall = nullptr;
    QAction *mnuFilePrint = nullptr;
    QMenu *mnuEdit = nullptr;
    QAction *mnuEditReset = nullptr;
    QAction *mnuEditFind = nullptr;
    QMenu *mnuView = nullptr;
    QAction *mnuViewNormal = nullptr;
    QAction *mnuViewPrintable = nullptr;
    QAction *mnuViewOnlyWithText = nullptr;
    QMenu *mnuHelp = nullptr;
    QAction *mnuHelpContents = nullptr;
    QAction *mnuHelpVersion = nullptr;
    QMenu *mnuAbout = nullptr;
    QAction *mnuAboutUs = nullptr;
    QAction *mnuMoreProducts = nullptr;

    frmMain();
    void Form_Load();
    void createControls();
    void createFrame();
    void createScrollBar();
    void createToolStrip();
    void createFirstPageButton();
    QToolButton *makePageArrow(const char *name, Qt::ArrowType type, const QString &tip, int direction);
    void createMenus();

    void mnuFileOpen_Click();
    void mnuFileInstalled_Click();
    void mnuFileInstall_Click();
    void mnuFilePrint_Click();
    void mnuEditReset_Click();
    void mnuEditFind_Click();
    void mnuViewNormal_Click();
    void mnuViewPrintable_Click();
    void mnuViewOnlyWithText_Click();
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
    QSize m_laidOutInner; // inner size (pixels) of the last layout from here
    bool m_loading = false;
    bool m_firstLayoutDone = false;
};
