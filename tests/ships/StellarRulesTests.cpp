// The per-frame rules of the player's system that need no sprites: distance
// fog, reinforcements on their way, stellar gravity and armed stellars.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "game/flow/GameLoop.h"
#include "game/player/OutfitEffects.h"
#include "game/screens/StatusMessage.h"
#include "game/ships/DistanceFog.h"
#include "game/ships/Geometry.h"
#include "game/ships/StellarDefence.h"
#include "game/ships/SystemRules.h"
#include "sprites/Sprite.h"
#include "tests/ships/ShipTableFixture.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kFleet = 3;
constexpr int16_t kGuild = 4;
// Put in entry 0 of the home system's list by SetUp, so the rules find it both through the system
// and by its own system index.
constexpr int16_t kStellar = 9;

// Gives each test one active stellar in the home system and a frame step of 1, so that timers
// counted in frames go down by exactly one a call.
class StellarRulesTest : public ShipTableTest {
protected:
    // The base fixture goes first, because the lines after it write into the tables. A remaining
    // time of -1 stands for no message, the same value WarningsOver puts back.
    void SetUp() override
    {
        ShipTableTest::SetUp();
        MakeTrigTables();
        FrameStep = 1.0;
        DisplayOnlyPass = false;
        GravityApplied = false;
        StatusMessageLine = {};
        StatusMessageLine.remainingFrames = -1;
        savedFog_ = PlayerAttributes.cachedFogLevel;
        Stellar& s = StellarAt(kStellar);
        s.exists = s.active = 1;
        s.systemIndex = kHomeSystem;
        SystemAt(kHomeSystem).stellars[0] = kStellar;
    }
    // The fog level is kept outside the ship tables' own set-up here, so it is put back by hand
    // before the base class tears down.
    void TearDown() override
    {
        PlayerAttributes.cachedFogLevel = savedFog_;
        ShipTableTest::TearDown();
    }

    // A reinforcement fleet of the guild on its way: delay 400, interval 2.
    static StarSystem& CallFleet(float timer)
    {
        StarSystem& here = SystemAt(kHomeSystem);
        here.reinforcementFleet = kFleet;
        here.reinforcementDelay = 400;
        here.reinforcementInterval = 2;
        here.reinforcementTimer = timer;
        Fleets[kFleet].exists = 1;
        Fleets[kFleet].leaderClass = -1;
        Fleets[kFleet].government = kGuild;
        // A length-prefixed string: octal 011 is 9, the length of "Sun Guild". The copy takes 11
        // bytes, with the length in front and the closing zero behind.
        const char name[] = "\011Sun Guild";
        std::memcpy(Governments[kGuild].longName, name, sizeof name);
        return here;
    }

    // Runs the reinforcement rule for frames steps; how many warnings came.
    static int WarningsOver(int frames)
    {
        int warnings = 0;
        for (int i = 0; i < frames; ++i) {
            CallSystemReinforcements();
            // A fresh message has 240 frames left. Setting it back to -1 after each step keeps one
            // message from being counted again on the next.
            if (StatusMessageLine.remainingFrames == 240) ++warnings;
            StatusMessageLine.remainingFrames = -1;
        }
        return warnings;
    }

    int16_t savedFog_ = 0;
};

TEST_F(StellarRulesTest, FogTintsBySquaredDistanceTowardTheBackground)
{
    // The player stands away from the origin, so a tint worked out from absolute positions instead
    // of the distance to the ship would miss.
    SystemAt(kHomeSystem).backColor555 = 0x1234;
    Ships[0].x = 1000.0f;
    Ships[0].y = -500.0f;
    struct Case {
        int16_t fog;
        int32_t dx;
        int32_t dy;
        int16_t tint;
    };
    // With fog 50, a distance of 100 squares to 10000 and gives 6. At 150, 150 the square is
    // 45000, 4.5 times as much, and gives 27. At 300 it is nine times as much, which would pass
    // 31, where the tint is held. Fog of 0 or below gives no tint.
    const Case cases[] = {
        {50, 100, 0, 6}, {50, 0, -100, 6},   {50, 300, 0, 31},
        {50, 0, 0, 0},   {50, 150, 150, 27}, {50, 60000, 0, 31},  // past a 32-bit square the fog still holds
        {0, 300, 0, 0},  {-1, 300, 0, 0},
    };
    Sprite sprite{};
    for (const Case& c : cases) {
        PlayerAttributes.cachedFogLevel = c.fog;
        // No case expects -7, so a tint left unwritten shows up, also where the right answer is 0.
        sprite.tintAmount = -7;
        FadeSpriteByDistance(1000 + c.dx, -500 + c.dy, &sprite);
        EXPECT_EQ(sprite.tintAmount, c.tint) << c.fog << " at " << c.dx << ", " << c.dy;
        EXPECT_EQ(sprite.tintColor, 0x1234u);
    }
}

TEST_F(StellarRulesTest, ReinforcementsWarnOnceAtAQuarterOfTheDelayThenArrive)
{
    // The warning needs the timer below a quarter of the delay, not at it: 300 steps leave 100 and
    // stay silent, the next leaves 99 and warns. After 98 more it stands at 1, and the 400th step
    // brings it to 0, where the fleet arrives and the timer becomes -1.
    StarSystem& here = CallFleet(400.0f);
    EXPECT_EQ(WarningsOver(300), 0);  // the timer stands at 100
    EXPECT_EQ(WarningsOver(1), 1);
    // The first byte is the length and the text starts after it.
    const std::string text(reinterpret_cast<const char*>(StatusMessageLine.text) + 1, StatusMessageLine.text[0]);
    EXPECT_NE(text.find(" Sun Guild "), std::string::npos) << text;
    EXPECT_EQ(here.reinforcementCounter, 2);
    EXPECT_EQ(WarningsOver(98), 0);
    EXPECT_GT(here.reinforcementTimer, 0.0f);
    EXPECT_EQ(WarningsOver(1), 0);
    EXPECT_EQ(here.reinforcementTimer, -1.0f);  // arrived
    EXPECT_EQ(here.reinforcementCounter, 2);
    // A timer at -1 has stopped, so the same call neither warns nor arrives again.
    EXPECT_EQ(WarningsOver(500), 0);
}

TEST_F(StellarRulesTest, ReinforcementsThatCannotComeOrAreNotCalled)
{
    struct Case {
        const char* what;
        float timer;
        int16_t fleet;
        uint8_t fleetExists;
        int16_t government;
        float timerAfter;
        int warnings;
    };
    // Two outcomes are told apart. Without a usable fleet the timer stays frozen at 50. With a
    // fleet whose government cannot be looked up it still runs out within the 60 steps and ends at
    // -1, but no warning is given.
    const Case cases[] = {
        {"not called", 0.0f, kFleet, 1, kGuild, 0.0f, 0},
        {"already came", -1.0f, kFleet, 1, kGuild, -1.0f, 0},
        {"no fleet", 50.0f, -1, 1, kGuild, 50.0f, 0},
        {"fleet beyond the table", 50.0f, 900, 1, kGuild, 50.0f, 0},
        {"unused fleet", 50.0f, kFleet, 0, kGuild, 50.0f, 0},
        {"government beyond the table", 50.0f, kFleet, 1, 300, -1.0f, 0},
        {"no government", 50.0f, kFleet, 1, -1, -1.0f, 0},
    };
    for (const Case& c : cases) {
        StarSystem& here = CallFleet(c.timer);
        // CallFleet leaves the counter alone, so it is cleared here to keep one case's value out
        // of the next.
        here.reinforcementCounter = 0;
        here.reinforcementFleet = c.fleet;
        Fleets[kFleet].exists = c.fleetExists;
        Fleets[kFleet].government = c.government;
        EXPECT_EQ(WarningsOver(60), c.warnings) << c.what;
        EXPECT_EQ(here.reinforcementTimer, c.timerAfter) << c.what;
    }
    // Also puts back the fleet and government that the last case spoiled, so the empty name is the
    // one thing left that can hold back the warning.
    CallFleet(50.0f);
    Governments[kGuild].longName[0] = 0;  // a nameless government gives no warning
    EXPECT_EQ(WarningsOver(60), 0);
}

TEST_F(StellarRulesTest, GravityPullsEveryShipTowardTheStellar)
{
    // The stellar lies between the two ships, so their pulls must have opposite signs. The run
    // with gravity 0 comes first and must leave both speed and flag untouched.
    Place(5).x = 1000.0f;
    StellarAt(kStellar).x = 500;
    StellarAt(kStellar).gravity = 0;
    ApplyStellarGravity();
    EXPECT_FALSE(GravityApplied);
    EXPECT_EQ(Ships[0].vx, 0.0f);

    StellarAt(kStellar).gravity = 200;
    ApplyStellarGravity();
    EXPECT_TRUE(GravityApplied);
    EXPECT_GT(Ships[0].vx, 0.0f);  // the player's ship is pulled too
    EXPECT_LT(Ships[5].vx, 0.0f);
    EXPECT_EQ(Ships[6].vx, 0.0f);  // a slot not in use stays
}

// Arms the stellar and sets up two governments at odds. A test adds ships with Rival, runs the
// defence and counts shots.
class StellarDefenceTest : public StellarRulesTest {
protected:
    static constexpr int16_t kWeapon = 12;
    static constexpr int16_t kHome = 0, kRival = 1;

    // The home government lists no enemy itself, so the hostility rests on the rival's list alone.
    // The player is moved to 5000, well past the range of 400, so that the ships a test places are
    // the only candidates.
    void SetUp() override
    {
        StellarRulesTest::SetUp();
        // The rival lists the home government's class as an enemy.
        Define(kHome, 10, -1);
        Define(kRival, 11, 10);
        Stellar& s = StellarAt(kStellar);
        s.government = kHome;
        s.weapon = kWeapon;
        WeaponType& w = Weapons[kWeapon];
        w.guidance = 0;
        w.range = 400.0f;
        w.speed = 5.0f;
        w.lifetime = 60;
        w.reloadTime = 30.0f;
        w.armourDamage = 10;
        w.graphic = 0;
        w.sound = 300;         // beyond the sounds: silent
        Ships[0].x = 5000.0f;  // out of range
    }

    // Every list is emptied with -1 before the single entries go in, so nothing left in the table
    // can add a friend or foe. Passing -1 as enemyClass leaves that list empty.
    static void Define(int16_t g, int16_t cls, int16_t enemyClass)
    {
        Government& govt = Governments[g];
        std::fill(std::begin(govt.classes), std::end(govt.classes), int16_t{-1});
        std::fill(std::begin(govt.allyClasses), std::end(govt.allyClasses), int16_t{-1});
        std::fill(std::begin(govt.enemyClasses), std::end(govt.enemyClasses), int16_t{-1});
        govt.classes[0] = cls;
        govt.enemyClasses[0] = enemyClass;
    }

    static ShipObject& Rival(int16_t slot, float x, float y)
    {
        ShipObject& ship = Place(slot);
        ship.government = kRival;
        ship.x = x;
        ship.y = y;
        return ship;
    }

    static int16_t ShotsFired()
    {
        // A shot slot counts as in use while its life is -1 or more. Nothing in these tests ages a
        // shot, so one fired earlier is still counted later.
        return static_cast<int16_t>(
            std::count_if(Shots, Shots + kShotCount, [](const ShotObject& s) { return s.life >= -1.0f; }));
    }
};

TEST_F(StellarDefenceTest, FiresAtTheNearestHostileShipInRangeThenReloads)
{
    // Slot 6 is nearest at 100 but belongs to the stellar's own government. Of the rivals, slot 3
    // is at 300 and slots 4 and 5 both at 200, so the tie decides between those two.
    Rival(3, 0.0f, 300.0f);
    Rival(4, 0.0f, -200.0f);
    Rival(5, 200.0f, 0.0f);  // as near as slot 4: the lower slot wins
    Rival(6, 0.0f, 100.0f).government = kHome;
    HandleStellarDefence();
    ASSERT_EQ(ShotsFired(), 1);
    const ShotObject& shot = Shots[0];
    EXPECT_EQ(shot.target, 4);
    EXPECT_EQ(shot.owner, -1);
    EXPECT_EQ(shot.life, 60.0f);
    EXPECT_EQ(shot.systemIndex, kHomeSystem);
    EXPECT_EQ(shot.interceptRoll, -1);
    EXPECT_NEAR(shot.heading, 0.0f, 1.0f);  // straight up at the still target
    EXPECT_NEAR(shot.dy, -5.0f, 0.01f);
    EXPECT_EQ(StellarAt(kStellar).reloadTimer, 30.0f);

    // Thirty steps take the reload timer from 30 to 0, and the call that reaches 0 does not fire
    // yet; the one after it does.
    for (int frame = 0; frame < 30; ++frame) HandleStellarDefence();
    EXPECT_EQ(ShotsFired(), 1);
    EXPECT_EQ(StellarAt(kStellar).reloadTimer, 0.0f);
    HandleStellarDefence();
    EXPECT_EQ(ShotsFired(), 2);
}

TEST_F(StellarDefenceTest, FiresNothingWithoutATargetOrAWeaponThatWorks)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing and change shared
        // tables alone.
        void (*spoil)();
    };
    const Case cases[] = {
        {"target out of range", [] { Ships[3].y = 401.0f; }},
        {"friendly ship", [] { Ships[3].government = kHome; }},
        {"no weapon", [] { StellarAt(kStellar).weapon = -1; }},
        {"weapon not loaded", [] { Weapons[kWeapon].guidance = -9999; }},
        {"weapon beyond the table", [] { StellarAt(kStellar).weapon = 600; }},
        {"shot graphic beyond the table", [] { Weapons[kWeapon].graphic = 256; }},
        {"stellar not active", [] { StellarAt(kStellar).active = 0; }},
        {"only redrawing", [] { DisplayOnlyPass = true; }},
    };
    for (const Case& c : cases) {
        // Each case spoils shared tables, so each starts from a fresh set-up. The rival stands at
        // 400, the edge of the range, and one step further puts it out.
        SetUp();
        Rival(3, 0.0f, 400.0f);
        c.spoil();
        HandleStellarDefence();
        EXPECT_EQ(ShotsFired(), 0) << c.what;
        // A stellar that did not fire must not have started reloading either.
        EXPECT_EQ(StellarAt(kStellar).reloadTimer, 0.0f) << c.what;
        DisplayOnlyPass = false;
        TearDown();
    }
    // The loop ends torn down, and gtest tears down once more after the body, so that call needs a
    // set-up to match.
    SetUp();
}

}  // namespace
