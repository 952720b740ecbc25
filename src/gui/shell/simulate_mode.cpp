/*
 * Owns the simulated card and names the folder and settings file of a demonstration. Start makes a
 * temporary folder and has the card keep a link in it; PortPath names that link, so it means
 * something only after Start has made the folder.
 */
#include "gui/shell/simulate_mode.h"

#include "cardsim/sim_card.h"
#include "core/settings/program_folder.h"
#include "core/settings/settings_store.h"

#include <QCoreApplication>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace nb {
namespace fs = std::filesystem;

CSimulatedCard::CSimulatedCard() : card_(std::make_unique<cardsim::SimCard>()) {}

CSimulatedCard::~CSimulatedCard() {
    // The card must go first: rmdir removes only an empty folder.
    card_.reset();  // takes its link away
    if (!linkFolder_.empty()) ::rmdir(linkFolder_.c_str());
}

bool CSimulatedCard::Start() {
    // The card pulled and put back from the menu comes back under a new
    // pty; the program follows a link of its own to it.
    std::string folder = (fs::temp_directory_path() / "nb3150-card-XXXXXX").string();
    // mkdtemp writes the folder's final name over the X's in place, hence the mutable buffer.
    if (!::mkdtemp(folder.data())) return false;
    // Set before the card starts, since PortPath builds on it and the destructor removes the
    // folder even when a later step fails.
    linkFolder_ = folder;
    std::string why;
    if (!card_->Start() || !card_->KeepLinkAt(PortPath(), why)) return false;
    cardsim::StoredMessage welcome;
    welcome.number = "10086";
    welcome.text =
        QCoreApplication::translate("CSimulatedCard", "欢迎使用 LUMO NB-3150！这是模拟卡上的一条短信。").toStdString();
    card_->Store(welcome);
    return true;
}

std::string CSimulatedCard::PortPath() const { return linkFolder_ + "/card"; }

std::string CSimulatedCard::Control(const std::string& line) { return card_->Control(line); }

bool CSimulatedCard::Plugged() const { return card_->Plugged(); }

std::string CSimulatedCard::DemoProgramFolder() { return DefaultProgramFolder() + "-demo"; }

std::string CSimulatedCard::DemoSettingsFile() {
    return (fs::path(DefaultSettingsPath()).parent_path() / "demo-settings.ini").string();
}

bool CSimulatedCard::PrepareDemoSettings(const std::string& file, const std::string& programDir) {
    std::error_code ec;
    // The link itself is looked at, not its target, so even a dangling link counts as existing and
    // is left alone.
    if (fs::exists(fs::symlink_status(file, ec))) return true;
    InstalledChoices choices = FirstInstalledChoices(programDir);
    choices.userName = "card";
    return WriteDefaultSettings(file, choices) == 1;
}

} // namespace nb
