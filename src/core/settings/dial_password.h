#pragma once
// The dial-up password, fetched only when a connection is set up: from the
// first store that has it, else the plain "UserPassword" an earlier
// installation left in the settings file.
#include "core/settings/credentials.h"
#include "core/settings/settings_store.h"

#include <string>
#include <vector>

namespace nb {

// 1 found (secret set), 0 none anywhere (secret empty). settingsFile is the
// file LoadNetSettings read.
int ReadDialPassword(const std::vector<CredentialStore*>& stores, const std::string& settingsFile,
                     std::string& secret);
// Stores into the first store that is available. 1 stored, 0 failure.
int WriteDialPassword(const std::vector<CredentialStore*>& stores, const std::string& secret);

} // namespace nb
