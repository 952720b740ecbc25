#pragma once
// --simulate: the simulated card runs inside the program and is its card,
// with a demo program folder and demo settings of their own, so the whole
// program can be seen working without the hardware.
#include <memory>
#include <string>

namespace nb::cardsim {
class SimCard;
}

namespace nb {

class CSimulatedCard {
public:
    CSimulatedCard();
    ~CSimulatedCard();

    // Plugs the card in with one stored message waiting; false when no
    // pseudo-terminal could be opened.
    bool Start();
    std::string PortPath() const;
    // A command of the card's control language ("ring 10086", "unplug").
    std::string Control(const std::string& line);
    bool Plugged() const;

    // Beside the real ones, so a demonstration never touches them.
    static std::string DemoProgramFolder();
    static std::string DemoSettingsFile();
    // Writes demo settings unless the file exists; false when it cannot.
    static bool PrepareDemoSettings(const std::string& file, const std::string& programDir);

private:
    std::unique_ptr<cardsim::SimCard> card_;
    std::string linkFolder_;  // private to this user; holds the link to the card
};

} // namespace nb
