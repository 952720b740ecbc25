#pragma once
// A plugged-in simulated card with the test holding its port, and the card's
// traffic log kept for waits on what the card noticed.
#include "cardsim/sim_card.h"
#include "slave_port.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace nb::cardsim::test {

inline const std::string kOk = "\r\nOK\r\n";
inline const std::string kError = "\r\nERROR\r\n";

class CardTest : public ::testing::Test {
private:
    // Declared before the card: the card's thread logs until it is stopped.
    std::mutex logLock_;
    std::condition_variable logged_;
    std::vector<std::string> log_;

protected:
    void SetUp() override {
        card_.SetTrafficLog([this](std::string_view line) {
            std::lock_guard g(logLock_);
            log_.emplace_back(line);
            logged_.notify_all();
        });
        ASSERT_TRUE(card_.Start());
        OpenPort();
    }

    void OpenPort() {
        port_ = std::make_unique<SlavePort>(card_.SlavePath());
        ASSERT_TRUE(port_->IsOpen());
    }

    std::string Ask(const std::string& command, const std::string& expected) {
        return port_->Ask(command, expected.size());
    }

    // Waits for a log line that starts with `prefix`, counting from `from`.
    bool WaitForLog(const std::string& prefix, std::size_t from = 0, std::chrono::milliseconds limit = 5s) {
        std::unique_lock g(logLock_);
        return logged_.wait_for(g, limit, [&] {
            for (std::size_t i = from; i < log_.size(); ++i)
                if (log_[i].rfind(prefix, 0) == 0) return true;
            return false;
        });
    }

    std::size_t LogSize() {
        std::lock_guard g(logLock_);
        return log_.size();
    }

    SimCard card_;
    std::unique_ptr<SlavePort> port_;
};

} // namespace nb::cardsim::test
