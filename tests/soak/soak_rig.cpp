/*
 * Runs a card simulator and the program under test as two child processes that share one temporary
 * folder, and reads what they leave there. The constructor lays out the folder and its settings,
 * Start launches the card and then the program, and the destructor ends both before deleting the
 * folder. Commands reach the card over a Unix socket and the program through an appended text
 * file. Results come back by rereading log files and the program's SQLite database, so waiting
 * here means polling files until a count is reached.
 */
#include "soak_rig.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace nb::soak {
namespace {

// A file that does not exist yet gives an empty list, so callers can poll a log before its writer
// has created it.
std::vector<std::string> readLines(const std::string& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Asks with SIGTERM, then checks 100 times at 50 ms, about 5 seconds, before SIGKILL. Setting pid
// to -1 makes a second call return at once, and the guard keeps kill from getting 0 or -1, which
// would signal a whole group of processes.
void endChild(pid_t& pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int k = 0; k < 100; ++k) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        std::this_thread::sleep_for(50ms);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

} // namespace

SoakRig::SoakRig() {
    const char* tmp = std::getenv("TMPDIR");
    // mkdtemp replaces the six X's in place, so the template must be a writable string, and dir_
    // is taken from it only afterwards. An empty TMPDIR counts as unset.
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/nb3150-soak.XXXXXX";
    if (!mkdtemp(templ.data())) throw std::runtime_error("no temporary folder");
    dir_ = templ;
    for (const char* sub : {"run", "cfg", "home", "data"}) std::filesystem::create_directories(path(sub));
    // This folder becomes XDG_RUNTIME_DIR, which by its specification only its owner may access.
    std::filesystem::permissions(path("run"), std::filesystem::perms::owner_all);
    std::ofstream(path("commands")).flush();
    const std::string work = path("work");
    std::ofstream(path("settings.ini")) << "[SOFTWARE\\LUMO\\NB-3150\\1.00.000]\n"
                                           "skin_path=经典\n"
                                           "ring_path=" << work << "/sound/ring/ring.wav\n"
                                        << "sms_path=" << work << "/sound/sms/sms.wav\n"
                                        << "MinSignalVar=5\nCheckSignalVar=3\n"
                                           "[SOFTWARE\\LUMO\\NB-3150\\1.00.000\\net]\n"
                                           "EntryName=NB-3150\nUserName=card\nPhoneNumber=#777\n"
                                           "DeviceType=modem\nDeviceName=LUMO CDMA2000 1x Voice Fax Modem\n";
}

SoakRig::~SoakRig() {
    endChild(program_);
    endChild(card_);
    // With an error_code, remove_all reports a failure there instead of throwing out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

std::string SoakRig::path(const char* name) const { return dir_ + "/" + name; }

pid_t SoakRig::spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, const char* log) {
    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> all;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        // An inherited entry is dropped when the caller sets the same name, so no name appears
        // twice: HOME=/root goes when env holds HOME=<dir>/home. Comparing with the "=" included
        // keeps HOME from matching HOMEPAGE. An inherited NB3150_DEBUG is dropped in any case.
        bool replaced = name == "NB3150_DEBUG";
        for (const auto& mine : env) replaced = replaced || mine.rfind(name + "=", 0) == 0;
        if (!replaced) all.push_back(entry);
    }
    all.insert(all.end(), env.begin(), env.end());
    // Pointers are taken only once the list is complete, because growing the vector could move the
    // strings and leave earlier pointers dangling.
    for (const auto& e : all) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    const std::string logFile = path(log);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    // File actions run in the order they were added, so stdout is already the log when stderr is
    // made a copy of it.
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    // posix_spawn returns its error number directly and does not report through errno.
    return rc == 0 ? pid : -1;
}

bool SoakRig::Start(std::chrono::seconds limit) {
    card_ = spawn({NB3150_CARDSIM_EXE, "--link", path("card"), "--control", path("card.ctl")}, {}, "card.log");
    // The card has to answer first, since the program is given its link as the port. Until its
    // control socket accepts, Card yields "ERROR no answer", which simply keeps the poll going.
    if (card_ <= 0 || !Until([&] { return Card("state").rfind("OK", 0) == 0; }, 10s)) return false;
    program_ = spawn({NB3150_EXE, "--workdir", path("work"), "--config", path("settings.ini"), "--port", path("card")},
                     {"QT_QPA_PLATFORM=offscreen", "HOME=" + path("home"), "XDG_RUNTIME_DIR=" + path("run"),
                      "XDG_CONFIG_HOME=" + path("cfg"), "XDG_DATA_HOME=" + path("data"),
                      "NB3150_TEST_EVENT_LOG=" + path("events.log"),
                      "NB3150_TEST_MESSAGEBOX_LOG=" + path("boxes.log"),
                      "NB3150_TEST_COMMANDS=" + path("commands")},
                     "program.log");
    return program_ > 0 && WaitForEventCount("activity 10", 1, limit);
}

bool SoakRig::ProgramRunning() {
    // waitpid gives 0 only while the child still runs. An ended child gives its pid, and one
    // already reaped gives -1, so both read as not running.
    return program_ > 0 && waitpid(program_, nullptr, WNOHANG) == 0;
}

std::string SoakRig::Card(const std::string& line) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = path("card.ctl");
    // The address was zeroed and one byte is held back, so the path stays terminated.
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    std::string answer;
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        const std::string request = line + "\n";
        if (write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
            char c = 0;
            while (read(fd, &c, 1) == 1 && c != '\n') answer += c;
        }
    }
    if (fd >= 0) close(fd);
    // A failed connection, a short write and an empty reply all end up as this one error text.
    return answer.empty() ? "ERROR no answer" : answer;
}

bool SoakRig::Feed(const std::string& line) {
    std::ofstream(path("commands"), std::ios::app) << line << '\n';
    // The log is never cleared, so the wait compares totals: the third Feed waits for three events
    // that begin with "feed", whatever text follows.
    ++fed_;
    const bool carried = Until(
        [&] {
            int seen = 0;
            for (const auto& e : Events()) seen += e.rfind("feed", 0) == 0;
            return seen >= fed_;
        },
        20s);
    // The total alone would accept an event for different text, so the exact line must be in the
    // log as well.
    return carried && CountEvent("feed " + line) > 0;
}

std::vector<std::string> SoakRig::Events() const { return readLines(path("events.log")); }
std::vector<std::string> SoakRig::Boxes() const { return readLines(path("boxes.log")); }

int SoakRig::CountEvent(const std::string& line) const {
    int n = 0;
    // Whole lines are compared, so "activity 10" does not count "activity 100".
    for (const auto& e : Events()) n += e == line;
    return n;
}

bool SoakRig::WaitForEventCount(const std::string& line, int count, std::chrono::milliseconds limit) const {
    return Until([&] { return CountEvent(line) >= count; }, limit);
}

std::vector<std::string> SoakRig::Column(const std::string& table, const std::string& column) const {
    std::vector<std::string> values;
    sqlite3* db = nullptr;
    const std::string file = path("work") + "/db1.mdb";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        // The program may be writing at the same time, so a locked database is retried for up to 5
        // seconds.
        sqlite3_busy_timeout(db, 5000);
        // Table and column are the soak's own fixed names.
        const std::string sql = "SELECT " + column + " FROM " + table + " ORDER BY rowid";
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW) {
                const auto* text = sqlite3_column_text(st, 0);
                // A NULL value becomes an empty string, which keeps one entry for each row.
                values.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
            }
        sqlite3_finalize(st);
    }
    // SQLite usually hands back a handle even when opening fails, so closing is done on both
    // paths.
    sqlite3_close(db);
    return values;
}

} // namespace nb::soak
