/*
 * Runs a second copy of the program beside an AppRun and collects its exit code and output. The
 * other helpers prepare the settings and environment for such a run, and read back what it stored
 * or printed.
 */
#include "remote_run.h"

#include <QProcess>

namespace nb::test {

Ran RunRequest(const AppRun& app, const QStringList& args) {
    QProcess copy;
    copy.setProcessEnvironment(app.environment());
    copy.start(QStringLiteral(NB3150_EXE), args);
    if (!copy.waitForStarted(10000)) return {-100, {}, "did not start"};
    if (!copy.waitForFinished(120000)) {
        copy.kill();
        // The second wait collects the killed process, so that QProcess is not destroyed while it
        // still runs.
        copy.waitForFinished(5000);
        return {-100, {}, "did not end"};
    }
    return {copy.exitCode(), copy.readAllStandardOutput().toStdString(), copy.readAllStandardError().toStdString()};
}

std::string SettingsWithFakePppd(const AppRun& app) {
    std::string settings = app.DefaultSettingsText();
    // The default text must contain MinSignalVar: otherwise find gives npos and insert throws
    // std::out_of_range.
    settings.insert(settings.find("MinSignalVar"), "PppdPath=" FAKE_PPPD_PATH "\n");
    return settings;
}

QProcessEnvironment CountedLinkEnvironment(const AppRun& app) {
    QProcessEnvironment env;
    const QString counters = QString::fromStdString(app.workdir()) + QStringLiteral("/link");
    env.insert("NB_FAKE_PPPD_SYSFS", counters);
    env.insert("NB3150_TEST_SYSFS", counters);
    return env;
}

std::vector<NetTimeRow> UsageRows(const AppRun& app) {
    const Result<std::vector<NetTimeRow>> rows = CNetTimeTable(app.workdir()).Rows();
    return rows ? rows.value() : std::vector<NetTimeRow>{};
}

bool HasLine(const std::string& text, const std::string& line) {
    // The newline put in front lets the very first line match too; a last line matches only if it
    // ends in a newline.
    return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

} // namespace nb::test
