// The keychain module: the keyring library is mapped only once it is loaded.
#include "modules/keychain_credentials.h"
#include "core/settings/keychain_module.h"

extern "C" __attribute__((visibility("default"))) nb::CredentialStore*
nb_make_keychain_store(const char* service, nb::KeychainDebugOut debugOut)
{
    return new nb::KeychainCredentials(service, debugOut);
}
