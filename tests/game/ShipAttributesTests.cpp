// A ship's maximum armour: the player's from the class and the owned outfits,
// another ship's from the class, its person and its AI type.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/data/ShipObject.h"
#include "game/ships/ShipAttributes.h"

#include "platform/Forbidden.h"

namespace {

// Sets up the smallest world the armour rule needs: class 3 with 200 armour, three outfits with
// modifiers and two persons with multipliers. The tables are global, so they are initialised
// before a test and disposed of after it.
class MaxArmour : public testing::Test {
protected:
    void SetUp() override
    {
        InitArrays();
        InitObjects();
        std::memset(PlayerOutfitCounts, 0, sizeof PlayerOutfitCounts);
        ShipClasses[3].maxArmour = 200;
        Outfits[10].modifierType[1] = 6;  // armour, in its second pair
        Outfits[10].modifierValue[1] = 25;
        Outfits[11].modifierType[0] = 4;  // shield: no armour
        Outfits[11].modifierValue[0] = 500;
        // Armour in the fourth pair, as outfit 10 has it in the second, so a sum that reads just
        // the first pair fails. Its -300 against the class's 200 would give -100, where 0 is
        // expected.
        Outfits[12].modifierType[3] = 6;
        Outfits[12].modifierValue[3] = -300;
        Persons[7].multiplier = 1.5f;
        Persons[8].multiplier = 0.0f;
    }
    void TearDown() override { DisposeArrays(); }
};

TEST_F(MaxArmour, ComesFromTheClassAndWhatRaisesIt)
{
    const struct {
        const char* name;
        int16_t slot;
        std::function<void(ShipObject&)> set;
        float armour;
    } cases[] = {
        {"player, bare class", 0, [](ShipObject&) {}, 200.0f},
        {"player, two armour plates and a shield", 0,
         [](ShipObject&) {
             // 200 + 2 x 25 = 250; the shield outfit's 500 must not be added.
             PlayerOutfitCounts[10] = 2;
             PlayerOutfitCounts[11] = 1;
         },
         250.0f},
        {"player, outfits taking more than the class has", 0, [](ShipObject&) { PlayerOutfitCounts[12] = 1; }, 0.0f},
        {"other ship ignores the player's outfits", 5, [](ShipObject&) { PlayerOutfitCounts[10] = 2; }, 200.0f},
        {"other ship with a person", 5, [](ShipObject& s) { s.person = 7; }, 300.0f},
        {"a person's multiplier of 0 is no multiplier", 5, [](ShipObject& s) { s.person = 8; }, 200.0f},
        {"follower", 5, [](ShipObject& s) { s.aiType = 5; }, 200.0f * 1.333f},
        {"class outside the table", 5, [](ShipObject& s) { s.shipClass = -1; }, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The counts are global and some rows write them, so without this a row would inherit the
        // outfits of the one before.
        std::memset(PlayerOutfitCounts, 0, sizeof PlayerOutfitCounts);
        ShipObject& ship = Ships[c.slot];
        ship.shipClass = 3;
        ship.person = -1;
        ship.aiType = 1;
        // Runs after the defaults above, so a row can replace the class, person or AI type.
        c.set(ship);
        EXPECT_FLOAT_EQ(GetMaxArmor(c.slot), c.armour);
    }
    // No row sets up slot 64; the expected answer is 0, not the 200 of class 3.
    EXPECT_EQ(GetMaxArmor(64), 0.0f);
}

}  // namespace
