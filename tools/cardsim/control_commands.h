#pragma once
// The control language of the simulated card: one command line in, one
// answer line out ("OK ..." or "ERROR reason"), plus what the card sends.
#include "card_logic.h"

#include <chrono>
#include <string>
#include <string_view>

namespace nb::cardsim {

struct ControlOutcome {
    // What only the owner of the pty can do.
    enum class Action { None, Unplug, Plug, Wait, ClearLines, ListLines };
    std::string answer;
    std::string bytes;  // to send to the program, unprompted
    Action action = Action::None;
    std::string waitLine;
    std::chrono::milliseconds waitLimit{10000};
};

ControlOutcome RunControl(CardLogic& card, std::string_view line, CardLogic::Clock::time_point now);

// One line per command, for --help and the control command "help".
extern const char* const kControlHelp;

} // namespace nb::cardsim
