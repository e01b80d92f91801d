// When a ship counts as cloaked, whether it may cloak, the engage and
// release requests, and the cloak scanners.
#include <gtest/gtest.h>

#include <cstring>

#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/player/Cloaking.h"
#include "game/player/OutfitEffects.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kPlayerClass = 1;
constexpr int16_t kOtherClass = 2;
constexpr int16_t kOther = 5;

// Two ships in the same condition but of different classes: the player in slot 0, whose outfits
// come from PlayerOutfitCounts, and another ship, whose outfits come from its class defaults. The
// separate classes let a test equip one without touching the other.
class Cloaking : public testing::Test {
protected:
    void SetUp() override
    {
        InitArrays();
        InitObjects();
        // Outfits that an earlier test gave the player would otherwise still count.
        std::memset(PlayerOutfitCounts, 0, sizeof PlayerOutfitCounts);
        for (int16_t slot : {int16_t{0}, kOther}) {
            Ships[slot].active = 1;
            Ships[slot].shipClass = slot == 0 ? kPlayerClass : kOtherClass;
            Ships[slot].armour = 100.0f;
            Ships[slot].shield = 50.0f;
            Ships[slot].fuel = 100.0f;
        }
        ShipClasses[kPlayerClass].maxArmour = 100;
        ShipClasses[kOtherClass].maxArmour = 100;
        // This comes last because it works out attributes from the classes and outfits set above
        // and keeps them.
        UpdatePlayerAttributes();
    }
    void TearDown() override { DisposeArrays(); }

    // The effect goes into the modifier pair at index 1, so code that looked at the first pair
    // alone would miss it.
    static void Effect(int16_t outfit, int16_t type, int16_t value)
    {
        Outfits[outfit].modifierType[1] = type;
        Outfits[outfit].modifierValue[1] = value;
    }
    // The same default slot is used each time, so a second call replaces the outfit given before
    // instead of adding to it.
    static void GiveOther(int16_t outfit)
    {
        ShipClasses[kOtherClass].defaultOutfits[2] = outfit;
        ShipClasses[kOtherClass].defaultOutfitCounts[2] = 1;
    }
};

// Both limits are exclusive: 16 while rising and 8 while fading do not count, 8.5 while fading
// does. Any negative direction in the table is a fade, so -2 is treated like -1.
TEST_F(Cloaking, CloakedAboveSixteenOrAboveEightWhileFading)
{
    const struct {
        float level;
        int16_t direction;
        bool cloaked;
    } cases[] = {
        {12.0f, -1, true}, {12.0f, 0, false}, {12.0f, 1, false}, {12.0f, -2, true}, {17.0f, -1, true}, {17.0f, 0, true},
        {17.0f, 1, true},  {16.0f, 1, false}, {8.0f, -1, false}, {8.5f, -1, true},  {0.0f, 0, false},  {32.0f, 0, true},
    };
    for (const auto& c : cases) {
        Ships[kOther].cloakLevel = c.level;
        Ships[kOther].cloakDirection = c.direction;
        EXPECT_EQ(IsShipCloaked(kOther), c.cloaked) << "level " << c.level << " direction " << c.direction;
    }
    // A slot just outside either end of the ship table answers false instead of being looked up.
    EXPECT_FALSE(IsShipCloaked(-1));
    EXPECT_FALSE(IsShipCloaked(kShipSlots));
}

// Direction 1 is rising, 0 holding, and negative values fade. Engaging turns the cloak upwards
// unless it is fading with some level left: at 5 it is stopped at 0, while at 12, still cloaked,
// it goes on fading. Releasing acts only on a ship that counts as cloaked, so 12 and rising stays
// as it is, while 12 and fading at -2 slows to -1.
TEST_F(Cloaking, RequestsMoveTheDirectionFromEachState)
{
    const struct {
        const char* what;
        bool engage;
        float level;
        int16_t direction;
        int16_t after;
    } cases[] = {
        {"engage from rest", true, 0.0f, 0, 1},
        {"engage after a fade ended", true, 0.0f, -1, 1},
        {"engage a fading cloak not cloaked any more: it holds", true, 5.0f, -1, 0},
        {"engage a rising cloak", true, 5.0f, 1, 1},
        {"engage a cloak already cloaked", true, 20.0f, 1, 1},
        {"engage a fading cloak still cloaked", true, 12.0f, -1, -1},
        {"release a full cloak", false, 32.0f, 0, -1},
        {"release a rising cloak past 16", false, 20.0f, 1, -1},
        {"release a cloak fading fast", false, 12.0f, -2, -1},
        {"release a cloak still rising below 16", false, 12.0f, 1, 1},
        {"release no cloak", false, 0.0f, 0, 0},
    };
    for (const auto& c : cases) {
        // The player and another ship have to follow the same rules.
        for (int16_t slot : {int16_t{0}, kOther}) {
            SCOPED_TRACE(testing::Message() << c.what << ", slot " << slot);
            Ships[slot].cloakLevel = c.level;
            Ships[slot].cloakDirection = c.direction;
            if (c.engage)
                StartCloaking(slot);
            else
                StartDecloaking(slot);
            EXPECT_EQ(Ships[slot].cloakDirection, c.after);
            EXPECT_EQ(Ships[slot].cloakLevel, c.level) << "the level is the ship update's";
        }
    }
}

TEST_F(Cloaking, MayCloakWithADeviceWhoseNeedsArePaid)
{
    // The needs are tested as more than zero, so 1 unit of fuel or shield is enough. The last case
    // has no needs and fails on armour alone: 10 of the class's 100 leaves the ship disabled.
    const struct {
        const char* what;
        int16_t value;  // the cloak's modifier value; -1 no cloak
        float fuel, shield, armour;
        bool may;
    } cases[] = {
        {"no cloak", -1, 100, 50, 100, false},
        {"a plain cloak", 0, 0, 0, 100, true},
        {"fuel bits with fuel", 0x30, 1, 0, 100, true},
        {"fuel bits without fuel", 0x30, 0, 50, 100, false},
        {"shield bits without shield", 0x200, 100, 0, 100, false},
        {"shield bits with shield", 0x200, 100, 1, 100, true},
        {"bits 0..3 need nothing", 0x000F, 0, 0, 100, true},
        {"disabled", 0, 100, 50, 10, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Type 17 is the cloak; type 0 keeps the outfit aboard without that effect. Both fields
        // are rewritten for each case, so nothing carries over from the one before.
        Effect(30, c.value < 0 ? 0 : 17, c.value);
        GiveOther(30);
        Ships[kOther].fuel = c.fuel;
        Ships[kOther].shield = c.shield;
        Ships[kOther].armour = c.armour;
        EXPECT_EQ(CanUseCloak(kOther), c.may);
    }
}

TEST_F(Cloaking, PlayersLastCloakDecidesAndAJumpNeedsTheClassFlag)
{
    Effect(30, 17, 0x10);  // needs fuel
    Effect(40, 17, 0);
    PlayerOutfitCounts[30] = 1;
    PlayerOutfitCounts[40] = 1;
    Ships[0].fuel = 0.0f;
    EXPECT_TRUE(CanUseCloak(0)) << "the later outfit's cloak needs no fuel";
    // With the later cloak gone, outfit 30 decides, and its fuel bit meets an empty tank.
    PlayerOutfitCounts[40] = 0;
    EXPECT_FALSE(CanUseCloak(0));
    EXPECT_FALSE(CanUseCloak(kOther)) << "the player's outfits are not another ship's";

    // Fuel is restored so that the jump timer is the one thing left that can refuse.
    Ships[0].fuel = 100.0f;
    Ships[0].jumpTimer = 10.0f;
    EXPECT_FALSE(CanUseCloak(0));
    // Flag 0x400 of the player's class lifts the ban on cloaking during a jump.
    ShipClasses[kPlayerClass].flags2 = 0x400;
    EXPECT_TRUE(CanUseCloak(0));
    ShipClasses[kOtherClass].flags2 = 0;
    GiveOther(40);
    Ships[kOther].jumpTimer = 10.0f;
    EXPECT_TRUE(CanUseCloak(kOther)) << "only the player's jump holds the cloak back";
}

TEST_F(Cloaking, ScannersByTheirBitsThePlayersCachedUntilAttributesChange)
{
    // Type 30 is the scanner: bit 0x4 lets a ship target stealth classes and bit 0x8 lets it see
    // cloaked ships. Bit 0x1, set on the second outfit, grants neither.
    Effect(30, 30, 0x4);
    Effect(40, 30, 0x8 | 0x1);
    GiveOther(30);
    EXPECT_TRUE(CanTargetStealthClass(kOther));
    EXPECT_FALSE(CanSeeCloaked(kOther));
    // Another ship's answer changes at once with its outfit, with no update call between.
    GiveOther(40);
    EXPECT_FALSE(CanTargetStealthClass(kOther));
    EXPECT_TRUE(CanSeeCloaked(kOther));

    EXPECT_FALSE(CanSeeCloaked(0));
    PlayerOutfitCounts[40] = 1;
    EXPECT_FALSE(CanSeeCloaked(0)) << "cached until the player's attributes are worked out again";
    UpdatePlayerAttributes();
    EXPECT_TRUE(CanSeeCloaked(0));
    // The cached answer has to be renewed on losing the scanner as well as on gaining it.
    PlayerOutfitCounts[40] = 0;
    UpdatePlayerAttributes();
    EXPECT_FALSE(CanSeeCloaked(0));
    EXPECT_FALSE(CanSeeCloaked(-1));
}

}  // namespace
