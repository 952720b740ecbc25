#include "services/sms_reader.h"

#include "platform/alert.h"
#include "services/reply_wait.h"
#include "services/sms_record_parser.h"
#include "services/sms_replies.h"
#include "shell/messages.h"

namespace nb {
namespace {

constexpr WPARAM kRead = 2;

void endOnWait(TransactionLink& link, Wake w) {
    link.Unregister();
    if (w == Wake::Cancelled) return;
    link.done = 1;
    PostMessage(link.owner, w == Wake::TimedOut ? UM_TIMED_OUT : UM_WAIT_FAILED, kRead, 0);
}

void readMessage(TransactionLink& link, CSmsReader::State& state, const TransactionTiming& timing, bool countOnly) {
    link.buffer.Clear();
    link.Register();
    PostMessage(link.owner, UM_SMS_READ, 100, 0);
    ReplyWait wait(link, timing);

    int end = 0;
    link.Send("AT+FSET=204");
    Wake w = wait.Until([&end](const std::uint8_t* bytes, int n) {
        const auto m = ParseFsetAnswer(bytes, n, "0x204");
        if (m) end = m->end;
        return m.has_value();
    });
    if (w != Wake::Data) return endOnWait(link, w);
    link.buffer.Consume(end);

    int count = 0;
    link.Send("at+smsc?");
    w = wait.Until([&](const std::uint8_t* bytes, int n) {
        const auto m = ParseSmscAnswer(bytes, n);
        if (m) { count = m->value; end = m->end; }
        return m.has_value();
    });
    if (w != Wake::Data) return endOnWait(link, w);
    link.buffer.Consume(end);
    state.count = count;
    if (countOnly || count <= 0) {
        link.Unregister();
        link.done = 1;
        PostMessage(link.owner, UM_SMS_READ, 2, count);
        return;
    }
    PostMessage(link.owner, UM_SMS_READ, 2, count);

    // A refused record stays in the buffer while more chunks arrive; its
    // message box is raised once for the read, not on every chunk.
    bool refusalShown = false;
    SmsRecord record;
    link.Send("at+smsr");
    w = wait.Until([&](const std::uint8_t* bytes, int n) {
        const RecordParse p = ParseSmsRecord(bytes, n, record);
        if (p.status == RecordStatus::Refused && !refusalShown) {
            refusalShown = true;
            Alert(std::string(p.refusal), AlertIcon::Stop);
        }
        if (p.status == RecordStatus::Parsed) end = p.end;
        return p.status == RecordStatus::Parsed;
    });
    if (w != Wake::Data) return endOnWait(link, w);
    link.buffer.Consume(end);
    state.record = record;
    link.Unregister();
    link.done = 1;
    PostMessage(link.owner, UM_SMS_READ, 3, reinterpret_cast<LPARAM>(&state.record));
}

} // namespace

CSmsReader::CSmsReader(CModemPort& port) : CTimedCommand(port, kTiming) {}

void CSmsReader::Start() {
    startRun([state = state_, timing = timing_, countOnly = countOnly_ != 0](TransactionLink& link) {
        readMessage(link, *state, timing, countOnly);
    });
}

} // namespace nb
