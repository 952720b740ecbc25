// A pulled card and its return, at the port: a port opened again must still
// lead to the card, a close wakes every transaction still waiting, and the
// watch reports the card's return once.
#include "core/card/card_watch.h"
#include "core/card/modem_port.h"
#include "pty_pair.h"
#include "../../unit/card/test_client.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <thread>
#include <unistd.h>
#include <vector>

namespace nb {
namespace {
using namespace std::chrono_literals;
using test::PtyPair;

// Pseudo-terminals opened until one takes `path`; null when another
// program keeps taking the number first.
std::unique_ptr<PtyPair> ptyNamed(const std::string& path, std::vector<std::unique_ptr<PtyPair>>& others) {
    for (int tries = 0; tries < 8; ++tries) {
        auto pty = std::make_unique<PtyPair>();
        if (!pty->ok()) return nullptr;
        if (pty->slavePath() == path) return pty;
        others.push_back(std::move(pty));
    }
    return nullptr;
}

TEST(Reopen, APtyNamedDirectlyIsNotTakenOnceAnotherHasItsNumber) {
    auto card = std::make_unique<PtyPair>();
    ASSERT_TRUE(card->ok());
    const std::string path = card->slavePath();
    CModemPort port;
    ASSERT_EQ(port.Open(path), 1);
    // The line is closed for a while (pppd has it) and comes back.
    port.Close();
    ASSERT_EQ(port.Reopen(path), 1);
    port.Close();

    // A card lives longer than a tick of the clock that stamps the node.
    std::this_thread::sleep_for(20ms);
    card.reset();  // pulled
    std::vector<std::unique_ptr<PtyPair>> others;
    const std::unique_ptr<PtyPair> stranger = ptyNamed(path, others);
    if (!stranger) GTEST_SKIP() << "the number " << path << " went elsewhere";
    EXPECT_EQ(port.Reopen(path), 0);
    EXPECT_EQ(port.LastOpenError(), ENODEV);
    // The stranger's port was left as it was: its owner opens it.
    CModemPort owner;
    EXPECT_EQ(owner.Open(path), 1);
    // Asked for by name, it is the card.
    owner.Close();
    EXPECT_EQ(port.Open(path), 1);
}

TEST(Reopen, ALinkIsFollowedToWhereItPointsNow) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("nb-link-" + std::to_string(::getpid()));
    std::filesystem::create_directory(folder);
    const std::string link = (folder / "card").string();
    PtyPair first;
    PtyPair second;
    ASSERT_TRUE(first.ok() && second.ok());
    std::filesystem::create_symlink(first.slavePath(), link);
    CModemPort port;
    ASSERT_EQ(port.Open(link), 1);
    port.Close();
    std::filesystem::remove(link);
    EXPECT_EQ(port.Reopen(link), 0) << "no card while the link is gone";
    std::filesystem::create_symlink(second.slavePath(), link);
    EXPECT_EQ(port.Reopen(link), 1);
    port.Close();
    std::filesystem::remove_all(folder);
}

TEST(Reopen, CloseWakesATransactionThatWaitsForGood) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    CModemPort port;
    ASSERT_EQ(port.Open(pty.slavePath()), 1);
    test::TestClient client;
    port.Register(client.descriptor);
    std::atomic<bool> failed{false};
    std::thread waiter([&] {
        // As a call waits for the card's next report: without a limit.
        while (client.event.WaitForever() == WaitResult::Signalled) {
        }
        failed = true;
    });
    pty.Unplug();
    port.Close();
    waiter.join();
    EXPECT_TRUE(failed);
    port.Unregister(client.descriptor);
}

TEST(CardWatch, ReportsTheCardOnceItIsThereAndEnds) {
    std::atomic<int> looks{0};
    std::atomic<int> backs{0};
    CCardWatch watch([&] { return ++looks >= 3; }, [&] { ++backs; }, 20ms);
    ASSERT_TRUE(watch.Start());
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (backs == 0 && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(10ms);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(looks, 3) << "no looks after the card was found";
    watch.Stop();
}

TEST(CardWatch, StopsPromptlyWhileTheCardStaysAway) {
    const int descriptors = test::OpenFdCount();
    {
        CCardWatch watch([] { return false; }, [] { ADD_FAILURE() << "no card came"; });
        ASSERT_TRUE(watch.Start());
        std::this_thread::sleep_for(50ms);
        const auto start = std::chrono::steady_clock::now();
        watch.Stop();
        EXPECT_LT(std::chrono::steady_clock::now() - start, 200ms);
    }
    EXPECT_EQ(test::OpenFdCount(), descriptors);
}

} // namespace
} // namespace nb
