/*
 * Fetches one stored message in three steps on a worker thread: set the mode, ask for the count,
 * read the record. Each step waits for its answer before the next command goes out, and a failed
 * wait ends the run through EndOnWait. Results go into shared state first and are then announced
 * to the owner by message.
 */
#include "services/sms_reader.h"

#include "platform/alert.h"
#include "platform/translate.h"
#include "services/run_steps.h"
#include "services/sms_record_parser.h"
#include "services/sms_replies.h"
#include "shell/messages.h"

namespace nb {
namespace {

constexpr WPARAM kRead = 2;

void readMessage(TransactionLink& link, CSmsReader::State& state, const TransactionTiming& timing, bool countOnly) {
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
    // With nothing stored, or in count-only mode, the count is the final message and no record
    // follows.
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
    // Parsed into a local, so the record the owner may still be reading stays unchanged until a
    // whole new one is there.
    SmsRecord record;
    link.Send("at+smsr");
    w = AwaitAnswer(
        link, wait,
        [&](const std::uint8_t* bytes, int n) -> std::optional<ReplyMatch> {
            const RecordParse p = ParseSmsRecord(bytes, n, record);
            if (p.status == RecordStatus::Refused && !refusalShown) {
                refusalShown = true;
                Alert(Tr("SmsRecordParser", p.refusal.data()), AlertIcon::Stop);
            }
            // A refused record counts as no answer: the wait goes on until a good record arrives
            // or the wait ends.
            if (p.status != RecordStatus::Parsed) return std::nullopt;
            return ReplyMatch{0, p.end};
        },
        m);
    if (w != Wake::Data) return EndOnWait(link, w, kRead);
    state.record = record;
    link.Unregister();
    link.done = 1;
    PostMessage(link.owner, UM_SMS_READ, 3, reinterpret_cast<LPARAM>(&state.record));
}

} // namespace

CSmsReader::CSmsReader(CModemPort& port) : CTimedCommand(port, kTiming) {}

void CSmsReader::Start() {
    // The worker gets its own copies of the settings, so a later SetCountOnly affects the next
    // run; the shared pointer keeps the state alive.
    startRun([state = state_, timing = timing_, countOnly = countOnly_ != 0](TransactionLink& link) {
        readMessage(link, *state, timing, countOnly);
    });
}

} // namespace nb
