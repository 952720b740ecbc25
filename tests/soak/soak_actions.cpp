/*
 * Drives the program through random actions and, except when a message merely arrives, waits for
 * the outcome. Commands go through the rig to the card or to the program's input; results are read
 * back from the event trace and the database columns. Numbers and texts carry a running serial, so
 * a stored row can be matched to one action. A failed step leaves its reason through Fail and ends
 * the action with false, while the public lists collect the rows expected at the end.
 */
#include "soak_actions.h"

#include <algorithm>
#include <cstdio>

namespace nb::soak {
namespace {

constexpr auto kOutcome = 15s;
// The program lets rings pass for a few seconds after a missed call.
constexpr auto kAfterMissed = 6s;

bool contains(const std::vector<std::string>& values, const std::string& v) {
    return std::find(values.begin(), values.end(), v) != values.end();
}

} // namespace

bool SoakActions::Fail(const std::string& why) {
    failure_ = why;
    return false;
}

std::string SoakActions::Unique(const char* prefix) {
    char digits[16];
    // With the prefix "13900" and serial 7 this gives "13900000007"; the one counter is shared by
    // all prefixes.
    std::snprintf(digits, sizeof digits, "%06d", ++serial_);
    return prefix + std::string(digits);
}

bool SoakActions::WaitIdle() {
    const bool idle = Until(
        [&] {
            const auto events = rig_.Events();
            // Searched from the newest event back, so only the latest activity decides and an
            // older "activity 10" does not pass for idle.
            for (auto it = events.rbegin(); it != events.rend(); ++it)
                if (it->rfind("activity ", 0) == 0) return *it == "activity 10";
            return false;
        },
        kOutcome);
    return idle || Fail("the program did not come back to idle");
}

bool SoakActions::GoHome() { return WaitIdle() && (rig_.Feed("click M_CLOSE") || Fail("no way home")); }

bool SoakActions::RunOne() {
    ++count_;
    // A ring too soon after a missed call would be let pass and never recorded, so RunOne then
    // delivers a message instead.
    const bool ringAllowed = std::chrono::steady_clock::now() - lastMissed_ > kAfterMissed;
    switch (std::uniform_int_distribution<int>(0, 4)(random_)) {
    case 0: return ringAllowed ? MissedCall() : IncomingMessage();
    case 1: return IncomingMessage();
    case 2: return ReadMessage();
    case 3: return SendMessage();
    default: return Call();
    }
}

bool SoakActions::MissedCall() {
    if (!WaitIdle()) return false;
    const std::string number = Unique("13900");
    // Counted before the first ring, so the wait below needs a new event and not one left by an
    // earlier call.
    const int ringing = rig_.CountEvent("activity 7");
    const int rings = std::uniform_int_distribution<int>(1, 3)(random_);
    for (int k = 0; k < rings; ++k) {
        if (rig_.Card("ring " + number).rfind("OK", 0) != 0) return Fail("the card would not ring");
        // Only the first ring is waited for; the later ones belong to the same call.
        if (k == 0 && !rig_.WaitForEventCount("activity 7", ringing + 1, kOutcome)) return Fail("no ringing for " + number);
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(200, 1200)(random_)));
    }
    if (rig_.Card("missed").rfind("OK", 0) != 0) return Fail("the card would not miss the call");
    lastMissed_ = std::chrono::steady_clock::now();
    missed.push_back(number);
    const bool stored = Until([&] { return contains(rig_.Column("phone_recept_no", "MobilePhone"), number); }, kOutcome);
    return stored || Fail("missed call " + number + " not recorded");
}

bool SoakActions::IncomingMessage() {
    const std::string text = Unique("soak message ");
    if (rig_.Card("sms 10659 " + text).rfind("OK", 0) != 0) return Fail("the card would not take a message");
    // Noted on arrival, though the row appears only once ReadMessage has had the program read it.
    received.push_back(text);
    return true;
}

bool SoakActions::ReadMessage() {
    // With an empty card there is nothing to read, so a message is delivered for a later read.
    if (rig_.Card("count") == "OK 0") return IncomingMessage();
    // Taken before the page opens, since the new row is recognised by the column growing.
    const std::size_t before = rig_.Column("sms_get", "Notes").size();
    if (!GoHome() || !rig_.Feed("click SMS_GET_READ")) return Fail("could not open the read page");
    const bool read = Until([&] { return rig_.Column("sms_get", "Notes").size() > before; }, kOutcome);
    return read || Fail("a stored message was not read");
}

bool SoakActions::ReadAll() {
    // The limit of 200 ends the loop even if the card never empties; the count asked afterwards
    // decides the result.
    for (int k = 0; k < 200 && rig_.Card("count") != "OK 0"; ++k)
        if (!ReadMessage()) return false;
    return rig_.Card("count") == "OK 0" || Fail("messages left on the card");
}

bool SoakActions::SendMessage() {
    const std::string number = Unique("13800");
    if (!GoHome()) return false;
    for (const std::string& line : {std::string("click SMS_SEND"), "type 1000 " + number,
                                    std::string("type 1001 浸泡测试 ") + number, std::string("click 1002")})
        if (!rig_.Feed(line)) return Fail("could not " + line);
    sent.push_back(number);
    const bool stored = Until([&] { return contains(rig_.Column("sms_send", "MobilePhone"), number); }, kOutcome);
    return stored || Fail("sent message to " + number + " not recorded");
}

bool SoakActions::Call() {
    const std::string number = Unique("1860");
    if (!GoHome()) return false;
    for (const std::string& line : {std::string("click PHONE_CALL"), "type 1000 " + number, std::string("click 1016")})
        if (!rig_.Feed(line)) return Fail("could not " + line);
    dialled.push_back(number);
    // The dial command must have reached the card before the far end can answer it.
    if (rig_.Card("wait 10000 at+cdv" + number).rfind("OK", 0) != 0) return Fail("the card was not dialled");
    if (rig_.Card("answer").rfind("OK", 0) != 0) return Fail("the far end could not answer");
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(300, 2000)(random_)));
    if (!rig_.Feed("click 1031")) return Fail("could not hang up");
    const bool stored = Until([&] { return contains(rig_.Column("phone_call", "MobilePhone"), number); }, kOutcome);
    return (stored && WaitIdle()) || Fail("call to " + number + " not recorded");
}

} // namespace nb::soak
