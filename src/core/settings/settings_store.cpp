/*
 * Maps the settings file to and from the Settings struct. Loading and saving go through
 * ReadDocument, which takes a missing file for an empty document and an unreadable or damaged one
 * for a failure. SaveSettings reads the file again and sets just the application entries, so other
 * sections survive the rewrite, whereas WriteDefaultSettings builds a new document. The
 * application and net sections are loaded by separate calls; a stored password is fetched by a
 * third and is not put into Settings.
 */
#include "core/settings/settings_store.h"

#include "core/settings/config_file.h"
#include "core/settings/ini_document.h"
#include "core/settings/settings_conversions.h"
#include "core/platform/debug.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <pwd.h>
#include <unistd.h>

namespace nb {
namespace {

constexpr const char* kFolderName = "lumo-nb3150";

// nullopt: the file exists but cannot be read or is not an INI file. A
// missing file reads as an empty document.
std::optional<IniDocument> ReadDocument(const std::string& file, mode_t* mode = nullptr) {
    ConfigFileText read = ReadConfigFile(file, /*noFollow=*/false);
    if (read.status == ReadStatus::Missing) return IniDocument{};
    if (read.status != ReadStatus::Ok) return std::nullopt;
    // Set once the file was read; a missing file leaves the caller's 0, which SaveSettings takes
    // as no old mode.
    if (mode) *mode = read.mode;
    auto doc = IniDocument::Parse(read.text);
    if (!doc) DebugOut("settings: " + file + " is damaged");
    return doc;
}

// An entry that is there but empty counts as no password.
bool HoldsSecret(const IniDocument& doc) {
    auto password = doc.Get(kNetSection, "UserPassword");
    return password && !password->empty();
}

// Reads one value into `out`; false when it is missing.
bool ReadValue(const IniDocument& doc, const char* section, const char* name, std::string& out) {
    auto value = doc.Get(section, name);
    if (!value) return false;
    out = *value;
    return true;
}

// A value out of range is brought to the nearest one allowed.
void ReadUsagePlan(const IniDocument& doc, UsagePlan& u) {
    const auto number = [&](const char* name, int& out, int low, int high) {
        // A missing entry leaves the field as it was. Text without digits parses as 0 and is then
        // clamped, so a CycleStartDay of "x" becomes 1 and a DataLimitMB of "x" becomes 0.
        if (auto v = doc.Get(kAppSection, name)) out = std::clamp(ParseDecimal(*v), low, high);
    };
    number("CycleStartDay", u.cycleStartDay, 1, kMaxCycleStartDay);
    number("DataLimitMB", u.dataLimitMB, 0, kMaxDataLimitMB);
    number("TimeLimitHours", u.timeLimitHours, 0, kMaxTimeLimitHours);
    if (auto v = doc.Get(kAppSection, "DisconnectAtLimit")) u.disconnectAtLimit = ParseDecimal(*v) != 0;
    if (auto v = doc.Get(kAppSection, "Reconnect")) u.reconnect = ParseDecimal(*v) != 0;
}

void WriteUsagePlan(IniDocument& doc, const UsagePlan& u) {
    doc.Set(kAppSection, "CycleStartDay", std::to_string(u.cycleStartDay));
    doc.Set(kAppSection, "DataLimitMB", std::to_string(u.dataLimitMB));
    doc.Set(kAppSection, "TimeLimitHours", std::to_string(u.timeLimitHours));
    doc.Set(kAppSection, "DisconnectAtLimit", u.disconnectAtLimit ? "1" : "0");
    doc.Set(kAppSection, "Reconnect", u.reconnect ? "1" : "0");
}

void ReadPlatformExtras(const IniDocument& doc, Settings& s) {
    // An empty path keeps the default program, while an empty Port or UsbIds below is taken as it
    // stands and clears the field.
    if (auto v = doc.Get(kAppSection, "PppdPath"); v && !v->empty()) s.PppdPath = *v;
    if (auto v = doc.Get(kAppSection, "UsbIds")) s.UsbIds = SplitList(*v);
    if (auto v = doc.Get(kAppSection, "Port")) s.Port = *v;
    if (auto v = doc.Get(kAppSection, "DesktopNotifications")) s.DesktopNotifications = ParseDecimal(*v) != 0;
    ReadUsagePlan(doc, s.usage);
    if (auto v = doc.Get(kAppSection, "AlwaysOnTop")) s.AlwaysOnTop = ParseDecimal(*v) != 0;
}

void WriteAppSection(IniDocument& doc, const Settings& s) {
    doc.Set(kAppSection, "skin_path", s.skin_path);
    doc.Set(kAppSection, "ring_path", s.ring_path);
    doc.Set(kAppSection, "sms_path", s.sms_path);
    doc.Set(kAppSection, "CheckSignalVar", std::to_string(s.CheckSignalVar));
    doc.Set(kAppSection, "MinSignalVar", std::to_string(s.MinSignalVar));
    doc.Set(kAppSection, "PppdPath", s.PppdPath);
    doc.Set(kAppSection, "UsbIds", JoinList(s.UsbIds));
    doc.Set(kAppSection, "Port", s.Port);
    doc.Set(kAppSection, "DesktopNotifications", s.DesktopNotifications ? "1" : "0");
    WriteUsagePlan(doc, s.usage);
    doc.Set(kAppSection, "AlwaysOnTop", s.AlwaysOnTop ? "1" : "0");
}

} // namespace

std::string DefaultSettingsPath() {
    std::string base;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative path is passed over, here and for HOME below, since the file's place would then
    // depend on the working directory.
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/') {
            // Without a usable HOME the account's own entry decides; /tmp is left for a user id
            // that has none.
            const passwd* pw = getpwuid(getuid());
            home = pw ? pw->pw_dir : "/tmp";
        }
        base = std::string(home) + "/.config";
    }
    return base + "/" + kFolderName + "/settings.ini";
}

int LoadNetSettings(const std::string& file, Settings& s) {
    mode_t mode = 0;
    auto doc = ReadDocument(file, &mode);
    if (!doc || !doc->HasSection(kNetSection)) return 0;
    // Every value is attempted, even after one is missing.
    bool all = ReadValue(*doc, kNetSection, "EntryName", s.EntryName);
    // The read stands left of "&& all", since the other order would skip it once a value was
    // missing.
    all = ReadValue(*doc, kNetSection, "UserName", s.UserName) && all;
    all = ReadValue(*doc, kNetSection, "PhoneNumber", s.PhoneNumber) && all;
    all = ReadValue(*doc, kNetSection, "DeviceType", s.DeviceType) && all;
    all = ReadValue(*doc, kNetSection, "DeviceName", s.DeviceName) && all;
    if (HoldsSecret(*doc)) WarnIfReadableByOthers(file, mode);
    return all ? 1 : 0;
}

std::optional<SettingsFileFault> FindSettingsFileFault(const std::string& file) {
    const ConfigFileText read = ReadConfigFile(file, /*noFollow=*/false);
    if (read.status != ReadStatus::Failed) return std::nullopt;
    SettingsFileFault fault;
    fault.detail = read.error;
    // errorNumber 0 marks a failure that no errno explains; an error that fits neither test keeps
    // the default kind, Unreadable.
    if (read.errorNumber == 0) fault.kind = SettingsFileFault::Kind::NotAFile;
    if (read.errorNumber == EACCES || read.errorNumber == EPERM) fault.kind = SettingsFileFault::Kind::NoRight;
    return fault;
}

int ReadLegacyPassword(const std::string& file, std::string& secret) {
    auto doc = ReadDocument(file);
    if (!doc || !HoldsSecret(*doc)) return 0;
    // HoldsSecret has just found this entry in the same document, so the optional holds a value.
    secret = *doc->Get(kNetSection, "UserPassword");
    return 1;
}

int LoadSettings(const std::string& file, const std::string& programDir, Settings& s) {
    auto doc = ReadDocument(file);
    if (!doc) return 0;
    // A missing file ends here as well, read as an empty document: the caller's defaults stay and
    // the load counts as done.
    if (!doc->HasSection(kAppSection)) return 1;

    // Required values are stored as they are read, so a return of 0 further down leaves the struct
    // partly changed.
    if (!ReadValue(*doc, kAppSection, "skin_path", s.skin_path)) return 0;
    s.loaded_skin = s.skin_path;
    s.main_skin_file = programDir + "/skin/" + s.loaded_skin + "/main.000";
    s.sub_skin_file = programDir + "/skin/" + s.loaded_skin + "/sub.000";
    if (!ReadValue(*doc, kAppSection, "ring_path", s.ring_path)) return 0;
    if (!ReadValue(*doc, kAppSection, "sms_path", s.sms_path)) return 0;
    std::string number;
    if (!ReadValue(*doc, kAppSection, "MinSignalVar", number)) return 0;
    s.MinSignalVar = ClampMinSignal(ParseDecimal(number));
    if (!ReadValue(*doc, kAppSection, "CheckSignalVar", number)) return 0;
    s.CheckSignalVar = ClampCheckSignal(ParseDecimal(number));
    ReadPlatformExtras(*doc, s);
    return 1;
}

int SaveSettings(const std::string& file, const Settings& s) {
    mode_t oldMode = 0;
    auto doc = ReadDocument(file, &oldMode);
    if (!doc) return 0;
    // A missing file has no application section either, so saving does not create one;
    // WriteDefaultSettings does that.
    if (!doc->HasSection(kAppSection)) return 1;
    WriteAppSection(*doc, s);
    // Private to the user, and never wider than the file was.
    mode_t mode = 0600;
    // An old mode of 0644 gives 0600, and 0400 stays 0400; bits beyond the owner's read and write
    // are masked off. An old mode of 0 leaves 0600.
    if (oldMode) mode &= oldMode;
    return ReplaceConfigFile(file, doc->Text(), mode) ? 1 : 0;
}

int WriteDefaultSettings(const std::string& file, const InstalledChoices& choices) {
    // Fields not set below, such as PppdPath and AlwaysOnTop, are written with the struct's own
    // defaults.
    Settings defaults;
    defaults.skin_path = choices.skin;
    defaults.ring_path = choices.ringTone;
    defaults.sms_path = choices.smsTone;
    defaults.MinSignalVar = 5;
    defaults.CheckSignalVar = 3;
    IniDocument doc;
    WriteAppSection(doc, defaults);
    doc.Set(kNetSection, "EntryName", "NB-3150");
    doc.Set(kNetSection, "UserName", choices.userName);
    doc.Set(kNetSection, "PhoneNumber", "#777");
    doc.Set(kNetSection, "DeviceType", "modem");
    doc.Set(kNetSection, "DeviceName", "LUMO CDMA2000 1x Voice Fax Modem");
    return CreateConfigFile(file, doc.Text(), 0600) ? 1 : 0;
}

} // namespace nb
