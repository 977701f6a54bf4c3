// SPDX-License-Identifier: MIT
// Text stays readable under a dark desktop palette, given by a platform theme as a desktop gives it:
// where the program fixes a background (light grey, cyan), it fixes the text on it too; everything
// else follows the palette. Contrast is read from the windows as they are drawn; where a control
// keeps the desktop's own pair of colours, from that pair (small text drawn in light strokes
// never reaches its full colour on screen).
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

#include "Contrast.h"
#include "FontSet.h"
#include "TestSupport.h"
#include "fonts/frmFonts.h"
#include "fonts/frmMain.h"
#include "sample/frmSample.h"
#include "sample/modSampling.h"
#include "shell/GraphicalButton.h"
#include "shell/Twips.h"
#include "shell/ViewState.h"

namespace {

// The picture of a part of a window as it is on screen.
QImage shotOf(QWidget *window, const QRect &rect)
{
    return window->grab(rect).toImage();
}

QImage shotOf(QWidget *w)
{
    return shotOf(w->window(), QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()));
}

} // namespace

class TestContrast : public QObject {
    Q_OBJECT
public:
    static void initMain()
    {
        // The desktop's platform theme, set to its darker colour scheme in the user's settings.
        static QTemporaryDir config;
        QDir(config.path()).mkpath(QStringLiteral("qt6ct"));
        QFile conf(config.filePath(QStringLiteral("qt6ct/qt6ct.conf")));
        if (conf.open(QIODevice::WriteOnly)) {
            conf.write("[Appearance]\ncustom_palette=true\n"
                       "color_scheme_path=/usr/share/qt6ct/colors/darker.conf\nstyle=Fusion\n");
            conf.close();
        }
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        qputenv("QT_QPA_PLATFORMTHEME", "qt6ct");
        FontSetOptions options;
        options.count = 150; // several pages
        FontSet::install(options);
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void readable_data();
    void readable();
};

void TestContrast::initTestCase()
{
    const QColor window = QApplication::palette().color(QPalette::Window);
    const QColor text = QApplication::palette().color(QPalette::WindowText);
    QVERIFY2(window.lightness() < 96 && text.lightness() > 160,
             qPrintable(QStringLiteral("the platform theme gave no dark palette: %1 on %2")
                            .arg(text.name(), window.name())));
    resetProgramState();
    viewState.TwipsPerPixelX = 15;
    viewState.TwipsPerPixelY = 15;
    frmMain *frame = frmMain::load();
    frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame));
    QTRY_VERIFY(frame->firstLayoutDone());
    QVERIFY(frame->cmdPageUBound() >= 1);
    lblFont_Click(0);
    frmSample *sample = frmSample::instance();
    QVERIFY(sample);
    QVERIFY(QTest::qWaitForWindowExposed(sample));
    sample->cmdBold_Click(0); // down: cyan
}

void TestContrast::cleanupTestCase()
{
    resetProgramState();
}

void TestContrast::readable_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    // On the sample window's fixed light grey.
    QTest::newRow("lblSample") << "sample"
                               << "lblSample" << -1;
    QTest::newRow("lblFontSize") << "sample"
                                 << "lblFontSize" << -1;
    QTest::newRow("lblFontName(0), blue") << "sample"
                                          << "lblFontName" << 0;
    // Fixed button colours: cyan toggle, cyan and light grey page buttons.
    QTest::newRow("cmdBold(0) down") << "sample"
                                     << "cmdBold" << 0;
    QTest::newRow("cmdPage(0) shown") << "frame"
                                      << "cmdPage" << 0;
    QTest::newRow("cmdPage(1)") << "frame"
                                << "cmdPage" << 1;
    // Following the palette: the pair of colours the control is drawn with.
    QTest::newRow("cmdItalic(0) up") << "sample"
                                     << "cmdItalic" << 0;
    QTest::newRow("cmdCompare") << "sample"
                                << "cmdCompare" << -1;
    QTest::newRow("cmdABC(0)") << "sample"
                               << "cmdABC" << 0;
    QTest::newRow("txtSample(0)") << "sample"
                                  << "txtSample" << 0;
    QTest::newRow("lblViewPage") << "frame"
                                 << "lblViewPage" << -1;
    QTest::newRow("lblFontNum") << "frame"
                                << "lblFontNum" << -1;
    QTest::newRow("font label 0") << "frame"
                                  << "frmFonts" << 0;
}

void TestContrast::readable()
{
    QFETCH(QString, window);
    QFETCH(QString, name);
    QFETCH(int, index);
    QWidget *top = window == QLatin1String("sample") ? static_cast<QWidget *>(frmSample::instance())
                                                     : static_cast<QWidget *>(frmMain::instance());
    QImage shot;
    if (name == QLatin1String("frmFonts")) {
        frmFonts *fonts = frmFonts::instance();
        shot = fonts->grab(fonts->labelRectPx(index)).toImage();
    } else {
        QWidget *w = nullptr;
        for (QWidget *c : top->findChildren<QWidget *>(name)) {
            if (index < 0 || c->property("index").toInt() == index)
                w = c;
        }
        QVERIFY(w);
        QVERIFY(w->isVisible());
        const auto *button = qobject_cast<GraphicalButton *>(w);
        if (qobject_cast<QPushButton *>(w) && (!button || button->hasButtonFace())) {
            const QPalette &pal = w->palette();
            const double ratio =
                contrast(pal.color(QPalette::ButtonText).rgb(), pal.color(QPalette::Button).rgb());
            QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("contrast %1 : 1").arg(ratio, 0, 'f', 2)));
            return;
        }
        shot = shotOf(w);
    }
    const double ratio = textContrast(shot);
    QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("contrast %1 : 1").arg(ratio, 0, 'f', 2)));
}

QTEST_MAIN(TestContrast)
#include "tst_contrast.moc"
