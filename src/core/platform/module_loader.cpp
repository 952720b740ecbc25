/*
 * Works out a module's path from where the running program lies, then loads the module and looks
 * up one symbol in it.
 */
#include "core/platform/module_loader.h"

#include <dlfcn.h>
#include <filesystem>
#include <system_error>

namespace nb {

std::string ModuleBesideProgram(const std::string& file)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path folder = fs::read_symlink("/proc/self/exe", error).parent_path();
    if (error) return {};
    const fs::path built = folder / file;
    if (fs::exists(built, error)) return built.string();
    // A program in /usr/bin gets /usr/lib/nb3150 and the file name, without a check that the file
    // exists; a missing one shows up when it is loaded.
    return (folder.parent_path() / "lib/nb3150" / file).string();
}

void* ModuleSymbol(const std::string& path, const char* symbol, std::string& error)
{
    if (path.empty()) {
        error = "no folder for the program's modules";
        return nullptr;
    }
    // Never unloaded: what it made may live as long as the program.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    void* address = module ? dlsym(module, symbol) : nullptr;
    if (!address) {
        // dlerror gives null if the symbol was found but its address is null, hence the text made
        // here.
        const char* why = dlerror();
        error = why ? why : path + ": no " + symbol;
    }
    return address;
}

} // namespace nb
