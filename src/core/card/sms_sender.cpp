/*
 * Sends one encoded block on a worker thread: two commands, the block itself, then status queries
 * until the card gives a final one. One ReplyWait serves every step; a wait that brings no data
 * ends the run through EndOnWait, a final status through endWith.
 */
#include "core/card/sms_sender.h"

#include "core/card/run_steps.h"
#include "core/card/sms_replies.h"
#include "core/message_events.h"
#include "core/messages.h"

namespace nb {
namespace {

constexpr Transaction kSend = Transaction::MessageSend;

void report(TransactionLink& link, SmsSendStep step) { PostEvent(link.owner, UM_SMS_SEND_RESULT, SmsSendEvent{step}); }

// Closes the run before reporting, so the owner hears the outcome only once the link is
// unregistered.
void endWith(TransactionLink& link, SmsSendStep outcome) {
    link.Unregister();
    link.done = 1;
    report(link, outcome);
}

std::optional<ReplyMatch> parseOk(const std::uint8_t* bytes, int n) {
    const int p = FindTokenIn(bytes, n, "OK");
    if (p < 0) return std::nullopt;
    return ReplyMatch{0, p + 6};
}

void sendMessage(TransactionLink& link, const SmsSendBlock& block, const TransactionTiming& timing) {
    link.buffer.Clear();
    link.Register();
    report(link, SmsSendStep::Started);
    ReplyWait wait(link, timing);

    ReplyMatch m;
    link.Send("AT+FSET=200");
    Wake w = AwaitAnswer(link, wait, [](const std::uint8_t* b, int n) { return ParseFsetAnswer(b, n, "0x200"); }, m);
    if (w != Wake::Data) return EndOnWait(link, w, kSend);

    link.Send("AT+SMSG=1");
    // The block is held back until the card has answered this command.
    w = AwaitAnswer(link, wait, parseOk, m);
    if (w != Wake::Data) return EndOnWait(link, w, kSend);
    report(link, SmsSendStep::Writing);
    WriteSmsBlock([&link](const std::uint8_t* bytes, int n) { return link.port->Write(bytes, n); }, block);

    for (;;) {
        // Pausing before each query, the first included, spaces the polling; a cancel during the
        // pause ends the run.
        if (!wait.Pause(timing.pause)) return EndOnWait(link, Wake::Cancelled, kSend);
        link.Send("at+smss?");
        // Every answer read is dropped, so the next one can be seen; a
        // status outside 1..6 is ignored.
        do {
            w = AwaitAnswer(link, wait, ParseSmssAnswer, m);
            if (w != Wake::Data) return EndOnWait(link, w, kSend);
        } while (m.value < 1 || m.value > 6);
        // A break here leaves only the switch, so status 3 leads to another pause and query.
        switch (m.value) {
        case 1: return endWith(link, SmsSendStep::Sent);
        case 2: return endWith(link, SmsSendStep::Failed);
        case 6: return endWith(link, SmsSendStep::Unsupported);
        default: break;  // 3, 4, 5: still sending; ask again
        }
    }
}

} // namespace

CSmsSender::CSmsSender(CModemPort& port) : CTimedCommand(port, kTiming) {}

void CSmsSender::Start() {
    // Without an encoded block nothing starts and no event is posted.
    if (block_.size == 0) return;
    startRun([block = block_, timing = timing_](TransactionLink& link) { sendMessage(link, block, timing); });
}

} // namespace nb
