#pragma once
// How the history lists and their detail dialogs show what the tables hold:
// every time in the locale's short date and time, data volumes in KB or MB
// with the locale's digit grouping.
#include <QLocale>
#include <QString>
#include <cstdint>
#include <string>

namespace nb {

// A stored time text of any of the history forms; other text as it stands.
QString ShownTime(const std::string& stored, const QLocale& locale = {});

// A byte count as the usage records keep it: a 32-bit count that may have
// wrapped past the signed range, so it is read as unsigned.
QString ShownVolume(std::int32_t bytes, const QLocale& locale = {});

} // namespace nb
