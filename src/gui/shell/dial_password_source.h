#pragma once
// Where a dial finds the account password: the desktop's keyring when the
// program has one, the private file beside the settings, then a plain value
// an earlier installation left in the settings file.
#include "core/settings/file_credentials.h"

#include <memory>
#include <string>

namespace nb {

class CDialPasswordSource {
public:
    explicit CDialPasswordSource(std::string settingsFile);
    ~CDialPasswordSource();

    // Empty when no store has one.
    std::string Read();

private:
    std::string settingsFile_;
    std::unique_ptr<CredentialStore> keyring_;
    FileCredentials file_;
};

} // namespace nb
