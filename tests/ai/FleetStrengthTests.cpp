// The strength of a ship's side: its own shields, its escorts and allies, the
// doubling of those fighting its enemies, and the ceiling of the sum.
#include <gtest/gtest.h>

#include "game/ai/AIRelations.h"
#include "game/ai/FleetStrength.h"
#include "game/data/AITypes.h"
#include "tests/ai/WarshipFixture.h"

#include "platform/Forbidden.h"

namespace {

class FleetStrengthTest : public WarshipTest {
protected:
    void SetUp() override
    {
        WarshipTest::SetUp();
        ShipClasses[kStrongClass].strength = 100;
        ShipClasses[kStrongClass].maxShield = 100;
        // Every ship of the scene flies the same class at full shields.
        for (int16_t j = 1; j <= kLoner; ++j) {
            Ships[j].shipClass = kStrongClass;
            Ships[j].shield = 100.0f;
            Ships[j].aiGoal = kGoalHiJack;
            Ships[j].target = -1;
        }
        Ships[0].shipClass = kStrongClass;
        Ships[0].shield = 0.0f;
    }
};

TEST_F(FleetStrengthTest, OwnStrengthIsWeighedByShieldsBetweenAQuarterAndAll)
{
    Keep({kWarship});
    struct Case {
        int16_t maxShield;
        float shield;
        int16_t strength;
    };
    const Case cases[] = {
        {100, 100.0f, 100},
        {100, 150.0f, 100},
        {100, 50.0f, 50},
        {100, 10.0f, 25},
        // A class without shields weighs by the shield value itself.
        {0, 0.6f, 60},
        {0, 5.0f, 100},
        {0, 0.0f, 25},
    };
    for (const Case& c : cases) {
        ShipClasses[kStrongClass].maxShield = c.maxShield;
        Ships[kWarship].shield = c.shield;
        EXPECT_EQ(AIFleetStrength(kWarship), c.strength) << c.maxShield << " " << c.shield;
    }
}

TEST_F(FleetStrengthTest, AlliesAndEscortsCountAndThoseFightingItsEnemiesCountTwice)
{
    // The merchant is the navy's ally; the pirate, the loner without a
    // government and the player's escort are not on its side.
    EXPECT_EQ(AIFleetStrength(kWarship), 200);

    Ships[kLoner].leader = kWarship;
    EXPECT_EQ(AIFleetStrength(kWarship), 300) << "its own escort counts whatever its government";

    Ships[kTrader].shield = 50.0f;
    EXPECT_EQ(AIFleetStrength(kWarship), 250);

    Ships[kTrader].aiGoal = kGoalFightSh;
    Ships[kTrader].target = kPirate;
    EXPECT_EQ(AIFleetStrength(kWarship), 300) << "the merchant fights the navy's enemy";

    Ships[kTrader].active = 0;
    EXPECT_EQ(AIFleetStrength(kWarship), 200);
}

TEST_F(FleetStrengthTest, ThePlayersSideIsTheGovernmentOfThePlayersClass)
{
    EXPECT_EQ(AIFleetStrength(0), 25 + 100 + 100) << "its escort, and the loner: without government, like the class";
    ShipClasses[kStrongClass].government = kNavy;
    EXPECT_EQ(AIFleetStrength(0), 25 + 100 + 100 + 100) << "the escort, the navy and its ally";
}

TEST_F(FleetStrengthTest, AGreatFleetStopsAtTheCeilingInsteadOfWrapping)
{
    ShipClasses[kStrongClass].strength = 30000;
    Ships[kTrader].aiGoal = kGoalFightSh;
    Ships[kTrader].target = kPirate;
    for (int16_t j = 6; j < kShipSlots; ++j) Ship(j, kMerchants, kAITrader).shipClass = kStrongClass;
    EXPECT_EQ(AIFleetStrength(kWarship), 32767);
}

// The strengths of one choice read who attacks whom once; they must agree
// with asking the table each time.
TEST_F(WarshipTest, TheRelationsReadOnceAnswerAsTheTableDoes)
{
    struct Scene {
        const char* name;
        void (*arrange)();
    };
    const Scene scenes[] = {
        {"as set up", [] {}},
        {"the merchant fights back",
         [] {
             Ships[kTrader].aiGoal = kGoalFightSh;
             Ships[kTrader].target = kPirate;
         }},
        {"the loner attacks the player's escort, the pirate the navy",
         [] {
             Ships[kLoner].aiGoal = kGoalFightSh;
             Ships[kLoner].target = kEscort;
             Ships[kPirate].target = kWarship;
         }},
        {"the pirate leads the loner, who attacks the merchant",
         [] {
             Ships[kLoner].leader = kPirate;
             Ships[kLoner].aiGoal = kGoalFightSh;
             Ships[kLoner].target = kTrader;
             Ships[kEscort].aiGoal = kGoalFightSh;
             Ships[kEscort].target = kPirate;
         }},
    };
    for (const Scene& scene : scenes) {
        scene.arrange();
        SideStrengths strengths;
        for (int16_t slot = 0; slot <= kLoner; ++slot)
            for (int16_t other = 0; other <= kLoner; ++other)
                EXPECT_EQ(strengths.IsAttackingEnemyOf(slot, other), AIIsAttackingEnemyOf(slot, other))
                    << scene.name << ": " << slot << " against an enemy of " << other;
    }
}

}  // namespace
