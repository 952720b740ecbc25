#pragma once
// Where a dial finds the account password: the desktop's keyring when the
// program has one, the private file beside the settings, then a plain value
// an earlier installation left in the settings file.
#include "core/settings/dial_password.h"
#include "core/settings/file_credentials.h"

#include <memory>
#include <string>

namespace nb {

class CDialPasswordSource {
public:
    explicit CDialPasswordSource(std::string settingsFile);
    ~CDialPasswordSource();

    // `done` hears it, empty when no store has one: at once, or from the
    // event loop once the keyring has answered.
    void Read(DialPasswordDone done);

private:
    std::string settingsFile_;
    std::unique_ptr<CredentialStore> keyring_;
    FileCredentials file_;
};

} // namespace nb
