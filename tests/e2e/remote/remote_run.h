#pragma once
// Another start of the built program on the same desktop as an AppRun, as
// from a terminal, with what it printed.
#include "../app/app_run.h"
#include "core/store/net_time_table.h"

#include <QProcessEnvironment>
#include <QStringList>
#include <string>
#include <vector>

namespace nb::test {

struct Ran {
    int code;  // -100: it did not start or end in time
    std::string out, err;
};

Ran RunRequest(const AppRun& app, const QStringList& args);
// The settings of a working installation whose pppd is the tests' stand-in.
std::string SettingsWithFakePppd(const AppRun& app);
// The stand-in's counters in the run's folder, where the program reads them.
QProcessEnvironment CountedLinkEnvironment(const AppRun& app);
// net_time_record of the run's db1.mdb; empty when it cannot be read.
std::vector<NetTimeRow> UsageRows(const AppRun& app);
// `text` holds `line` as one whole line.
bool HasLine(const std::string& text, const std::string& line);

} // namespace nb::test
