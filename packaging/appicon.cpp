// SPDX-License-Identifier: MIT
// Writes the program's icon for the desktop: the scalable SVG and the PNGs at the sizes given, all
// from the same drawing the program shows in its own windows. Run by the build; not installed.
#include <QImage>
#include <QPainter>
#include <QSaveFile>

#include <cstdio>

#include "shell/Icons.h"

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: typorama-appicon OUT.svg [SIZE OUT.png]...\n");
        return 2;
    }
    QSaveFile svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.open(QIODevice::WriteOnly | QIODevice::Truncate) || svg.write(Icons::appIconSvg()) < 0
        || !svg.commit()) {
        std::fprintf(stderr, "could not write %s\n", argv[1]);
        return 1;
    }
    for (int i = 2; i + 1 < argc; i += 2) {
        const int size = QByteArray(argv[i]).toInt();
        if (size <= 0) {
            std::fprintf(stderr, "not a size: %s\n", argv[i]);
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        Icons::paintAppIcon(painter, size);
        painter.end();
        if (!image.save(QString::fromLocal8Bit(argv[i + 1]), "PNG")) {
            std::fprintf(stderr, "could not write %s\n", argv[i + 1]);
            return 1;
        }
    }
    return 0;
}
