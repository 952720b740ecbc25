#include "core/card/at_command.h"
#include "core/card/client_list.h"
#include "test_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace nb {
namespace {
using namespace std::chrono_literals;

using Client = test::TestClient;

void deliver(ClientList& list, const std::string& text) {
    list.Deliver(reinterpret_cast<const std::uint8_t*>(text.data()), static_cast<int>(text.size()));
}

TEST(ClientIds, TenWhenNoneIsHeldElseTheFirstFreeFromEleven) {
    ClientList list;
    Client a, b, c, d;
    list.Register(a.descriptor);
    EXPECT_EQ(a.descriptor.id, 10);
    list.Register(b.descriptor);
    EXPECT_EQ(b.descriptor.id, 11);
    list.Unregister(a.descriptor);  // only 11 held
    list.Register(c.descriptor);
    EXPECT_EQ(c.descriptor.id, 12) << "10 is given only to the first of an empty table";
    list.Unregister(b.descriptor);  // only 12 held
    list.Register(d.descriptor);
    EXPECT_EQ(d.descriptor.id, 11);
    list.Unregister(c.descriptor);
    list.Unregister(d.descriptor);
    EXPECT_EQ(list.Size(), 0);
    list.Register(a.descriptor);
    EXPECT_EQ(a.descriptor.id, 10);
}

TEST(ClientIds, TheTableHolds512AndRefusesThe513th) {
    ClientList list;
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < ClientList::kMaxClients; ++i) {
        clients.push_back(std::make_unique<Client>());
        list.Register(clients.back()->descriptor);
    }
    EXPECT_EQ(clients.back()->descriptor.id, ClientList::kFirstId + ClientList::kMaxClients - 1);
    Client extra;
    list.Register(extra.descriptor);
    EXPECT_EQ(extra.descriptor.id, 0);
    EXPECT_EQ(list.Size(), ClientList::kMaxClients);
    deliver(list, "x");
    EXPECT_EQ(extra.buffer.Count(), 0);
}

TEST(ClientIds, UnregisterTouchesOnlyTheMatchingRecord) {
    ClientList list;
    Client a, b;
    list.Register(a.descriptor);
    PortClient stranger{&b.buffer, &b.event, a.descriptor.id};  // same id, other buffer
    list.Unregister(stranger);
    PortClient unknown{&a.buffer, &a.event, 99};
    list.Unregister(unknown);
    EXPECT_EQ(list.Size(), 1);
    list.Unregister(a.descriptor);
    list.Unregister(a.descriptor);  // twice is harmless
    EXPECT_EQ(list.Size(), 0);
}

TEST(ClientIds, RegisteringABufferTwiceKeepsOneRecord) {
    // Two records for one buffer would outlive its single Unregister.
    ClientList list;
    Client a;
    list.Register(a.descriptor);
    const int id = a.descriptor.id;
    list.Register(a.descriptor);
    EXPECT_EQ(a.descriptor.id, id);
    list.Unregister(a.descriptor);
    EXPECT_EQ(list.Size(), 0);
}

TEST(ClientIds, AClientWithoutABufferIsRefused) {
    ClientList list;
    PortClient none;
    list.Register(none);
    EXPECT_EQ(none.id, 0);
    EXPECT_EQ(list.Size(), 0);
    deliver(list, "x");  // nothing to crash on
}

TEST(FanOut, EveryClientGetsTheSameBytesAndConsumesOnItsOwn) {
    ClientList list;
    Client a, b, c;
    for (Client* x : {&a, &b, &c}) list.Register(x->descriptor);
    deliver(list, "\r\nRING\r\n");
    deliver(list, "\r\nCNI: 13800138000\r\n");
    const std::string all = "\r\nRING\r\n\r\nCNI: 13800138000\r\n";
    for (Client* x : {&a, &b, &c}) EXPECT_EQ(x->held(), all);
    a.buffer.Consume(8);
    c.buffer.Clear();
    EXPECT_EQ(a.held(), all.substr(8));
    EXPECT_EQ(b.held(), all);
    EXPECT_EQ(c.held(), "");
    for (Client* x : {&a, &b, &c}) EXPECT_EQ(x->event.Wait(0ms), WaitResult::Signalled);
}

TEST(FanOut, AnUnregisteredClientReceivesNothingMore) {
    ClientList list;
    Client a, b;
    list.Register(a.descriptor);
    list.Register(b.descriptor);
    deliver(list, "one");
    list.Unregister(a.descriptor);
    deliver(list, "two");
    EXPECT_EQ(a.held(), "one");
    EXPECT_EQ(b.held(), "onetwo");
}

TEST(FanOut, EveryBufferHoldsTheChunkBeforeAnyClientWakes) {
    // A client woken by its event must already see the chunk in every other
    // client too; the last client's buffer is checked from the first's wake.
    ClientList list;
    Client first, last;
    list.Register(first.descriptor);
    list.Register(last.descriptor);
    std::thread watcher([&] {
        ASSERT_EQ(first.event.Wait(5s), WaitResult::Signalled);
        EXPECT_EQ(last.held(), "chunk");
    });
    deliver(list, "chunk");
    watcher.join();
}

TEST(FanOut, AClientWithoutAnEventStillGetsTheBytes) {
    ClientList list;
    CReceiveBuffer buffer;
    PortClient silent{&buffer, nullptr, 0};
    list.Register(silent);
    deliver(list, "abc");
    EXPECT_EQ(buffer.Count(), 3);
}

} // namespace
} // namespace nb

namespace nb {
namespace {

// A client that fell so far behind that its buffer refused a chunk has a
// gap in what it holds: its next wait fails instead of searching bytes that
// no longer follow one another, and the other clients go on unharmed.
TEST(FanOut, AClientWhoseBufferOverflowedHasItsNextWaitFail) {
    CModemPort port;  // never opened: the list below feeds the link
    TransactionLink slow(port);
    Client other;
    ClientList list;
    list.Register(slow.client);
    list.Register(other.descriptor);
    const std::string chunk(80, 'x');
    const int fitting = CReceiveBuffer::kCapacity / 80;
    const auto deliverTakenByOther = [&](const std::string& bytes) {
        deliver(list, bytes);
        other.buffer.Consume(static_cast<int>(bytes.size()));  // keeps pace
    };
    for (int i = 0; i < fitting; ++i) deliverTakenByOther(chunk);
    EXPECT_EQ(slow.Wait(0ms), WaitResult::Signalled);
    deliverTakenByOther(chunk);
    EXPECT_EQ(slow.Wait(0ms), WaitResult::Failed);
    deliver(list, "\r\nOK\r\n");
    EXPECT_EQ(slow.WaitForever(), WaitResult::Failed);
    EXPECT_LT(slow.FindToken("OK"), 0) << "nothing after the gap was taken";
    EXPECT_FALSE(other.buffer.Overflowed());
    EXPECT_EQ(other.held(), "\r\nOK\r\n");
    // Started afresh, the slow client's waits work again.
    slow.buffer.Clear();
    deliver(list, "\r\nOK\r\n");
    EXPECT_EQ(slow.Wait(0ms), WaitResult::Signalled);
    EXPECT_EQ(slow.FindToken("OK"), 0);
    list.Unregister(slow.client);
}

} // namespace
} // namespace nb
