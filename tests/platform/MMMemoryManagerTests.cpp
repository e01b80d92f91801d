#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "platform/Errors.h"
#include "platform/MMMemoryManager.h"

namespace {

constexpr size_t kBudget = 256 * 1024;

// Every test starts from an empty heap and leaves it empty: the heap lives as
// long as the process and the tests may run in one process.
class MemoryManager : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        MM_SetBudget(kBudget);
        MM_Start();
        heapBytes = FreeMemWithPurging();
    }
    void SetUp() override
    {
        ASSERT_EQ(MM_CheckHeap(), nullptr);
        ASSERT_EQ(FreeMemWithPurging(), heapBytes) << "an earlier test left blocks behind";
    }
    void TearDown() override
    {
        EXPECT_EQ(MM_CheckHeap(), nullptr);
        EXPECT_EQ(FreeMemWithPurging(), heapBytes) << "the test left blocks behind";
    }

    static Handle Filled(size_t size, uint8_t seed)
    {
        Handle h = NewHandle(size, 0);
        if (h != nullptr) Fill(*h, size, seed);
        return h;
    }
    static void Fill(char* data, size_t size, uint8_t seed)
    {
        for (size_t i = 0; i < size; ++i) data[i] = static_cast<char>(seed + i * 7);
    }
    static bool Holds(const char* data, size_t size, uint8_t seed)
    {
        for (size_t i = 0; i < size; ++i) {
            if (data[i] != static_cast<char>(seed + i * 7)) return false;
        }
        return true;
    }

    static inline size_t heapBytes = 0;
};

TEST_F(MemoryManager, ZeroSizedRequestsGiveNullWithoutReport)
{
    // With errors fatal any report would end the process.
    const bool wasFatal = SetErrorsFatal(true);
    EXPECT_EQ(NewHandle(0, 0), nullptr);
    EXPECT_EQ(NewHandleClear(0), nullptr);
    EXPECT_EQ(NewPtr(0), nullptr);
    EXPECT_EQ(ReallocPtr(nullptr, 0), nullptr);
    SetErrorsFatal(wasFatal);
}

TEST_F(MemoryManager, PointerBlockIsAHighEndHandleWithBackPointer)
{
    Ptr p = NewPtr(100);
    ASSERT_NE(p, nullptr);
    MMHandle* record = nullptr;
    std::memcpy(&record, p - 16, sizeof record);
    EXPECT_EQ(record->data + 16, p);
    EXPECT_EQ(record->size, 116u);
    EXPECT_TRUE(record->flags & kMMHighEnd);
    EXPECT_EQ(GetPtrSize(p), 100u);

    Handle below = NewHandle(16, 0);  // handles take the bottom, pointers the top
    EXPECT_LT(*below, record->data);
    EXPECT_EQ(FreeMemWithPurging(), heapBytes - 128 - 16);
    DisposeHandle(below);
    DisposePtr(p);
}

TEST_F(MemoryManager, FreedNeighboursMergeInEitherOrder)
{
    for (const bool lowerFirst : {true, false}) {
        SCOPED_TRACE(lowerFirst ? "lower first" : "upper first");
        Handle a = NewHandle(48, 0);
        Handle b = NewHandle(64, 0);
        Handle c = NewHandle(80, 0);
        Handle d = NewHandle(16, 0);
        char* bAddress = *b;
        DisposeHandle(lowerFirst ? b : c);
        DisposeHandle(lowerFirst ? c : b);
        ASSERT_EQ(MM_CheckHeap(), nullptr);
        // Only one merged range between a and d can take both blocks' bytes.
        Handle both = NewHandle(64 + 80, 0);
        EXPECT_EQ(*both, bAddress);
        for (Handle h : {a, both, d}) DisposeHandle(h);
    }
}

TEST_F(MemoryManager, ShrinkingFreesTheRoundedTail)
{
    struct Case {
        size_t from, to, freed;
    };
    for (const Case& c : {Case{40, 20, 16}, Case{40, 33, 0}, Case{40, 32, 16}, Case{100, 1, 96}}) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        Handle h = Filled(c.from, 3);
        Handle above = NewHandle(16, 0);
        char* address = *h;
        const size_t freeBefore = FreeMemWithPurging();
        EXPECT_EQ(SetHandleSize(h, c.to), h);
        EXPECT_EQ(*h, address);
        EXPECT_EQ(GetHandleSize(h), c.to);
        EXPECT_EQ(FreeMemWithPurging() - freeBefore, c.freed);
        EXPECT_TRUE(Holds(*h, c.to, 3));
        EXPECT_EQ(MM_CheckHeap(), nullptr);
        DisposeHandle(h);
        DisposeHandle(above);
    }
}

TEST_F(MemoryManager, GrowingKeepsTheHandleAndItsContents)
{
    for (const bool purgeable : {false, true}) {
        Handle h = Filled(40, 9);
        Handle blocker = NewHandle(16, 0);
        SetHandlePurgeable(h, purgeable);
        char* address = *h;
        ASSERT_EQ(SetHandleSize(h, 400), h);
        EXPECT_NE(*h, address);
        EXPECT_EQ(GetHandleSize(h), 400u);
        EXPECT_TRUE(Holds(*h, 40, 9));
        // Purgeable before, purgeable after: its bytes count as purgeable room.
        const size_t purgeableBytes = purgeable ? 400 : 0;
        EXPECT_EQ(FreeMemWithPurging(), heapBytes - 400 - 16 + purgeableBytes);
        DisposeHandle(blocker);
        DisposeHandle(h);
    }
}

TEST_F(MemoryManager, OneCompactionSlidesBlocksBelowALockedOne)
{
    Handle a = NewHandle(1024, 0);
    Handle b = Filled(1024, 5);
    Handle c = NewHandle(1024, 0);
    Handle locked = NewHandle(16, kMMLocked);
    char* lockedAddress = *locked;
    char* bottom = *a;
    Handle filler = NewHandle(FreeMemWithPurging(), 0);
    ASSERT_NE(filler, nullptr);
    DisposeHandle(a);
    DisposeHandle(c);

    // Two holes of 1024 below the lock; 2048 fits only once b has slid down.
    Handle wide = NewHandle(2048, 0);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(*b, bottom);
    EXPECT_EQ(*wide, bottom + 1024);
    EXPECT_TRUE(Holds(*b, 1024, 5));
    EXPECT_EQ(*locked, lockedAddress);
    for (Handle h : {b, wide, locked, filler}) DisposeHandle(h);
}

TEST_F(MemoryManager, PurgedHandleStaysAValidHandle)
{
    Handle h = Filled(100, 1);
    SetHandlePurgeable(h, 1);
    EXPECT_EQ(PurgeMem(1), 1);
    EXPECT_EQ(*h, nullptr);
    EXPECT_EQ(GetHandleSize(h), 100u);
    EXPECT_EQ(HLock(h), nullptr);
    HUnlock(h);
    EXPECT_EQ(PurgeMem(1), 0);
    SetHandlePurgeable(h, 1);  // nothing left to purge: it must not be listed again
    EXPECT_EQ(PurgeMem(1), 0);
    EXPECT_EQ(MM_CheckHeap(), nullptr);
    DisposeHandle(h);
}

// A purged handle has no data: resizing it must neither copy from nor free at
// a null address. It stays purged and the resize reports failure.
TEST_F(MemoryManager, ResizingAPurgedHandleTouchesNothing)
{
    for (const size_t size : {size_t{20}, size_t{1000}}) {
        SCOPED_TRACE(size);
        Handle h = Filled(100, 1);
        EmptyHandle(h);
        ASSERT_EQ(*h, nullptr);
        const size_t freeBefore = FreeMemWithPurging();
        EXPECT_EQ(SetHandleSize(h, size), nullptr);
        EXPECT_EQ(*h, nullptr);
        EXPECT_EQ(GetHandleSize(h), 100u);
        EXPECT_EQ(FreeMemWithPurging(), freeBefore);
        EXPECT_EQ(MM_CheckHeap(), nullptr);
        DisposeHandle(h);
    }
}

// The room for a grown purgeable handle must not come from purging that very
// handle: the copy would read freed bytes.
TEST_F(MemoryManager, GrowingAPurgeableHandleNeverPurgesItself)
{
    const size_t half = heapBytes / 2 & ~size_t{15};
    Handle h = Filled(half - 1024, 4);
    Handle filler = NewHandle(heapBytes - half, 0);
    ASSERT_NE(filler, nullptr);
    SetHandlePurgeable(h, 1);

    EXPECT_EQ(SetHandleSize(h, half), nullptr);
    ASSERT_NE(*h, nullptr);
    EXPECT_TRUE(Holds(*h, half - 1024, 4));
    EXPECT_EQ(FreeMemWithPurging(), 1024 + (half - 1024)) << "still purgeable, still whole";
    DisposeHandle(filler);
    DisposeHandle(h);
}

TEST_F(MemoryManager, ReallocPtrKeepsContentsAndBackPointer)
{
    Ptr p = NewPtrClear(24);
    ASSERT_NE(p, nullptr);
    Fill(p, 24, 8);
    Ptr grown = ReallocPtr(p, 3000);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(GetPtrSize(grown), 3000u);
    EXPECT_TRUE(Holds(grown, 24, 8));
    Ptr shrunk = ReallocPtr(grown, 10);
    EXPECT_EQ(shrunk, grown);
    EXPECT_EQ(GetPtrSize(shrunk), 10u);
    EXPECT_EQ(ReallocPtr(shrunk, 0), nullptr);
}

TEST_F(MemoryManager, OutOfMemoryPurgesThenGivesNull)
{
    Handle kept = Filled(64, 2);
    Handle cached = NewHandle(64, 0);
    SetHandlePurgeable(cached, 1);
    EXPECT_EQ(NewHandle(heapBytes, 0), nullptr);
    EXPECT_EQ(NewPtr(heapBytes), nullptr);
    EXPECT_EQ(*cached, nullptr);
    EXPECT_TRUE(Holds(*kept, 64, 2));
    DisposeHandle(cached);
    DisposeHandle(kept);
}

// Data kept only in case they are asked for must cost nothing else: a block
// for them never purges, slides or reports, and they go before any other
// purgeable data when room is needed.
TEST_F(MemoryManager, SpareBlocksTakeOnlyFreeRoomAndArePurgedFirst)
{
    const size_t half = heapBytes / 2 & ~size_t{15};
    Handle cached = Filled(half, 3);
    SetHandlePurgeable(cached, 1);
    Handle hole = NewHandle(64, 0);
    Handle above = Filled(64, 5);
    DisposeHandle(hole);  // the free room in two pieces: a compaction would join them
    const Ptr aboveAt = *above;
    const bool wasFatal = SetErrorsFatal(true);  // a report would end the process
    EXPECT_EQ(NewHandleIfRoom(heapBytes - half - 64, 0), nullptr);
    SetErrorsFatal(wasFatal);
    ASSERT_NE(*cached, nullptr) << "nothing purged";
    EXPECT_TRUE(Holds(*cached, half, 3));
    EXPECT_EQ(*above, aboveAt) << "nothing slid";

    Handle spare = NewHandleIfRoom(64, 0x00070000 | kMMHighEnd);
    ASSERT_NE(spare, nullptr);
    EXPECT_EQ(GetHandleID(spare), 7);
    EXPECT_EQ(NewHandleIfRoom(0, 0), nullptr);
    SetHandlePurgeableFirst(spare);
    EXPECT_EQ(PurgeMem(1), 1);
    EXPECT_EQ(*spare, nullptr);
    EXPECT_NE(*cached, nullptr) << "purgeable earlier, purged later";
    for (Handle h : {spare, cached, above}) DisposeHandle(h);
}

TEST_F(MemoryManager, OutOfMemoryWithFatalErrorsDumpsTheHeapAndEnds)
{
    Handle kept = NewHandle(64, 0);
    EXPECT_EXIT(
        {
            SetErrorsFatal(true);
            NewHandle(1000001, 0);
        },
        testing::ExitedWithCode(55),
        "Total free mem with purging [0-9]+\nUsed handle list\n.*Free memory list\n.*Out of memory, I need 1000016 "
        "bytes");
    DisposeHandle(kept);
}

TEST_F(MemoryManager, SecondStartLeavesTheHeapAsItWas)
{
    Handle h = Filled(64, 6);
    char* address = *h;
    const size_t freeBefore = FreeMemWithPurging();
    MM_Start();
    EXPECT_EQ(*h, address);
    EXPECT_EQ(FreeMemWithPurging(), freeBefore);
    EXPECT_TRUE(Holds(*h, 64, 6));
    DisposeHandle(h);
}

// The heap's middle is zero-filled until something writes it, so a cleared
// block taken from there is left as it is. A compaction writes there too: a
// handle that sat above the middle slides down into it, and a cleared block
// carved where it slid must not keep its bytes. (The heap is fresh when the
// test runs alone, as ctest runs it.)
TEST_F(MemoryManager, ClearedBlockWhereACompactionSlidAHandleHoldsZeros)
{
    const size_t heap = FreeMemWithPurging();
    Ptr top = NewPtr(heap / 10 * 6);
    Ptr below = NewPtr(16);
    ASSERT_NE(below, nullptr);
    DisposePtr(top);
    // Too large for the middle that is left: it goes where the top block was.
    const size_t size = heap / 2;
    Handle high = Filled(size, 3);
    ASSERT_NE(high, nullptr);
    DisposePtr(below);
    CompactMem();
    char* slidTo = *high;
    DisposeHandle(high);

    Handle cleared = NewHandleClear(size / 2);
    ASSERT_NE(cleared, nullptr);
    EXPECT_EQ(*cleared, slidTo);
    EXPECT_TRUE(std::all_of(*cleared, *cleared + size / 2, [](char c) { return c == 0; }));
    DisposeHandle(cleared);
}

// One long seeded run of every operation in a small heap, with the heap's
// invariants and every live block's contents checked after each step.
TEST_F(MemoryManager, RandomOperationsKeepTheHeapSound)
{
    struct Block {
        Handle h = nullptr;
        Ptr p = nullptr;  // set for pointer blocks
        std::vector<char> contents;
        bool locked = false;
        bool purgeable = false;
        bool purged = false;
        char* lockedAt = nullptr;
        char* data() const { return p != nullptr ? p : *h; }
    };
    std::mt19937 random(20261214);
    auto below = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    auto someSize = [&]() { return below(8) == 0 ? 1 + below(40000) : 1 + below(1500); };
    auto fill = [&](Block& b) {
        for (char& c : b.contents) c = static_cast<char>(random());
        std::memcpy(b.data(), b.contents.data(), b.contents.size());
    };
    std::vector<Block> blocks;
    size_t purges = 0;
    size_t failures = 0;
    size_t compactions = 0;

    for (int step = 0; step < 6000; ++step) {
        const size_t op = below(11);
        Block* b = blocks.empty() ? nullptr : &blocks[below(blocks.size())];
        if (op <= 1 || b == nullptr) {
            Block fresh;
            fresh.contents.resize(someSize());
            const size_t size = fresh.contents.size();
            // Half the new blocks are asked for cleared: they must hold zeros
            // wherever they land, in memory never used or in memory that
            // earlier blocks, or a compaction's moves, wrote.
            const bool cleared = below(2) == 0;
            if (op == 1) {
                fresh.p = cleared ? NewPtrClear(size) : NewPtr(size);
            } else {
                fresh.h = cleared ? NewHandleClear(size) : NewHandle(size, 0);
            }
            if (fresh.p == nullptr && fresh.h == nullptr) {
                ++failures;
            } else {
                if (cleared) {
                    const char* data = fresh.data();
                    ASSERT_TRUE(std::all_of(data, data + size, [](char c) { return c == 0; }))
                        << "a cleared block held old bytes at step " << step;
                }
                fill(fresh);
                blocks.push_back(std::move(fresh));
            }
        } else if (op == 2) {
            b->p != nullptr ? DisposePtr(b->p) : DisposeHandle(b->h);
            if (b != &blocks.back()) *b = std::move(blocks.back());
            blocks.pop_back();
        } else if (op == 3 || op == 4) {
            const size_t size = op == 3 ? b->contents.size() + someSize() : 1 + below(b->contents.size());
            if (b->purged) {
                const Handle result = size == b->contents.size() ? b->h : nullptr;
                ASSERT_EQ(SetHandleSize(b->h, size), result) << "a purged handle was resized at step " << step;
            } else {
                const size_t kept = std::min(size, b->contents.size());
                bool resized = false;
                if (b->p != nullptr) {
                    Ptr moved = ReallocPtr(b->p, size);
                    resized = moved != nullptr;
                    if (resized) b->p = moved;
                } else {
                    Handle same = SetHandleSize(b->h, size);
                    resized = same != nullptr;
                    ASSERT_TRUE(same == nullptr || same == b->h);
                    if (resized && b->locked) b->lockedAt = *b->h;  // resizing may move even a locked block
                }
                if (resized) {
                    ASSERT_EQ(std::memcmp(b->data(), b->contents.data(), kept), 0)
                        << "resize lost data at step " << step;
                    b->contents.resize(size);
                    fill(*b);
                } else {
                    ++failures;
                }
            }
        } else if (op == 5 && b->h != nullptr && !b->purged) {
            b->locked = !b->locked;
            if (b->locked) b->lockedAt = HLock(b->h);
            if (!b->locked) HUnlock(b->h);
        } else if (op == 6 && b->h != nullptr) {
            b->purgeable = !b->purgeable;
            SetHandlePurgeable(b->h, b->purgeable);
        } else if (op == 7) {
            PurgeMem(someSize());
        } else if (op == 8) {
            CompactMem();
            ++compactions;
        } else if (op == 9 && b->h != nullptr && b->purgeable) {
            EmptyHandle(b->h);
        }

        ASSERT_EQ(MM_CheckHeap(), nullptr) << "after step " << step << ", operation " << op;
        for (Block& live : blocks) {
            if (live.p != nullptr) {
                ASSERT_EQ(GetPtrSize(live.p), live.contents.size());
                ASSERT_EQ(std::memcmp(live.p, live.contents.data(), live.contents.size()), 0) << "step " << step;
                continue;
            }
            ASSERT_EQ(GetHandleSize(live.h), live.contents.size());
            if (*live.h == nullptr && !live.purged) {
                // Only a purgeable handle may lose its data; a locked one is no exception.
                ASSERT_TRUE(live.purgeable) << "step " << step;
                live.purged = true;
                ++purges;
            }
            if (live.purged) {
                ASSERT_EQ(*live.h, nullptr) << "step " << step;
                continue;
            }
            ASSERT_TRUE(!live.locked || *live.h == live.lockedAt) << "a locked block moved at step " << step;
            ASSERT_EQ(std::memcmp(*live.h, live.contents.data(), live.contents.size()), 0) << "step " << step;
        }
    }
    // The run must have reached the interesting paths, not just allocated.
    EXPECT_GT(purges, 10u);
    EXPECT_GT(failures, 10u);
    EXPECT_GT(compactions, 10u);

    for (Block& b : blocks) b.p != nullptr ? DisposePtr(b.p) : DisposeHandle(b.h);
}

}  // namespace
