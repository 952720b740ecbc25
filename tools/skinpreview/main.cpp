// Writes the preview picture of a skin, drawn from the skin's own main file.
//   skinpreview <skin folder> [<output file>]   (default: <skin folder>/OutLine.bmp)
#include "gui/skin/skin_preview.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr, "usage: skinpreview <skin folder> [<output file>]\n");
        return 2;
    }
    const QDir folder(args.at(1));
    const QString output = args.size() == 3 ? args.at(2) : folder.filePath(QStringLiteral("OutLine.bmp"));
    const QImage preview = nb::ui::RenderSkinPreview(folder.filePath(QStringLiteral("main.000")));
    if (preview.isNull()) {
        std::fprintf(stderr, "skinpreview: %s holds no readable main.000\n", qPrintable(folder.path()));
        return 1;
    }
    if (!preview.save(output, "BMP")) {
        std::fprintf(stderr, "skinpreview: cannot write %s\n", qPrintable(output));
        return 1;
    }
    return 0;
}
