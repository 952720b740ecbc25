/*
 * Decides what a ring should cause from the time since the last rejection, the caller's number and
 * whether ringing has already started. OnRing only returns steps; the owner carries them out and
 * reports back through SoundStarted and NameFound, and EndRinging relies on that report.
 */
#include "core/hub/ring_tracker.h"

namespace nb {

std::string TrimCallerNumber(std::string_view raw) {
    constexpr std::string_view blanks = " \t\r\n";
    const auto first = raw.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    const auto last = raw.find_last_not_of(blanks);
    return std::string(raw.substr(first, last - first + 1));
}

// The grace also runs from construction. clock_ must stay declared before reference_, which calls
// it here.
CRingTracker::CRingTracker(Clock clock) : clock_(std::move(clock)), reference_(clock_()) {}

CRingTracker::RingSteps CRingTracker::OnRing(std::string_view rawNumber) {
    RingSteps steps;
    const bool afterGrace = graceOver();
    steps.ringing = afterGrace;
    const std::string number = TrimCallerNumber(rawNumber);
    // A ring without a number keeps the known caller, and a repeated number starts no second
    // lookup.
    if (!number.empty() && number != number_) {
        number_ = number;
        name_.clear();
        steps.lookUpName = true;
    }
    // A ring within the grace leaves started_ unset, so a later ring of the same call can still
    // start the sound.
    if (!started_ && afterGrace) {
        started_ = true;
        steps.startSound = true;
    }
    // The first ring of a call only arms the display; later ones show it.
    if (counter_ >= 1) steps.showHome = true;
    else ++counter_;
    return steps;
}

bool CRingTracker::NameFound(const std::string& number, const std::string& name) {
    if (number != number_) return false;
    name_ = name;
    return true;
}

bool CRingTracker::EndRinging() {
    started_ = false;
    if (!playing_) return false;
    playing_ = false;
    counter_ = 0;
    return true;
}

void CRingTracker::ClearCaller() {
    number_.clear();
    name_.clear();
}

} // namespace nb
