/*
 * Checks a mutex-guarded queue that links records through a QueueLink held inside each record. The
 * queue points at the records and does not copy them, so the tests keep them at a fixed address
 * while they are queued, and cast a popped link back to its record. A queue is created before
 * records are pushed and disposed of at the end. The tests go from order, removal and moving on
 * one thread to two producers with one consumer, and end with timed waits. Those run on a manual
 * clock that moves only when an idle hook advances it, which makes the number of idle calls
 * predictable.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "platform/Platform.h"
#include "tests/support/TestClock.h"
#include "platform/Forbidden.h"

namespace {

struct Item {
    // Must stay the first member: the tests cast a QueueLink pointer straight to an Item pointer.
    QueueLink link;
    char name;
};

class Queue : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Queue_Create(&queue_), 0);
        ASSERT_EQ(Queue_Create(&other_), 0);
        // The vector must not grow once a record has been pushed, as the queues hold the addresses
        // of its elements.
        for (char c = 'A'; c <= 'D'; ++c) items_.push_back(Item{{nullptr, nullptr}, c});
    }
    void TearDown() override
    {
        Queue_Dispose(&queue_);
        Queue_Dispose(&other_);
    }
    // Takes only 'A' to 'D'; the index is not checked.
    Item& I(char name) { return items_[static_cast<size_t>(name - 'A')]; }
    void Push(LockedQueue& queue, const char* names)
    {
        for (const char* c = names; *c != 0; ++c) Queue_Push(&queue, &I(*c).link);
    }
    // The queue's records in order, checked against tail and count on the way.
    std::string Contents(const LockedQueue& queue)
    {
        std::string names;
        const QueueLink* last = nullptr;
        // The walk does not take the queue's mutex, so call this only while no other thread uses
        // the queue.
        for (const QueueLink* link = queue.head.load(); link != nullptr; link = link->next) {
            names += reinterpret_cast<const Item*>(link)->name;
            EXPECT_EQ(link->owner, &queue);
            last = link;
        }
        // For an empty queue last is still null, so the tail must be null as well.
        EXPECT_EQ(queue.tail, last);
        EXPECT_EQ(Queue_Count(&queue), static_cast<int32_t>(names.size()));
        EXPECT_EQ(Queue_IsEmpty(&queue), names.empty());
        return names;
    }
    static char Name(const QueueLink* link) { return link ? reinterpret_cast<const Item*>(link)->name : '-'; }

    LockedQueue queue_{};
    LockedQueue other_{};
    std::vector<Item> items_;
};

TEST_F(Queue, PopsInPushOrderAndUnlinksWhatItGives)
{
    EXPECT_EQ(Queue_Pop(&queue_), nullptr);
    Push(queue_, "ABC");
    EXPECT_EQ(Contents(queue_), "ABC");
    std::string popped;
    while (QueueLink* link = Queue_Pop(&queue_)) {
        popped += Name(link);
        EXPECT_EQ(link->next, nullptr);
        EXPECT_EQ(link->owner, nullptr);
    }
    EXPECT_EQ(popped, "ABC");
    EXPECT_EQ(Contents(queue_), "");
}

TEST_F(Queue, RemoveUnlinksFromAnyPlace)
{
    struct Case {
        const char* start;
        char remove;
        bool found;
        const char* left;
    } const cases[] = {
        {"ABC", 'C', true, "AB"},                                                  // the tail
        {"ABC", 'B', true, "AC"}, {"ABC", 'A', true, "BC"}, {"A", 'A', true, ""},  // the only record
        {"AB", 'D', false, "AB"},                                                  // a record of another queue
        {"", 'A', false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " - " + c.remove);
        Push(queue_, c.start);
        // D sits in the other queue, so removing it from this one must fail and leave this queue
        // as it was.
        if (!c.found && c.remove == 'D') Push(other_, "D");
        QueueLink* removed = Queue_Remove(&queue_, &I(c.remove).link);
        EXPECT_EQ(removed != nullptr, c.found);
        if (removed != nullptr) {
            EXPECT_EQ(removed->next, nullptr);
            EXPECT_EQ(removed->owner, nullptr);
        }
        EXPECT_EQ(Contents(queue_), c.left);
        // Appending after a removal still links behind the right tail.
        Push(queue_, c.found ? std::string(1, c.remove).c_str() : "");
        // The removed record goes back in at the end: "ABC" without 'B' is "AC", and then "ACB".
        EXPECT_EQ(Contents(queue_), std::string(c.left) + (c.found ? std::string(1, c.remove) : ""));
        // Both queues are emptied so that the next case can push the same records again; a record
        // has only one link.
        while (Queue_Pop(&queue_) != nullptr) {}
        while (Queue_Pop(&other_) != nullptr) {}
    }
}

TEST_F(Queue, MoveAllAppendsInOrder)
{
    Queue_MoveAll(&queue_, &other_);  // empty source: nothing
    EXPECT_EQ(Contents(queue_), "");
    Push(queue_, "A");
    Push(other_, "BCD");
    Queue_MoveAll(&queue_, &other_);
    // Contents also checks the owner of each record, so this proves that B, C and D now name the
    // receiving queue.
    EXPECT_EQ(Contents(queue_), "ABCD");
    EXPECT_EQ(Contents(other_), "");
}

TEST(QueueLifecycle, DisposeOfAClearedOrDisposedQueueIsHarmless)
{
    LockedQueue queue{};
    // A zeroed queue that was never created has no mutex, and disposing of it must do nothing.
    Queue_Dispose(&queue);
    ASSERT_EQ(Queue_Create(&queue), 0);
    EXPECT_NE(queue.mutex, nullptr);
    Queue_Dispose(&queue);
    EXPECT_EQ(queue.mutex, nullptr);
    Queue_Dispose(&queue);
    EXPECT_EQ(Queue_Pop(&queue), nullptr);
}

TEST(QueueLifecycle, FreeAllReleasesPlatformBlocks)
{
    LockedQueue queue{};
    ASSERT_EQ(Queue_Create(&queue), 0);
    for (int i = 0; i < 3; ++i) {
        // Queue_FreeAll gives the blocks back itself, so they must come from the platform
        // allocator and begin with their link. A record inside a vector could not be used here.
        auto* link = static_cast<QueueLink*>(Platform_NewPtrClear(64));
        ASSERT_NE(link, nullptr);
        Queue_Push(&queue, link);
    }
    Queue_FreeAll(&queue);  // LeakSanitizer checks that they are gone
    EXPECT_EQ(Queue_Count(&queue), 0);
    Queue_Dispose(&queue);
}

TEST(QueueThreads, TwoProducersOneConsumerLoseNothingAndKeepEachOrder)
{
    constexpr int kPerProducer = 50000;
    struct Numbered {
        QueueLink link;
        int producer;
        int number;
    };
    // Sized in full before the threads start, so no address changes. Each producer writes only its
    // own half: number 0 of producer 1 is element 50,000.
    std::vector<Numbered> records(2 * kPerProducer);
    LockedQueue queue{};
    ASSERT_EQ(Queue_Create(&queue), 0);
    auto produce = [&](int producer) {
        for (int i = 0; i < kPerProducer; ++i) {
            Numbered& r = records[static_cast<size_t>(producer * kPerProducer + i)];
            // Both fields are set before the push, because the consumer may read the record as
            // soon as it is in the queue.
            r.producer = producer;
            r.number = i;
            Queue_Push(&queue, &r.link);
        }
    };
    std::thread first(produce, 0), second(produce, 1);
    int next[2] = {0, 0};
    int received = 0;
    bool inOrder = true;
    // Only the count ends this loop, so a lost record shows up as a test that never finishes.
    while (received < 2 * kPerProducer) {
        QueueLink* link = Queue_Pop(&queue);
        if (link == nullptr) {
            std::this_thread::yield();
            continue;
        }
        auto* r = reinterpret_cast<Numbered*>(link);
        // Order is compared within each producer only, since the two may interleave in any way.
        // One mismatch keeps inOrder false to the end.
        inOrder = inOrder && r->number == next[r->producer];
        next[r->producer] = r->number + 1;
        ++received;
    }
    first.join();
    second.join();
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(next[0], kPerProducer);
    EXPECT_EQ(next[1], kPerProducer);
    EXPECT_TRUE(Queue_IsEmpty(&queue));
    Queue_Dispose(&queue);
}

// --- Waiting, on the manual clock that the idle hook advances.

std::function<void()> gOnIdle;
int gIdleCalls = 0;
void IdleHook()
{
    // Counted before gOnIdle runs, so work done in the third idle call sees gIdleCalls as 3.
    ++gIdleCalls;
    if (gOnIdle) gOnIdle();
}

class QueueWait : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GE(Platform_AddIdleHook(IdleHook), 0);
        gIdleCalls = 0;
        gOnIdle = nullptr;
        ASSERT_EQ(Queue_Create(&queue_), 0);
    }
    void TearDown() override
    {
        // The function may hold a pointer to this fixture, so it is dropped before the fixture
        // goes away.
        gOnIdle = nullptr;
        Queue_Dispose(&queue_);
    }
    static void Advance(uint32_t ms) { PlatformClock_Advance(ms); }
    ManualClock manual_;
    LockedQueue queue_{};
    QueueLink record_{};
};

TEST_F(QueueWait, ZeroTimeOutStillIdlesAndTriesOnceMore)
{
    gOnIdle = [] { Advance(1); };
    EXPECT_EQ(Queue_WaitPop(&queue_, 0), nullptr);
    // A time-out of 0 does not return at once: one idle call comes first, so that idle work can
    // still deliver a record.
    EXPECT_EQ(gIdleCalls, 1);
}

TEST_F(QueueWait, GivesUpOnlyPastTheDeadline)
{
    // The time-out is in seconds. At 1000 ms the deadline is reached but not passed, so the wait
    // goes on until the fifth call brings the clock to 1250 ms.
    gOnIdle = [] { Advance(250); };
    EXPECT_EQ(Queue_WaitPop(&queue_, 1), nullptr);
    EXPECT_EQ(gIdleCalls, 5);  // 250, 500, 750 and 1000 ms still wait
}

TEST_F(QueueWait, ReturnsWhatIdleWorkPushed)
{
    gOnIdle = [this] {
        Advance(100);
        // The third call comes at 300 ms, far from the 5 second limit, so the wait must end
        // because of the push.
        if (gIdleCalls == 3) Queue_Push(&queue_, &record_);
    };
    EXPECT_EQ(Queue_WaitPop(&queue_, 5), &record_);
    EXPECT_EQ(gIdleCalls, 3);
}

TEST_F(QueueWait, ReturnsARecordPushedByAnotherThread)
{
    // The clock stands still: only the push can end the wait.
    std::thread pusher([this] {
        // Sleeps in real time, which the manual clock does not follow, to give the wait a chance
        // to begin before the push.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        Queue_Push(&queue_, &record_);
    });
    EXPECT_EQ(Queue_WaitPop(&queue_, 10), &record_);
    // The thread uses the fixture's queue and record, so it must end before TearDown disposes of
    // the queue.
    pusher.join();
}

}  // namespace
