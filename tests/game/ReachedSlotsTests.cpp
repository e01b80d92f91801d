#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/data/UniverseLoading.h"
#include "game/missions/StoryState.h"
#include "game/player/LegalStatus.h"
#include "tests/support/SampleUniverseTest.h"

#include "platform/Forbidden.h"

namespace {

template <typename T>
std::vector<uint8_t> RecordBytes(const T* table, int32_t count)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(table);
    return {bytes, bytes + sizeof(T) * static_cast<size_t>(count)};
}

// No byte written since the memory manager gave the table cleared.
template <typename T>
bool SlotsUntouched(const T* table, int32_t from, int32_t count)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(table + from);
    return std::all_of(bytes, bytes + sizeof(T) * static_cast<size_t>(count - from), [](uint8_t b) { return b == 0; });
}

// The state start-up leaves in the three tables, every slot reached at the
// end so that the slots a lazy start-up left alone show their defaults.
struct ReachedTables {
    std::vector<uint8_t> stellars, systems, persons;
};

ReachedTables StartUpTables(bool reachEverySlotFirst)
{
    DisposeArrays();
    InitArrays();
    if (reachEverySlotFirst) ReachAllSlots();
    InitObjects();
    LoadScreenSize = {1024, 16};
    LoadObjectData();
    EnsureActiveSystem();
    InitLegalStatus(true);
    ReachAllSlots();
    return {RecordBytes(Stellars, kStellarCount), RecordBytes(Systems, kSystemCount),
            RecordBytes(Persons, kPersonCount)};
}

using ReachedSlotsTest = SampleUniverseTest;

TEST_F(ReachedSlotsTest, StartUpWritesNoSlotPastTheLastItLoads)
{
    EnsureActiveSystem();
    InitLegalStatus(true);
    // The sample universe's highest stellar and system IDs are 176 and 159.
    EXPECT_EQ(StellarsReached, 176 - kFirstRecordID + 1);
    EXPECT_EQ(SystemsReached, 159 - kFirstRecordID + 1);
    EXPECT_TRUE(SlotsUntouched(Stellars, StellarsReached, kStellarCount));
    EXPECT_TRUE(SlotsUntouched(Systems, SystemsReached, kSystemCount));
    // Its persons fill slots 0 to 6 and the domination person's slot 1022;
    // the slots between are reached one by one, and none of them is.
    EXPECT_TRUE(PersonReached[6]);
    EXPECT_TRUE(PersonReached[1022]);
    EXPECT_TRUE(SlotsUntouched(Persons, 7, 1022));
    EXPECT_TRUE(std::none_of(PersonReached + 7, PersonReached + 1022, [](bool r) { return r; }));
}

TEST_F(ReachedSlotsTest, StartUpLeavesWhatItLeftWhenEverySlotHeldItsDefaults)
{
    const ReachedTables lazy = StartUpTables(false);
    const ReachedTables eager = StartUpTables(true);
    EXPECT_TRUE(lazy.stellars == eager.stellars);
    EXPECT_TRUE(lazy.systems == eager.systems);
    EXPECT_TRUE(lazy.persons == eager.persons);
}

TEST_F(ReachedSlotsTest, ASlotPastTheUniverseReadsItsDefaults)
{
    const Stellar& last = StellarAt(kStellarCount - 1);
    EXPECT_EQ(last.index, kStellarCount - 1);
    EXPECT_EQ(last.government, -1);
    EXPECT_EQ(last.systemIndex, -1);
    EXPECT_EQ(last.strength, 1000);
    EXPECT_EQ(last.nextFrame, 1);
    EXPECT_EQ(StellarsReached, kStellarCount);
    EXPECT_EQ(Stellars[1000].index, 1000) << "the slots between are reached too";

    const StarSystem& far = SystemAt(kSystemCount - 1);
    EXPECT_EQ(far.government, -1);
    EXPECT_EQ(far.baseSystem, -1);
    EXPECT_TRUE(std::all_of(std::begin(far.links), std::end(far.links), [](int16_t l) { return l == -1; }));
    EXPECT_EQ(far.defined, 0);

    // The last person slot belongs to no resource.
    const Person& hunter = PersonAt(kPersonCount - 1);
    EXPECT_EQ(hunter.nameGroup, kPersonCount - 1);
    EXPECT_EQ(hunter.shipClass, -1);
    EXPECT_EQ(hunter.exists, 0);
    EXPECT_FALSE(PersonReached[kPersonCount - 3]) << "a person slot is reached alone";
    EXPECT_TRUE(SlotsUntouched(Persons, kPersonCount - 3, kPersonCount - 2));
}

TEST_F(ReachedSlotsTest, InitObjectsPutsBackTheDefaultsOfEverySlotReached)
{
    StellarAt(3).government = 7;
    SystemAt(1500).government = 7;
    PersonAt(2).shipClass = 7;
    const int32_t reached = SystemsReached;
    InitObjects();
    EXPECT_EQ(StellarAt(3).government, -1);
    EXPECT_EQ(SystemAt(1500).government, -1);
    EXPECT_EQ(PersonAt(2).shipClass, -1);
    EXPECT_EQ(SystemsReached, reached) << "reached slots stay reached";
}

}  // namespace
