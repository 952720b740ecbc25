/*
 * Sends one encoded message on a worker thread and reports each stage to the owner. It sets the
 * mode, announces the message, writes the block, then polls the card until a final status comes.
 * Each answer is consumed before the next wait, so an old reply cannot be taken for a new one.
 */
#include "services/sms_sender.h"

#include "services/reply_wait.h"
#include "services/sms_replies.h"
#include "shell/messages.h"

namespace nb {
namespace {

constexpr WPARAM kSend = 1;

// A cancelled run posts nothing and leaves done unset; the other endings set done before posting.
void endOnWait(TransactionLink& link, Wake w) {
    link.Unregister();
    if (w == Wake::Cancelled) return;
    link.done = 1;
    PostMessage(link.owner, w == Wake::TimedOut ? UM_TIMED_OUT : UM_WAIT_FAILED, kSend, 0);
}

void endWith(TransactionLink& link, WPARAM outcome) {
    link.Unregister();
    link.done = 1;
    PostMessage(link.owner, UM_SMS_SEND_RESULT, outcome, 0);
}

void sendMessage(TransactionLink& link, const SmsSendBlock& block, const TransactionTiming& timing) {
    link.buffer.Clear();
    link.Register();
    PostMessage(link.owner, UM_SMS_SEND_RESULT, 100, 0);
    ReplyWait wait(link, timing);

    int end = 0;
    link.Send("AT+FSET=200");
    Wake w = wait.Until([&end](const std::uint8_t* bytes, int n) {
        const auto m = ParseFsetAnswer(bytes, n, "0x200");
        if (m) end = m->end;
        return m.has_value();
    });
    if (w != Wake::Data) return endOnWait(link, w);
    link.buffer.Consume(end);

    link.Send("AT+SMSG=1");
    w = wait.Until([&end](const std::uint8_t* bytes, int n) {
        const int p = FindTokenIn(bytes, n, "OK");
        // Drops "OK" and the four bytes after it: found at 4, the answer ends at 10. When nothing
        // is found, the value is not used.
        end = p + 6;
        return p >= 0;
    });
    if (w != Wake::Data) return endOnWait(link, w);
    link.buffer.Consume(end);
    PostMessage(link.owner, UM_SMS_SEND_RESULT, 1, 0);
    WriteSmsBlock([&link](const std::uint8_t* bytes, int n) { return link.port->Write(bytes, n); }, block);

    for (;;) {
        // The pause comes before each query, so the card is not asked without a break; a pause
        // that fails ends the run as cancelled.
        if (!wait.Pause(timing.pause)) return endOnWait(link, Wake::Cancelled);
        link.Send("at+smss?");
        int status = 0;
        // An answer outside 1 to 6 is dropped and the wait goes on without a new query.
        do {
            w = wait.Until([&](const std::uint8_t* bytes, int n) {
                const auto m = ParseSmssAnswer(bytes, n);
                if (m) { status = m->value; end = m->end; }
                return m.has_value();
            });
            if (w != Wake::Data) return endOnWait(link, w);
            // Every answer read is dropped, so the next one can be seen.
            link.buffer.Consume(end);
        } while (status < 1 || status > 6);
        // Card status 1 is posted as 2 (sent), 2 as 3 (failed) and 6 as 4 (not supported), the
        // codes that CSmsSendPage::OnSendResult expects.
        switch (status) {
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
    // Without a block no run starts and nothing is posted.
    if (block_.size == 0) return;
    // The block is copied, so a later SetBlock does not touch a send that is running.
    startRun([block = block_, timing = timing_](TransactionLink& link) { sendMessage(link, block, timing); });
}

} // namespace nb
