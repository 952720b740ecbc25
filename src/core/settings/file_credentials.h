#pragma once
// Secrets in a file of mode 0600 beside the settings, for desktops without a
// keyring. The file is never followed through a symbolic link.
#include "core/settings/credentials.h"

namespace nb {

class FileCredentials : public CredentialStore {
public:
    explicit FileCredentials(std::string file);
    // "credentials" in the folder of the settings file.
    static std::string PathBeside(const std::string& settingsFile);

    CredentialResult Read(const std::string& name, std::string& secret);
    CredentialResult Write(const std::string& name, const std::string& secret);
    CredentialResult Erase(const std::string& name);
    // Answers at once: the file is read where it is asked for.
    void ReadThen(const std::string& name, ReadDone done) override;

private:
    std::string file_;
};

} // namespace nb
