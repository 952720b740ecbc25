/*
 * Reads through ReadRegularFile and turns its result into Qt types, counting a cut-off file as a
 * failure unless the first part is enough.
 */
#include "gui/shell/regular_file_qt.h"

#include "core/platform/regular_file.h"

#include <QFile>

#include <algorithm>

namespace nb {

std::optional<QByteArray> ReadRegularFileBytes(const QString& path, qint64 limit, QString* error, bool firstPart) {
    // A negative limit becomes 0 first; cast directly, -1 would turn into the largest size.
    const RegularFileRead r =
        ReadRegularFile(QFile::encodeName(path).toStdString(), static_cast<std::size_t>(std::max<qint64>(limit, 0)));
    QString why;
    if (!r.ok()) why = QString::fromStdString(r.error);
    else if (r.truncated && !firstPart) why = QStringLiteral("larger than %1 bytes").arg(limit);
    if (!why.isEmpty()) {
        if (error) *error = why;
        return std::nullopt;
    }
    return QByteArray::fromStdString(r.bytes);
}

} // namespace nb
