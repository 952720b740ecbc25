/*
 * Finds or makes the folder the program runs in and fills it from the installed data without
 * replacing what is already there. PrepareProgramFolder copies the laid-out subfolders through
 * CopyMissing and then makes the folder the current directory. Relative file names depend on that
 * last step, so it has to come before they are used. Failures come back as text in the result.
 */
#include "shell/program_folder.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace nb {
namespace fs = std::filesystem;
namespace {

// What a program folder takes from the installed data.
constexpr std::array<const char*, 5> kLaidOutFolders = {"skin", "sound/ring", "sound/sms", "help", "art"};

std::string Describe(const std::string& what, const fs::path& path, const std::error_code& error)
{
    return what + " " + path.string() + ": " + error.message();
}

// Copies the regular files of `from` that `to` lacks; an existing entry of
// any kind (a dangling link included) is the user's and stays.
bool CopyMissing(const fs::path& from, const fs::path& to, std::string& error)
{
    // A failure ends the walk at once and leaves the files copied so far; a later run passes over
    // them because they now exist.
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
        // The path below `from` is rebuilt below `to`: with from = /data/skin and to = /prog/skin,
        // /data/skin/a/b.bmp goes to /prog/skin/a/b.bmp.
        const fs::path target = to / fs::relative(it->path(), from);
        // The entry's own status is taken without following links, so a link in the source counts
        // as neither folder nor regular file and is not copied.
        const fs::file_status status = it->symlink_status(ec);
        if (fs::is_directory(status)) {
            if (fs::exists(fs::symlink_status(target)) && !fs::is_directory(target)) {
                // Without this the walk would go down into the folder and fail when creating
                // parents beneath a non-folder.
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
        // The walk never yields `from` itself, so for files directly in it this is what creates
        // `to`.
        fs::create_directories(target.parent_path(), ec);
        if (!ec)
            fs::copy_file(it->path(), target, fs::copy_options::skip_existing, ec);
        if (ec) {
            error = Describe("cannot copy to", target, ec);
            return false;
        }
    }
    return true;
}

} // namespace

// XDG_DATA_HOME counts only as an absolute path; with "data" there and HOME=/home/u the result
// lies under /home/u/.local/share. An unset or empty HOME gives a path under the root.
std::string DefaultProgramFolder()
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/')
        return (fs::path(dataHome) / "lumo-nb3150").string();
    const char* home = std::getenv("HOME");
    return (fs::path(home && home[0] ? home : "/") / ".local/share/lumo-nb3150").string();
}

// The first candidate that is a folder wins, so their order is their priority. The result is
// absolute and stays valid after PrepareProgramFolder changes the current directory. An empty
// result makes that function skip the copying.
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
        // Only a folder created just now gets owner-only access; an existing one keeps its
        // permissions.
        fs::permissions(path, fs::perms::owner_all, ec);
    }
    if (!fs::is_directory(path, ec)) {
        result.error = path.string() + " is not a folder";
        return result;
    }
    if (!installedData.empty()) {
        for (const char* sub : kLaidOutFolders) {
            const fs::path from = fs::path(installedData) / sub;
            const fs::path to = path / sub;
            // A file or dangling link in the subfolder's place is left alone. A link to a folder
            // passes this test and is filled through the link.
            if (fs::exists(fs::symlink_status(to)) && !fs::is_directory(to, ec))
                continue;
            // A subfolder absent from the installed data is skipped without an error.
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

} // namespace nb
