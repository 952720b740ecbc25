#pragma once
// The program against the simulated card program, each a child process in
// a folder of their own: the card driven through its control socket, the
// program through its command file, both watched through the program's
// event log and its database.
#include <chrono>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace nb::soak {

using namespace std::chrono_literals;

class SoakRig {
public:
    SoakRig();
    ~SoakRig();  // ends both children and removes the folder
    SoakRig(const SoakRig&) = delete;
    SoakRig& operator=(const SoakRig&) = delete;

    // Starts the card, then the program; true once the program is idle.
    bool Start(std::chrono::seconds limit);
    pid_t ProgramPid() const { return program_; }
    bool ProgramRunning();

    // One control command; its one-line answer ("OK ...", "ERROR ...").
    std::string Card(const std::string& line);
    // Has the program carry out one command line; true once it has.
    bool Feed(const std::string& line);

    std::vector<std::string> Events() const;
    int CountEvent(const std::string& line) const;
    bool WaitForEventCount(const std::string& line, int count, std::chrono::milliseconds limit) const;
    std::vector<std::string> Boxes() const;

    // The MobilePhone or Notes column of a table, in row order.
    std::vector<std::string> Column(const std::string& table, const std::string& column) const;

private:
    std::string path(const char* name) const;
    pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, const char* log);

    std::string dir_;
    pid_t card_ = -1;
    pid_t program_ = -1;
    int fed_ = 0;
};

// Polls `done` every 50 ms until it holds or `limit` has passed.
template <typename Done>
bool Until(Done done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

} // namespace nb::soak
