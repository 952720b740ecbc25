#pragma once
// The description text of a skin ("tip.txt"): UTF-8, or GBK as older skins have it.
#include <QString>
#include <optional>

namespace nb::ui {

std::optional<QString> ReadSkinTip(const QString& path);
// Bytes in UTF-8 when they are valid UTF-8, else GBK.
QString DecodeSkinText(const QByteArray& bytes);

} // namespace nb::ui
