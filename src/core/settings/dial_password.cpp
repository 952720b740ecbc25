#include "core/settings/dial_password.h"

namespace nb {

int ReadDialPassword(const std::vector<CredentialStore*>& stores, const std::string& settingsFile,
                     std::string& secret) {
    for (CredentialStore* s : stores)
        if (s && s->Read(kDialPasswordName, secret) == CredentialResult::Ok) return 1;
    secret.clear();
    return ReadLegacyPassword(settingsFile, secret);
}

int WriteDialPassword(const std::vector<CredentialStore*>& stores, const std::string& secret) {
    for (CredentialStore* s : stores) {
        if (!s) continue;
        CredentialResult r = s->Write(kDialPasswordName, secret);
        if (r == CredentialResult::Ok) return 1;
        if (r != CredentialResult::Unavailable) return 0;
    }
    return 0;
}

} // namespace nb
