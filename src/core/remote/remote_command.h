#pragma once
// What a later start of the program asks the running copy over the
// single-instance socket, and the answer it gets. A request is one line of
// bounded length, checked strictly: a number holds only 0-9 * # +, a text
// is escaped so that nothing in it can end the line early or add a second
// request. Anything else is no request at all.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace nb {

enum class RemoteVerb { Show, Status, SendSms, Dial, Connect, Disconnect };

struct RemoteRequest {
    RemoteVerb verb = RemoteVerb::Show;
    std::string number;  // SendSms and Dial
    std::string text;    // SendSms: UTF-8, line breaks kept
    bool operator==(const RemoteRequest&) const = default;
};

inline constexpr std::size_t kRemoteNumberMax = 32;
inline constexpr std::size_t kRemoteTextMax = 140;  // characters
// Room for the longest request: a number of 32, 140 characters of 4 bytes.
inline constexpr std::size_t kRemoteLineMax = 1024;
inline constexpr std::size_t kRemoteReplyMax = 4096;

// The word of a verb on the wire and on the command line ("send-sms").
std::string_view RemoteVerbWord(RemoteVerb verb);
std::optional<RemoteVerb> RemoteVerbNamed(std::string_view word);

// 1 to 32 of 0-9 * # +.
bool IsRemoteNumber(std::string_view number);
// Valid UTF-8 of 1 to 140 characters; of the control characters only line
// breaks and tabs.
bool IsRemoteText(std::string_view text);

// The line with its '\n'. The request must hold what its verb needs, valid.
std::string FormatRequest(const RemoteRequest& request);
// `line` up to and with its '\n'; nothing for anything that is not exactly
// a request of the grammar.
std::optional<RemoteRequest> ParseRequest(std::string_view line);

struct RemoteReply {
    int code = 1;      // the asking program's exit code: 0 done, 1 refused or failed
    std::string text;  // lines for its user
    bool operator==(const RemoteReply&) const = default;
};

std::string FormatReply(const RemoteReply& reply);
// Everything the running copy sent before it closed the connection.
std::optional<RemoteReply> ParseReply(std::string_view bytes);

// Answers a request; may be called later, at most once.
using RemoteAnswer = std::function<void(const RemoteReply&)>;

// Whoever carries out the requests besides "show".
class RemoteDesk {
public:
    virtual ~RemoteDesk() = default;
    virtual void OnRemoteRequest(const RemoteRequest& request, RemoteAnswer answer) = 0;
};

} // namespace nb
