#pragma once
// The text of an entry file and of its secrets file. An entry file is a
// pppd option file: a header of "#:" comment lines records the entry's
// properties, the options below it are written from them, and whatever
// follows the "own options" marker belongs to the entry and survives a
// rewrite. The secrets file holds the account as pppd "user" and
// "password" options.
#include "core/dialup/entry_properties.h"

#include <string>
#include <string_view>

namespace nb {

// True when every property can be written without changing the file's
// meaning: safe values, a dialable local number, an absolute device path.
bool EntryPropertiesWritable(const EntryProperties& props);
// Call only for properties EntryPropertiesWritable accepted.
std::string RenderEntryFile(const EntryProperties& props);
// False when the text is not an entry file (no or broken header).
bool ParseEntryFile(std::string_view text, EntryProperties& props);

// The file an ordinary user's pppd takes beside the system's peer: the
// entry's options that pppd accepts from a user, the account, nodetach, the
// log on descriptor 2 and the entry's own lines. Call only for properties
// and an account that the checks here accepted.
std::string RenderUserDialFile(const EntryProperties& props, std::string_view userName, std::string_view password);

bool DialAccountWritable(std::string_view userName, std::string_view password);
// Call only for an account DialAccountWritable accepted.
std::string RenderSecretsFile(std::string_view userName, std::string_view password);

} // namespace nb
