#pragma once
// Secrets in the desktop's Secret Service. Unavailable when no keyring runs,
// so the caller falls back to the file store.
#include "core/settings/keychain_module.h"

namespace nb {

class KeychainCredentials : public CredentialStore {
public:
    KeychainCredentials(std::string service, KeychainDebugOut debugOut);

    CredentialResult Read(const std::string& name, std::string& secret) override;
    CredentialResult Write(const std::string& name, const std::string& secret) override;
    CredentialResult Erase(const std::string& name) override;

private:
    std::string service_;
    KeychainDebugOut debugOut_;
};

} // namespace nb
