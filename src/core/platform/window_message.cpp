/*
 * Keeps the table of window handles and carries messages to the targets behind them. Posting and
 * sending both wrap the message in a Delivery, a closure that calls HandleMessage or HandleEvent,
 * and hand it to the target's dispatcher. The table is shared by all threads under one lock, which
 * is released before a handler runs, so handlers may register windows or send messages themselves.
 */
#include "core/platform/window_message.h"

#include <future>
#include <memory>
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
    // Starts at 1 because 0 means no window, and only counts up, so an old handle can't come to
    // name a newer window.
    HWND next = 1;
    std::unordered_map<std::string, UINT> registeredMessages;
    UINT nextMessage = 0xC000;
};

// Built on first use, which C++ makes thread-safe, so it is ready even for callers that run during
// static initialisation.
Registry& registry() {
    static Registry r;
    return r;
}

bool findWindow(HWND hwnd, Entry& out) {
    auto& r = registry();
    std::lock_guard g(r.lock);
    auto it = r.windows.find(hwnd);
    if (it == r.windows.end()) return false;
    // Copies the entry out, so the caller needs neither the lock nor an iterator that another
    // thread could invalidate.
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

namespace {

using Delivery = std::function<LRESULT(MessageTarget&)>;

// True means that the task was handed to the dispatcher, not that the handler ran: the window may
// be unregistered before the task's turn.
bool post(HWND hwnd, Delivery deliver) {
    Entry e{};
    if (!findWindow(hwnd, e)) return false;
    // The target is looked up again on its own thread: it may be gone by then.
    e.dispatcher->Post([hwnd, deliver = std::move(deliver)] {
        Entry now{};
        if (findWindow(hwnd, now)) deliver(*now.target);
    });
    return true;
}

LRESULT send(HWND hwnd, const Delivery& deliver) {
    Entry e{};
    if (!findWindow(hwnd, e)) return 0;
    // On the target's own thread the handler is called directly; queuing the task and waiting for
    // it here would block the thread that has to run it.
    if (e.dispatcher->IsCurrentThread()) return deliver(*e.target);
    auto done = std::make_shared<std::promise<LRESULT>>();
    auto result = done->get_future();
    e.dispatcher->Post([hwnd, deliver, done] {
        Entry now{};
        // Looks the handle up again on the target's thread and answers 0 if the window was
        // unregistered while the task waited.
        done->set_value(findWindow(hwnd, now) ? deliver(*now.target) : 0);
    });
    try {
        return result.get();
    } catch (const std::future_error&) {
        return 0;  // the dispatcher went away with the task unrun
    }
}

Delivery numbers(UINT msg, WPARAM wParam, LPARAM lParam) {
    return [msg, wParam, lParam](MessageTarget& target) { return target.HandleMessage(msg, wParam, lParam); };
}

// The closure owns the value, so it stays alive until the handler returns, even when the sender
// has long moved on.
Delivery value(UINT msg, std::any event) {
    return [msg, event = std::move(event)](MessageTarget& target) { return target.HandleEvent(msg, event); };
}

} // namespace

bool PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) { return post(hwnd, numbers(msg, wParam, lParam)); }

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return send(hwnd, numbers(msg, wParam, lParam));
}

bool PostEvent(HWND hwnd, UINT msg, std::any event) { return post(hwnd, value(msg, std::move(event))); }

LRESULT SendEvent(HWND hwnd, UINT msg, std::any event) { return send(hwnd, value(msg, std::move(event))); }

UINT RegisterWindowMessage(std::string_view name) {
    auto& r = registry();
    std::lock_guard g(r.lock);
    // emplace leaves a known name alone, so its first number is returned again. The first name
    // gets 0xC000, the next new one 0xC001; the counter moves only when a name was added.
    auto [it, added] = r.registeredMessages.emplace(std::string(name), r.nextMessage);
    if (added) ++r.nextMessage;
    return it->second;
}

} // namespace nb
