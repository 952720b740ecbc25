#pragma once
// The built program against the simulated card, as the application tests
// run it, with what fault tests need besides: a command file that works its
// windows, a database seeded with rows that must outlive the fault, and a
// look at the file afterwards.
#include "../app/app_run.h"

#include <QTemporaryDir>
#include <string>

struct sqlite3;

namespace nb::test {

inline const std::string kPortLost = "通信端口已经失效！请插回上网卡";

class FaultRun {
public:
    explicit FaultRun(cardsim::CardState card = {});

    // Seeds the database, then starts the program with the command file.
    void Start(const QStringList& extraArgs = {}, QProcessEnvironment extraEnv = {});
    // Settings in a folder of their own (passed with --config), so that a
    // test can take the folder away; call before Start. Returns the folder.
    std::string SettingsInOwnFolder();
    // The card rings and the caller gives up: a missed call the program
    // looks up and records.
    void MissedCall(const std::string& number);

    // Has the program carry out one command line ("click SMS_SEND", ...)
    // and waits until it has.
    bool Feed(const std::string& line);

    // The checks of a usable card (at start-up and at each return) have
    // gone on to count its messages `cards` times, and the window is idle.
    bool WaitBackAtIdle(int cards, std::chrono::milliseconds limit);
    // The program's threads and open descriptors, the least seen in a
    // second: a signal poll's passing worker is no leak. Qt's pooled
    // workers, and the wake-up descriptor each holds, are left out: the pool
    // bounds them and ends each 30 s after its last job, whatever the
    // program does. So are the database's connections: each thread that has
    // used the store keeps one, whichever worker the pool gave the job to.
    int SettledThreads() const;
    int SettledDescriptors() const;
    int StoreConnections() const;
    int Threads() const;

    // The seeded rows are all there, and SQLite finds the file sound.
    void ExpectSeededRowsIntact() const;
    // The program's milestones, boxes and the card's lines, for a failure's message.
    std::string Trace();

    AppRun& app() { return app_; }
    cardsim::SimCard& card() { return app_.card(); }

private:
    AppRun app_;
    QTemporaryDir extra_;
    std::string commands_;
    std::string settingsFile_;
    int fed_ = 0;
};

// Holds db1.mdb as another program would: an exclusive lock that every
// connection of the program waits out its busy time for, and fails.
class OtherProgramsLock {
public:
    explicit OtherProgramsLock(const std::string& databasePath);
    ~OtherProgramsLock() { Release(); }
    OtherProgramsLock(const OtherProgramsLock&) = delete;
    OtherProgramsLock& operator=(const OtherProgramsLock&) = delete;
    void Release();

private:
    sqlite3* db_ = nullptr;
};

// "ok" for a sound file; else SQLite's findings or why it could not look.
std::string IntegrityCheck(const std::string& databasePath);

} // namespace nb::test
