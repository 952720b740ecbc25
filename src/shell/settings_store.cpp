/*
 * Names the settings file by a relative path, found in the current directory; the other functions
 * return fixed codes and leave Settings untouched.
 */
#include "shell/settings_store.h"

namespace nb {

std::string DefaultSettingsPath() { return "settings.ini"; }
int LoadNetSettings(const std::string&, Settings&) { return 0; }
int LoadSettings(const std::string&, const std::string&, Settings&) { return 1; }
int SaveSettings(const std::string&, const Settings&) { return 1; }
int WriteDemoSettings(const std::string&, const std::string&) { return 0; }

} // namespace nb
