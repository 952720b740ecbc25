#pragma once
// The messages one press of "发送" sends: every part of the text to each
// recipient in turn, one at a time. A part that fails ends that
// recipient's turn; a cancel ends the queue after the part on the line.
// Each recipient keeps its own outcome.
#include <cstddef>
#include <string>
#include <vector>

namespace nb {

struct SmsJob {
    std::string number;
    std::string text;     // one part, "(k/n)" included
    std::size_t recipient = 0;
};

struct SmsOutcome {
    std::string number;
    std::string status;   // the outcome's text; empty when nothing was tried
    bool sent = false;    // every part went
};

class CSmsSendQueue {
public:
    void Plan(const std::vector<std::string>& recipients, const std::vector<std::string>& parts);

    bool Running() const { return current_ < jobs_.size(); }
    const SmsJob& Current() const { return jobs_[current_]; }
    // 1-based place of the current job among all, and how many there are.
    std::size_t Place() const { return current_ + 1; }
    std::size_t Count() const { return jobs_.size(); }
    bool First() const { return current_ == 0; }

    // The current job has ended; true when another one is now current.
    bool Finish(bool sent, const std::string& status);
    // No job starts after the current one.
    void Cancel() { cancelled_ = true; }
    bool Cancelled() const { return cancelled_; }

    const std::vector<SmsOutcome>& Outcomes() const { return outcomes_; }
    bool AllSent() const;

private:
    std::vector<SmsJob> jobs_;
    std::vector<SmsOutcome> outcomes_;
    std::size_t current_ = 0;
    bool cancelled_ = false;
};

} // namespace nb
