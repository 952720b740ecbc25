/*
 * Reports Unavailable for reads, writes and erases alike and leaves the secret string untouched,
 * so callers must go by the result and not the string.
 */
#include "shell/keychain_credentials.h"

namespace nb {

KeychainCredentials::KeychainCredentials(std::string service) : service_(std::move(service)) {}
CredentialResult KeychainCredentials::Read(const std::string&, std::string&) { return CredentialResult::Unavailable; }
CredentialResult KeychainCredentials::Write(const std::string&, const std::string&) { return CredentialResult::Unavailable; }
CredentialResult KeychainCredentials::Erase(const std::string&) { return CredentialResult::Unavailable; }

} // namespace nb
