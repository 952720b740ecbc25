// A skin's description files: "main.000" parsed into forms and every look it
// gives painted onto a small picture, and "tip.txt" decoded. A broken skin
// may be refused or drawn plainly, never crash or hang the program.
#include "gui/skin/skin_form.h"
#include "gui/skin/skin_tip.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void paintLooks(const nb::ui::SkinFile& file) {
    static const nb::ui::SkinAssets assets;  // no folder: every image is missing
    QImage picture(48, 48, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&picture);
    for (const nb::ui::SkinForm& form : file.forms) {
        nb::ui::PaintSkinLook(painter, QRect(QPoint(0, 0), form.size), form.background, assets);
        for (const nb::ui::SkinObjectDesc& object : form.objects) {
            for (const nb::ui::SkinLook* look : {&object.normal, &object.hover, &object.pressed})
                nb::ui::PaintSkinLook(painter, object.rect, *look, assets);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString error;
    QStringList faults;
    const auto file = nb::ui::ParseSkinFile(bytes, QString(), error, faults);
    if (file.has_value() != error.isEmpty()) __builtin_trap();
    if (file) {
        for (const nb::ui::SkinForm& form : file->forms) {
            if (form.size.isEmpty() || form.size.width() > nb::ui::kMaxSkinExtent ||
                form.size.height() > nb::ui::kMaxSkinExtent)
                __builtin_trap();
        }
        paintLooks(*file);
    }
    (void)nb::ui::DecodeSkinText(bytes);
    return 0;
}
