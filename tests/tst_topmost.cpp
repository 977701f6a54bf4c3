// SPDX-License-Identifier: MIT
// A topmost window stays above the others under a real window manager (Xvfb + openbox).
#include <QWidget>
#include <QtTest>

#include "TestSupport.h"
#include "shell/ViewState.h"
#include "shell/modCommonFunctions.h"

namespace {

// The window manager's frame may wrap the client; the client id is what it lists.
bool isTopOf(WId id)
{
    const QList<quintptr> ids = stacking();
    return !ids.isEmpty() && ids.last() == id;
}

} // namespace

class TestTopmost : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void staysAboveAfterAnotherWindowIsActivated();
};

void TestTopmost::initTestCase()
{
    QVERIFY2(onRealWindowSystem(), "needs the X server that test.sh starts");
    viewState.TwipsPerPixelX = 15;
    viewState.TwipsPerPixelY = 15;
}

void TestTopmost::staysAboveAfterAnotherWindowIsActivated()
{
    QWidget sample;
    sample.setWindowTitle("Sampling Font");
    sample.resize(594, 464);
    MakeMeTopmost(&sample, true);
    QVERIFY(QTest::qWaitForWindowExposed(&sample));

    QWidget other;
    other.setWindowTitle("Another window");
    other.resize(800, 600);
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    other.raise();
    other.activateWindow();
    QTRY_VERIFY_WITH_TIMEOUT(other.isActiveWindow(), 5000);

    QTRY_VERIFY_WITH_TIMEOUT(stacking().contains(other.winId()), 5000);
    QTest::qWait(200);
    QVERIFY2(isTopOf(sample.winId()), "the topmost window is no longer on top");
    const QString state = xprop({"-id", QString::number(sample.winId()), "_NET_WM_STATE"});
    QVERIFY2(state.contains("_NET_WM_STATE_ABOVE"), qPrintable(state));
}

QTEST_MAIN(TestTopmost)
#include "tst_topmost.moc"
