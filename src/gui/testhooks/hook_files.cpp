#include "gui/testhooks/hook_files.h"

#include "core/platform/task_thread.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <utility>

namespace nb::testhooks {
namespace {

// Never destroyed: a worker may still tell an event while the program ends.
TaskThread& filesThread() {
    static TaskThread* const thread = [] {
        auto* made = new TaskThread;
        // A test reads the logs after the program has ended: nothing asked is dropped.
        std::atexit([] { filesThread().WaitIdle(std::chrono::seconds(10)); });
        return made;
    }();
    return *thread;
}

} // namespace

void OnFilesThread(std::function<void()> task) {
    if (!filesThread().Post(task)) task();
}

void AppendLineLater(std::string path, std::string line) {
    OnFilesThread(
        [path = std::move(path), line = std::move(line)] { std::ofstream(path, std::ios::app) << line << '\n'; });
}

} // namespace nb::testhooks
