#pragma once
// The ringing cycle of an incoming call: who is calling, whether the ring
// sound runs, and the quiet spells after start-up, a rejected call and a
// missed call. Plain logic on a seconds clock so that tests can move time.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace nb {

class CRingTracker {
public:
    using Clock = std::function<std::int64_t()>;  // wall clock, whole seconds

    // What the window does for one UM_RING.
    struct RingSteps {
        bool ringing = false;     // activity state becomes ringing
        bool startSound = false;  // start the looping ring sound now
        bool showHome = false;    // refresh the caller display
        bool lookUpName = false;  // a new caller: find the name for callerNumber()
    };

    explicit CRingTracker(Clock clock);

    // Rings of the 4 s after a missed call are dropped unseen.
    bool QuietAfterMissed() const { return clock_() - missedAt_ <= 4; }
    // `rawNumber` is the caller text as the card sent it (may be empty).
    RingSteps OnRing(std::string_view rawNumber);
    // The name found for `number`; false when the caller has changed since.
    bool NameFound(const std::string& number, const std::string& name);
    void SoundStarted(bool playing) { playing_ = playing; }

    // Ends the ringing (answer, reject, missed call). True when the ring
    // sound was playing and must be stopped.
    bool EndRinging();
    void ClearCaller();
    // Rings in the next 3 s after a rejection neither ring nor enter ringing.
    void RestartGrace() { reference_ = clock_(); }
    void StartMissedQuiet() { missedAt_ = clock_(); }

    const std::string& callerNumber() const { return number_; }
    const std::string& callerName() const { return name_; }
    bool ringStarted() const { return started_; }
    bool ringPlaying() const { return playing_; }
    int ringCounter() const { return counter_; }

private:
    bool graceOver() const { return clock_() - reference_ > 3; }

    Clock clock_;
    std::int64_t reference_;
    std::int64_t missedAt_ = INT64_MIN / 2;
    std::string number_;
    std::string name_;
    bool started_ = false;
    bool playing_ = false;
    int counter_ = 0;
};

// The number without the blanks the caller-id line puts around it.
std::string TrimCallerNumber(std::string_view raw);

} // namespace nb
