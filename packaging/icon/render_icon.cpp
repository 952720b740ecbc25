// Renders one of the program's SVG drawings at build time: the icon theme's
// fixed sizes as PNG, the splash at each pixel ratio as bare premultiplied
// ARGB32 pixels (OUT.argb), which the program shows without decoding.
//   nb3150-render-icon IN.svg SIZE OUT.png|OUT.argb      SIZE is N (square) or WxH
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>
#include <cstdlib>

namespace {

bool SavePixels(const QImage& image, const QString& path) {
    QFile file(path);
    const auto size = static_cast<qint64>(image.sizeInBytes());
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(reinterpret_cast<const char*>(image.constBits()), size) == size;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: nb3150-render-icon IN.svg SIZE OUT.png|OUT.argb\n");
        return 2;
    }
    char* end = nullptr;
    const long width = std::strtol(argv[2], &end, 10);
    long height = width;
    if (end != argv[2] && *end == 'x') {
        const char* second = end + 1;
        height = std::strtol(second, &end, 10);
        if (end == second) height = 0;
    }
    if (end == argv[2] || *end != '\0' || width < 16 || width > 2048 || height < 16 || height > 2048) {
        std::fprintf(stderr, "nb3150-render-icon: size must be 16 to 2048 (N or WxH), not %s\n", argv[2]);
        return 2;
    }
    // Lettering needs the font database, which needs an application; the
    // build has no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int noArgs = 1;
    QGuiApplication app(noArgs, argv);
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) {
        std::fprintf(stderr, "nb3150-render-icon: cannot read %s\n", argv[1]);
        return 1;
    }
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    svg.setAspectRatioMode(Qt::KeepAspectRatio);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        svg.render(&painter, QRectF(0, 0, width, height));
    }
    const QString out = QString::fromLocal8Bit(argv[3]);
    if (!(out.endsWith(QLatin1String(".argb")) ? SavePixels(image, out) : image.save(out, "PNG"))) {
        std::fprintf(stderr, "nb3150-render-icon: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
