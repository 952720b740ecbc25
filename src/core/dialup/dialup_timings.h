#pragma once
// The waits of a dial-up session. Tests shorten them.
#include "core/dialup/reconnect_schedule.h"

#include <chrono>

namespace nb {

struct DialupTimings {
    using ms = std::chrono::milliseconds;
    ms portCloseSettle{300};    // after closing the port, before dialling
    ms failurePause{2000};      // before reopening the port after a failure or hang-up
    ms cleanUpPause{1000};      // after hanging up a failed dial
    ms lostPause{50};           // after telling the user the connection dropped
    int reopenAttempts = 5;
    ms reopenRetry{3000};
    ms monitorInterval{5000};   // how often the connection's status is looked at
    // How long a hung-up connection may take to go; pppd gets SIGKILL well before.
    ms hangUpBound{15000};
    ms statusPollPause{20};
    int probeAttempts = 5;
    ms probeWait{5000};
    ms probeRetryPause{5000};
    int countAttempts = 3;
    ms countWait{10000};
    ReconnectTimings reconnect;
};

} // namespace nb
