#pragma once
// Secrets in the desktop's Secret Service. Unavailable when no keyring runs,
// so the caller falls back to the file store.
#include "core/settings/keychain_module.h"

#include <QObject>

namespace nb {

class KeychainCredentials : public CredentialStore {
public:
    KeychainCredentials(std::string service, KeychainDebugOut debugOut);

    // `done` comes from the event loop once the keyring has answered; never
    // after the store has gone.
    void ReadThen(const std::string& name, ReadDone done) override;

private:
    std::string service_;
    KeychainDebugOut debugOut_;
    QObject answers_;  // what the jobs' answers are delivered to
};

} // namespace nb
