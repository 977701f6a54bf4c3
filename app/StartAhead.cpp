// SPDX-License-Identifier: MIT
#include "StartAhead.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <future>
#include <thread>
#include <utility>

#include "engine/FontEngine.h"
#include "fonts/modFonts.h"
#include "sample/frmSample.h"

namespace {
std::thread g_loading;
std::promise<FirstPageGuess> g_firstPage;
bool g_firstPageGiven = false;

class FirstInput final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            QCoreApplication::instance()->removeEventFilter(this);
            deleteLater();
            // After the event itself: a key that opens the sample window is not kept waiting.
            QTimer::singleShot(0, QCoreApplication::instance(), [] {
                ReleaseInkAhead();
                frmSample::prepareAhead();
            });
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

void StartLoadingFonts(const QString &store)
{
    // Qt takes the first thread that uses its thread data for the main thread. The loader opens
    // files (QObjects) while the application object may not be made yet: were it first, the
    // display's events would wake the loader's dispatcher, and clicks and keys would wait unseen
    // until some other event woke the UI thread.
    QThread::currentThread();
    FinishLoadingFonts();
    g_firstPage = std::promise<FirstPageGuess>();
    g_firstPageGiven = false;
    g_loading = std::thread([store, firstPage = g_firstPage.get_future()]() mutable {
        SortedFamilyNames();
        if (!store.isEmpty())
            FontEngine::instance().keepMeasurementsIn(store);
        PrepareFirstPageAhead(firstPage.get());
    });
}

void StartFirstPage(const FirstPageGuess &firstPage)
{
    if (g_loading.joinable() && !std::exchange(g_firstPageGiven, true))
        g_firstPage.set_value(firstPage);
}

void FinishLoadingFonts()
{
    StartFirstPage({});
    if (g_loading.joinable())
        g_loading.join();
}

bool LoadingFonts()
{
    return g_loading.joinable();
}

void PrepareAheadOnFirstInput()
{
    HoldInkAhead();
    static QPointer<FirstInput> waiting;
    if (waiting)
        return;
    QCoreApplication *app = QCoreApplication::instance();
    waiting = new FirstInput(app);
    app->installEventFilter(waiting);
}
