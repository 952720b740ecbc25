#pragma once
// Window handles and message delivery: the one way workers and windows talk.
// A handle names a registered MessageTarget; delivery looks the handle up on
// the target's own thread, so a message to a window destroyed meanwhile is
// dropped instead of reaching freed memory.
//
// A message carries either two plain numbers (PostMessage) or one value
// (PostEvent): a small struct that the posted task owns, so nothing a
// message carries points back into the sender.
#include <any>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string_view>

namespace nb {

using UINT = unsigned int;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

// Opaque, never reused within a run; 0 is "no window".
using HWND = std::uint64_t;
inline constexpr HWND kNoWindow = 0;

inline constexpr UINT WM_USER = 0x400;

class MessageTarget {
public:
    virtual ~MessageTarget() = default;
    virtual LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
    // A message that carries a value; it lives until the handler returns.
    // A target ignores values it does not take.
    virtual LRESULT HandleEvent(UINT /*msg*/, const std::any& /*event*/) { return 0; }
};

// Runs tasks on one thread (the UI thread, or a test's pump loop).
class Dispatcher {
public:
    virtual ~Dispatcher() = default;
    virtual void Post(std::function<void()> task) = 0;
    // Runs `task` once `delay` has passed; call on the dispatcher's thread.
    virtual void PostAfter(std::chrono::milliseconds delay, std::function<void()> task) = 0;
    virtual bool IsCurrentThread() const = 0;
};

// Registers a target that is served by the given dispatcher. Call on the
// dispatcher's thread; unregister there too (in the target's destructor).
HWND RegisterWindow(MessageTarget& target, Dispatcher& dispatcher);
void UnregisterWindow(HWND hwnd);
bool IsWindow(HWND hwnd);

// Thread-safe. Returns false when the handle is not (or no longer) registered.
bool PostMessage(HWND hwnd, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);

// Runs the handler and returns its result; from another thread it waits for
// the target's thread. Returns 0 for an unknown or vanished window.
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);

// The same for a message that carries a value, handed to HandleEvent.
bool PostEvent(HWND hwnd, UINT msg, std::any event);
LRESULT SendEvent(HWND hwnd, UINT msg, std::any event);

// Stable value in 0xC000..0xFFFF for a name, as the registered messages of
// the desktop are.
UINT RegisterWindowMessage(std::string_view name);

// Keeps a target registered for exactly its own lifetime.
class WindowRegistration {
public:
    WindowRegistration() = default;
    WindowRegistration(MessageTarget& target, Dispatcher& dispatcher)
        : hwnd_(RegisterWindow(target, dispatcher)) {}
    ~WindowRegistration() { Reset(); }
    WindowRegistration(const WindowRegistration&) = delete;
    WindowRegistration& operator=(const WindowRegistration&) = delete;
    void Reset() { if (hwnd_ != kNoWindow) { UnregisterWindow(hwnd_); hwnd_ = kNoWindow; } }
    HWND handle() const { return hwnd_; }
private:
    HWND hwnd_ = kNoWindow;
};

} // namespace nb
