#pragma once
// How the store's failures reach the user. A table operation gives back a
// Result whose Failure holds SQLite's code and text (a broken or locked
// file, a missing table); where the tables' integer results leave the core,
// StoreCode reports it through the failure handler, which the UI replaces
// with its own message box. The operation then gives -1; none ends the
// program.
#include "core/platform/result.h"

#include <functional>

namespace nb {

// code: SQLite's extended result code; message: its text. A failure with
// no text (no connection object, no memory, no table) is not reported.
using StoreError = Failure;

// The disk, or the user's quota on it, had no room for a write. The store
// gives every such failure as SQLITE_FULL, with a text of its own.
bool DiskFull(const StoreError& failure);

using StoreFailureHandler = std::function<void(const StoreError&)>;
// Default: nb::Alert with the store's text. nullptr restores the default.
void SetStoreFailureHandler(StoreFailureHandler handler);
void ReportStoreFailure(const StoreError& error);

enum class OnStoreFailure { Return, Quiet };

// The integer of a table operation for a failure: reported unless quiet or
// without text, then -1; -2 when memory ran out.
int StoreCode(const StoreError& failure, OnStoreFailure onFailure);
// `done` when the result holds a value, else as above.
template <class T>
int StoreCode(const Result<T>& result, int done, OnStoreFailure onFailure = OnStoreFailure::Return) {
    return result ? done : StoreCode(result.failure(), onFailure);
}

// The value of `result`, or an empty one after its failure was reported as above.
template <class T>
T ValueOrReported(Result<T> result) {
    if (!result) {
        StoreCode(result.failure(), OnStoreFailure::Return);
        return T{};
    }
    return std::move(result.value());
}

} // namespace nb
