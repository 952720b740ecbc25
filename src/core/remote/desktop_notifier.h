#pragma once
// Desktop notices of what happened while the user looked elsewhere: a call
// ringing or missed, a new message, a dropped data connection, a pulled card. They stand in
// for raising the main window over the user's work. None when the user has
// turned them off (DesktopNotifications) or the main window is the active
// window in front, where the skin already shows it.
//
// A new message is announced with its sender and first words once it has
// been read from the card; when it cannot be read at once, with the count
// the card holds.
#include <functional>
#include <string>
#include <vector>

namespace nb {

// What a notice is about, which says what its actions open.
enum class NoticeSubject { Ring, MissedCall, Message, MessagesWaiting, ConnectionLost, Allowance, CardLost };

// "回复" writes to the notice's number, "回拨" calls it, "查看" opens what
// the notice tells of (also a click on the notice itself).
enum class NoticeAction { Reply, CallBack, View };

struct DesktopNotice {
    std::string title;
    std::string body;
    NoticeSubject subject = NoticeSubject::MessagesWaiting;
    std::string number{};  // the other party's, where there is one
    std::vector<NoticeAction> actions{};
    bool operator==(const DesktopNotice&) const = default;
};

// The label of an action, in the user's language.
std::string NoticeActionLabel(NoticeAction action);

// The start of a message as a notice shows it: at most `limit` characters,
// line breaks as blanks, "…" where it was cut.
std::string FirstWords(const std::string& text, std::size_t limit = 40);

// Where notices go: the desktop's notification service, or a test.
class DesktopNoticeSink {
public:
    using ActionHandler = std::function<void(const DesktopNotice& notice, NoticeAction action)>;

    virtual ~DesktopNoticeSink() = default;
    virtual void Show(const DesktopNotice& notice) = 0;
    // False while no service takes notices: the window is raised instead.
    virtual bool Available() const { return true; }
    void SetActionHandler(ActionHandler handler) { handler_ = std::move(handler); }

protected:
    void Act(const DesktopNotice& notice, NoticeAction action) const {
        if (handler_) handler_(notice, action);
    }

private:
    ActionHandler handler_;
};

class CDesktopNotifier {
public:
    // `sink` may be null (no notices); `enabled` and `windowInFront` are
    // asked at each event.
    CDesktopNotifier(DesktopNoticeSink* sink, std::function<bool()> enabled, std::function<bool()> windowInFront);

    // A notice would be shown now: the window need not come forward.
    bool WillTell() const;

    void OnRing(const std::string& name, const std::string& number);
    // `waiting`: messages on the card, this one included.
    void OnNewMessage(int waiting);
    void OnMessageRead(const std::string& name, const std::string& number, const std::string& text);
    void OnMissedCall(const std::string& name, const std::string& number);
    void OnConnectionLost();
    // The card's port has failed (the card pulled): told even with the
    // window in front, in place of a box the user would have to close.
    void OnCardLost();
    // The cycle's data (`data`) or time allowance, of `limit` MB or hours, is
    // 80 % or wholly used. Told even with the window in front: the page that
    // shows what is left may not be the one in view.
    void OnAllowance(bool data, int percent, int limit);

private:
    void Tell(const DesktopNotice& notice, bool evenInFront = false);

    DesktopNoticeSink* sink_;
    std::function<bool()> enabled_;
    std::function<bool()> windowInFront_;
};

} // namespace nb
