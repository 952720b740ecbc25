/*
 * Asks the credential stores for the dial-up password one after the other, each unsuccessful
 * answer starting the next question, and turns to the settings file when the list is used up.
 */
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
    // Taken before the list moves into the callback, which carries all the state because the
    // answer may come after this function has returned.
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
} // namespace nb
