#pragma once
// The program's dial-up phone book: one folder in which every entry is a
// pppd option file "<name>.peer" with its account in "<name>.secrets",
// both private to the user. Results use the codes of ras_types.h.
#include "core/dialup/entry_properties.h"
#include "core/dialup/ras_types.h"

#include <string>
#include <vector>

namespace nb {

class CEntryBook {
public:
    // $XDG_CONFIG_HOME/lumo-nb3150/peers, else ~/.config/lumo-nb3150/peers.
    static std::string DefaultFolder();

    explicit CEntryBook(std::string folder = DefaultFolder());

    // kRasOk when the name is free, kRasEntryExists when an entry has it,
    // kRasInvalidName when it cannot name an entry.
    int ValidateEntryName(const std::string& name) const;
    // What a new entry starts from.
    EntryProperties DefaultProperties() const;
    // kRasOk, kRasInvalidName, kRasEntryNotFound, or kRasInvalidParameter
    // for a file that is not an entry (or a link in its place).
    int GetEntryProperties(const std::string& name, EntryProperties& props) const;
    // kRasOk, kRasInvalidName, kRasInvalidParameter (a value that cannot be
    // written safely) or kRasCannotWritePhoneBook.
    int SetEntryProperties(const std::string& name, const EntryProperties& props);
    // The account pppd logs in with; kept with the entry.
    int SetDialParams(const std::string& name, const std::string& userName, const std::string& password);
    // kRasOk also when there was no such entry.
    int DeleteEntry(const std::string& name);
    // Names of all entries, sorted; kRasOk (also when the folder does not
    // exist yet), or kRasEntryNotFound when it cannot be read.
    int EnumEntries(std::vector<std::string>& names) const;

    const std::string& Folder() const { return folder_; }
    std::string EntryPath(const std::string& name) const;
    std::string SecretsPath(const std::string& name) const;

private:
    std::string folder_;
};

} // namespace nb
