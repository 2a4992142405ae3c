// Draws an SVG image as a square PNG of the size given, for the sizes that icon themes ask for besides the SVG itself.
//
// usage: RenderIcon SVG SIZE PNG

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int count, char** arguments)
{
    const QCoreApplication application(count, arguments);
    const QStringList words = QCoreApplication::arguments();
    bool isNumber = false;
    const int size = words.value(2).toInt(&isNumber);
    if (words.size() != 4 || !isNumber || size <= 0) {
        std::fputs("usage: RenderIcon SVG SIZE PNG\n", stderr);
        return 2;
    }

    QSvgRenderer renderer(words[1]);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "%s is no SVG image\n", qPrintable(words[1]));
        return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    if (!image.save(words[3], "PNG")) {
        std::fprintf(stderr, "%s cannot be written\n", qPrintable(words[3]));
        return 1;
    }
    return 0;
}
