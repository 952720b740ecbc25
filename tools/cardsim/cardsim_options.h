#pragma once
// The command line of nb3150-cardsim. The card's initial state is given as
// control commands so that both ways of setting it check values alike.
#include <optional>
#include <string>
#include <vector>

namespace nb::cardsim {

struct CardsimOptions {
    std::string linkPath;
    std::string controlPath;
    std::vector<std::string> setup;  // control commands applied before the card is plugged in
    bool help = false;
};

// Nothing, with `error` set, when an option is unknown or lacks its value.
std::optional<CardsimOptions> ParseCardsimOptions(const std::vector<std::string>& args, std::string& error);
std::string CardsimUsage();

} // namespace nb::cardsim
