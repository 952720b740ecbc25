/*
 * Runs the built program as a child process and lets a test watch it from outside. The constructor
 * prepares folders, the simulated card, its port link and working settings; Start then launches
 * the program with paths that all lead into the run's own folder. The program writes its events,
 * boxes and heartbeat to log files there, and the wait methods read these files afresh at each
 * look until the wanted line appears. Rows are read straight from the program's database.
 */
#include "app_run.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sstream>
#include <sys/stat.h>

namespace nb::test {
namespace {

// A file that is not there yet gives no lines, so polling may begin before the program has written
// anything. A half-written last line is returned as it stands and simply fails to match until a
// later look.
std::vector<std::string> readLines(const std::string& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

} // namespace

AppRun::AppRun(cardsim::CardState card) : card_(card) {
    EXPECT_TRUE(dir_.isValid());
    for (const char* sub : {"run", "cfg", "home", "data"}) QDir().mkpath(QString::fromStdString(path(sub)));
    // A runtime folder has to be open to its owner only; Qt complains about other permissions.
    chmod(path("run").c_str(), 0700);
    EXPECT_TRUE(card_.Start());
    std::string why;
    EXPECT_TRUE(card_.KeepLinkAt(PortPath(), why)) << why;
    WriteSettings(DefaultSettingsText());
}

// The program is stopped before the members go. They are destroyed in reverse order, process,
// card, then folder, so the files outlive both of their users.
AppRun::~AppRun() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(10000);
    }
}

std::string AppRun::path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)).toStdString(); }

std::string AppRun::PortPath() const { return path("card"); }

std::string AppRun::DatabasePath() const { return workdir() + "/db1.mdb"; }

std::string AppRun::DefaultSettingsText() const {
    const std::string work = workdir();
    return "[SOFTWARE\\LUMO\\NB-3150\\1.00.000]\n"
           "skin_path=经典\n"
           "ring_path=" + work + "/sound/ring/ring.wav\n"
           "sms_path=" + work + "/sound/sms/sms.wav\n"
           "MinSignalVar=5\n"
           "CheckSignalVar=3\n"
           "[SOFTWARE\\LUMO\\NB-3150\\1.00.000\\net]\n"
           "EntryName=NB-3150\n"
           "UserName=card\n"
           "PhoneNumber=#777\n"
           "DeviceType=modem\n"
           "DeviceName=LUMO CDMA2000 1x Voice Fax Modem\n";
}

void AppRun::WriteSettings(const std::string& text) {
    // The stream closes on return, so a program started next reads the complete file.
    std::ofstream out(SettingsPath(), std::ios::trunc);
    out << text;
}

QProcessEnvironment AppRun::environment() const {
    // Starts from the caller's environment; the entries below replace whatever it holds under the
    // same names.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", QString::fromStdString(path("home")));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(path("run")));
    env.insert("LANGUAGE", "zh_CN");  // the program's own texts, whatever the desktop's language
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(path("cfg")));
    env.insert("XDG_DATA_HOME", QString::fromStdString(path("data")));
    env.insert("NB3150_TEST_EVENT_LOG", QString::fromStdString(path("events.log")));
    env.insert("NB3150_TEST_MESSAGEBOX_LOG", QString::fromStdString(path("boxes.log")));
    env.insert("NB3150_TEST_HEARTBEAT_LOG", QString::fromStdString(path("heartbeat.log")));
    env.remove("NB3150_DEBUG");
    // No notices from test runs on the desktop of whoever runs them, and no
    // bus launched for them: without an address the bus library starts one
    // through the X display, forking the program, and a checked build's
    // allocator can hang in the child. A bus that is not there fails at once.
    env.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromStdString("unix:path=" + path("run") + "/no-bus"));
    return env;
}

void AppRun::Start(const QStringList& extraArgs, const QProcessEnvironment& extraEnv) {
    QProcessEnvironment env = environment();
    // Set only when shortened: 100ms is passed as "100", and RingQuiet then gives 5 * 100 = 500
    // ms. The program gets it with its environment, so a change after Start has no effect on it.
    if (ringSecond_ != 1s) env.insert("NB3150_TEST_RING_SECOND_MS", QString::number(ringSecond_.count()));
    // The test's own variables come last and so win over the defaults.
    for (const QString& key : extraEnv.keys()) env.insert(key, extraEnv.value(key));
    process_.setProcessEnvironment(env);
    // The program's error output appears among the test's own, which helps when a run fails.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList args{"--workdir", QString::fromStdString(workdir()), "--config",
                     QString::fromStdString(SettingsPath()), "--port", QString::fromStdString(PortPath())};
    process_.start(QStringLiteral(NB3150_EXE), args + extraArgs);
    // A failed ASSERT leaves only this method; the calling test carries on into its own waits.
    ASSERT_TRUE(process_.waitForStarted(10000));
}

int AppRun::RunSecondCopy(std::chrono::milliseconds limit) {
    QProcess second;
    // The second copy gets the plain environment, without a shortened ring second or the extra
    // variables given to Start.
    second.setProcessEnvironment(environment());
    second.start(QStringLiteral(NB3150_EXE),
                 {"--workdir", QString::fromStdString(workdir()), "--config",
                  QString::fromStdString(SettingsPath()), "--port", QString::fromStdString(PortPath())});
    if (!second.waitForStarted(10000)) return -100;
    if (!second.waitForFinished(static_cast<int>(limit.count()))) {
        // A copy that hangs must not outlive the call, or it would stay on in the run's folder.
        second.kill();
        second.waitForFinished(5000);
        return -100;
    }
    return second.exitCode();
}

std::vector<std::string> AppRun::Events() const { return readLines(path("events.log")); }
std::vector<std::string> AppRun::Boxes() const { return readLines(path("boxes.log")); }

int AppRun::WorstLatenessMs() const {
    const auto lines = readLines(path("heartbeat.log"));
    // atoi stops at the first non-digit, so "312 after [card back]" gives 312.
    return lines.empty() ? -1 : std::atoi(lines.front().c_str());
}

std::string AppRun::WorstLatenessAfter() const {
    const auto lines = readLines(path("heartbeat.log"));
    if (lines.empty()) return {};
    const auto space = lines.front().find(' ');
    // What follows the first space is the event part: "312 after [card back]" gives "after [card
    // back]".
    return space == std::string::npos ? std::string() : lines.front().substr(space + 1);
}

void AppRun::RestartHeartbeat() const {
    const QString file = QString::fromStdString(path("heartbeat.log"));
    QFile::remove(file);
    // Written again by the first beat after the window has started over, or
    // by one later than all before: either way, of a beat after the removal.
    PollUntil([&] { return QFile::exists(file); }, 5s);
}

int AppRun::CountEvent(const std::string& line) const {
    int n = 0;
    // The whole line has to match; each match adds 1.
    for (const auto& e : Events()) n += e == line;
    return n;
}

// Counts from the start of the log, so an event that has already happened satisfies it at once. To
// wait for a repeat, take CountEvent first and ask WaitForEventCount for one more.
bool AppRun::WaitForEvent(const std::string& line, std::chrono::milliseconds limit) const {
    return WaitForEventCount(line, 1, limit);
}

bool AppRun::WaitForEventCount(const std::string& line, int count, std::chrono::milliseconds limit) const {
    return PollUntil([&] { return CountEvent(line) >= count; }, limit);
}

bool AppRun::WaitForRows(const std::string& table, std::size_t count, std::chrono::milliseconds limit) const {
    // Until the database and the table exist NumbersIn returns nothing, which just keeps the wait
    // going.
    return PollUntil([&] { return NumbersIn(DatabasePath(), table).size() >= count; }, limit);
}

bool AppRun::WaitForBox(const std::string& text, std::chrono::milliseconds limit) const {
    return PollUntil(
        [&] {
            for (const auto& b : Boxes())
                if (b == text) return true;
            return false;
        },
        limit);
}

bool AppRun::WaitForCardLine(const std::string& line, std::chrono::milliseconds limit) {
    return card_.WaitForLine(line, limit);
}

void AppRun::Kill() {
    process_.kill();
    process_.waitForFinished(10000);
}

int AppRun::WaitForExit(std::chrono::milliseconds limit) {
    if (!process_.waitForFinished(static_cast<int>(limit.count()))) return -100;
    // -200 stands for a crash or a killing signal, where the exit code has no meaning; -100 for a
    // wait that failed.
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -200;
}

std::vector<std::string> NumbersIn(const std::string& databasePath, const std::string& table) {
    std::vector<std::string> numbers;
    sqlite3* db = nullptr;
    // Read-only, so looking too early cannot create an empty database in the program's place.
    if (sqlite3_open_v2(databasePath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it must be closed too.
        sqlite3_close(db);
        return numbers;
    }
    // The program may be writing at the same moment; wait up to 5 seconds for its lock rather than
    // fail at once.
    sqlite3_busy_timeout(db, 5000);
    // The table name is one of the fixed six, never outside input.
    const std::string sql = "SELECT MobilePhone FROM " + table + " ORDER BY rowid";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(st, 0);
            // A NULL number becomes an empty string, so the row still counts. The text is copied
            // because SQLite's pointer lasts only until the next step.
            numbers.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
    }
    // If the statement could not be prepared `st` is still null, which finalize accepts.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return numbers;
}

} // namespace nb::test
