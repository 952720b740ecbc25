/*
 * Keeps the hang-up flag and the record of unanswered commands in step with what is written on the
 * line. Writers add to the record under the state's lock, and the run takes entries off the front
 * as answers arrive. Where both locks are needed, the state's lock is taken before the link's line
 * lock.
 */
#include "core/card/call_command.h"

#include "core/message_events.h"

#include <algorithm>
#include <string>

namespace nb {
namespace {

int sendInCall(TransactionLink& link, CCallCommand::State& state, std::string_view command,
               CCallCommand::InCall kind) {
    std::lock_guard g(state.lock);
    const int written = link.SendWhileOnLine(command);
    if (written == 1) state.awaiting.push_back(kind);
    return written;
}

} // namespace

CCallCommand::CCallCommand(CModemPort& port, TransactionTiming defaults) : CTimedCommand(port, defaults) {
    // The volume set during a call is the call's to write.
    link_->interject = [state = state_](TransactionLink& link, std::string_view command) {
        return sendInCall(link, *state, command, InCall::Other);
    };
}

void CCallCommand::resetCall() {
    std::lock_guard g(state_->lock);
    // A request left from an earlier call would make Place refuse the new one.
    state_->hangUpRequested = 0;
    state_->awaiting.clear();
}

void CCallCommand::HangUp() {
    std::lock_guard g(state_->lock);
    // Set under the lock Place takes, so a run that has not yet placed its call sees it, even when
    // nothing is written here.
    state_->hangUpRequested = 1;
    if (link_->SendWhileOnLine("AT+CHV") == 1) state_->awaiting.push_back(InCall::HangUp);
}

int CCallCommand::SendDtmf(std::string_view code) {
    // The length and digit tests come first, so std::stoi cannot throw; "12" is refused.
    const bool known = !code.empty() && code.size() <= 2 &&
                       std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
                       std::stoi(std::string(code)) <= 11;
    if (!known) return 0;
    return std::max(sendInCall(*link_, *state_, "AT+DTMF=" + std::string(code), InCall::Tone), 0);
}

bool CCallCommand::Place(TransactionLink& link, State& state, std::string_view command) {
    std::lock_guard g(state.lock);
    if (state.hangUpRequested) return false;
    link.Send(command);
    return true;
}

std::optional<CCallCommand::InCall> CCallCommand::TakeAnswered(State& state) {
    std::lock_guard g(state.lock);
    if (state.awaiting.empty()) return std::nullopt;
    const InCall kind = state.awaiting.front();
    state.awaiting.pop_front();
    return kind;
}

bool CCallCommand::Awaiting(State& state) {
    std::lock_guard g(state.lock);
    return !state.awaiting.empty();
}

void CCallCommand::ReportEnd(TransactionLink& link, State& state, UINT message, const CallEndArea& area) {
    link.Unregister();
    link.done = 1;
    state.hangUpRequested = 0;
    // Posted last, so the owner finds the run marked done when the message arrives.
    PostEvent(link.owner, message, CallEvent{CallStep::Ended, std::string(area.data())});
}

} // namespace nb
