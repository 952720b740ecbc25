#include "dial_fixture.h"
#include "core/dialup/dialup_session.h"

#include <memory>
#include <optional>

#include "event_numbers.h"

#include "core/dialup/entry_properties.h"
#include "core/messages.h"

#include "core/dialup/connection_list.h"
#include "core/dialup/process_info.h"
#include "core/store/store_worker.h"

#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

namespace nb::test {

// Each status macro holds only for its own kind of ending, hence the paired checks.
bool EndedBySigterm(int waitStatus) {
    return (WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == 5) ||
           (WIFSIGNALED(waitStatus) && WTERMSIG(waitStatus) == SIGTERM);
}

LRESULT MessageLog::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    messages.push_back({msg, wParam, lParam});
    return 0;
}

LRESULT MessageLog::HandleEvent(UINT msg, const std::any& event) {
    const EventNumbers n = NumbersOf(event);
    // The numbers let tests compare events like plain messages; the event itself is kept for tests
    // that look inside it.
    messages.push_back({msg, n.wParam, n.lParam, event});
    return 0;
}

std::vector<MessageLog::Message> MessageLog::Of(UINT msg) const {
    std::vector<Message> out;
    for (const auto& m : messages) {
        if (m.msg == msg) out.push_back(m);
    }
    return out;
}

void DialFixture::SetUp() {
    // The skip returns from this SetUp only, so a derived SetUp must ask IsSkipped() before it
    // goes on.
    if (::access(kChat, X_OK) != 0) GTEST_SKIP() << "no /usr/sbin/chat here (Debian package ppp)";
    ASSERT_TRUE(card.Start());
    Behave("NB_FAKE_PPPD_SYSFS", sysfs);
}

void DialFixture::TearDown() {
    // The usage rows still on the store's worker go in before their folder goes.
    EXPECT_TRUE(StoreWorker().WaitDone(std::chrono::seconds(30)));
    for (const auto& name : behaviour_) ::unsetenv(name.c_str());
}

void DialFixture::Behave(const char* name, const std::string& value) {
    ::setenv(name, value.c_str(), 1);
    behaviour_.push_back(name);
}

RemoteAccessConfig DialFixture::Config() const {
    RemoteAccessConfig c;
    c.phoneBookFolder = temp / "peers";
    c.runtimeFolder = temp / "run";
    c.pppdPath = FAKE_PPPD_PATH;
    c.chatPath = kChat;
    c.killBound = std::chrono::seconds(2);
    return c;
}

void DialFixture::WriteCardEntry(CEntryBook& book) const {
    EntryProperties p = book.DefaultProperties();
    p.localNumber = "#777";
    p.deviceName = kModemName;
    p.devicePath = card.SlavePath();
    // A failed assertion returns from this helper only; the caller carries on.
    ASSERT_EQ(book.SetEntryProperties(kEntry, p), kRasOk);
}

bool DialFixture::PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    return queue.PumpUntil(done, limit);
}

pid_t DialFixture::StartLeftoverPppd(const RemoteAccessConfig& config) {
    CEntryBook book(config.phoneBookFolder);
    WriteCardEntry(book);
    EXPECT_EQ(book.SetDialParams(kEntry, "card", "vnet.mobi"), kRasOk);
    const std::string entryPath = book.EntryPath(kEntry);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 1);
        ::dup2(quiet, 2);
        ::execl(FAKE_PPPD_PATH, FAKE_PPPD_PATH, "file", entryPath.c_str(), "nodetach", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ConnectionRecord record{pid, 0, kEntry, kModemName, entryPath};
    // Until execl succeeds the child is still a copy of the test program, so the record is written
    // only once the process matches it. The start time is filled in first because the match reads
    // the same record.
    EXPECT_TRUE(PumpUntil([&] { return ProcessStartTime(pid, record.startTime) && IsRecordedPppd(record); },
                          std::chrono::seconds(5)));
    EXPECT_EQ(CConnectionList(config.runtimeFolder).Add(record), 1);
    return pid;
}

std::vector<int> DialFixture::DialStates() const {
    std::vector<int> states;
    for (const auto& m : log.Of(RasDialEventMessage())) {
        // A zero lParam marks a progress event with its state in wParam; any other value is the
        // error.
        if (m.lParam == 0) states.push_back(static_cast<int>(m.wParam));
    }
    return states;
}

int DialFixture::DialError() const {
    for (const auto& m : log.Of(RasDialEventMessage())) {
        if (m.lParam != 0) return static_cast<int>(m.lParam);
    }
    return 0;
}

bool DialFixture::Show(DialupSession& session) {
    // Shared with the callback, which may still run after the wait has timed out and this function
    // has returned.
    auto shown = std::make_shared<std::optional<bool>>();
    session.OnShow([shown](bool mayShow) { *shown = mayShow; });
    EXPECT_TRUE(PumpUntil([&] { return shown->has_value(); })) << "the entry check never answered";
    return shown->value_or(false);
}

} // namespace nb::test
