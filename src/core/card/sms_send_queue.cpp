/*
 * Keeps a flat job list, recipient by recipient, and one outcome per recipient. The caller plans,
 * then sends Current() and reports to Finish() until that returns false.
 */
#include "core/card/sms_send_queue.h"

#include <algorithm>

namespace nb {

void CSmsSendQueue::Plan(const std::vector<std::string>& recipients, const std::vector<std::string>& parts) {
    jobs_.clear();
    outcomes_.clear();
    for (std::size_t r = 0; r < recipients.size(); ++r) {
        outcomes_.push_back({recipients[r], {}, false});
        for (const std::string& part : parts) jobs_.push_back({recipients[r], part, r});
    }
    current_ = 0;
    cancelled_ = false;
}

bool CSmsSendQueue::Finish(bool sent, const std::string& status) {
    if (!Running()) return false;
    const std::size_t recipient = jobs_[current_].recipient;
    outcomes_[recipient].status = status;
    outcomes_[recipient].sent = sent;
    std::size_t following = current_ + 1;
    // Skips the parts this recipient has left: with two recipients and two parts, a failure at job
    // 0 moves on to job 2.
    if (!sent)
        while (following < jobs_.size() && jobs_[following].recipient == recipient) ++following;
    if (cancelled_ || following >= jobs_.size()) {
        // Past the end, so Running() turns false.
        current_ = jobs_.size();
        return false;
    }
    current_ = following;
    return true;
}

bool CSmsSendQueue::AllSent() const {
    return !outcomes_.empty() && std::all_of(outcomes_.begin(), outcomes_.end(), [](const SmsOutcome& o) { return o.sent; });
}

} // namespace nb
