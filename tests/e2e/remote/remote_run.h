#pragma once
// Another start of the built program on the same desktop as an AppRun, as
// from a terminal, with what it printed.
#include "../app/app_run.h"

#include <QStringList>
#include <string>

namespace nb::test {

struct Ran {
    int code;  // -100: it did not start or end in time
    std::string out, err;
};

Ran RunRequest(const AppRun& app, const QStringList& args);
// The settings of a working installation whose pppd is the tests' stand-in.
std::string SettingsWithFakePppd(const AppRun& app);
// `text` holds `line` as one whole line.
bool HasLine(const std::string& text, const std::string& line);

} // namespace nb::test
