// SPDX-License-Identifier: MIT
// Saves a PNG of the whole X screen, or of one window's client area given its X window id, once
// what it shows has settled (two grabs in a row alike). Used by the scripts for their screenshots;
// not part of the program.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: typorama-screenshot OUT.png [timeout-seconds [window-id]]\n");
        return 2;
    }
    const int timeoutMs = argc > 2 ? QByteArray(argv[2]).toInt() * 1000 : 10000;
    WId window = 0;
    if (argc > 3) {
        bool ok = false;
        window = WId(QByteArray(argv[3]).toULongLong(&ok, 0)); // decimal, or hex with 0x
        if (!ok || window == 0) {
            std::fprintf(stderr, "not a window id: %s\n", argv[3]);
            return 2;
        }
    }
    QScreen *screen = QGuiApplication::primaryScreen();
    QImage last;
    int waited = 0;
    for (;;) {
        QCoreApplication::processEvents();
        const QImage now = screen->grabWindow(window).toImage();
        if (!last.isNull() && now == last)
            break;
        if (waited >= timeoutMs)
            break;
        last = now;
        QThread::msleep(300);
        waited += 300;
    }
    if (last.isNull()) {
        std::fprintf(stderr, "nothing to grab\n");
        return 1;
    }
    if (!last.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
