#pragma once
// The test hooks' files are written on a thread of their own, in the order
// asked, so the window thread the heartbeat measures never waits for the
// disk on the tests' behalf. What is asked before the program ends is
// written before it ends.
#include <functional>
#include <string>

namespace nb::testhooks {

void AppendLineLater(std::string path, std::string line);
// Runs `task` on the files' thread, after what was asked before it.
void OnFilesThread(std::function<void()> task);

} // namespace nb::testhooks
