/*
 * Hands a dial's password request to ReadDialPassword with the stores in order: keyring, then
 * private file.
 */
#include "gui/shell/dial_password_source.h"

#include "core/settings/dial_password.h"
#ifdef NB_HAVE_KEYCHAIN
#include "core/platform/module_loader.h"
#include "core/settings/keychain_module.h"
#include "core/settings/keyring_on_demand.h"
#endif

namespace nb {

// file_ is built from settingsFile_, so that member must stay declared before it.
CDialPasswordSource::CDialPasswordSource(std::string settingsFile)
    : settingsFile_(std::move(settingsFile)), file_(FileCredentials::PathBeside(settingsFile_)) {
#ifdef NB_HAVE_KEYCHAIN
    keyring_ = std::make_unique<KeyringOnDemand>(ModuleBesideProgram(kKeychainModuleFile));
#endif
}

CDialPasswordSource::~CDialPasswordSource() = default;

void CDialPasswordSource::Read(DialPasswordDone done) {
    // Without NB_HAVE_KEYCHAIN the first pointer is null.
    ReadDialPassword({keyring_.get(), &file_}, settingsFile_, std::move(done));
}

} // namespace nb
