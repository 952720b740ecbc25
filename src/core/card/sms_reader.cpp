/*
 * Drives one read on a worker thread as a fixed exchange: AT+FSET, the count, room in the spool,
 * then the fetch. The steps share one ReplyWait, and a wait that brings no data ends the run
 * early. Progress goes to the owner as events, while count, slot and bytes stay in a State shared
 * with the reader.
 */
#include "core/card/sms_reader.h"

#include "core/card/run_steps.h"
#include "core/card/sms_record_parser.h"
#include "core/card/sms_replies.h"
#include "core/message_events.h"
#include "core/messages.h"

#include <cstring>

namespace nb {
namespace {

constexpr Transaction kRead = Transaction::MessageRead;

// The run is unregistered and marked done before its last event is posted, so an owner acting on
// that event finds it closed.
void endWith(TransactionLink& link, SmsReadEvent event) {
    link.Unregister();
    link.done = 1;
    PostEvent(link.owner, UM_SMS_READ, std::move(event));
}

void readMessage(TransactionLink& link, CSmsReader::State& state, const TransactionTiming& timing, bool countOnly,
                 const std::string& spoolFile) {
    // Cleared first so a run that ends early does not show the previous run's slot or record.
    state.slot = -1;
    state.bytes.clear();
    link.buffer.Clear();
    link.Register();
    PostEvent(link.owner, UM_SMS_READ, SmsReadEvent{SmsReadStep::Started});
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
    const SmsReadEvent counted{SmsReadStep::Count, count};
    if (countOnly || count <= 0) return endWith(link, counted);
    PostEvent(link.owner, UM_SMS_READ, counted);

    // Nowhere to keep it: the message stays on the card.
    CSpoolSlot slot;
    if (const int error = slot.Reserve(spoolFile)) return endWith(link, {SmsReadStep::NoRoom, count, error});
    state.slot = slot.Offset();

    SmsRecord record;
    RecordParse parse;
    link.Send("at+smsr");
    w = AwaitAnswer(
        link, wait,
        [&](const std::uint8_t* bytes, int n) -> std::optional<ReplyMatch> {
            // Every chunk goes to the spool before it is judged.
            if (const void* bel = std::memchr(bytes, 0x07, n)) {
                // Bytes ahead of the BEL are left out, so what the slot gets begins with the
                // record: a BEL at index 2 of 50 bytes passes 48.
                const int from = static_cast<int>(static_cast<const std::uint8_t*>(bel) - bytes);
                slot.Fill(bytes + from, n - from);
            }
            parse = ParseSmsRecord(bytes, n, record);
            if (parse.status == RecordStatus::NotYet) return std::nullopt;
            state.bytes.assign(reinterpret_cast<const char*>(bytes) + parse.begin, parse.end - parse.begin);
            return ReplyMatch{0, parse.end};
        },
        m);
    // Comes before the check of w so that a timed-out or cancelled read also finishes its slot.
    slot.Finish();
    if (w != Wake::Data) return EndOnWait(link, w, kRead);
    // A refused record ends the wait as Data too, so only the status tells it from a good one.
    if (parse.status == RecordStatus::Refused) {
        SmsReadEvent refused{SmsReadStep::Refused, count};
        refused.bytes = state.bytes;
        refused.refusal = parse.refusal;
        return endWith(link, std::move(refused));
    }
    SmsReadEvent read{SmsReadStep::Record, count};
    read.record = record;
    read.bytes = state.bytes;
    endWith(link, std::move(read));
}

} // namespace

CSmsReader::CSmsReader(CModemPort& port) : CTimedCommand(port, kTiming) {}

void CSmsReader::Start() {
    // The run takes copies of the settings, so setters called later affect only the next one;
    // state_ is shared, not copied.
    startRun([state = state_, timing = timing_, countOnly = countOnly_ != 0, spoolFile = spoolFile_](
                 TransactionLink& link) { readMessage(link, *state, timing, countOnly, spoolFile); });
}

} // namespace nb
