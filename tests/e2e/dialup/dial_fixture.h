#pragma once
// A simulated card, a private phone book and runtime folder, and pppd
// replaced by the test stand-in: what every dial-up end-to-end test uses.
#include "core/dialup/remote_access.h"
#include "core/platform/manual_queue.h"
#include "core/platform/window_message.h"
#include "cardsim/sim_card.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace nb {
class DialupSession;
}

namespace nb::test {

// Every message that reached the window, in order.
class MessageLog : public MessageTarget {
public:
    struct Message {
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
        std::any event{};  // what a message with a value carried
    };
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT HandleEvent(UINT msg, const std::any& event) override;
    std::vector<Message> messages;
    std::vector<Message> Of(UINT msg) const;
};

// pppd's way (status 5), or by the signal itself when it came before the
// stand-in had set up its handler.
bool EndedBySigterm(int waitStatus);

class DialFixture : public ::testing::Test {
protected:
    static constexpr const char* kChat = "/usr/sbin/chat";
    static constexpr const char* kEntry = "CDMA";
    static constexpr const char* kModemName = "LUMO CDMA2000 1x Voice Fax Modem";

    void SetUp() override;
    void TearDown() override;

    RemoteAccessConfig Config() const;
    // Writes the card entry with the card's port as its device.
    void WriteCardEntry(CEntryBook& book) const;
    // Pumps the queue until the condition holds or `limit` passes.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(20));
    // The session's answer to showing its page, once it has come.
    bool Show(DialupSession& session);
    // The dial's progress states in order, and the error of the event that carried one.
    std::vector<int> DialStates() const;
    int DialError() const;
    // A pppd an earlier run left up: started here by hand, its record
    // written as the program writes its own. Returns its pid (the test reaps it).
    pid_t StartLeftoverPppd(const RemoteAccessConfig& config);
    // Sets one of the stand-in's behaviour variables for this test.
    void Behave(const char* name, const std::string& value);

    TempFolder temp;
    std::string sysfs = temp / "sys";
    cardsim::SimCard card;
    ManualQueue queue;
    MessageLog log;
    WindowRegistration window{log, queue};

private:
    std::vector<std::string> behaviour_;
};

} // namespace nb::test
