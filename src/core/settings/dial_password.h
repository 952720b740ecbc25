#pragma once
// The dial-up password, fetched only when a connection is set up: from the
// first store that has it, else the plain "UserPassword" an earlier
// installation left in the settings file.
#include "core/settings/credentials.h"
#include "core/settings/settings_store.h"

#include <functional>
#include <string>
#include <vector>

namespace nb {

// The stores are asked in turn, each once the one before has answered;
// `done` hears the secret, empty when none has one. settingsFile is the
// file LoadNetSettings read. The stores outlive the read.
using DialPasswordDone = std::function<void(std::string secret)>;
void ReadDialPassword(std::vector<CredentialStore*> stores, std::string settingsFile, DialPasswordDone done);
} // namespace nb
