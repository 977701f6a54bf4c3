// SPDX-License-Identifier: MIT
#include "StartAhead.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <thread>

#include "engine/FontEngine.h"
#include "fonts/modFonts.h"
#include "sample/frmSample.h"

namespace {
std::thread g_loading;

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

void StartLoadingFonts(const QString &store, const FirstPageGuess &firstPage)
{
    FinishLoadingFonts();
    g_loading = std::thread([store, firstPage] {
        if (!store.isEmpty())
            FontEngine::instance().keepMeasurementsIn(store);
        PrepareFirstPageAhead(firstPage);
    });
}

void FinishLoadingFonts()
{
    if (g_loading.joinable())
        g_loading.join();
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
