// The keychain module: the keyring library is mapped only once it is loaded.
#include "shell/keychain_credentials.h"
#include "shell/keychain_module.h"

extern "C" __attribute__((visibility("default"))) nb::CredentialStore*
nb_make_keychain_store(const char* service, nb::KeychainDebugOut debugOut)
{
    return new nb::KeychainCredentials(service, debugOut);
}
