#include "core/card/call_answerer.h"

#include "core/card/run_steps.h"
#include "core/message_events.h"
#include "core/messages.h"

namespace nb {
namespace {

void answerCall(TransactionLink& link, CCallCommand::State& state, const TransactionTiming& timing) {
    link.buffer.Clear();
    link.Register();
    PostEvent(link.owner, UM_ANSWER_RESULT, CallEvent{CallStep::Started});
    ReplyWait wait(link, timing);
    // Hung up while it waited for the line: the call is never answered.
    if (!CCallCommand::Place(link, state, "AT$QCCAV"))
        return CCallCommand::ReportEnd(link, state, UM_ANSWER_RESULT, CallEndArea{});

    bool connected = false;
    CallEndArea area;
    int n = 0;  // bytes searched on the last wake, none of them consumed since
    for (;;) {
        link.buffer.Consume(SettledCallBytes(n));
        const Wake w = wait.Next();
        if (w != Wake::Data) return EndOnWait(link, w, Transaction::Answer);
        const std::uint8_t* bytes = wait.Snapshot(n);
        if (!state.hangUpRequested && !connected) {
            const int i = FindCallBegin(bytes, n);
            if (i < 0) continue;
            link.buffer.Consume(i + kCallBeginLength);
            PostEvent(link.owner, UM_ANSWER_RESULT, CallEvent{CallStep::Connected});
            connected = true;
            wait.SetChunkLimit(std::chrono::milliseconds(0));
            bytes = wait.Snapshot(n);
        }
        // Answers to the commands written during the call; only the END
        // line ends it.
        for (int p; CCallCommand::Awaiting(state) && (p = FindTokenIn(bytes, n, "OK")) >= 0;) {
            link.buffer.Consume(p + 6);
            CCallCommand::TakeAnswered(state);
            bytes = wait.Snapshot(n);
        }
        // Hanging up or connected: only the END line ends the call.
        if (const int i = FindCallEnd(bytes, n, area); i >= 0) {
            link.buffer.Consume(i + kCallEndLength);
            return CCallCommand::ReportEnd(link, state, UM_ANSWER_RESULT, area);
        }
    }
}

} // namespace

CCallAnswerer::CCallAnswerer(CModemPort& port) : CCallCommand(port, kTiming) {}

void CCallAnswerer::Start() {
    link_->buffer.Clear();
    resetCall();
    startRun([state = state_, timing = timing_](TransactionLink& link) { answerCall(link, *state, timing); });
}

} // namespace nb
