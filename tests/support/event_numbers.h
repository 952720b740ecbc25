#pragma once
// A posted value read back as the message table writes it: the codes as
// wParam and lParam, and the text it carries. Lets one recorder keep every
// message, with or without a value, in one list.
#include "core/message_events.h"
#include "core/platform/window_message.h"

#include <any>
#include <string>

namespace nb::test {

struct EventNumbers {
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

inline EventNumbers NumbersOf(const std::any& event) {
    auto code = [](auto value) { return static_cast<WPARAM>(value); };
    if (const auto* read = std::any_cast<SmsReadEvent>(&event)) {
        const LPARAM l = read->step == SmsReadStep::Count ? read->count
                         : read->step == SmsReadStep::NoRoom ? read->error
                                                             : 0;
        return {code(read->step), l};
    }
    if (const auto* call = std::any_cast<CallEvent>(&event)) return {code(call->step), 0};
    if (const auto* send = std::any_cast<SmsSendEvent>(&event)) return {code(send->step), 0};
    if (const auto* end = std::any_cast<TransactionEndEvent>(&event)) return {code(end->which), 0};
    if (const auto* activity = std::any_cast<ActivityEvent>(&event))
        return {code(activity->kind), static_cast<LPARAM>(activity->phase)};
    return {};
}

inline std::string TextOf(const std::any& event) {
    if (const auto* ring = std::any_cast<RingEvent>(&event)) return ring->callerNumber;
    if (const auto* call = std::any_cast<CallEvent>(&event)) return call->endArea;
    if (const auto* read = std::any_cast<SmsReadEvent>(&event)) return read->bytes;
    if (const auto* request = std::any_cast<NumberRequest>(&event)) return request->number;
    if (const auto* call = std::any_cast<CallRequest>(&event)) return call->number;
    return {};
}

} // namespace nb::test
