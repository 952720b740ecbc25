#include "core/settings/program_folder.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace nb {
namespace fs = std::filesystem;
namespace {

// What a program folder takes from the installed data.
constexpr std::array<const char*, 5> kLaidOutFolders = {"skin", "sound/ring", "sound/sms", "help", "art"};

std::string Describe(const std::string& what, const fs::path& path, const std::error_code& error)
{
    return what + " " + path.string() + ": " + error.message();
}

// A file cut short (a full disk, a kill) would stand for the user's own
// file at the next start and never be copied again: it is written under a
// hidden name and takes its own only once whole.
bool CopyWhole(const fs::path& from, const fs::path& target, std::error_code& ec)
{
    const fs::path part = target.parent_path() / ("." + target.filename().string() + ".part");
    fs::copy_file(from, part, fs::copy_options::overwrite_existing, ec);
    if (!ec)
        fs::rename(part, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(part, ignored);
        return false;
    }
    return true;
}

// Copies the regular files of `from` that `to` lacks; an existing entry of
// any kind (a dangling link included) is the user's and stays.
bool CopyMissing(const fs::path& from, const fs::path& to, std::string& error)
{
    std::error_code ec;
    fs::recursive_directory_iterator it(from, ec);
    if (ec) {
        error = Describe("cannot read", from, ec);
        return false;
    }
    for (const fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
        if (ec) {
            error = Describe("cannot read", from, ec);
            return false;
        }
        // Lexical: the iterator's paths all start with `from`, and resolving
        // each one's links would read every folder of the path again per file.
        const fs::path target = to / it->path().lexically_relative(from);
        const fs::file_status status = it->symlink_status(ec);
        if (fs::is_directory(status)) {
            if (fs::exists(fs::symlink_status(target)) && !fs::is_directory(target)) {
                it.disable_recursion_pending();  // something of the user's stands there
                continue;
            }
            fs::create_directories(target, ec);
            if (ec) {
                error = Describe("cannot create", target, ec);
                return false;
            }
            continue;
        }
        if (!fs::is_regular_file(status) || fs::exists(fs::symlink_status(target)))
            continue;
        fs::create_directories(target.parent_path(), ec);
        if (!ec && !CopyWhole(it->path(), target, ec)) {
            error = Describe("cannot copy to", target, ec);
            return false;
        }
    }
    return true;
}

// Another user who may write here could plant a message row or swap the
// database: such a folder is the user's own and closed to group and others.
bool IsUsersOwnFolder(const fs::path& path, std::string& error)
{
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = path.string() + " is not a folder";
        return false;
    }
    if (st.st_uid != geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        error = path.string() + " is not the user's own private folder";
        return false;
    }
    return true;
}

// The names in `folder` that `wanted` accepts, sorted as the settings sheet lists them.
template <typename Wanted>
std::string FirstName(const fs::path& folder, Wanted wanted)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with('.') && wanted(entry.path()))
            names.push_back(name);
    }
    return names.empty() ? std::string{} : *std::min_element(names.begin(), names.end());
}

} // namespace

std::string DefaultProgramFolder()
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/')
        return (fs::path(dataHome) / "lumo-nb3150").string();
    const char* home = std::getenv("HOME");
    return (fs::path(home && home[0] ? home : "/") / ".local/share/lumo-nb3150").string();
}

std::string FindInstalledData(const std::vector<std::string>& candidates)
{
    for (const std::string& candidate : candidates) {
        std::error_code ec;
        if (!candidate.empty() && fs::is_directory(candidate, ec))
            return fs::absolute(candidate, ec).lexically_normal().string();
    }
    return {};
}

ProgramFolderResult PrepareProgramFolder(const std::string& folder, const std::string& installedData)
{
    ProgramFolderResult result;
    std::error_code ec;
    const fs::path path = fs::absolute(folder, ec).lexically_normal();
    if (folder.empty() || ec) {
        result.error = "no program folder";
        return result;
    }
    if (!fs::exists(path, ec)) {
        fs::create_directories(path, ec);
        if (ec) {
            result.error = Describe("cannot create", path, ec);
            return result;
        }
        fs::permissions(path, fs::perms::owner_all, ec);
    }
    if (!IsUsersOwnFolder(path, result.error)) {
        result.notPrivate = fs::is_directory(path, ec);
        return result;
    }
    if (!installedData.empty()) {
        for (const char* sub : kLaidOutFolders) {
            const fs::path from = fs::path(installedData) / sub;
            const fs::path to = path / sub;
            if (fs::exists(fs::symlink_status(to)) && !fs::is_directory(to, ec))
                continue;
            if (fs::is_directory(from, ec) && !CopyMissing(from, to, result.error))
                return result;
        }
    }
    fs::current_path(path, ec);
    if (ec) {
        result.error = Describe("cannot enter", path, ec);
        return result;
    }
    result.ok = true;
    result.path = path.string();
    return result;
}

InstalledChoices FirstInstalledChoices(const std::string& programDir)
{
    const fs::path dir(programDir);
    const auto isFile = [](const fs::path& p) { std::error_code ec; return fs::is_regular_file(p, ec); };
    InstalledChoices choices;
    choices.skin = FirstName(dir / "skin", [&](const fs::path& p) { return isFile(p / "main.000"); });
    const auto isTone = [&](const fs::path& p) { return p.extension() == ".wav" && isFile(p); };
    const std::string ring = FirstName(dir / "sound/ring", isTone);
    const std::string sms = FirstName(dir / "sound/sms", isTone);
    if (!ring.empty()) choices.ringTone = (dir / "sound/ring" / ring).string();
    if (!sms.empty()) choices.smsTone = (dir / "sound/sms" / sms).string();
    return choices;
}

} // namespace nb
