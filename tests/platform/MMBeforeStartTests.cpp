#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/MMMemoryManager.h"

namespace {

// Before MM_Start every block is its own system block; such a block cannot be
// purged, and resizing it gives a new handle. The manager must take it over
// once started.
TEST(MemoryManagerBeforeStart, SystemBlocksWorkAndMoveIntoTheHeap)
{
    Handle h = NewHandle(100, 0x00070001);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(reinterpret_cast<MMHandle*>(h)->flags, 0x00070001u | kMMOSBlock);
    std::memset(*h, 'a', 100);
    SetHandlePurgeable(h, 1);
    EmptyHandle(h);
    EXPECT_EQ(PurgeMem(1), 0);
    ASSERT_NE(*h, nullptr);

    Handle grown = SetHandleSize(h, 300);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(GetHandleSize(grown), 300u);
    EXPECT_EQ(std::memcmp(*grown, std::string(100, 'a').data(), 100), 0);

    Ptr p = NewPtr(40);
    ASSERT_NE(p, nullptr);
    std::memset(p, 'b', 40);
    p = ReallocPtr(p, 4000);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(GetPtrSize(p), 4000u);
    EXPECT_EQ(p[39], 'b');

    MM_SetBudget(128 * 1024);
    MM_Start();
    Handle inHeap = SetHandleSize(grown, 500);
    ASSERT_NE(inHeap, nullptr);
    EXPECT_FALSE(reinterpret_cast<MMHandle*>(inHeap)->flags & kMMOSBlock);
    EXPECT_EQ((*inHeap)[99], 'a');
    EXPECT_EQ(MM_CheckHeap(), nullptr);
    DisposeHandle(inHeap);
    DisposePtr(p);
    EXPECT_EQ(MM_CheckHeap(), nullptr);
}

}  // namespace
