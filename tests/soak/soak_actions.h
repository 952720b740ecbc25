#pragma once
// What happens to the program during the soak, one random action at a
// time: the card rings and the caller gives up, a message arrives, the user
// reads one, sends one or places a call. Each action waits for its outcome
// and keeps what the database must hold at the end.
#include "soak_rig.h"

#include <random>
#include <string>
#include <vector>

namespace nb::soak {

class SoakActions {
public:
    SoakActions(SoakRig& rig, unsigned seed) : rig_(rig), random_(seed) {}

    // One action picked at random; false (with failure()) when it went wrong.
    bool RunOne();
    // Reads every message still on the card.
    bool ReadAll();

    const std::string& failure() const { return failure_; }
    int count() const { return count_; }

    std::vector<std::string> missed;    // caller numbers, in order
    std::vector<std::string> received;  // message texts, in order of arrival
    std::vector<std::string> sent;      // recipient numbers
    std::vector<std::string> dialled;   // dialled numbers

private:
    bool MissedCall();
    bool IncomingMessage();
    bool ReadMessage();
    bool SendMessage();
    bool Call();

    bool WaitIdle();
    bool GoHome();
    bool Fail(const std::string& why);
    std::string Unique(const char* prefix);

    SoakRig& rig_;
    std::mt19937 random_;
    std::string failure_;
    int count_ = 0;
    int serial_ = 0;
    std::chrono::steady_clock::time_point lastMissed_{};
};

} // namespace nb::soak
