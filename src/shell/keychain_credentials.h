#pragma once
// Secrets in the desktop's Secret Service. Unavailable when no keyring runs,
// so the caller falls back to the file store.
#include "shell/credentials.h"

namespace nb {

class KeychainCredentials : public CredentialStore {
public:
    explicit KeychainCredentials(std::string service = "lumo-nb3150");

    CredentialResult Read(const std::string& name, std::string& secret) override;
    CredentialResult Write(const std::string& name, const std::string& secret) override;
    CredentialResult Erase(const std::string& name) override;

private:
    std::string service_;
};

} // namespace nb
