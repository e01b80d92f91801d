// A defended stellar against two ships in the sample universe's flight, run
// frame by frame through the frame update: the stellar shoots the nearer
// enemy down through its shield and armour until it is disabled and then
// destroyed, the wreck burns and blows up beside the other ship, the slot is
// freed, and the stellar turns on the other ship. Ships of a friendly
// government are never fired at.
#include <gtest/gtest.h>

#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/player/ShipState.h"
#include "game/player/StellarHostility.h"
#include "game/ships/ShipCreation.h"
#include "game/ships/ShipDestruction.h"
#include "game/ships/StellarSprites.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteWorld.h"
#include "tests/ships/FlightFixture.h"
#include "toolbox/EventServices.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kPulseCannon = 0;  // wëap 128
constexpr int16_t kConcordPatrol = 0;
constexpr int16_t kGuildTraders = 1;
constexpr int16_t kReaverRaiders = 2;
constexpr int16_t kReaverCutter = 4;  // shïp 132, the raiders' only class
constexpr float kNearer = 120.0f;     // from the stellar
constexpr float kFarther = 180.0f;
constexpr int kMostFrames = 1500;

// The frames at which the fight's events were first seen, -1 never.
struct Story {
    int firstShot = -1;        // a stellar shot is in flight
    int firstHitNear = -1;     // the nearer ship's shield first falls
    int shieldDownNear = -1;   // its shield is gone
    int firstArmourNear = -1;  // its armour first falls
    int disabledNear = -1;
    int destroyedNear = -1;  // armour at 0 or less
    int freedNear = -1;      // the slot is no longer in use
    int firstShotAtFar = -1;
    int firstHitFar = -1;  // after the blast
    bool armourBeforeShield = false;
    bool farHitBeforeBlast = false;
    bool burned = false;  // explosions showing while the wreck burns
    float farShieldAfterBlast = 0.0f;
    float farArmourAfterBlast = 0.0f;
};

class CombatFlight : public FlightTest {
protected:
    void SetUp() override
    {
        FlightTest::SetUp();
        if (HasFatalFailure()) return;
        for (int16_t slot = 1; slot < kShipSlots; ++slot) Ships[slot].active = 0;
        for (int i = 0; i < kShotCount; ++i) Shots[i].life = -2.0f;
        for (int i = 0; i < kExplosionEntries; ++i) Explosions[i].framePosition = -1.0f;
        stellar_ = SystemAt(GetCurrentSystem()).stellars[0];
        ASSERT_GE(stellar_, 0);
        UpdateStellarStates();
        Stellar& s = StellarAt(stellar_);
        ASSERT_EQ(s.active, 1);
        s.weapon = kPulseCannon;
        s.reloadTimer = 0.0f;
        // Weak enough to fall in a few hundred frames; heavy enough that the
        // hits barely push it towards the other ship and that it blasts its
        // neighbours when it blows up (80 either side, 40 damage). The class
        // flag that forbids the blast is cleared.
        ShipClass& cutter = ShipClasses[kReaverCutter];
        cutter.maxShield = 40;
        cutter.maxArmour = 60;
        cutter.mass = 400;
        cutter.flags &= static_cast<uint16_t>(~0x0400u);
        // The player watches from beside the stellar, out of the blast.
        Ships[0].x = static_cast<float>(s.x);
        Ships[0].y = static_cast<float>(s.y) - 150.0f;
        Ships[0].vx = Ships[0].vy = 0.0f;
        // The fight's course from here on, whatever the sample universe's
        // loading drew before (a roll for every outfit and class).
        RandomSeed = kSeed;
    }

    // A ship of the dude, still, on the line east of the stellar.
    int16_t Place(int16_t dude, float distance) const
    {
        const int16_t slot = CreateShipFromDude(dude, GetCurrentSystem(), 8, true);
        EXPECT_GT(slot, 0);
        if (slot <= 0) return -1;
        ShipObject& ship = Ships[slot];
        ship.leader = -1;
        ship.x = static_cast<float>(StellarAt(stellar_).x) + distance;
        ship.y = static_cast<float>(StellarAt(stellar_).y);
        ship.vx = ship.vy = 0.0f;
        ship.heading = 0.0f;
        ship.desiredHeading = 0;
        ship.thrust = 0.0f;
        return slot;
    }

    static bool StellarShotAimedAt(int16_t slot)
    {
        for (int i = 0; i < kShotCount; ++i) {
            if (Shots[i].life > 0.0f && Shots[i].owner == -1 && Shots[i].target == slot) return true;
        }
        return false;
    }
    static bool AnyStellarShot()
    {
        for (int i = 0; i < kShotCount; ++i) {
            if (Shots[i].life > 0.0f && Shots[i].owner == -1) return true;
        }
        return false;
    }
    static int ExplosionsShowing()
    {
        int count = 0;
        for (int i = 0; i < kExplosionEntries; ++i) count += Explosions[i].framePosition >= 0.0f;
        return count;
    }

    // Runs until the stellar's fire has hit the other ship, or kMostFrames.
    Story Fight(int16_t nearer, int16_t farther)
    {
        Story story;
        const ShipObject& a = Ships[nearer];
        const ShipObject& b = Ships[farther];
        const float fullShield = a.shield;
        const float fullArmour = a.armour;
        for (int frame = 1; frame <= kMostFrames && story.firstHitFar < 0; ++frame) {
            const float farShield = b.shield;
            const bool nearInUse = a.active != 0;
            RunGameFrame();
            if (story.firstShot < 0 && AnyStellarShot()) story.firstShot = frame;
            if (story.firstShotAtFar < 0 && StellarShotAimedAt(farther)) story.firstShotAtFar = frame;
            if (nearInUse) {
                if (story.firstHitNear < 0 && a.shield < fullShield) story.firstHitNear = frame;
                if (story.shieldDownNear < 0 && a.shield <= 0.0f) story.shieldDownNear = frame;
                if (story.firstArmourNear < 0 && a.armour < fullArmour) {
                    story.firstArmourNear = frame;
                    story.armourBeforeShield = a.shield > 0.0f;
                }
                if (story.disabledNear < 0 && IsShipDisabled(nearer)) story.disabledNear = frame;
                if (story.destroyedNear < 0 && a.armour <= 0.0f) story.destroyedNear = frame;
                story.burned = story.burned || (a.deathTimer > 2.0f && ExplosionsShowing() > 0);
                if (a.active == 0) {
                    story.freedNear = frame;
                    story.farShieldAfterBlast = b.shield;
                    story.farArmourAfterBlast = b.armour;
                }
                story.farHitBeforeBlast = story.farHitBeforeBlast || (a.active != 0 && b.shield < farShield);
            } else if (b.shield < farShield) {
                story.firstHitFar = frame;
            }
        }
        return story;
    }

    int16_t stellar_ = -1;
};

TEST_F(CombatFlight, TheStellarShootsTheNearerEnemyDownThenTurnsOnTheOther)
{
    const int16_t nearer = Place(kReaverRaiders, kNearer);
    const int16_t farther = Place(kReaverRaiders, kFarther);
    ASSERT_GT(nearer, 0);
    ASSERT_GT(farther, 0);
    // The raiders hold still without a mind of their own: this is the
    // stellar's fight.
    Ships[nearer].aiType = Ships[farther].aiType = 0;
    ASSERT_TRUE(IsStellarHostile(nearer, stellar_));
    ASSERT_TRUE(IsStellarHostile(farther, stellar_));
    ASSERT_FALSE(IsStellarHostile(0, stellar_));
    const float playerShield = Ships[0].shield;
    const float playerArmour = Ships[0].armour;

    const ShipClass& cutter = ShipClasses[kReaverCutter];
    const BlastWave blast = BlastWaveOf(cutter.mass);
    ASSERT_GE(blast.radius, kFarther - kNearer) << "the other ship must lie in the blast";
    ASSERT_EQ(blast.damage, cutter.maxShield) << "the blast just takes the other ship's shield";

    const Story story = Fight(nearer, farther);

    // The seed fixes the course: the first shot leaves at once and crosses
    // the 120 pixels at 11 a frame; the hit is seen at the next frame's
    // collisions.
    EXPECT_EQ(story.firstShot, 1);
    EXPECT_EQ(story.firstHitNear, 12);
    EXPECT_EQ(story.destroyedNear, 376);
    // Shield first, then armour: the hit that empties the shield is the
    // first to reach the armour.
    EXPECT_FALSE(story.armourBeforeShield);
    EXPECT_EQ(story.firstArmourNear, story.shieldDownNear);
    EXPECT_LT(story.firstHitNear, story.shieldDownNear);
    // The weapon harms armour, so the stellar goes on firing at the disabled
    // ship until it is destroyed.
    EXPECT_LT(story.shieldDownNear, story.disabledNear);
    EXPECT_LT(story.disabledNear, story.destroyedNear);
    // The display step starts the countdown the frame the armour is gone;
    // the ship simulation lowers it by one a frame and the final blast comes
    // at 2.
    EXPECT_TRUE(story.burned);
    EXPECT_EQ(story.freedNear, story.destroyedNear + cutter.deathDelay - 2);
    const ShipObject& wreck = Ships[nearer];
    EXPECT_EQ(wreck.active, 0);
    EXPECT_EQ(wreck.leader, -1);
    EXPECT_EQ(wreck.baseSprite->visible, 0);

    // Nothing touched the other ship until the blast, which took its shield
    // and as much again of its armour (a frame's recharge aside).
    EXPECT_FALSE(story.farHitBeforeBlast);
    EXPECT_LT(story.farShieldAfterBlast, 1.0f);
    EXPECT_NEAR(story.farArmourAfterBlast, static_cast<float>(cutter.maxArmour - blast.damage), 0.5f);
    // Then it is the stellar's target, and its shots reach it.
    EXPECT_GT(story.firstShotAtFar, story.freedNear);
    EXPECT_GT(story.firstHitFar, story.firstShotAtFar);
    EXPECT_EQ(Ships[farther].active, 1);

    EXPECT_EQ(Ships[0].shield, playerShield);
    EXPECT_EQ(Ships[0].armour, playerArmour);
}

// The stellar's own government and its ally: nothing is fired, and the
// ships keep shield and armour whole.
TEST_F(CombatFlight, ShipsOfAFriendlyGovernmentAreNeverFiredAt)
{
    struct Case {
        const char* name;
        int16_t dude;
    };
    const Case cases[] = {
        {"the stellar's own government", kConcordPatrol},
        {"an allied government", kGuildTraders},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int16_t slot = 1; slot < kShipSlots; ++slot) Ships[slot].active = 0;
        const int16_t nearer = Place(c.dude, kNearer);
        const int16_t farther = Place(c.dude, kFarther);
        ASSERT_GT(nearer, 0);
        ASSERT_GT(farther, 0);
        EXPECT_FALSE(IsStellarHostile(nearer, stellar_));
        const float shield = Ships[nearer].shield;
        const float armour = Ships[nearer].armour;
        for (int frame = 1; frame <= 120; ++frame) {
            RunGameFrame();
            ASSERT_FALSE(AnyStellarShot()) << "frame " << frame;
        }
        EXPECT_EQ(StellarAt(stellar_).reloadTimer, 0.0f);
        EXPECT_EQ(Ships[nearer].shield, shield);
        EXPECT_EQ(Ships[nearer].armour, armour);
        EXPECT_EQ(Ships[farther].active, 1);
    }
}

}  // namespace
