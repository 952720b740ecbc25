/*
 * Keeps named secrets in one section of an INI file. Each operation reads the file afresh, so no
 * secret is held between calls. Write and Erase change the parsed document and replace the whole
 * file with its text, which keeps the other entries but drops comments.
 */
#include "core/settings/file_credentials.h"

#include "core/settings/config_file.h"
#include "core/settings/ini_document.h"

#include <optional>

namespace nb {
namespace {

constexpr const char* kSection = "secrets";

// nullopt when the file is there but must not or cannot be used.
std::optional<IniDocument> Load(const std::string& file) {
    ConfigFileText read = ReadConfigFile(file, /*noFollow=*/true);
    // A missing file counts as an empty document: a read finds nothing, and the first write
    // creates the file.
    if (read.status == ReadStatus::Missing) return IniDocument{};
    if (read.status != ReadStatus::Ok) return std::nullopt;
    WarnIfReadableByOthers(file, read.mode);
    // Text that does not parse gives nullopt as well, so Write fails instead of replacing it.
    return IniDocument::Parse(read.text);
}

} // namespace

FileCredentials::FileCredentials(std::string file) : file_(std::move(file)) {}

std::string FileCredentials::PathBeside(const std::string& settingsFile) {
    size_t slash = settingsFile.find_last_of('/');
    // /a/b/settings.ini gives /a/b/credentials, a bare file name just "credentials".
    return (slash == std::string::npos ? std::string() : settingsFile.substr(0, slash + 1)) + "credentials";
}

CredentialResult FileCredentials::Read(const std::string& name, std::string& secret) {
    auto doc = Load(file_);
    if (!doc) return CredentialResult::Failed;
    auto value = doc->Get(kSection, name);
    if (!value) return CredentialResult::NotFound;
    secret = *value;
    return CredentialResult::Ok;
}

void FileCredentials::ReadThen(const std::string& name, ReadDone done) {
    std::string secret;
    const CredentialResult r = Read(name, secret);
    // Runs before ReadThen returns; the secret is empty unless the result is Ok.
    done(r, std::move(secret));
}

CredentialResult FileCredentials::Write(const std::string& name, const std::string& secret) {
    auto doc = Load(file_);
    if (!doc) return CredentialResult::Failed;
    doc->Set(kSection, name, secret);
    // The mode is given anew each time, so a file others could read is closed to them by the next
    // write.
    return ReplaceConfigFile(file_, doc->Text(), 0600) ? CredentialResult::Ok : CredentialResult::Failed;
}

CredentialResult FileCredentials::Erase(const std::string& name) {
    auto doc = Load(file_);
    if (!doc) return CredentialResult::Failed;
    if (!doc->Get(kSection, name)) return CredentialResult::NotFound;
    doc->Remove(kSection, name);
    return ReplaceConfigFile(file_, doc->Text(), 0600) ? CredentialResult::Ok : CredentialResult::Failed;
}

} // namespace nb
