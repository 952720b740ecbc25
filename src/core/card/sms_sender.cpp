#include "core/card/sms_sender.h"

#include "core/card/run_steps.h"
#include "core/card/sms_replies.h"
#include "core/messages.h"

namespace nb {
namespace {

constexpr WPARAM kSend = 1;

void endWith(TransactionLink& link, WPARAM outcome) {
    link.Unregister();
    link.done = 1;
    PostMessage(link.owner, UM_SMS_SEND_RESULT, outcome, 0);
}

std::optional<ReplyMatch> parseOk(const std::uint8_t* bytes, int n) {
    const int p = FindTokenIn(bytes, n, "OK");
    if (p < 0) return std::nullopt;
    return ReplyMatch{0, p + 6};
}

void sendMessage(TransactionLink& link, const SmsSendBlock& block, const TransactionTiming& timing) {
    link.buffer.Clear();
    link.Register();
    PostMessage(link.owner, UM_SMS_SEND_RESULT, 100, 0);
    ReplyWait wait(link, timing);

    ReplyMatch m;
    link.Send("AT+FSET=200");
    Wake w = AwaitAnswer(link, wait, [](const std::uint8_t* b, int n) { return ParseFsetAnswer(b, n, "0x200"); }, m);
    if (w != Wake::Data) return EndOnWait(link, w, kSend);

    link.Send("AT+SMSG=1");
    w = AwaitAnswer(link, wait, parseOk, m);
    if (w != Wake::Data) return EndOnWait(link, w, kSend);
    PostMessage(link.owner, UM_SMS_SEND_RESULT, 1, 0);
    WriteSmsBlock([&link](const std::uint8_t* bytes, int n) { return link.port->Write(bytes, n); }, block);

    for (;;) {
        if (!wait.Pause(timing.pause)) return EndOnWait(link, Wake::Cancelled, kSend);
        link.Send("at+smss?");
        // Every answer read is dropped, so the next one can be seen; a
        // status outside 1..6 is ignored.
        do {
            w = AwaitAnswer(link, wait, ParseSmssAnswer, m);
            if (w != Wake::Data) return EndOnWait(link, w, kSend);
        } while (m.value < 1 || m.value > 6);
        switch (m.value) {
        case 1: return endWith(link, 2);
        case 2: return endWith(link, 3);
        case 6: return endWith(link, 4);
        default: break;  // 3, 4, 5: still sending; ask again
        }
    }
}

} // namespace

CSmsSender::CSmsSender(CModemPort& port) : CTimedCommand(port, kTiming) {}

void CSmsSender::Start() {
    if (block_.size == 0) return;
    startRun([block = block_, timing = timing_](TransactionLink& link) { sendMessage(link, block, timing); });
}

} // namespace nb
