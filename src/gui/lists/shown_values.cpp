/*
 * Both functions turn a stored value into locale text and keep nothing between calls.
 */
#include "gui/lists/shown_values.h"

#include "core/store/stored_time.h"

#include <QDateTime>

namespace nb {

QString ShownTime(const std::string& stored, const QLocale& locale) {
    const std::optional<StoredTime> t = ParseStoredTime(stored);
    if (!t) return QString::fromStdString(stored);
    const QDateTime when(QDate(t->year, t->month, t->day), QTime(t->hour, t->minute, t->second));
    return locale.toString(when, QLocale::ShortFormat);
}

QString ShownVolume(std::int32_t bytes, const QLocale& locale) {
    constexpr double kKilo = 1024.0;
    // The cast turns a negative count into its unsigned value: -1 becomes 4294967295, which reads
    // as 4096.0 MB before digit grouping.
    const auto count = static_cast<std::uint32_t>(bytes);
    if (count < kKilo * kKilo) {
        // Rounded up, so a few bytes do not read as nothing.
        const auto kilobytes = static_cast<qulonglong>((count + 1023u) / 1024u);
        // So 1 byte gives 1 KB and 1025 bytes give 2 KB, while 0 stays 0 KB.
        return locale.toString(kilobytes) + QStringLiteral(" KB");
    }
    return locale.toString(count / (kKilo * kKilo), 'f', 1) + QStringLiteral(" MB");
}

} // namespace nb
