// What a later start of the program sends over the single-instance socket,
// and what the running copy answers. A line is either no request or one
// that writes back to exactly itself; values that pass the checks always
// make exactly one request line again.
#include "core/remote/remote_command.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

void requestRoundTrip(std::string_view line) {
    const auto request = nb::ParseRequest(line);
    if (!request) return;
    const std::string written = nb::FormatRequest(*request);
    check(written == line);
    check(nb::ParseRequest(written) == request);
}

// The input cut into a number and a text, as the command line gives them.
void valuesStayOneLine(std::string_view input) {
    const std::size_t cut = input.find('\0');
    if (cut == std::string_view::npos) return;
    const std::string_view number = input.substr(0, cut);
    const std::string_view text = input.substr(cut + 1);
    if (!nb::IsRemoteNumber(number) || !nb::IsRemoteText(text)) return;
    const nb::RemoteRequest request{nb::RemoteVerb::SendSms, std::string(number), std::string(text)};
    const std::string line = nb::FormatRequest(request);
    check(line.size() <= nb::kRemoteLineMax);
    check(line.find('\n') == line.size() - 1);
    check(nb::ParseRequest(line) == request);
}

void replyRoundTrip(std::string_view bytes) {
    const auto reply = nb::ParseReply(bytes);
    if (!reply) return;
    check(reply->code == 0 || reply->code == 1);
    // Written back, the text ends its last line.
    nb::RemoteReply ended = *reply;
    if (!ended.text.empty() && ended.text.back() != '\n') ended.text += '\n';
    check(nb::ParseReply(nb::FormatReply(*reply)) == ended);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    requestRoundTrip(input);
    valuesStayOneLine(input);
    replyRoundTrip(input);
    return 0;
}
