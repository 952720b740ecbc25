/*
 * Reads the start of a skin's description file and decodes it as UTF-8 or, failing that, as GBK.
 */
#include "gui/skin/skin_tip.h"

#include "gui/shell/regular_file_qt.h"
#include "core/platform/text_codec.h"

#include <QStringDecoder>

namespace nb::ui {

QString DecodeSkinText(const QByteArray& bytes) {
    // A byte order mark settles the encoding, so GBK is not tried after it; its 3 bytes are not
    // part of the text.
    if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    // One bad sequence sends the whole text to GBK. The GBK bytes C4 E3 show why this works: C4
    // opens a two-byte UTF-8 sequence, but E3 cannot continue it.
    if (!utf8.hasError()) return text;
    return QString::fromStdString(GbkToUtf8(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()))));
}

std::optional<QString> ReadSkinTip(const QString& path) {
    // A description is a paragraph; a huge file is read no further than this.
    constexpr qint64 kMaxTipBytes = 64 * 1024;
    const std::optional<QByteArray> bytes = ReadRegularFileBytes(path, kMaxTipBytes, nullptr, /*firstPart=*/true);
    if (!bytes) return std::nullopt;
    return DecodeSkinText(*bytes);
}

} // namespace nb::ui
