#pragma once
// The program folder is the working directory: it holds the skins, sounds,
// help and the database, laid out from the installed data on first start.
#include "core/settings/settings_store.h"

#include <string>
#include <vector>

namespace nb {

// $XDG_DATA_HOME/lumo-nb3150, else ~/.local/share/lumo-nb3150.
std::string DefaultProgramFolder();

// The first candidate that is a folder; empty when none is.
std::string FindInstalledData(const std::vector<std::string>& candidates);

struct ProgramFolderResult {
    bool ok = false;
    // The folder exists but another user owns it or may write into it:
    // nothing in it was read or written.
    bool notPrivate = false;
    std::string path;    // absolute path of the program folder
    std::string error;
};

// Creates `folder` (0700) when missing, refuses one that is not the user's
// own or that group or others may write to, copies the installed files it
// lacks (never replacing one the user has) and makes it the current
// directory. An empty `installedData` copies nothing.
ProgramFolderResult PrepareProgramFolder(const std::string& folder, const std::string& installedData);

// The first skin (with its main.000), ring tone and message tone of a laid
// out program folder, in the order the settings sheet lists them; empty
// where there is none.
InstalledChoices FirstInstalledChoices(const std::string& programDir);

} // namespace nb
