// Hits on ships: shield before armour, pushes, the player's disabling and
// destruction, escorts leaving, and whether a ship turns on its attacker.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "game/missions/ActiveMissions.h"
#include "game/player/LegalStatus.h"
#include "game/player/PlayerDamage.h"
#include "game/player/StatusBar.h"
#include "game/screens/StatusMessage.h"
#include "game/ships/Damage.h"
#include "game/ships/Geometry.h"
#include "game/ships/ShipAttributes.h"
#include "tests/ships/ShipTableFixture.h"

#include "platform/Forbidden.h"

namespace {

// Slot 0 is the player, so the victim takes the next one. Attackers and leaders in the tests use
// slots 2 and up.
constexpr int16_t kVictim = 1;

// Fixture for single hits. It gives the player and the home system no government and the player no
// target, so a test starts without loyalties or fights it did not set itself. The tests then place
// ships, change their class record and read the ship back after one call.
class Damage : public ShipTableTest {
protected:
    void SetUp() override
    {
        ShipTableTest::SetUp();
        Ships[0].government = -1;
        Ships[0].target = -1;
        SystemAt(kHomeSystem).government = -1;
        for (int16_t g = 0; g < 2; ++g) Governments[g].crimePenalty[4] = 5;
        // Comes after the changes to the player's ship. A test that alters the player's class
        // later has to call it again.
        ResetPlayerShipCaches();
        // With no message showing, a count above 0 after a hit means that the hit put one up.
        StatusMessageLine.remainingFrames = 0;
    }
    // A plain hit of a ship's weapon.
    static void Hit(int16_t victim, int16_t armour, int16_t shield, int16_t attacker, bool aimed = true,
                    int16_t weight = 0)
    {
        // There is no impact point and no push. The flags after the attacker are, in order:
        // counted as a weapon's hit, aimed, disable-only, reset the armour on disabling, and pass
        // through shields.
        ApplyDamage(victim, nullptr, 0, armour, shield, attacker, true, aimed, false, false, false, weight);
    }
};

TEST_F(Damage, ShieldThenArmour)
{
    // The shield may go below 0, but only to a tenth of its maximum: 30 - 100 = -70 stands with a
    // maximum of 1000 (floor -100) and is held at -30 with a maximum of 300. Armour is reached
    // only when the shield is down or passed by, as in 500 - 40 = 460. A disable-only hit leaves
    // at least 1: 20 - 50 gives 1, while 60 - 50 gives 10.
    const struct {
        const char* name;
        float shield, armour;
        int32_t maxShield;
        int16_t armourDamage, shieldDamage;
        bool disableOnly, throughShields;
        float shieldAfter, armourAfter;
    } cases[] = {
        {"shield overrun by 70, floor lower", 30, 500, 1000, 0, 100, false, false, -70, 500},
        {"shield held at a tenth below 0", 30, 500, 300, 0, 100, false, false, -30, 500},
        {"shield down: armour takes the hit", -30, 500, 300, 40, 10, false, false, -30, 460},
        {"shield up: armour untouched", 100, 500, 300, 40, 10, false, false, 90, 500},
        {"disable-only stops at 1", 0, 20, 0, 50, 0, true, false, 0, 1},
        {"disable-only below the armour", 0, 60, 0, 50, 0, true, false, 0, 10},
        {"through shields", 30, 500, 300, 40, 100, false, true, 30, 460},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShipObject& ship = Place(kVictim);
        // Placed ships are of class 2 here, so the limits that govern the victim are set on that
        // record.
        ShipClasses[2].maxShield = c.maxShield;
        ShipClasses[2].maxArmour = 500;
        ship.shield = c.shield;
        ship.armour = c.armour;
        ApplyDamage(kVictim, nullptr, 0, c.armourDamage, c.shieldDamage, -1, false, false, c.disableOnly, false,
                    c.throughShields, 0);
        EXPECT_FLOAT_EQ(ship.shield, c.shieldAfter);
        EXPECT_FLOAT_EQ(ship.armour, c.armourAfter);
        // The flash appears even when the armour takes the damage, and stays off only for a hit
        // that passes through shields. It is cleared afterwards so that the next row has to raise
        // its own.
        EXPECT_FLOAT_EQ(ship.shieldFlash, c.throughShields ? 0.0f : 32.0f);
        ship.shieldFlash = 0.0f;
    }
}

// Four victims that must not be touched: a slot not in use, a ship of the last class in the table,
// and the slot numbers just outside either end. The last two have no ship to inspect, so the calls
// need only return.
TEST_F(Damage, OutOfRangeVictimsAreLeftAlone)
{
    ShipObject& idle = Place(kVictim);
    idle.active = 0;
    Hit(kVictim, 50, 50, 2);
    EXPECT_FLOAT_EQ(idle.armour, 100.0f);
    ShipObject& pod = Place(3, kShipClassCount - 1);
    Hit(3, 50, 50, 2);
    EXPECT_FLOAT_EQ(pod.armour, 100.0f);
    Hit(-1, 50, 50, 2);
    Hit(kShipSlots, 50, 50, 2);
}

TEST_F(Damage, Pushes)
{
    MakeTrigTables();
    // The victim is at (300, 0) and the impact at (300, 100), so the push runs along y alone. The
    // attacker at x = 0 is about 361 from the victim and its pull works; at x = 320 it is about
    // 201 away and the pull is cancelled.
    const struct {
        const char* name;
        int16_t mass;
        uint16_t flags;
        int16_t push;
        float attackerX;  // the attacker at (attackerX, 200)
        bool moves;
    } cases[] = {
        {"pushed away from the impact", 100, 0, 200, 0, true},
        {"mass 0 is never pushed", 0, 0, 200, 0, false},
        {"class that cannot be pushed", 100, 0x0400, 200, 0, false},
        {"a far pull draws it in", 100, 0, -200, 0, true},
        {"a pull from close by is cancelled", 100, 0, -200, 320, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShipObject& ship = Place(kVictim);
        ship.x = 300.0f;
        ship.y = 0.0f;
        ship.vx = ship.vy = 0.0f;
        ship.classScale = 1.0f;
        ship.government = -1;
        ShipObject& attacker = Place(2);
        attacker.x = c.attackerX;
        attacker.y = 200.0f;
        ShipClasses[2].mass = c.mass;
        ShipClasses[2].flags = c.flags;
        // This caps the speed a push can give, which the last two checks hold to 4 in either
        // direction.
        ShipClasses[2].topSpeed = 4.0f;
        const FloatPoint impact = {300.0f, 100.0f};
        ApplyDamage(kVictim, &impact, c.push, 0, 0, 2, true, true, false, false, false, 0);
        EXPECT_EQ(ship.vy != 0.0f, c.moves);
        // The impact lies at the greater y, so a push away from it makes vy negative and a pull
        // makes it positive.
        if (c.moves) EXPECT_EQ(ship.vy<0.0f, c.push> 0);
        EXPECT_LE(ship.vy, 4.0f);
        EXPECT_GE(ship.vy, -4.0f);
    }
}

// With 300 armour at most, a ship counts as disabled below about 100. The first hit takes 120 to
// 90 and crosses that line, which brings the message and the repair lockout. The second takes 90
// to 80, from disabled to disabled, and must bring neither.
TEST_F(Damage, PlayerDisabledOnceByTwoHits)
{
    ShipClasses[1].maxArmour = 300;
    // The class's armour has just changed, so the figures kept for the player's ship have to be
    // renewed before the hit.
    ResetPlayerShipCaches();
    Ships[0].armour = 120.0f;
    Hit(0, 30, 0, 2);
    EXPECT_EQ(StatusMessageLine.remainingFrames, 240);
    EXPECT_FLOAT_EQ(RepairLockout, 300.0f);
    EXPECT_FLOAT_EQ(Ships[0].armour, 90.0f);
    // Both traces of the first hit are wiped, since leftovers would look like a second disabling.
    StatusMessageLine.remainingFrames = 0;
    RepairLockout = 0.0f;
    Hit(0, 10, 0, 2);
    EXPECT_EQ(StatusMessageLine.remainingFrames, 0) << "the second hit shows nothing";
    EXPECT_FLOAT_EQ(RepairLockout, 0.0f);
    EXPECT_TRUE(StatusBarDirty);
}

// The hit of 100 would leave 10 of 110, below the limit of a third, and the armour is set to one
// above that limit: 300 x 0.3333 + 1, about 101. Class flag 0x0010 lowers the limit to a tenth, so
// 40 still counts as able and ends at 31.
TEST_F(Damage, DisablingResetsArmourWhenAsked)
{
    ShipObject& ship = Place(kVictim);
    ShipClasses[2].maxArmour = 300;
    ship.armour = 110.0f;
    ApplyDamage(kVictim, nullptr, 0, 100, 0, -1, false, false, true, true, false, 0);
    EXPECT_FLOAT_EQ(ship.armour, 300 * 0.3333f + 1.0f);
    ShipClasses[2].flags = 0x0010;
    ship.armour = 40.0f;
    ApplyDamage(kVictim, nullptr, 0, 100, 0, -1, false, false, true, true, false, 0);
    EXPECT_FLOAT_EQ(ship.armour, 300 * 0.1f + 1.0f);
}

// An escort that is disabled loses its leader and goes back to its class's own AI type.
// captureKind then records what it had been: 0 for a fighter, 1 for a hired escort, 2 for a
// captured one. It is set to -1 before the hit so that the fighter's 0 is a real result.
TEST_F(Damage, DisabledEscortLeavesThePlayer)
{
    const struct {
        const char* name;
        int16_t aiType;
        uint8_t hired;
        int16_t captureKind;
    } cases[] = {
        {"fighter", 5, 0, 0},
        {"hired escort", 6, 1, 1},
        {"captured escort", 6, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShipObject& ship = Escort(kVictim);
        ship.aiType = c.aiType;
        ship.hiredEscort = c.hired;
        ship.captureKind = -1;
        Hit(kVictim, 95, 0, -1);
        EXPECT_EQ(ship.captureKind, c.captureKind);
        EXPECT_EQ(ship.leader, -1);
        EXPECT_EQ(ship.aiType, ShipClasses[2].aiType);
    }
}

// A kill by the player or by an escort of the player adds to the score, 8 for a ship of strength
// 40. A kill by an unrelated ship, or by no ship, adds nothing.
TEST_F(Damage, KillsCountOnlyForThePlayersSide)
{
    ShipClasses[2].strength = 40;
    const struct {
        const char* name;
        int16_t attacker;
        int32_t kills;
    } cases[] = {{"the player", 0, 8}, {"the player's escort", 3, 8}, {"a stranger", 4, 0}, {"no ship", -1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KillScore = 0;
        // The row before destroyed the victim, so it is placed again. Slot 3 becomes the player's
        // escort and slot 4 the stranger.
        Place(kVictim);
        Escort(3);
        Place(4);
        Hit(kVictim, 500, 0, c.attacker);
        EXPECT_EQ(KillScore, c.kills);
    }
}

TEST_F(Damage, SpecialShipCountsEachDisabling)
{
    ActiveMissionStates[2].set(MissionState::inUse, 1);
    ActiveMissions[2].set(Mission::shipGoal, 3);
    // The second element is spelled int16_t{2} because a braced list in a range-for needs a single
    // element type. Both ships belong to mission 2, which happens to share its number with the
    // second slot.
    for (int16_t slot : {kVictim, int16_t{2}}) {
        ShipObject& ship = Place(slot);
        ship.missionSlot = 2;
        StatusMessageLine.remainingFrames = 0;
        // 95 of the 100 armour leaves 5: disabled, yet not destroyed. Both ships raise the
        // mission's count, but only the first brings up the message, which is why the message is
        // cleared before each hit.
        Hit(slot, 95, 0, -1);
        EXPECT_EQ(StatusMessageLine.remainingFrames, slot == kVictim ? 240 : 0)
            << "only the first one fails the mission";
    }
    EXPECT_EQ(ActiveMissions[2].get(Mission::shipsDisabled), 2);
}

TEST_F(Damage, PlayersStrayShotsProvokeOnceTheyAddUp)
{
    ShipObject& ship = Place(kVictim);
    ship.government = 0;
    ship.target = -1;
    int hits = 0;
    // The victim's target turns to 0, the player, when it answers. The bound of 10 ends the loop
    // if it never does, and the count check then fails instead of the test hanging.
    while (ship.target != 0 && hits < 10) {
        Hit(kVictim, 1, 0, 0, false, 10);
        ++hits;
    }
    // 10 x 1.75 a hit: 52.5 after the third, so the fourth answers.
    EXPECT_EQ(hits, 4);
    // Turning on the player uses up what had gathered, so the count starts over.
    EXPECT_FLOAT_EQ(ship.provocation, 0.0f);
}

// Victim slot 1, government 0, no leader, target 9 (not fighting). Each row
// sets the attacker (slot 2 unless given) and the links, then one hit.
TEST_F(Damage, ReactionRules)
{
    // Each set function receives the victim and the attacker and changes only what its rule turns
    // on. Neighbouring rows often differ in one point, so a failing pair shows which condition
    // moved.
    const struct {
        const char* name;
        int16_t attacker;
        std::function<void(ShipObject& v, ShipObject& a)> set;
        bool aimed;
        bool counted;
        int16_t damage;
        bool reacts;
    } cases[] = {
        {"another government's ship", 2, [](ShipObject&, ShipObject& a) { a.government = 1; }, true, true, 5, true},
        {"its own government's ship", 2, [](ShipObject&, ShipObject&) {}, true, true, 5, false},
        {"a hit that is not counted", 2, [](ShipObject&, ShipObject& a) { a.government = 1; }, true, false, 5, false},
        {"no damage", 2, [](ShipObject&, ShipObject& a) { a.government = 1; }, true, true, 0, false},
        {"the player, aimed", 0, [](ShipObject&, ShipObject&) {}, true, true, 5, true},
        {"the player, ungoverned victim", 0, [](ShipObject& v, ShipObject&) { v.government = -1; }, true, true, 5,
         true},
        {"the player's stray shot, unprovoked", 0, [](ShipObject&, ShipObject&) {}, false, true, 5, false},
        {"the player's stray shot, provoked", 0, [](ShipObject& v, ShipObject&) { v.provocation = 60.0f; }, false, true,
         5, true},
        {"a stray shot meant for another", 2,
         [](ShipObject&, ShipObject& a) {
             // A stray shot is judged by what its attacker was aiming at: slot 7 here, so the
             // victim ignores it. The next row names the victim and gets an answer.
             a.government = 1;
             a.target = 7;
         },
         false, true, 5, false},
        {"a stray shot meant for it", 2,
         [](ShipObject&, ShipObject& a) {
             a.government = 1;
             a.target = kVictim;
         },
         false, true, 5, true},
        {"no attacker, led victim", -1, [](ShipObject& v, ShipObject&) { v.leader = 4; }, true, true, 5, true},
        {"no attacker, lone victim", -1, [](ShipObject&, ShipObject&) {}, true, true, 5, false},
        {"its leader of the same government", 4, [](ShipObject& v, ShipObject&) { v.leader = 4; }, true, true, 5,
         false},
        {"a fleet mate", 2,
         [](ShipObject& v, ShipObject& a) {
             // Sharing a leader outweighs the difference in government. With different leaders, in
             // the two rows that follow, government decides again.
             a.government = 1;
             v.leader = a.leader = 4;
         },
         true, true, 5, false},
        {"an escort of another leader, of another government", 2,
         [](ShipObject& v, ShipObject& a) {
             a.government = 1;
             v.leader = 4;
             a.leader = 5;
         },
         true, true, 5, true},
        {"an escort of another leader, of its government", 2,
         [](ShipObject& v, ShipObject& a) {
             v.leader = 4;
             a.leader = 5;
         },
         true, true, 5, false},
        {"fleets whose leaders lead in a circle", 2,
         [](ShipObject& v, ShipObject& a) {
             a.government = 1;
             v.leader = 4;
             // The victim's leaders run 4, 5, 4 and so on without end, and the attacker's run 6, 5
             // into the same circle. Following leaders upwards must stop by itself here, and the
             // two ships count as one fleet.
             Ships[4].leader = 5;
             Ships[5].leader = 4;
             a.leader = 6;
             Ships[6].leader = 5;
         },
         true, true, 5, false},
        {"while jumping", 2,
         [](ShipObject& v, ShipObject& a) {
             a.government = 1;
             // A jump under way rules out any reaction, whether the timer runs on the victim or,
             // as in the row after this one, on its leader.
             v.jumpTimer = 5.0f;
         },
         true, true, 5, false},
        {"its leader jumping", 2,
         [](ShipObject& v, ShipObject& a) {
             a.government = 1;
             v.leader = 4;
             Ships[4].jumpTimer = 5.0f;
         },
         true, true, 5, false},
        {"the player's fighter, near the player", 2,
         [](ShipObject& v, ShipObject& a) {
             a.government = 1;
             a.aiType = 5;
             a.leader = 0;
             // The victim is already after the player, and a hit from the player's fighter must
             // not draw it away to the fighter.
             v.target = 0;
         },
         true, true, 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int16_t slot = 1; slot < 8; ++slot) {
            // Rows set leaders in slots 4 to 6 as well as on the victim, so slots 1 to 7 are wiped
            // each time. A leader left over from one row would change the outcome of the next.
            Ships[slot] = ShipObject{};
            Place(slot).government = 0;
        }
        ShipObject& v = Ships[kVictim];
        v.target = 9;
        ShipObject& a = Ships[2];
        // When the attacker is not slot 2, the function gets slot 3 in its place, a ship that
        // takes no part in the hit.
        c.set(v, c.attacker == 2 ? a : Ships[3]);
        const int16_t targetBefore = v.target;
        ApplyDamage(kVictim, nullptr, 0, c.damage, 0, c.attacker, c.counted, c.aimed, false, false, false, 0);
        // For the player the target must have become 0 and not merely have been 0. For a ship it
        // must be that ship's slot. With no attacker the comparison is with -1, so reacting means
        // that the led victim gave up target 9.
        const bool reacted = c.attacker == 0 ? v.target == 0 && targetBefore != 0 : v.target == c.attacker;
        EXPECT_EQ(reacted, c.reacts);
    }
}

// The stellar is at x = 0 and the defender at x = 1000. An attacker at 450 is answered, one at
// 1800 is not, even though the defender was hit both times. The tally of 210 equals 30 times the
// hit's 7 points (5 armour and 2 shield), and it stays at 0 when there is no answer.
TEST_F(Damage, StellarDefenderAnswersOnlyNearItsStellar)
{
    StellarAt(3).x = 0;
    StellarAt(3).y = 0;
    const struct {
        const char* name;
        float attackerX;
        bool answers;
    } cases[] = {{"attacker close", 450.0f, true}, {"attacker far", 1800.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShipObject& v = Place(kVictim);
        v.government = 0;
        v.defendedStellar = 3;
        v.x = 1000.0f;
        v.target = -1;
        v.damageTally = 0;
        ShipObject& a = Place(2);
        a.government = 1;
        a.x = c.attackerX;
        Hit(kVictim, 5, 2, 2);
        EXPECT_EQ(v.target, c.answers ? 2 : -1);
        EXPECT_EQ(v.damageTally, c.answers ? 210 : 0);
    }
}

// Direction 1 is a cloak rising, 0 one at rest and -1 one dropping, with 32 as the full level. A
// counted hit turns a full or rising cloak to dropping if cloakSight[2] is set; one resting at a
// partial level is left as it is.
TEST_F(Damage, HitsBreakACloakThatDropsWhenHit)
{
    const struct {
        const char* name;
        int16_t dropsWhenHit;
        float level;
        int16_t direction;
        bool counted;
        int16_t directionAfter;
    } cases[] = {
        {"full cloak", 1, 32.0f, 0, true, -1},
        {"cloak still rising", 1, 20.0f, 1, true, -1},
        {"a cloak that holds", 0, 32.0f, 0, true, 0},
        {"not a weapon's hit", 1, 32.0f, 0, false, 0},
        {"a partial cloak at rest", 1, 20.0f, 0, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShipObject& ship = Place(kVictim);
        ship.cloakSight[2] = c.dropsWhenHit;
        ship.cloakLevel = c.level;
        ship.cloakDirection = c.direction;
        ApplyDamage(kVictim, nullptr, 0, 1, 1, -1, c.counted, false, false, false, false, 0);
        EXPECT_EQ(ship.cloakDirection, c.directionAfter);
    }
}

// A shot counts for half its damage, cut to a whole number before adding: three shots of 3 give 1
// + 1 + 1 = 3, where halving the sum of 9 would give 4. Four shots of 32000 + 32000 come to 128000
// and are held at 32767, the most an int16_t can store.
TEST_F(Damage, ShotsAimedAtAShip)
{
    const struct {
        const char* name;
        int16_t armourDamage, shieldDamage;
        int shots;
        int16_t specialCode;
        float life;
        int16_t aimed;
    } cases[] = {
        {"halves, truncated at every shot", 3, 0, 3, 0, 10.0f, 3},
        {"spent shots are not counted", 10, 10, 2, 0, 0.0f, 0},
        {"shots of a special kind are not counted", 10, 10, 2, 999, 10.0f, 0},
        {"held at 32767", 32000, 32000, 4, 0, 10.0f, 32767},
    };
    WeaponType& weapon = Weapons[5];
    weapon.guidance = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A leftover value, so the rows that expect 0 prove that the count starts afresh and does
        // not add to the old one.
        Place(kVictim).shotsAimedAt = 77;
        weapon.armourDamage = c.armourDamage;
        weapon.shieldDamage = c.shieldDamage;
        // Ends the shots of the row before, which would otherwise still be aimed at the victim and
        // be counted again.
        for (int s = 0; s < kShotCount; ++s) Shots[s].life = 0.0f;
        for (int s = 0; s < c.shots; ++s) {
            Shots[s] = {};
            Shots[s].life = c.life;
            Shots[s].target = kVictim;
            Shots[s].weapon = 5;
            Shots[s].specialCode = c.specialCode;
        }
        CountShotsAimedAt();
        EXPECT_EQ(Ships[kVictim].shotsAimedAt, c.aimed);
    }
}

// With the shield at 0 and armour at 100, the line falls between 104 and 105, so shots that merely
// equal the armour do not outmatch the ship. A slot of -1 is answered with false.
TEST_F(Damage, ShieldsOutmatchedAtTheMargin)
{
    ShipObject& ship = Place(kVictim);
    ship.shield = 0.0f;
    ship.armour = 100.0f;
    ship.shotsAimedAt = 105;
    EXPECT_TRUE(ShieldsOutmatched(kVictim));
    ship.shotsAimedAt = 104;
    EXPECT_FALSE(ShieldsOutmatched(kVictim));
    EXPECT_FALSE(ShieldsOutmatched(-1));
}

}  // namespace
