#pragma once
// What the keychain module offers: a credential store in the desktop's
// Secret Service. `debugOut` hears why the keyring is unavailable.
#include "core/settings/credentials.h"

#include <string_view>

namespace nb {

inline constexpr const char* kKeychainModuleFile = "nb3150-keychain.so";
inline constexpr const char* kMakeKeychainStoreSymbol = "nb_make_keychain_store";
using KeychainDebugOut = void (*)(std::string_view);
using MakeKeychainStore = CredentialStore* (const char* service, KeychainDebugOut debugOut);

} // namespace nb
