// SPDX-License-Identifier: MIT
#pragma once

#include <QUrl>
#include <QWidget>

#include <vector>

#include "engine/FontInfo.h"
#include "info/FontInfoText.h"
#include "shell/Forms.h"

class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class QTreeWidget;
class QTreeWidgetItem;

// The font information window: every style of one family, each written in its own face, the
// details of the selected one as its file tells them, and a waterfall of sizes. One window at a
// time; showing another family replaces what it shows. It joins the stay-on-top band while the
// sample window is there, so that it is never hidden behind it.
class frmInfo final : public QWidget, public Form {
    Q_OBJECT
public:
    static frmInfo *load();
    static frmInfo *instance();
    ~frmInfo() override;

    // Shows `family`'s styles (the list of the engine's familyStyles), each drawn in its face with
    // `sampleLine` beside it, and selects style `selected`.
    void showFamily(const QString &family, std::vector<FaceStyle> styles, const QString &sampleLine,
                    int selected);
    const QString &family() const { return m_family; }
    // The selected style, its details read from its file, and its waterfall.
    void selectStyle(int row);
    int selectedStyle() const { return m_selected; }
    const std::vector<FontInfoText::Row> &detailRows() const { return m_rows; }
    const QString &sampleLine() const { return m_sample; }

    // In the stay-on-top band while another window of the program is there and shown, out of it
    // otherwise. The window follows by itself when such a window is shown or hidden.
    void followTopmostWindows();

    void cmdCopy_Click();
    void cmdShowFile_Click();

signals:
    // A web address of the font was clicked (only http: and https: addresses are links).
    void addressOpenRequested(const QUrl &address);
    // "Show File": the folder of the selected style's file.
    void showFileRequested(const QString &path);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void Form_Unload() override;

private:
    frmInfo();
    void createControls();
    QWidget *createStylesPane();
    QWidget *createDetailsPane();
    QWidget *createWaterfallPane();
    void fillDetails();
    void fillWaterfall();
    void detailClicked(QTreeWidgetItem *item, int column);
    void copySelectedValues();
    void setInTopmostBand(bool on);
    QColor linkColor() const;

    QLabel *lblStyles = nullptr;
    QListWidget *lstStyles = nullptr;
    QLabel *lblDetails = nullptr;
    QTreeWidget *tblDetails = nullptr;
    QLabel *lblWaterfall = nullptr;
    QScrollArea *scrWaterfall = nullptr;
    QWidget *picWaterfall = nullptr;
    QPushButton *cmdCopy = nullptr;
    QPushButton *cmdShowFile = nullptr;
    QPushButton *cmdClose = nullptr;

    QString m_family;
    std::vector<FaceStyle> m_styles;
    QString m_sample;
    int m_selected = -1;
    std::vector<FontInfoText::Row> m_rows;
    bool m_followPending = false;
};
