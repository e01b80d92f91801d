/*
 * Checks how resource IDs map to record indexes and how the global record tables are allocated and
 * released. InitArrays fills the table pointers and DisposeArrays frees the tables and sets the
 * pointers back to null, also when only some were allocated. The fixture measures free memory
 * around each test, so a table that is not released fails the test that left it.
 */
#include <gtest/gtest.h>

#include "game/data/RecordTables.h"
#include "platform/MMMemoryManager.h"

#include "platform/Forbidden.h"

namespace {

// The memory manager is started once for the suite, and each test must hand back the memory it
// took.
class RecordTablesTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        MM_SetBudget(64u << 20);
        MM_Start();
    }
    void SetUp() override { freeBytes_ = FreeMemWithPurging(); }
    void TearDown() override
    {
        // Runs even after a test that has already disposed of the tables or stopped at a failed
        // assertion, so it relies on DisposeArrays being repeatable.
        DisposeArrays();
        EXPECT_EQ(MM_CheckHeap(), nullptr);
        EXPECT_EQ(FreeMemWithPurging(), freeBytes_) << "tables left behind";
    }
    size_t freeBytes_ = 0;
};

// An index is the ID minus 128, so 2175 gives 2047. Both sides of each range are tried: 127 and
// highest + 1 give -1. The last row holds a single record, so 128 gives 0 and 129 is already
// outside.
TEST(RecordIndexTest, EachTypeMapsItsIDRange)
{
    // Built from single bytes because two of them lie outside ASCII.
    const ResType boom = MakeResType('b', 0x9A, 0x9A, 'm');
    const struct {
        ResType type;
        int16_t highest;  // the highest ID that names a record
    } cases[] = {
        {kResTypeSpob, 2175}, {kResTypeSyst, 2175}, {kResTypeOutf, 639},  {kResTypeWeap, 383}, {kResTypeShip, 895},
        {kResTypeDude, 639},  {kResTypeGovt, 383},  {kResTypePers, 1151}, {kResTypeOops, 383}, {kResTypeNebu, 159},
        {boom, 191},          {kResTypeFlet, 383},  {kResTypeJunk, 255},  {kResTypeCron, 639}, {kResTypeRank, 255},
        {kResTypeRoid, 143},  {kResTypeColr, 128},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.highest);
        EXPECT_EQ(RecordIndexFromID(c.type, 127), -1);
        EXPECT_EQ(RecordIndexFromID(c.type, 128), 0);
        EXPECT_EQ(RecordIndexFromID(c.type, c.highest), c.highest - 128);
        EXPECT_EQ(RecordIndexFromID(c.type, static_cast<int16_t>(c.highest + 1)), -1);
        EXPECT_EQ(RecordIndexFromID(c.type, -32768), -1);
    }
    EXPECT_EQ(RecordIndexFromID(kResTypePict, 128), -1) << "a type that fills no table";
}

TEST_F(RecordTablesTest, AllocatesEveryTableClearedAndReleasesThemAll)
{
    InitArrays();
    ASSERT_NE(Ships, nullptr);
    ASSERT_NE(ActiveMissionStates, nullptr);
    EXPECT_EQ(Ships[kShipSlots - 1].baseSprite, nullptr);
    EXPECT_EQ(Shots[kShotCount - 1].sprite, nullptr);
    // Using the last slots shows that the tables have their full length.
    StellarAt(kStellarCount - 1).index = 2047;
    ControlBits[kControlBitCount - 1] = 1;
    DisposeArrays();
    EXPECT_EQ(Ships, nullptr);
    EXPECT_EQ(Stellars, nullptr);
    EXPECT_EQ(ControlBits, nullptr);
}

TEST_F(RecordTablesTest, CleanUpAfterAStartUpThatStoppedHalfway)
{
    // As if start-up had ended after the fourth table.
    Ships = reinterpret_cast<ShipObject*>(NewPtrClear(sizeof(ShipObject) * kShipSlots));
    Stellars = reinterpret_cast<Stellar*>(NewPtrClear(sizeof(Stellar) * kStellarCount));
    Systems = reinterpret_cast<StarSystem*>(NewPtrClear(sizeof(StarSystem) * kSystemCount));
    ShipClasses = reinterpret_cast<ShipClass*>(NewPtrClear(sizeof(ShipClass) * kShipClassCount));
    DisposeArrays();
    EXPECT_EQ(Ships, nullptr);
    EXPECT_EQ(ShipClasses, nullptr);
    DisposeArrays();  // a second clean-up finds nothing left to release
}

TEST_F(RecordTablesTest, AFailedAllocationStopsNamingSetup)
{
    // The statement runs in a child process, so the memory used up there does not upset TearDown's
    // comparison here.
    EXPECT_EXIT(
        {
            // Leave too little memory for the first table.
            for (size_t size = 1u << 20; size >= 64; size /= 2) {
                // Halving from 1 MiB to 64 bytes fills the large gaps first and then the small
                // ones. The blocks are kept on purpose, so that InitArrays finds no room.
                while (NewPtr(size) != nullptr) {}
            }
            InitArrays();
        },
        // The exit code depends on the exit handlers still registered in the child.
        [](int) { return true; }, "Assertion failure! Halcyra will now quit. The failure occurred here: Setup");
}

}  // namespace
