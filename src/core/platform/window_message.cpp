#include "core/platform/window_message.h"

#include <future>
#include <mutex>
#include <string>
#include <unordered_map>

namespace nb {
namespace {

struct Entry {
    MessageTarget* target;
    Dispatcher* dispatcher;
};

struct Registry {
    std::mutex lock;
    std::unordered_map<HWND, Entry> windows;
    HWND next = 1;
    std::unordered_map<std::string, UINT> registeredMessages;
    UINT nextMessage = 0xC000;
};

Registry& registry() {
    static Registry r;
    return r;
}

bool findWindow(HWND hwnd, Entry& out) {
    auto& r = registry();
    std::lock_guard g(r.lock);
    auto it = r.windows.find(hwnd);
    if (it == r.windows.end()) return false;
    out = it->second;
    return true;
}

} // namespace

HWND RegisterWindow(MessageTarget& target, Dispatcher& dispatcher) {
    auto& r = registry();
    std::lock_guard g(r.lock);
    HWND h = r.next++;
    r.windows.emplace(h, Entry{&target, &dispatcher});
    return h;
}

void UnregisterWindow(HWND hwnd) {
    auto& r = registry();
    std::lock_guard g(r.lock);
    r.windows.erase(hwnd);
}

bool IsWindow(HWND hwnd) {
    Entry e{};
    return findWindow(hwnd, e);
}

bool PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Entry e{};
    if (!findWindow(hwnd, e)) return false;
    // The target is looked up again on its own thread: it may be gone by then.
    e.dispatcher->Post([hwnd, msg, wParam, lParam] {
        Entry now{};
        if (findWindow(hwnd, now)) now.target->HandleMessage(msg, wParam, lParam);
    });
    return true;
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Entry e{};
    if (!findWindow(hwnd, e)) return 0;
    if (e.dispatcher->IsCurrentThread()) return e.target->HandleMessage(msg, wParam, lParam);
    auto done = std::make_shared<std::promise<LRESULT>>();
    auto result = done->get_future();
    e.dispatcher->Post([hwnd, msg, wParam, lParam, done] {
        Entry now{};
        done->set_value(findWindow(hwnd, now) ? now.target->HandleMessage(msg, wParam, lParam) : 0);
    });
    try {
        return result.get();
    } catch (const std::future_error&) {
        return 0;  // the dispatcher went away with the task unrun
    }
}

UINT RegisterWindowMessage(std::string_view name) {
    auto& r = registry();
    std::lock_guard g(r.lock);
    auto [it, added] = r.registeredMessages.emplace(std::string(name), r.nextMessage);
    if (added) ++r.nextMessage;
    return it->second;
}

} // namespace nb
