#pragma once
// Parts of the program that pull in large libraries (the sound stack, the
// keyring) live in modules of their own, loaded when first needed.
#include <string>

namespace nb {

// Where the program's own module `file` is: beside the program in the
// build, in lib/nb3150 under its prefix once installed.
std::string ModuleBesideProgram(const std::string& file);

// The address of `symbol` in the module at `path`, loaded once; null with
// `error` telling why when there is none.
void* ModuleSymbol(const std::string& path, const char* symbol, std::string& error);

} // namespace nb
