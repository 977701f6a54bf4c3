// SPDX-License-Identifier: MIT
// The least a Qt program shaped like the frame costs to start: a maximized main window with the
// frame's five menus and a tool strip, and one child that paints once. Nothing else of the
// program is in it; bench/run.sh starts it on the same fonts and settings as the program and
// prints its columns beside the program's start:
//   typorama-qt-floor    qt_floor_ms: launch to the child painted on screen;
//                        qt_floor_idle_ms, qt_floor_cpu_ms: launch to idle, and the processor
//                        time until then; qt_floor_rss_mb: the peak resident memory.
#include <QApplication>
#include <QFont>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QToolBar>

#include <cstdio>

#include <fontconfig/fontconfig.h>

#include "BenchSupport.h"

namespace {

// Without a desktop theme Qt's default font is a generic name, which Qt resolves by looking at
// every installed family. Any program that cares names the face fontconfig gives for it, as
// Typorama does: the floor does the same, so that it is the least a Qt window costs.
void nameDefaultFont()
{
    QFont font = QApplication::font();
    const QByteArray name = font.family().toUtf8();
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(name.constData()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern *match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8 *family = nullptr;
        if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch) {
            font.setFamilies({QString::fromUtf8(reinterpret_cast<const char *>(family))});
            QApplication::setFont(font);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
}

// The client area: white, as a page before its labels are drawn.
class Page final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Qt::white); }
};

QAction *addAction(QMenu *menu, const QString &caption, const QKeySequence &shortcut = {})
{
    QAction *action = menu->addAction(caption);
    action->setShortcut(shortcut);
    return action;
}

// The frame's menus with their commands, as the normal display has them.
void addMenus(QMainWindow &window)
{
    QMenu *file = window.menuBar()->addMenu(QStringLiteral("&File"));
    addAction(file, QStringLiteral("Print This Page"), QKeySequence(Qt::CTRL | Qt::Key_P))->setEnabled(false);
    QMenu *edit = window.menuBar()->addMenu(QStringLiteral("&Edit"));
    addAction(edit, QStringLiteral("&Reset Labels"), QKeySequence(Qt::CTRL | Qt::Key_R));
    addAction(edit, QStringLiteral("&Find Font\u2026"), QKeySequence(Qt::CTRL | Qt::Key_F));
    QMenu *view = window.menuBar()->addMenu(QStringLiteral("&View"));
    addAction(view, QStringLiteral("&Normal Display"))->setEnabled(false);
    addAction(view, QStringLiteral("&Printable Display"));
    QMenu *help = window.menuBar()->addMenu(QStringLiteral("&Help"));
    addAction(help, QStringLiteral("&Contents"));
    addAction(help, QStringLiteral("Software Version"));
    QMenu *about = window.menuBar()->addMenu(QStringLiteral("&About"));
    addAction(about, QStringLiteral("About Quillfeld"));
    addAction(about, QStringLiteral("&View Our Other Products"));
}

// A strip of page buttons under the menus, with its caption.
void addToolStrip(QMainWindow &window)
{
    QToolBar *strip = window.addToolBar(QStringLiteral("Pages"));
    strip->setMovable(false);
    strip->setFloatable(false);
    for (int page = 1; page <= 10; ++page)
        strip->addAction(QString::number(page));
    strip->addSeparator();
    strip->addWidget(new QLabel(QStringLiteral("Choose Page to View Below")));
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0"); // as the program's benchmark does
    QApplication app(argc, argv);
    nameDefaultFont();
    QMainWindow window;
    addMenus(window);
    addToolStrip(window);
    auto *page = new Page(&window);
    window.setCentralWidget(page);

    StartWatch watch([page](QObject *painted) { return painted == page; });
    window.showMaximized();
    const std::optional<StartReading> start = watch.wait();
    if (!start) {
        std::fprintf(stderr, "typorama-qt-floor: the window was not shown and idle within a minute\n");
        return 1;
    }
    Report report;
    report.add("qt_floor_ms", start->paintedMs);
    report.add("qt_floor_idle_ms", start->idleMs);
    report.add("qt_floor_cpu_ms", start->cpuMs);
    report.add("qt_floor_rss_mb", peakRssMb());
    report.print();
    return 0;
}
