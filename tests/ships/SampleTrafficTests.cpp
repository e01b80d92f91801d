// The sample universe's traffic as the AI sorts it: the Reavers fly as
// pirates, the Concord patrols with customs ships whose scan finds the
// contraband outfit sold at a lawless stellar, the Guild's prospectors mine
// and scoop where there are asteroids, and traders have calls for help to
// send.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "game/data/AITypes.h"
#include "game/data/RecordTables.h"
#include "game/player/Governments.h"
#include "game/player/Offers.h"
#include "tests/ships/FlightFixture.h"
#include "toolbox/Description.h"
#include "toolbox/ResType.h"
#include "toolbox/Resources.h"

#include "platform/Forbidden.h"

namespace sampletraffic {

using SampleTrafficTest = FlightTest;

constexpr int16_t kConcord = 0;
constexpr int16_t kReavers = 2;
constexpr int16_t kReaverRaiders = 2;  // dudes
constexpr int16_t kCustoms = 5;
constexpr int16_t kProspectors = 6;
constexpr int16_t kHalcyon = 0;  // systems
constexpr int16_t kMeridian = 1;
constexpr int16_t kCorvane = 3;
constexpr int16_t kKestrel = 1;  // classes
constexpr int16_t kProspector = 11;
constexpr int16_t kGleaner = 12;
constexpr int16_t kDuneOfIri = 8;
constexpr int16_t kGhostHold = 31;
constexpr int16_t kCargoScoopKind = 31;

constexpr uint16_t kRetreatsByOdds = 0x0010;  // government flags
constexpr uint16_t kInterceptorsRetreat = 0x0100;
constexpr uint16_t kPirates = 0x1000;
constexpr uint16_t kMinesAsteroids = 0x0001;  // class third flags
constexpr uint16_t kScoopsCargo = 0x0002;

bool SystemLists(int16_t systemIndex, int16_t dude)
{
    const StarSystem& s = SystemAt(systemIndex);
    for (int i = 0; i < 8; ++i) {
        if (s.dudes[i] == dude && s.dudeWeights[i] > 0) return true;
    }
    return false;
}

int16_t AITypeOf(int16_t dude, int16_t shipClass)
{
    return Dudes[dude].aiType >= 1 ? Dudes[dude].aiType : ShipClasses[shipClass].aiType;
}

bool CarriesScoop(int16_t shipClass)
{
    const ShipClass& c = ShipClasses[shipClass];
    for (int k = 0; k < 8; ++k) {
        const int16_t o = c.defaultOutfits[k];
        if (c.defaultOutfitCounts[k] > 0 && o >= 0 && o < kOutfitCount && Outfits[o].modifierType[0] == kCargoScoopKind)
            return true;
    }
    return false;
}

TEST_F(SampleTrafficTest, TrafficFliesAsItsKind)
{
    const struct {
        const char* what;
        int16_t dude;
        int16_t shipClass;
        int16_t aiType;
        int16_t government;
        uint16_t governmentFlags;
        int16_t systemIndex;
    } rows[] = {
        {"Reaver pirates", kReaverRaiders, 4, kAIWarship, kReavers, kPirates, kCorvane},
        {"Concord customs in Halcyon", kCustoms, kKestrel, kAIInterceptor, kConcord,
         kRetreatsByOdds | kInterceptorsRetreat, kHalcyon},
        {"Concord customs in Meridian", kCustoms, kKestrel, kAIInterceptor, kConcord, 0, kMeridian},
        {"Guild prospector", kProspectors, kProspector, kAITrader, 1, 0, kCorvane},
        {"Guild gleaner", kProspectors, kGleaner, kAITrader, 1, 0, kCorvane},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const DudeType& dude = Dudes[row.dude];
        ASSERT_NE(dude.exists, 0);
        EXPECT_EQ(dude.government, row.government);
        EXPECT_NE(std::find(std::begin(dude.shipClasses), std::end(dude.shipClasses), row.shipClass),
                  std::end(dude.shipClasses));
        EXPECT_EQ(AITypeOf(row.dude, row.shipClass), row.aiType);
        EXPECT_EQ(Governments[row.government].flags & row.governmentFlags, row.governmentFlags);
        EXPECT_TRUE(SystemLists(row.systemIndex, row.dude));
    }
    // Only the Reavers plunder: the Concord's warships stay warships.
    EXPECT_FALSE(GovernmentHasFlag(kConcord, kPirates));
    // The Reavers' carrier and its fighters are pirates too.
    for (const int16_t c : {5, 6}) EXPECT_EQ(ShipClasses[c].aiType, kAIWarship) << c;

    // The prospectors work a system with asteroids: one mines, one scoops.
    EXPECT_GT(SystemAt(kCorvane).asteroids, 0);
    EXPECT_EQ(ShipClasses[kProspector].flags3 & (kMinesAsteroids | kScoopsCargo), kMinesAsteroids);
    EXPECT_EQ(ShipClasses[kGleaner].flags3 & (kMinesAsteroids | kScoopsCargo), kScoopsCargo);
    EXPECT_TRUE(CarriesScoop(kGleaner));
    EXPECT_FALSE(CarriesScoop(kProspector));
}

// The customs ships fine what they find: the Ghost Hold is contraband to the
// Concord, sold only at a stellar that no government holds.
TEST_F(SampleTrafficTest, ContrabandIsSoldOutsideTheLaw)
{
    const OutfitType& hold = Outfits[kGhostHold];
    ASSERT_GT(hold.availability, 0);
    EXPECT_NE(hold.contraband & Governments[kConcord].scanMask, 0);
    EXPECT_GT(Governments[kConcord].scanFine, 0);
    EXPECT_NE(Governments[kConcord].crimePenalty[0], 0);  // smuggling is a crime there
    EXPECT_TRUE(HasResource(kResTypePict, static_cast<int16_t>(6000 + kGhostHold)));
    EXPECT_TRUE(HasResource(kResTypeDesc, static_cast<int16_t>(3000 + kGhostHold)));

    int16_t sellers = 0;
    for (int16_t s = 0; s < kStellarCount; ++s) {
        if (StellarAt(s).exists == 0 || (StellarAt(s).flags & 0x4) == 0) continue;
        BuildOutfitterList(s);
        const auto end = std::find(OutfitterList.begin(), OutfitterList.end(), int16_t{-1});
        if (std::find(OutfitterList.begin(), end, kGhostHold) == end) continue;
        ++sellers;
        EXPECT_EQ(s, kDuneOfIri);
        EXPECT_EQ(StellarAt(s).government, -1);
    }
    EXPECT_EQ(sellers, 1);
}

TEST_F(SampleTrafficTest, TwentyDistressCallsAreLoaded)
{
    LoadStartupStrings();
    for (const StartupString& text : DistressTexts) EXPECT_GT(text[0], 0);
}

}  // namespace sampletraffic
