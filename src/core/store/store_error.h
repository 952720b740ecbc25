#pragma once
// How table operations report a failure of the store itself (a broken or
// locked file, a missing table). The UI replaces the failure handler with its
// own message box. The operation then returns -1; none ends the program.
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

} // namespace nb
