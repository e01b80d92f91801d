// Persons' ships, the domination person, hails, escorts recalled, fighters
// and the player's move into a boarded ship.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>
#include <string>

#include "game/ai/AIGoals.h"
#include "game/data/RecordTables.h"
#include "game/data/Setup.h"
#include "game/flow/FrameUpdate.h"
#include "game/player/OutfitEffects.h"
#include "game/screens/StatusMessage.h"
#include "game/ships/Capture.h"
#include "game/ships/Escorts.h"
#include "game/ships/Geometry.h"
#include "game/ships/Overlays.h"
#include "game/ships/Persons.h"
#include "game/ships/ShipAttributes.h"
#include "tests/ships/ShipTableFixture.h"

#include "platform/Forbidden.h"

namespace {

// Puts a length byte ahead of the text, the form a Pascal string resource is stored in. The byte
// holds the size modulo 256, so the text has to stay under 256 characters; "Keep your distance,
// pilot." gets 26.
std::string Pascal(const std::string& text) { return static_cast<char>(text.size()) + text; }
// Reads the message back from its Pascal form: byte 0 gives the length and the characters start at
// byte 1.
std::string MessageLine()
{
    return std::string(reinterpret_cast<const char*>(StatusMessageLine.text + 1), StatusMessageLine.text[0]);
}

class Persons_ : public ShipTableTest {
protected:
    void SetUp() override
    {
        ShipTableTest::SetUp();
        MakeTrigTables();
        StatusMessageLine = {};
        for (const int16_t i : {int16_t{3}, int16_t{5}, int16_t{8}, kDominationPerson}) Flyable(i);
        PersonAt(5).nameGroup = 3;  // another record of person 3's name
    }
    // Sets each field that WithoutACandidateNothingIsDrawn spoils, so calling it again repairs a
    // person between cases. Fields it does not name, such as nameGroup, keep their values.
    static Person& Flyable(int16_t i)
    {
        Person& p = PersonAt(i);
        p.exists = p.available = p.enabled = 1;
        p.shipClass = 2;
        p.aiType = 1;
        p.systemCode = -1;
        return p;
    }
    // Every person but the given ones stays out of the draw.
    static void OnlyCandidates(std::initializer_list<int16_t> keep)
    {
        // Clearing everyone first makes an empty list mean that nobody is enabled.
        for (int i = 0; i < kPersonCount; ++i) PersonAt(i).enabled = 0;
        for (const int16_t i : keep) PersonAt(i).enabled = 1;
    }
};

// The person's available flag is the probe: it is cleared before the call, so finding it set
// afterwards shows that the name check let the person through, even if no ship came of it.
TEST_F(Persons_, AGivenPersonComesBackToLifeUnlessItsNameFlies)
{
    const struct {
        const char* name;
        int16_t flying;  // person of a ship in the system, -1 none
        int16_t missionSlot;
        bool candidate;
    } cases[] = {
        {"nobody of the name flies", -1, -1, true},         {"the same record flies", 3, -1, false},
        {"another record of the name flies", 5, -1, false}, {"a mission ship bears the name", 5, 0, true},
        {"an unrelated person flies", 8, -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ships[9].active = 0;
        if (c.flying >= 0) Place(9).person = c.flying;
        // Set after Place, so the case's value stands whatever Place leaves in the slot. It is
        // also written when slot 9 is inactive.
        Ships[9].missionSlot = c.missionSlot;
        PersonAt(3).available = 0;
        const uint32_t seed = RandomSeed;
        const int16_t slot = CreatePersonShip(kHomeSystem, false, 3);
        EXPECT_EQ(PersonAt(3).available != 0, c.candidate);
        // Checked in one direction: a person who may fly can still end without a ship, but one
        // whose name is flying must give -1.
        if (!c.candidate) EXPECT_EQ(slot, -1);
        if (slot < 0) EXPECT_EQ(RandomSeed, seed);  // a given person needs no draw
        if (slot >= 0) {
            EXPECT_EQ(Ships[slot].person, 3);
            // Frees the slot; otherwise person 3 would still be flying in the next case and count
            // as a bearer of the name.
            Ships[slot].active = 0;
        }
    }
}

// Each case leaves at most one person enabled and then breaks one condition for that person. The
// unchanged seed shows that the call gave up before drawing a random number, not that a draw
// missed.
TEST_F(Persons_, WithoutACandidateNothingIsDrawn)
{
    const struct {
        const char* name;
        std::function<void()> set;
    } cases[] = {
        {"no one enabled", [] { OnlyCandidates({}); }},
        {"dead", [] { OnlyCandidates({8}), PersonAt(8).available = 0; }},
        {"no AI", [] { OnlyCandidates({8}), PersonAt(8).aiType = 0; }},
        {"class not loaded", [] { OnlyCandidates({8}), PersonAt(8).shipClass = 900; }},
        {"its name flies", [] { OnlyCandidates({5}), Place(9).person = 3; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the previous case: "dead" leaves available at 0, for example, and without this
        // the "no AI" case would pass for the wrong reason.
        Flyable(8);
        Ships[9].active = 0;
        c.set();
        const uint32_t seed = RandomSeed;
        EXPECT_EQ(CreatePersonShip(kHomeSystem, false, -1), -1);
        EXPECT_EQ(RandomSeed, seed);
    }
}

// A call that yields no ship must have used exactly one draw of range 1022. That holds with the
// domination person alone enabled too: it is enough to cause the draw, though the draw may not
// pick it.
TEST_F(Persons_, ARandomPersonIsOneDrawAmongTheCandidates)
{
    const struct {
        const char* name;
        std::initializer_list<int16_t> candidates;
    } cases[] = {{"one candidate", {8}}, {"only the domination person", {kDominationPerson}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OnlyCandidates(c.candidates);
        // Steps through 429 seeds, 1 to 2997, so that both hits and misses can turn up.
        for (uint32_t seed = 1; seed < 3000; seed += 7) {
            RandomSeed = seed;
            // Worked out before the call, because the call moves RandomSeed on.
            const uint32_t expected = SeedAfter({1022});
            const int16_t slot = CreatePersonShip(kHomeSystem, false, -1);
            if (slot >= 0) {
                Ships[slot].active = 0;
                continue;  // the new ship drew on
            }
            EXPECT_EQ(RandomSeed, expected);
        }
    }
}

TEST_F(Persons_, TheDominationPersonIsNeverDrawnAtRandom)
{
    OnlyCandidates({kDominationPerson, 8});
    int eights = 0;
    for (int i = 0; i < 3000; ++i) {
        const int16_t slot = CreatePersonShip(kHomeSystem, false, -1);
        if (slot < 0) continue;
        ASSERT_EQ(Ships[slot].person, 8);
        ++eights;
        // With person 8 still flying, its name would be taken and no later round could produce a
        // ship.
        Ships[slot].active = 0;
    }
    // Guards the loop against passing without a single ship having been created.
    EXPECT_GT(eights, 0);
}

// Weapons add to the class's own: 1 + 2 launchers and 10 + 5 rounds give 3 and 15. Temperament is
// mapped, not copied: 0 flies as 1, and 3 as 4.
TEST_F(Persons_, APersonFliesWithItsOwnTemperamentWeaponsAndStrength)
{
    ShipClasses[2].maxShield = 50;
    ShipClasses[2].fuel = 300;
    ShipClasses[2].defaultWeaponCounts[4] = 1;
    ShipClasses[2].defaultAmmo[4] = 10;
    Person& p = PersonAt(3);
    p.weaponCounts[4] = 2;
    p.weaponAmmo[4] = 5;
    const struct {
        int16_t temperament;
        int16_t flies;
    } cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 4}, {4, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.temperament);
        p.aggression = c.temperament;
        // A multiplier of 0 leaves the class's strength alone, while 2 doubles armour from 100 to
        // 200 and shield from 50 to 100. Fuel stays at 300 either way.
        p.multiplier = c.temperament == 3 ? 2.0f : 0.0f;
        // Bit 0x0001 makes the person arrive with an empty tank.
        p.flags2 = c.temperament == 4 ? 0x0001 : 0;
        const int16_t slot = CreatePersonShip(kHomeSystem, false, 3);
        // Must stop the test on failure, since the slot indexes Ships on the next line.
        ASSERT_GE(slot, 0);
        const ShipObject& ship = Ships[slot];
        EXPECT_EQ(ship.aggression, c.flies);
        EXPECT_EQ(ship.weapons[4].count, 3);
        EXPECT_EQ(ship.weapons[4].ammo, 15);
        EXPECT_EQ(ship.armour, c.temperament == 3 ? 200.0f : 100.0f);
        EXPECT_EQ(ship.shield, c.temperament == 3 ? 100.0f : 50.0f);
        EXPECT_EQ(ship.fuel, c.temperament == 4 ? 0.0f : 300.0f);
        Ships[slot].active = 0;
    }
}

class DominationPerson : public Persons_ {
protected:
    // Marks stellars from 100 upward, plus two decoys at 90 and 91 that must not count. The decoys
    // are set even for a count of 0, so that case shows they are ignored.
    void Dominate(int count)
    {
        for (int i = 0; i < count; ++i) {
            StellarAt(100 + i).active = StellarAt(100 + i).dominated = 1;
        }
        // Neither a stellar out of reach nor one destroyed counts.
        StellarAt(90).dominated = 1;
        StellarAt(90).flags = 0x0020;
        StellarAt(90).active = 1;
        StellarAt(91).dominated = 1;
    }
};

// One dominated stellar gives a draw of range 10, two give range 5, and five still give 5, so the
// chance stops growing at one in five. With none there is no draw at all.
TEST_F(DominationPerson, TheChanceGrowsWithTheDominatedStellars)
{
    const struct {
        int dominated;
        std::initializer_list<int16_t> draws;
    } cases[] = {{0, {}}, {1, {10}}, {2, {5}}, {5, {5}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dominated);
        for (int i = 0; i < kStellarCount; ++i) StellarAt(i).dominated = 0;
        Dominate(c.dominated);
        for (uint32_t seed = 1; seed < 40; ++seed) {
            RandomSeed = seed;
            const uint32_t saved = RandomSeed;
            // Looks ahead at the roll the call will make, then the seed is put back. Where no draw
            // is due, 1 stands in so that the case is not skipped as a success.
            const int16_t roll = c.draws.size() > 0 ? RandomInt(*c.draws.begin()) : int16_t{1};
            RandomSeed = saved;
            if (roll == 0) continue;  // success depends on the creators
            const uint32_t expected = SeedAfter(c.draws);
            SpawnReservedPerson();
            EXPECT_EQ(RandomSeed, expected);
        }
    }
    // A domination person that is not alive never comes.
    PersonAt(kDominationPerson).available = 0;
    // Five stellars are still dominated from the last case, so a living person would have drawn
    // here; the unchanged seed is due to available alone.
    const uint32_t seed = RandomSeed;
    SpawnReservedPerson();
    EXPECT_EQ(RandomSeed, seed);
}

TEST_F(DominationPerson, ItComesAboutOnceInTenArrivalsAttackingAndHailing)
{
    Dominate(1);
    ResourceWriter writer;
    Add(&writer, kResTypeStrList, 7101, StringList({"You will answer for this."}));
    OpenResources(writer);
    PersonAt(kDominationPerson).hailText = 1;
    int arrivals = 0, spawned = 0;
    for (; arrivals < 1000; ++arrivals) {
        // A marker value: the spawn resets the counter to -1, which is how the loop tells an
        // arrival with the person from one without.
        NavMapPanelCounter = 40;
        StatusMessageLine = {};
        SpawnReservedPerson();
        if (NavMapPanelCounter != -1) continue;
        ++spawned;
        EXPECT_EQ(MessageLine(), "You will answer for this.");
        EXPECT_EQ(StatusMessageLine.remainingFrames, 420);
        // Clears every slot but the player's, so the person is no longer flying and can come
        // again.
        for (int16_t slot = 1; slot < kShipSlots; ++slot) Ships[slot].active = 0;
    }
    // At one in ten, 1000 arrivals give about 100 spawns with a standard deviation near 9.5; the
    // bounds lie some four deviations out.
    EXPECT_GT(spawned, 60);
    EXPECT_LT(spawned, 140);
}

// Quote 3 finds string 5002, although the list has a "third" to offer. Quotes 4 and 1 have no
// string of their own here and take the list's entry of that number, counted from 1.
TEST_F(Persons_, AHailIsTheQuotesOwnStringElseTheSharedList)
{
    ResourceWriter writer;
    Add(&writer, kResTypeStr, 5002, Pascal("Keep your distance, pilot."));
    Add(&writer, kResTypeStrList, 7101, StringList({"first", "second", "third", "fourth"}));
    OpenResources(writer);
    const struct {
        int16_t quote;
        const char* text;
    } cases[] = {{3, "Keep your distance, pilot."}, {4, "fourth"}, {1, "first"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quote);
        StatusMessageLine = {};
        ShowPersonHail(c.quote);
        EXPECT_EQ(MessageLine(), c.text);
        EXPECT_EQ(StatusMessageLine.remainingFrames, 420);
    }
}

// Slot 6 is the plain escort. Each other slot fails one condition: 7 defends a stellar, 8 follows
// another leader, and 9 is inactive though its leader is still 4.
TEST_F(Persons_, EscortsJumpOutWithTheirLeaderButDefendersStay)
{
    ShipObject& leader = Place(4);
    leader.jumpTimer = 3.5f;
    leader.jumpStartTick = 777;
    Place(6).leader = 4;
    Place(7).leader = 4;
    Ships[7].defendedStellar = 12;
    Place(8).leader = 5;
    Place(9).leader = 4;
    Ships[9].active = 0;
    RecallEscorts(4);
    EXPECT_EQ(Ships[6].jumpTimer, 3.5f);
    EXPECT_EQ(Ships[6].jumpStartTick, 777u);
    EXPECT_EQ(Ships[6].aiGoal, kGoalHypPr);
    EXPECT_EQ(Ships[6].target, -1);
    for (const int16_t slot : {7, 8, 9}) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(Ships[slot].jumpTimer, 0.0f);
        EXPECT_NE(Ships[slot].aiGoal, kGoalHypPr);
    }
}

TEST_F(Persons_, ABayOfAClassNotLoadedLaunchesNothing)
{
    Place(4);
    const struct {
        const char* name;
        int16_t weapon;
        int16_t ammoType;
    } cases[] = {{"weapon outside the table", 256, 130}, {"class ID outside", 7, 2000}, {"no class", 7, 127}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Weapon 256 has no record to write to; that case tests the index itself.
        if (c.weapon < kWeaponCount) Weapons[c.weapon].ammoType = c.ammoType;
        // 99 is a marker: a refused launch must leave the caller's variable untouched.
        int16_t launched = 99;
        EXPECT_FALSE(LaunchFighter(4, c.weapon, &launched));
        EXPECT_EQ(launched, 99);
        EXPECT_EQ(ShipsInUse(), 1);
    }
}

class Capture_ : public ShipTableTest {
protected:
    void SetUp() override
    {
        ShipTableTest::SetUp();
        StatusMessageLine = {};
        ResourceWriter writer;
        // Sized to 305 so that indices 303 and 304, the two messages these tests read, exist; the
        // others stay empty.
        std::vector<std::string> texts(305, "");
        texts[303] = "You have taken command.";
        texts[304] = "There is no room.";
        Add(&writer, kResTypeStrList, 2002, StringList(texts));
        OpenResources(writer);
        // The boarded ship: class 3 with an armour plate among its outfits.
        ShipClasses[3].maxArmour = 300;
        ShipClasses[3].cargoSpace = 50;
        ShipClasses[3].defaultOutfits[0] = 20;
        ShipClasses[3].defaultOutfitCounts[0] = 1;
        Outfits[20].modifierType[0] = 6;
        // One plate lifts the maximum armour of class 3 from 300 to 300 + 150 = 450.
        Outfits[20].modifierValue[0] = 150;
        ShipObject& boarded = Place(5, 3);
        boarded.x = 400.0f;
        boarded.cargo[4] = 7;
        boarded.person = 8;
        PersonAt(8).available = 1;
        Ships[0].cargo[2] = 20;
        // The two ships start at different x, so the tests can tell whose position each one has
        // afterwards.
        Ships[0].x = -100.0f;
    }
    // The slot the old ship was left in, -1 none.
    static int16_t OldShip()
    {
        for (int16_t slot = 1; slot < kShipSlots; ++slot) {
            if (slot != 5 && Ships[slot].active != 0 && Ships[slot].shipClass == 1) return slot;
        }
        return -1;
    }
};

TEST_F(Capture_, WithoutARoomForTheOldShipNothingChanges)
{
    // Slot 63 is left free on purpose: the move is refused all the same, so that slot is not open
    // to the old ship.
    for (int16_t slot = 1; slot <= 62; ++slot) {
        if (slot != 5) Place(slot, 2);
    }
    CaptureOrRetireShip(5, false);
    EXPECT_EQ(MessageLine(), "There is no room.");
    EXPECT_EQ(StatusMessageLine.remainingFrames, 360);
    EXPECT_EQ(Ships[0].shipClass, 1);
    EXPECT_EQ(Ships[5].active, 1);
    EXPECT_EQ(PersonAt(8).available, 1);
    EXPECT_EQ(Ships[63].active, 0);
}

TEST_F(Capture_, TheOldShipStaysAsAnEscort)
{
    CaptureOrRetireShip(5, false);
    const int16_t old = OldShip();
    ASSERT_GE(old, 1);
    const ShipObject& ship = Ships[old];
    EXPECT_EQ(ship.aiType, 6);
    EXPECT_EQ(ship.leader, 0);
    EXPECT_EQ(ship.x, -100.0f);
    EXPECT_EQ(LeaderSnapshot[old], 0);
    // At least a third of the maximum, compared without dividing: a maximum of 90 asks for 29.9997
    // or more.
    EXPECT_GE(ship.armour * 100.0f, GetMaxArmor(old) * 33.333f);
    EXPECT_EQ(Ships[5].active, 0);
    EXPECT_EQ(PersonAt(8).available, 0);
    EXPECT_EQ(Ships[0].shipClass, 3);
    EXPECT_EQ(Ships[0].x, 400.0f);
    EXPECT_EQ(Ships[0].cargo[4], 7);
    EXPECT_EQ(MessageLine(), "You have taken command.");
}

// Passing true leaves the old ship without AI or leader, shields gone and armour at 1. Of the 20
// units in cargo[2] it keeps 20 x 20 / 40 = 10.
TEST_F(Capture_, TheOldShipLeftAsAHulkKeepsItsShareOfTheCargo)
{
    CaptureOrRetireShip(5, true);
    const int16_t old = OldShip();
    ASSERT_GE(old, 1);
    const ShipObject& ship = Ships[old];
    EXPECT_EQ(ship.aiType, -1);
    EXPECT_EQ(ship.leader, -1);
    EXPECT_EQ(ship.shield, 0.0f);
    EXPECT_EQ(ship.armour, 1.0f);
    EXPECT_EQ(ship.boarded, 1);
    // Its hold of 20 of the 40 the fleet had.
    EXPECT_EQ(ship.cargo[2], 10);
    EXPECT_EQ(Ships[0].shipClass, 3);
}

TEST_F(Capture_, TheNewShipStartsJustAboveDisabledWithItsOutfits)
{
    const struct {
        uint16_t classFlags;
        // Just above the disabling share of 450: a third plus 2 gives 151.985, and with class flag
        // 0x0010 a tenth plus 2 gives 47.
        float armour;
    } cases[] = {{0, 450.0f * 0.3333f + 2.0f}, {0x0010, 450.0f * 0.1f + 2.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.classFlags);
        for (int16_t slot = 1; slot < kShipSlots; ++slot) Ships[slot].active = 0;
        // Clears the plate gained in the previous case, so the count of 1 and the maximum of 450
        // come from this capture.
        std::fill(PlayerOutfitCounts, PlayerOutfitCounts + kOutfitCount, int16_t{0});
        Ships[0].shipClass = 1;
        Place(5, 3);
        ShipClasses[3].flags = c.classFlags;
        CaptureOrRetireShip(5, false);
        EXPECT_EQ(PlayerOutfitCounts[20], 1);
        EXPECT_FLOAT_EQ(GetMaxArmor(0), 450.0f);
        EXPECT_FLOAT_EQ(Ships[0].armour, c.armour);
        EXPECT_EQ(Ships[0].shield, 0.0f);
    }
}

}  // namespace
