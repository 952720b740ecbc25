#include "core/card/sms_reader.h"

#include "core/card/run_steps.h"
#include "core/card/sms_record_parser.h"
#include "core/card/sms_replies.h"
#include "core/messages.h"

#include <cstring>

namespace nb {
namespace {

constexpr WPARAM kRead = 2;

void endWith(TransactionLink& link, WPARAM what, LPARAM value) {
    link.Unregister();
    link.done = 1;
    PostMessage(link.owner, UM_SMS_READ, what, value);
}

void readMessage(TransactionLink& link, CSmsReader::State& state, const TransactionTiming& timing, bool countOnly,
                 const std::string& spoolFile) {
    state.slot = -1;
    state.bytes.clear();
    link.buffer.Clear();
    link.Register();
    PostMessage(link.owner, UM_SMS_READ, 100, 0);
    ReplyWait wait(link, timing);

    ReplyMatch m;
    link.Send("AT+FSET=204");
    Wake w = AwaitAnswer(link, wait, [](const std::uint8_t* b, int n) { return ParseFsetAnswer(b, n, "0x204"); }, m);
    if (w != Wake::Data) return EndOnWait(link, w, kRead);

    link.Send("at+smsc?");
    w = AwaitAnswer(link, wait, ParseSmscAnswer, m);
    if (w != Wake::Data) return EndOnWait(link, w, kRead);
    const int count = m.value;
    state.count = count;
    if (countOnly || count <= 0) return endWith(link, 2, count);
    PostMessage(link.owner, UM_SMS_READ, 2, count);

    // Nowhere to keep it: the message stays on the card.
    CSpoolSlot slot;
    if (const int error = slot.Reserve(spoolFile)) return endWith(link, 4, error);
    state.slot = slot.Offset();

    SmsRecord record;
    RecordParse parse;
    link.Send("at+smsr");
    w = AwaitAnswer(
        link, wait,
        [&](const std::uint8_t* bytes, int n) -> std::optional<ReplyMatch> {
            // Every chunk goes to the spool before it is judged.
            if (const void* bel = std::memchr(bytes, 0x07, n)) {
                const int from = static_cast<int>(static_cast<const std::uint8_t*>(bel) - bytes);
                slot.Fill(bytes + from, n - from);
            }
            parse = ParseSmsRecord(bytes, n, record);
            if (parse.status == RecordStatus::NotYet) return std::nullopt;
            state.bytes.assign(reinterpret_cast<const char*>(bytes) + parse.begin, parse.end - parse.begin);
            return ReplyMatch{0, parse.end};
        },
        m);
    slot.Finish();
    if (w != Wake::Data) return EndOnWait(link, w, kRead);
    if (parse.status == RecordStatus::Refused) {
        state.refusal = parse.refusal;
        return endWith(link, 5, reinterpret_cast<LPARAM>(&state.bytes));
    }
    state.record = record;
    endWith(link, 3, reinterpret_cast<LPARAM>(&state.record));
}

} // namespace

CSmsReader::CSmsReader(CModemPort& port) : CTimedCommand(port, kTiming) {}

void CSmsReader::Start() {
    startRun([state = state_, timing = timing_, countOnly = countOnly_ != 0, spoolFile = spoolFile_](
                 TransactionLink& link) { readMessage(link, *state, timing, countOnly, spoolFile); });
}

} // namespace nb
