/*
 * Turns requests and replies into bytes for the socket and back. One table serves the verb words
 * in both directions, another the escapes. ParseRequest takes a line apart from left to right,
 * verb, number, then text, and gives nothing at the first part that does not fit. The text is
 * unescaped before it is checked, so its limit counts real characters. Formatting checks nothing:
 * the caller must pass a valid request.
 */
#include "core/remote/remote_command.h"

#include "core/platform/text_codec.h"

#include <algorithm>
#include <array>

namespace nb {
namespace {

struct VerbWord {
    RemoteVerb verb;
    std::string_view word;
};

constexpr std::array<VerbWord, 6> kVerbs = {{
    {RemoteVerb::Show, "show"},
    {RemoteVerb::Status, "status"},
    {RemoteVerb::SendSms, "send-sms"},
    {RemoteVerb::Dial, "dial"},
    {RemoteVerb::Connect, "connect"},
    {RemoteVerb::Disconnect, "disconnect"},
}};

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

std::size_t CharacterCount(std::string_view utf8) {
    // Valid UTF-8 by now: every byte that is no continuation starts a character.
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; }));
}

// Printable UTF-8 with only the control characters in `allowed`.
bool IsCleanUtf8(std::string_view text, std::string_view allowed) {
    for (char c : text)
        if (IsControl(static_cast<unsigned char>(c)) && allowed.find(c) == std::string_view::npos) return false;
    // Only whether the conversion succeeds matters; its result is dropped.
    return Utf8ToUtf16(text).has_value();
}

// The real character first, its letter on the wire second. Escape searches by the first and
// Unescape by the second, so one entry covers both ways.
constexpr std::array<std::pair<char, char>, 4> kEscapes = {{{'\\', '\\'}, {'\n', 'n'}, {'\r', 'r'}, {'\t', 't'}}};

std::string Escape(std::string_view text) {
    std::string out;
    for (char c : text) {
        const auto* e = std::find_if(kEscapes.begin(), kEscapes.end(), [c](const auto& p) { return p.first == c; });
        if (e == kEscapes.end()) {
            out += c;
        } else {
            out += '\\';
            out += e->second;
        }
    }
    return out;
}

// Nothing for a raw control character, even a tab, for a backslash at the very end or for an
// escape that is not in the table.
std::optional<std::string> Unescape(std::string_view wire) {
    std::string out;
    for (std::size_t i = 0; i < wire.size(); ++i) {
        const char c = wire[i];
        if (IsControl(static_cast<unsigned char>(c))) return std::nullopt;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i == wire.size()) return std::nullopt;
        const auto* e =
            std::find_if(kEscapes.begin(), kEscapes.end(), [&](const auto& p) { return p.second == wire[i]; });
        if (e == kEscapes.end()) return std::nullopt;
        out += e->first;
    }
    return out;
}

} // namespace

std::string_view RemoteVerbWord(RemoteVerb verb) {
    for (const VerbWord& v : kVerbs)
        if (v.verb == verb) return v.word;
    return {};
}

std::optional<RemoteVerb> RemoteVerbNamed(std::string_view word) {
    for (const VerbWord& v : kVerbs)
        if (v.word == word) return v.verb;
    return std::nullopt;
}

bool IsRemoteNumber(std::string_view number) {
    return !number.empty() && number.size() <= kRemoteNumberMax &&
           number.find_first_not_of("0123456789*#+") == std::string_view::npos;
}

bool IsRemoteText(std::string_view text) {
    // CharacterCount relies on the UTF-8 check before it. 140 characters of three bytes each, 420
    // bytes, still pass.
    return !text.empty() && IsCleanUtf8(text, "\n\r\t") && CharacterCount(text) <= kRemoteTextMax;
}

// Blanks in the text stay as they are, since only the first two on the line separate. The text "a
// b", a line break and "c" for 123 becomes send-sms 123 a b\nc, with the real line break at the
// end.
std::string FormatRequest(const RemoteRequest& request) {
    std::string line(RemoteVerbWord(request.verb));
    if (request.verb == RemoteVerb::SendSms || request.verb == RemoteVerb::Dial) line += ' ' + request.number;
    if (request.verb == RemoteVerb::SendSms) line += ' ' + Escape(request.text);
    return line + '\n';
}

std::optional<RemoteRequest> ParseRequest(std::string_view line) {
    if (line.size() > kRemoteLineMax || line.empty() || line.back() != '\n') return std::nullopt;
    line.remove_suffix(1);
    if (line.find('\n') != std::string_view::npos) return std::nullopt;

    const std::size_t verbEnd = line.find(' ');
    // Without a blank verbEnd is npos, and the whole line is taken as the verb.
    const std::optional<RemoteVerb> verb = RemoteVerbNamed(line.substr(0, verbEnd));
    if (!verb) return std::nullopt;
    RemoteRequest request{*verb, {}, {}};
    const bool takesNumber = *verb == RemoteVerb::SendSms || *verb == RemoteVerb::Dial;
    if (!takesNumber) {
        // A verb without arguments must fill the line: "show" with a blank after it is refused.
        if (verbEnd != std::string_view::npos) return std::nullopt;
        return request;
    }
    if (verbEnd == std::string_view::npos) return std::nullopt;
    const std::string_view rest = line.substr(verbEnd + 1);
    const std::size_t numberEnd = rest.find(' ');
    request.number = std::string(rest.substr(0, numberEnd));
    // Two blanks after the verb leave an empty number, which is refused here.
    if (!IsRemoteNumber(request.number)) return std::nullopt;
    if (*verb == RemoteVerb::Dial) {
        if (numberEnd != std::string_view::npos) return std::nullopt;
        return request;
    }
    if (numberEnd == std::string_view::npos) return std::nullopt;
    std::optional<std::string> text = Unescape(rest.substr(numberEnd + 1));
    if (!text || !IsRemoteText(*text)) return std::nullopt;
    request.text = std::move(*text);
    return request;
}

std::string FormatReply(const RemoteReply& reply) {
    // The text goes out unescaped, as the end of the connection and not a line break ends a reply.
    // Code 0 with no text is just "0" and a line break.
    std::string bytes = std::to_string(reply.code) + '\n' + reply.text;
    if (!reply.text.empty() && reply.text.back() != '\n') bytes += '\n';
    return bytes;
}

std::optional<RemoteReply> ParseReply(std::string_view bytes) {
    // The size is tested before bytes[1] is looked at; two bytes are a code line with no text.
    if (bytes.size() > kRemoteReplyMax || bytes.size() < 2 || bytes[1] != '\n') return std::nullopt;
    if (bytes[0] != '0' && bytes[0] != '1') return std::nullopt;
    const std::string_view text = bytes.substr(2);
    if (!IsCleanUtf8(text, "\n\t")) return std::nullopt;
    // The final line break stays in the text, so "done" sent through FormatReply comes back with
    // one added.
    return RemoteReply{bytes[0] - '0', std::string(text)};
}

} // namespace nb
