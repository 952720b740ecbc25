/*
 * Answers credential requests without touching a file: reads give NotFound, writes and erases give
 * Failed.
 */
#include "shell/file_credentials.h"

namespace nb {

FileCredentials::FileCredentials(std::string file) : file_(std::move(file)) {}
// Appends to the full name, so settings.ini gives settings.ini.credentials.
std::string FileCredentials::PathBeside(const std::string& settingsFile) { return settingsFile + ".credentials"; }
CredentialResult FileCredentials::Read(const std::string&, std::string&) { return CredentialResult::NotFound; }
CredentialResult FileCredentials::Write(const std::string&, const std::string&) { return CredentialResult::Failed; }
CredentialResult FileCredentials::Erase(const std::string&) { return CredentialResult::Failed; }

} // namespace nb
