// The sample universe's records for the player's own ship, as the game's
// loader reads them: the flight aids sold where the player starts and what
// owning each does, the bare pod a pilot ejects into, the secondary weapon
// and the texts the player's handler shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <vector>

#include "game/data/RecordPresence.h"
#include "game/data/RecordTables.h"
#include "game/data/SpriteTables.h"
#include "game/player/OutfitEffects.h"
#include "game/player/Offers.h"
#include "game/ships/ShipAttributes.h"
#include "game/ships/ShipBays.h"
#include "tests/ships/FlightFixture.h"
#include "toolbox/ResType.h"
#include "toolbox/Resources.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

namespace {

using SamplePlayerShipTest = FlightTest;

constexpr int16_t kAurelis = 0;  // the outfitter of the start system
constexpr int16_t kPod = 767;
constexpr int16_t kSeekerLauncher = 2;
constexpr int16_t kPulseCannon = 0;
constexpr uint16_t kSecondaryWeapon = 0x0002;  // first flags word
constexpr int16_t kGameTexts = 2002;

// The first outfit whose first effect is of the kind, -1 none.
int16_t OutfitOfKind(int16_t kind)
{
    for (int16_t o = 0; o < kOutfitCount; ++o) {
        if (Outfits[o].modifierType[0] == kind) return o;
    }
    return -1;
}

// Each aid is on sale at the start, with its picture and description, and
// does nothing until the player owns one.
TEST_F(SamplePlayerShipTest, FlightAidsAreSoldAtTheStartAndWorkOnceOwned)
{
    BuildOutfitterList(kAurelis);
    const auto listEnd = std::find(OutfitterList.begin(), OutfitterList.end(), int16_t{-1});
    const struct {
        const char* name;
        int16_t kind;
        std::function<bool()> works;
    } aids[] = {
        // A full tank lasts at least 300 frames of burning.
        {"afterburner", 15,
         [] {
             const float perFrame = GetAfterburnerFuel(0);
             return perFrame > 0.0f && perFrame * 300.0f <= static_cast<float>(GetMaxFuel(0));
         }},
        {"escape pod", 11, [] { return ShipCanEject(0); }},
        {"auto-repair unit", 49, [] { return ShipHasEffect(0, 49); }},
    };
    for (const auto& aid : aids) {
        SCOPED_TRACE(aid.name);
        const int16_t outfit = OutfitOfKind(aid.kind);
        ASSERT_GE(outfit, 0);
        EXPECT_NE(std::find(OutfitterList.begin(), listEnd, outfit), listEnd);
        EXPECT_TRUE(HasResource(kResTypePict, static_cast<int16_t>(6000 + outfit)));
        EXPECT_TRUE(HasResource(kResTypeDesc, static_cast<int16_t>(3000 + outfit)));
        UpdatePlayerAttributes();
        EXPECT_FALSE(aid.works()) << "before buying";
        PlayerOutfitCounts[outfit] = 1;
        UpdatePlayerAttributes();
        EXPECT_TRUE(aid.works());
        PlayerOutfitCounts[outfit] = 0;
        UpdatePlayerAttributes();
    }
}

// The pod is small, slow and unarmed, carries a little fuel and shows in
// flight; the rescue that ends its flight has its text.
TEST_F(SamplePlayerShipTest, ThePilotEjectsIntoABarePod)
{
    ASSERT_TRUE(ShipClassLoaded(kPod));
    const ShipClass& pod = ShipClasses[kPod];
    const ShipClass& first = ShipClasses[0];
    EXPECT_NE(ShipMasterSprites[kShipBaseSprite][kPod], nullptr);
    EXPECT_LT(pod.topSpeed, first.topSpeed);
    EXPECT_LT(pod.mass, first.mass);
    EXPECT_GT(pod.fuel, 0);
    EXPECT_LT(pod.fuel, first.fuel);
    EXPECT_TRUE(std::all_of(std::begin(pod.defaultWeaponCounts), std::end(pod.defaultWeaponCounts),
                            [](int16_t count) { return count <= 0; }));
    EXPECT_TRUE(HasResource(kResTypeDesc, 13999));
}

TEST_F(SamplePlayerShipTest, TheSeekerLauncherIsASecondaryWeapon)
{
    EXPECT_NE(Weapons[kSeekerLauncher].flags & kSecondaryWeapon, 0);
    EXPECT_EQ(Weapons[kPulseCannon].flags & kSecondaryWeapon, 0);
}

// The game texts the player's handler shows in flight: hints, jump
// refusals, repairs, bombs, ejection, escort orders, missions and
// self-destruct.
TEST_F(SamplePlayerShipTest, EveryTextTheHandlerShowsIsThere)
{
    const struct {
        int16_t first, last;
    } ranges[] = {{26, 31}, {37, 41}, {51, 52}, {134, 139}, {150, 159}, {354, 354}, {385, 387}, {389, 390}, {395, 395}};
    std::vector<int16_t> shown;
    for (const auto& range : ranges) {
        for (int16_t n = range.first; n <= range.last; ++n) shown.push_back(n);
    }
    for (const int16_t n : shown) {
        uint8_t text[256];
        GetIndString(text, kGameTexts, n);
        EXPECT_GT(text[0], 0) << "#" << n;
    }
}

}  // namespace
