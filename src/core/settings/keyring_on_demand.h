#pragma once
// The desktop's keyring, its module loaded when a secret is first needed.
// Without the module every read is Unavailable, so the file store takes
// over; the debug channel hears why once.
#include "core/settings/credentials.h"

#include <memory>

namespace nb {

class KeyringOnDemand final : public CredentialStore {
public:
    KeyringOnDemand(std::string modulePath, std::string service = "lumo-nb3150");
    ~KeyringOnDemand() override;

    void ReadThen(const std::string& name, ReadDone done) override;

private:
    CredentialStore* Store();

    std::string modulePath_;
    std::string service_;
    std::unique_ptr<CredentialStore> store_;
    bool tried_ = false;
};

} // namespace nb
