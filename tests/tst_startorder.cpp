// SPDX-License-Identifier: MIT
// The fonts are read on a thread of their own from before the application object is made, as
// main() does. The UI thread must stay the one Qt takes for the main thread: the display's
// events wake the main thread's dispatcher, and a click would otherwise wait unseen.
#include <QAbstractEventDispatcher>
#include <QThread>
#include <QtTest>

#include <future>
#include <thread>

#include "app/StartAhead.h"
#include "app/modStart.h"
#include "fonts/modFonts.h"

namespace {
std::promise<void> g_release;
std::thread g_other;
} // namespace

class TestStartOrder : public QObject {
    Q_OBJECT
public:
    static void initMain()
    {
        // Nothing else may touch Qt's thread data before this, so the desktop's own fonts are read.
        BeginStart();
        // Another thread that uses Qt objects while the application object is made, as the loader
        // does when it opens the label store: it must not become Qt's main thread.
        std::promise<void> touched;
        g_other = std::thread([&touched, release = g_release.get_future()] {
            {
                QObject o;
            }
            touched.set_value();
            release.wait();
        });
        touched.get_future().wait();
    }

private slots:
    void uiThreadIsTheMainThread();
    void cleanupTestCase();
};

void TestStartOrder::uiThreadIsTheMainThread()
{
    QAbstractEventDispatcher *own = QThread::currentThread()->eventDispatcher();
    QVERIFY(own);
    QCOMPARE(QCoreApplication::eventDispatcher(), own);
    FinishLoadingFonts();
    QVERIFY(!SortedFamilyNames().isEmpty());
}

void TestStartOrder::cleanupTestCase()
{
    g_release.set_value();
    g_other.join();
    FinishLoadingFonts();
}

QTEST_MAIN(TestStartOrder)
#include "tst_startorder.moc"
