// The settings file: any text either fails to load or loads, saves and loads
// again to the same values; and no value the program stores can add an
// entry or a section to the file.
#include "core/settings/ini_document.h"
#include "core/settings/settings_store.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

// Made once in LLVMFuzzerInitialize and used again for each input; global because an atexit
// handler takes no arguments.
std::string settingsFolder;
std::string settingsFile;

void removeFolder() {
    // The file goes first, as rmdir removes only an empty folder.
    unlink((settingsFile).c_str());
    rmdir(settingsFolder.c_str());
}

void check(bool ok) {
    if (!ok) __builtin_trap();
}

// Covers what a save and a reload must keep; the dial entry's fields are compared apart, in
// loadSaveLoad.
bool sameSaved(const nb::Settings& a, const nb::Settings& b) {
    return a.skin_path == b.skin_path && a.ring_path == b.ring_path && a.sms_path == b.sms_path &&
           a.MinSignalVar == b.MinSignalVar && a.CheckSignalVar == b.CheckSignalVar && a.PppdPath == b.PppdPath &&
           a.UsbIds == b.UsbIds && a.Port == b.Port && a.DesktopNotifications == b.DesktopNotifications;
}

void documentRoundTrip(std::string_view text) {
    const auto doc = nb::IniDocument::Parse(text);
    if (!doc) return;
    const std::string written = doc->Text();
    const auto again = nb::IniDocument::Parse(written);
    check(again.has_value());
    // The first written text may differ from the input, so it is the second pass that must change
    // nothing.
    check(again->Text() == written);
}

// The input as a stored value, beside two fixed entries.
void valueStaysOneEntry(std::string_view value) {
    if (value.find('\0') != std::string_view::npos) return;
    nb::IniDocument doc;
    doc.Set(nb::kAppSection, "skin_path", value);
    doc.Set(nb::kAppSection, "MinSignalVar", "5");
    const auto again = nb::IniDocument::Parse(doc.Text());
    check(again.has_value());
    check(again->Get(nb::kAppSection, "skin_path") == std::string(value));
    check(again->Get(nb::kAppSection, "MinSignalVar") == std::string("5"));
    // With both entries taken out only the section header may remain; a value that had brought in
    // a line of its own would leave more text here.
    nb::IniDocument bare = *again;
    bare.Remove(nb::kAppSection, "skin_path");
    bare.Remove(nb::kAppSection, "MinSignalVar");
    check(bare.Text() == "[" + std::string(nb::kAppSection) + "]\n");
}

void loadSaveLoad(std::string_view text) {
    {
        // The inner block closes the stream, so the bytes are in the file before the loaders open
        // it by name.
        std::ofstream out(settingsFile, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    // Read before SaveSettings rewrites the file and once more after it, so that a save which
    // loses or alters these values is caught.
    nb::Settings net;
    (void)nb::LoadNetSettings(settingsFile, net);
    std::string secret;
    (void)nb::ReadLegacyPassword(settingsFile, secret);
    nb::Settings first;
    // Text that does not load ends here; from this point a failed save or reload traps.
    if (nb::LoadSettings(settingsFile, "/prog", first) != 1) return;
    check(first.MinSignalVar >= 0 && first.MinSignalVar <= 31);
    check(first.CheckSignalVar >= 0 && first.CheckSignalVar <= 10);
    check(nb::SaveSettings(settingsFile, first) == 1);
    nb::Settings second;
    check(nb::LoadSettings(settingsFile, "/prog", second) == 1);
    check(sameSaved(first, second));
    nb::Settings netAgain;
    (void)nb::LoadNetSettings(settingsFile, netAgain);
    check(net.EntryName == netAgain.EntryName && net.UserName == netAgain.UserName &&
          net.PhoneNumber == netAgain.PhoneNumber && net.DeviceType == netAgain.DeviceType &&
          net.DeviceName == netAgain.DeviceName);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The memory-backed folder comes first because each input writes the file at least once.
    const char* shm = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
    settingsFolder = std::string(shm) + "/fuzz_settings.XXXXXX";
    // mkdtemp fills in the six X in place, so it needs the string's own buffer, and settingsFile
    // can be built only afterwards.
    if (!mkdtemp(settingsFolder.data())) std::abort();
    settingsFile = settingsFolder + "/settings.ini";
    std::atexit(removeFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    documentRoundTrip(text);
    valueStaysOneEntry(text);
    loadSaveLoad(text);
    return 0;
}
