/*
 * Opens the credential module on the first read and passes reads on to the store it makes. Store()
 * tries once for the object's lifetime, so after a failed load later reads answer Unavailable at
 * once.
 */
#include "core/settings/keyring_on_demand.h"

#include "core/platform/debug.h"
#include "core/settings/keychain_module.h"
#include "core/platform/module_loader.h"

namespace nb {

KeyringOnDemand::KeyringOnDemand(std::string modulePath, std::string service)
    : modulePath_(std::move(modulePath)), service_(std::move(service)) {}

KeyringOnDemand::~KeyringOnDemand() = default;

CredentialStore* KeyringOnDemand::Store() {
    if (tried_) return store_.get();
    // Set before the attempt, so that a failure is remembered too and its reason is reported once.
    tried_ = true;
    std::string error;
    auto* make = reinterpret_cast<MakeKeychainStore*>(ModuleSymbol(modulePath_, kMakeKeychainStoreSymbol, error));
    if (make) store_.reset(make(service_.c_str(), &DebugOut));
    else DebugOut("keychain: " + error);
    return store_.get();
}

void KeyringOnDemand::ReadThen(const std::string& name, ReadDone done) {
    CredentialStore* store = Store();
    if (store) store->ReadThen(name, std::move(done));
    else done(CredentialResult::Unavailable, {});
}

} // namespace nb
