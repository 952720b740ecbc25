#include "core/settings/dial_password.h"

namespace nb {

namespace {

void askFrom(std::size_t next, std::vector<CredentialStore*> stores, std::string settingsFile, DialPasswordDone done) {
    while (next < stores.size() && !stores[next]) ++next;
    if (next == stores.size()) {
        std::string secret;
        ReadLegacyPassword(settingsFile, secret);
        done(std::move(secret));
        return;
    }
    CredentialStore* store = stores[next];
    store->ReadThen(kDialPasswordName, [next, stores = std::move(stores), settingsFile = std::move(settingsFile),
                                        done = std::move(done)](CredentialResult r, std::string secret) mutable {
        if (r == CredentialResult::Ok) done(std::move(secret));
        else askFrom(next + 1, std::move(stores), std::move(settingsFile), std::move(done));
    });
}

} // namespace

void ReadDialPassword(std::vector<CredentialStore*> stores, std::string settingsFile, DialPasswordDone done) {
    askFrom(0, std::move(stores), std::move(settingsFile), std::move(done));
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
