#pragma once
// Desktop notices of what happened while the user looked elsewhere: a new
// message, a missed call, a dropped data connection. None when the user has
// turned them off (DesktopNotifications) or the main window is the active
// window in front, where the skin already shows it.
//
// A new message is announced with the count the card holds, not its
// sender and text: those are only known once the read page fetches the
// message, which is a card transaction of its own that only the user
// starts, and by then the user is looking at the page.
#include <functional>
#include <string>

namespace nb {

struct DesktopNotice {
    std::string title;
    std::string body;
    bool operator==(const DesktopNotice&) const = default;
};

// Where notices go: the desktop's notification service, or a test.
class DesktopNoticeSink {
public:
    virtual ~DesktopNoticeSink() = default;
    virtual void Show(const DesktopNotice& notice) = 0;
};

class CDesktopNotifier {
public:
    // `sink` may be null (no notices); `enabled` and `windowInFront` are
    // asked at each event.
    CDesktopNotifier(DesktopNoticeSink* sink, std::function<bool()> enabled, std::function<bool()> windowInFront);

    // `waiting`: messages on the card, this one included.
    void OnNewMessage(int waiting);
    void OnMissedCall(const std::string& name, const std::string& number);
    void OnConnectionLost();

private:
    void Tell(const DesktopNotice& notice);

    DesktopNoticeSink* sink_;
    std::function<bool()> enabled_;
    std::function<bool()> windowInFront_;
};

} // namespace nb
