#pragma once
// Making a file or folder read-only under a running program. Root ignores
// permission bits, so the tests use a read-only bind mount instead, in a
// mount namespace of this test process that the program it starts shares.
#include <string>

namespace nb::test {

// Called once before any test: a private mount namespace for this process
// and its children. False (and the mount tests skip) where that is refused.
bool EnterPrivateMountNamespace();
bool MountNamespaceReady();

// `path` (file or folder) shows read-only until Release; false on failure.
bool MakeReadOnly(const std::string& path);
void Release(const std::string& path);
// A tmpfs of `bytes` on the folder `path` until Release; false on failure.
bool MountSmallDisk(const std::string& path, long long bytes);
// Fills the disk of `folder` until a write fails, with the file "filler"
// there: removing it makes room again.
void FillUp(const std::string& folder);

} // namespace nb::test
