#pragma once
// How table operations report a failure of the store itself (a broken or
// locked file, a missing table). The UI replaces the failure handler with its
// own message box; tests replace the program-end hook to watch it happen.
#include <functional>
#include <string>

namespace nb {

struct StoreError {
    int code = 0;         // SQLite's extended result code
    std::string message;  // SQLite's text for it, UTF-8
};

using StoreFailureHandler = std::function<void(const StoreError&)>;
// Default: nb::Alert with the store's text. nullptr restores the default.
void SetStoreFailureHandler(StoreFailureHandler handler);
void ReportStoreFailure(const StoreError& error);

// FindByNumber and GetRecord end the program after a store failure.
// Default: std::exit(status). A hook that returns lets the operation return -1.
using ProgramEndHook = std::function<void(int status)>;
void SetProgramEndHook(ProgramEndHook hook);
void EndProgram(int status);

} // namespace nb
