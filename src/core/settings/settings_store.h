#pragma once
// The program's settings: an INI file whose sections are the two key paths
// and whose entries are the value names. The application section is read at
// start-up and written by SaveSettings; the net section is written by the
// installation only. The dial-up password does not live here (credentials.h).
#include "core/dialup/usage_plan.h"

#include <optional>
#include <string>
#include <vector>

namespace nb {

inline constexpr const char* kAppSection = "SOFTWARE\\LUMO\\NB-3150\\1.00.000";
inline constexpr const char* kNetSection = "SOFTWARE\\LUMO\\NB-3150\\1.00.000\\net";

struct Settings {
    // Application section.
    std::string loaded_skin;  // skin name as loaded; built the skin file paths
    std::string skin_path;    // skin name as currently set (saved)
    std::string ring_path;
    std::string sms_path;
    int MinSignalVar = 0;     // 0..31
    int CheckSignalVar = 0;   // 1..10 once loaded
    // Derived at load time from the program folder and loaded_skin.
    std::string main_skin_file;
    std::string sub_skin_file;
    // Added for this platform; absent entries keep these defaults.
    std::string PppdPath = "pppd";
    std::vector<std::string> UsbIds;  // "vvvv:pppp", matched without regard to case
    std::string Port;                 // overrides port discovery when set
    bool DesktopNotifications = true;
    UsagePlan usage;                  // the data plan and reconnecting
    bool AlwaysOnTop = true;          // the main window stays above other programs' windows

    // Net section (read only). The password is fetched when dialling.
    std::string EntryName;
    std::string UserName;
    std::string PhoneNumber;
    std::string DeviceType;
    std::string DeviceName;
};

// $XDG_CONFIG_HOME/lumo-nb3150/settings.ini, else ~/.config/lumo-nb3150/...
std::string DefaultSettingsPath();

// 1 when the net section and its five values were read, else 0. A
// "UserPassword" there is left for ReadDialPassword to fetch when dialling.
int LoadNetSettings(const std::string& file, Settings& settings);
// What keeps a settings file from being read at all, for the user's box
// when LoadNetSettings fails. nullopt: it reads (or is not there).
struct SettingsFileFault {
    enum class Kind { NotAFile, NoRight, Unreadable };
    Kind kind = Kind::Unreadable;
    std::string detail;  // the reader's words (an errno text, "too large")
};
std::optional<SettingsFileFault> FindSettingsFileFault(const std::string& file);
// 1 loaded (or no application section: defaults kept), 0 a value is missing
// or the file is damaged. The caller fills the signal history with
// MinSignalVar. programDir is the folder the skin paths are built under.
int LoadSettings(const std::string& file, const std::string& programDir, Settings& settings);
// 1 written (or no application section: nothing written), 0 failure.
// Every other section and entry of the file is kept as it was.
int SaveSettings(const std::string& file, const Settings& settings);

// The "UserPassword" an earlier installation left in the net section, read
// at the moment of asking. 1 found, 0 none.
int ReadLegacyPassword(const std::string& file, std::string& secret);

// What the installation wrote on a first start: the skin, the ring and
// message tones (full paths) and the account's user name.
struct InstalledChoices {
    std::string skin;
    std::string ringTone;
    std::string smsTone;
    std::string userName;
};

// Writes a complete settings file, mode 0600, from `choices`, the data
// number "#777" and the card's device; it holds no password. Only where no
// file is yet: a user's file, broken or not, is never replaced.
// 1 written, 0 not (a file is there, or it could not be written).
int WriteDefaultSettings(const std::string& file, const InstalledChoices& choices);

} // namespace nb
