#pragma once
// ReadRegularFile for the Qt side: a path as Qt holds it, the bytes as Qt
// takes them.
#include <QByteArray>
#include <QString>
#include <optional>

namespace nb {

// The file's bytes, or nothing with `error` saying why: missing, not a
// regular file, unreadable, or longer than `limit` (unless `firstPart`,
// which takes the first `limit` bytes of a longer one).
std::optional<QByteArray> ReadRegularFileBytes(const QString& path, qint64 limit, QString* error = nullptr,
                                               bool firstPart = false);

} // namespace nb
