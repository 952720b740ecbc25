/*
 * Keeps dial-up entries on disk as pairs of files in one folder, the options in one and the
 * account in the other. The folder path is the only state held, so each call sees the disk as it
 * is at that moment. Methods that take a name and return a result code check it first, because it
 * becomes part of a file name; the two path getters don't. The setters then check the values,
 * create the folder and write, in that order, so a refused value leaves the disk untouched.
 */
#include "core/dialup/entry_book.h"

#include "core/dialup/entry_file_format.h"
#include "core/dialup/entry_name.h"
#include "core/dialup/private_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace nb {
namespace {

constexpr std::string_view kEntrySuffix = ".peer";
constexpr std::string_view kSecretsSuffix = ".secrets";

std::string entryFile(const std::string& name) { return name + std::string(kEntrySuffix); }
std::string secretsFile(const std::string& name) { return name + std::string(kSecretsSuffix); }

} // namespace

std::string CEntryBook::DefaultFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    // A relative or empty XDG_CONFIG_HOME is ignored: with "conf" there and HOME=/home/u, the base
    // is /home/u/.config. With neither usable, the folder is relative to the working directory.
    if (config && config[0] == '/') base = config;
    else if (const char* home = std::getenv("HOME")) base = std::string(home) + "/.config";
    else base = ".";
    return base + "/lumo-nb3150/peers";
}

CEntryBook::CEntryBook(std::string folder) : folder_(std::move(folder)) {}

std::string CEntryBook::EntryPath(const std::string& name) const { return folder_ + "/" + entryFile(name); }
std::string CEntryBook::SecretsPath(const std::string& name) const { return folder_ + "/" + secretsFile(name); }

int CEntryBook::ValidateEntryName(const std::string& name) const {
    if (!IsValidEntryName(name)) return kRasInvalidName;
    struct stat st{};
    // lstat doesn't follow links, so even a dangling link makes the name taken. A secrets file
    // alone doesn't.
    return ::lstat(EntryPath(name).c_str(), &st) == 0 ? kRasEntryExists : kRasOk;
}

EntryProperties CEntryBook::DefaultProperties() const {
    using namespace entry_option;
    EntryProperties p;
    p.options = IpHeaderCompression | RemoteDefaultGateway | SwCompression;
    p.deviceType = "modem";
    return p;
}

int CEntryBook::GetEntryProperties(const std::string& name, EntryProperties& props) const {
    if (!IsValidEntryName(name)) return kRasInvalidName;
    std::string text;
    const int read = ReadPrivateFile(folder_, entryFile(name), text);
    if (read == 0) return kRasEntryNotFound;
    if (read < 0 || !ParseEntryFile(text, props)) return kRasInvalidParameter;
    return kRasOk;
}

int CEntryBook::SetEntryProperties(const std::string& name, const EntryProperties& props) {
    if (!IsValidEntryName(name)) return kRasInvalidName;
    if (!EntryPropertiesWritable(props)) return kRasInvalidParameter;
    if (!EnsurePrivateFolder(folder_)) return kRasCannotWritePhoneBook;
    return WritePrivateFile(folder_, entryFile(name), RenderEntryFile(props)) ? kRasOk : kRasCannotWritePhoneBook;
}

// Doesn't look for the entry file, so an account can be stored before its entry; until then
// EnumEntries doesn't list the name.
int CEntryBook::SetDialParams(const std::string& name, const std::string& userName, const std::string& password) {
    if (!IsValidEntryName(name)) return kRasInvalidName;
    if (!DialAccountWritable(userName, password)) return kRasInvalidParameter;
    if (!EnsurePrivateFolder(folder_)) return kRasCannotWritePhoneBook;
    return WritePrivateFile(folder_, secretsFile(name), RenderSecretsFile(userName, password))
               ? kRasOk
               : kRasCannotWritePhoneBook;
}

int CEntryBook::DeleteEntry(const std::string& name) {
    if (!IsValidEntryName(name)) return kRasInvalidName;
    // The entry file goes first; if that fails, && stops there and the entry keeps its account.
    const bool removed = RemovePrivateFile(folder_, entryFile(name)) && RemovePrivateFile(folder_, secretsFile(name));
    return removed ? kRasOk : kRasCannotWritePhoneBook;
}

int CEntryBook::EnumEntries(std::vector<std::string>& names) const {
    names.clear();
    DIR* dir = ::opendir(folder_.c_str());
    // The folder is first created by a setter, so a missing one means an empty phone book.
    if (!dir) return errno == ENOENT ? kRasOk : kRasEntryNotFound;
    while (const dirent* e = ::readdir(dir)) {
        std::string_view file = e->d_name;
        if (!file.ends_with(kEntrySuffix)) continue;
        std::string name(file.substr(0, file.size() - kEntrySuffix.size()));
        struct stat st{};
        // Without following links, a symbolic link isn't a regular file and is skipped, as are
        // folders named like entries.
        if (!IsValidEntryName(name) || ::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode))
            continue;
        names.push_back(std::move(name));
    }
    ::closedir(dir);
    // readdir promises no order.
    std::sort(names.begin(), names.end());
    return kRasOk;
}

} // namespace nb
