// Renders an SVG icon to a PNG of the size given, for the desktop's icon theme, which needs
// raster pictures beside the scalable one. Used by the build, not by the programs.

#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
    bool bNumber = false;
    const int nSize = argc == 4 ? QString::fromLocal8Bit(argv[2]).toInt(&bNumber) : 0;
    if (!bNumber || nSize <= 0) {
        std::fprintf(stderr, "usage: IconRender <icon.svg> <size> <picture.png>\n");
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "IconRender: cannot read %s\n", argv[1]);
        return 1;
    }
    QImage picture(nSize, nSize, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    renderer.render(&painter);
    painter.end();
    if (!picture.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "IconRender: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
