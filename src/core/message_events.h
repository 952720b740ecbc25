#pragma once
// The values that messages of messages.h carry (PostEvent/SendEvent). Each
// is a copy the message owns: a receiver reads it while it handles the
// message and keeps what it needs; nothing here points into the sender.
// Codes keep the numbers of the message table, so logs and tests read alike.
//
// Besides these, messages carry the program's own small values: MessagePair
// (a number and a text), CallerPair (a ringing caller) and SpeedInfo.
#include "core/card/sms_record.h"

#include <cstdint>
#include <string>

namespace nb {

// UM_RING: a RING or caller-id line was seen.
struct RingEvent {
    std::string callerNumber{};  // empty: no caller id (yet), or withheld
    bool callerIdLine = false;   // the line after a RING that names the caller
};

// UM_CALLER_NAME: the phone book's answer for a ringing caller.
struct CallerNameEvent {
    std::uint64_t lookup = 0;  // which lookup of the window this answers
    std::string number{};
    std::string name{};  // empty: not in the phone book, or the store failed
};

// UM_SMS_READ: how far a message read has come.
enum class SmsReadStep {
    Started = 100,
    Count = 2,    // count: messages on the card, the one to fetch included
    Record = 3,   // record and bytes: the message just fetched
    NoRoom = 4,   // error: why the spool had no room; the message stayed on the card
    Refused = 5,  // bytes and refusal: a record that cannot be read
};

struct SmsReadEvent {
    SmsReadStep step = SmsReadStep::Started;
    int count = 0;
    int error = 0;
    SmsRecord record{};
    std::string bytes{};  // the record as it came, from its BEL
    std::string refusal{};  // as written; Tr it in "SmsRecordParser" to show it
};

// UM_SMS_SEND_RESULT: how far a send has come.
enum class SmsSendStep {
    Started = 100,
    Writing = 1,  // a block is being written
    Sent = 2,
    Failed = 3,
    Unsupported = 4,  // the card has no messaging
};

struct SmsSendEvent {
    SmsSendStep step = SmsSendStep::Started;
};

// UM_CALL_RESULT and UM_ANSWER_RESULT: how far a call has come.
enum class CallStep {
    Started = 100,
    Connected = 2,
    Ended = 3,
    DtmfAcknowledged = 4,  // dialled calls only
};

struct CallEvent {
    CallStep step = CallStep::Started;
    std::string endArea{};  // Ended: what the card said after the call's end
};

// UM_TIMED_OUT and UM_WAIT_FAILED: the transaction that gave up.
enum class Transaction {
    VolumeQuery = 0,
    MessageSend = 1,
    MessageRead = 2,
    Dial = 3,
    Answer = 4,
};

struct TransactionEndEvent {
    Transaction which = Transaction::VolumeQuery;
};

// UM_ACTIVITY: the card becomes busy with something, or idle again.
enum class ActivityKind {
    MessageSend = 1,
    MessageRead = 2,
    OutgoingCall = 3,
    IncomingCall = 4,
    Dialup = 6,
};

enum class ActivityPhase {
    Begins = 10,
    Ends = 11,
};

struct ActivityEvent {
    ActivityKind kind = ActivityKind::MessageSend;
    ActivityPhase phase = ActivityPhase::Begins;
};

// UM_NET_LOST from the connection monitor to the dial-up session: why the
// connection is taken for lost. (The session tells the main window with a
// bare UM_NET_LOST.)
enum class NetLoss {
    StatusFailed = 100,  // the status could not be read
    Disconnected = 200,
};

struct NetLostEvent {
    NetLoss why = NetLoss::Disconnected;
};

// UM_SMS_TO, UM_BOOK_SMS, UM_HISTORY_CALL, UM_SHOW_CONVERSATIONS and
// UM_ADD_CONTACT: the number a request is about.
struct NumberRequest {
    std::string number{};
};

// UM_CALL_TO: a number to call, and the extension to dial once through.
struct CallRequest {
    std::string number{};
    std::string extension{};
};

// UM_CONVERSATION_SENT: how a reply from the conversations went.
struct SendOutcome {
    bool sent = false;
    std::string text{};  // the status line of the send
};

// UM_PROMPT_TEXT: what the dial prompt shows.
struct PromptText {
    std::string text{};
};

} // namespace nb
