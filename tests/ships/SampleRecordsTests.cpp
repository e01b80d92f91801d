// The sample universe's records for ships in flight, as the game's loader
// reads them: the carried fighter and its bays, the escape pod and its bay,
// the freighter raiders, the hailing and the reserved persons, the capture
// and retire expressions, the defended, armed and dominated stellars, the
// cron that starts on the first day, and what the flight view animates: the
// moving stellars of the hazy system, the classes whose sprites bank, fold,
// cycle, blink and spin by table, the explosions that make a sound, the
// heavier arms (blast, cluster, mine, dropped bomb, siege lance) on sale and
// carried by traffic, how every class dies, the stellar that can be
// destroyed, the beams of each kind, the cargo scoop, the side formations, the
// cloaked cutter and the voices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "game/data/GameSounds.h"
#include "game/data/RecordPresence.h"
#include "game/data/RecordTables.h"
#include "game/data/SpriteLoading.h"
#include "game/data/SpriteTables.h"
#include "game/data/UniverseLoading.h"
#include "game/data/WeaponFlags.h"
#include "game/player/Cloaking.h"
#include "game/player/Offers.h"
#include "game/ships/ShipCloak.h"
#include "game/ships/ShipCreation.h"
#include "game/ships/ShipSlots.h"
#include "sound/SoundResources.h"
#include "sprites/Sprite.h"
#include "tests/ships/FlightFixture.h"
#include "toolbox/ResType.h"
#include "toolbox/Resources.h"
#include "toolbox/SoundResource.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

namespace samplerecords {

using SampleRecordsTest = FlightTest;

constexpr int16_t kFighterBay = 99;
constexpr int16_t kRaider = 4;         // Reaver Cutter
constexpr int16_t kFighter = 5;        // Gnat Fighter
constexpr int16_t kCarrier = 6;        // Reaver Broodship
constexpr int16_t kPatrolCarrier = 2;  // Halberd
constexpr int16_t kPod = 767;          // the escape pod
constexpr int16_t kFighterBayWeapon = 6;
constexpr int16_t kPodBayWeapon = 7;
constexpr int16_t kBattery = 8;  // Orbital Battery
constexpr int16_t kReavers = 2;
constexpr int16_t kConcord = 0;

// The ship class a bay weapon launches, from its ammunition code.
int16_t LaunchedClass(int16_t weapon) { return static_cast<int16_t>(Weapons[weapon].ammoType - kFirstRecordID); }

std::string Text(const uint8_t* pascal) { return {reinterpret_cast<const char*>(pascal + 1), pascal[0]}; }

TEST_F(SampleRecordsTest, BaysLaunchTheFightersAndThePod)
{
    const struct {
        int16_t carrier;
        int16_t weapon;
        int16_t launched;
        int16_t carried;  // the carrier's default count and ammunition
        int16_t ammo;
    } bays[] = {{kCarrier, kFighterBayWeapon, kFighter, 1, 4},
                {kCarrier, kPodBayWeapon, kPod, 1, 1},
                {kPatrolCarrier, kFighterBayWeapon, kFighter, 1, 2}};
    for (const auto& bay : bays) {
        SCOPED_TRACE(bay.weapon);
        ASSERT_TRUE(WeaponExists(bay.weapon));
        EXPECT_EQ(Weapons[bay.weapon].guidance, kFighterBay);
        EXPECT_EQ(LaunchedClass(bay.weapon), bay.launched);
        EXPECT_TRUE(ShipClassLoaded(bay.launched));
        EXPECT_EQ(ShipClasses[bay.carrier].defaultWeaponCounts[bay.weapon], bay.carried);
        EXPECT_EQ(ShipClasses[bay.carrier].defaultAmmo[bay.weapon], bay.ammo);
    }
    const ShipClass& fighter = ShipClasses[kFighter];
    EXPECT_LT(fighter.mass, 50);
    EXPECT_NE(fighter.flags2 & 0x8, 0);
    EXPECT_EQ(fighter.escortGroup, 0);
    // Only the pod class makes its bay a pod bay.
    EXPECT_EQ(fighter.flags & 0x8000, 0);
    EXPECT_NE(ShipClasses[kPod].flags & 0x8000, 0);
    EXPECT_EQ(ShipClasses[kCarrier].bayShipClass, kPod);
}

TEST_F(SampleRecordsTest, NewClassesHaveTheirSpritesAndExpressions)
{
    for (const int16_t c : {kFighter, kCarrier, kPod}) {
        SCOPED_TRACE(c);
        EXPECT_NE(ShipMasterSprites[kShipBaseSprite][c], nullptr);
        EXPECT_EQ(ShipMasterSprites[kShipGlowSprite][c] != nullptr, c != kPod);
    }
    EXPECT_STREQ(ShipClasses[kCarrier].onCapture, "b1201");
    EXPECT_STREQ(ShipClasses[kCarrier].onRetire, "b1202");
    EXPECT_STREQ(ShipClasses[0].onRetire, "b1203");
}

TEST_F(SampleRecordsTest, FreighterFleetsAreRaidersThatNeverComeAtRandom)
{
    const struct {
        int16_t fleet;
        int16_t leader;
        int16_t escortMin, escortMax;
    } fleets[] = {{254, kRaider, 1, 1}, {255, kCarrier, 2, 3}};
    for (const auto& f : fleets) {
        SCOPED_TRACE(f.fleet);
        const Fleet& fleet = Fleets[f.fleet];
        ASSERT_EQ(fleet.exists, 1);
        EXPECT_EQ(fleet.active, 1);
        EXPECT_EQ(fleet.leaderClass, f.leader);
        EXPECT_EQ(fleet.escortClasses[0], kRaider);
        EXPECT_EQ(fleet.escortMin[0], f.escortMin);
        EXPECT_EQ(fleet.escortMax[0], f.escortMax);
        EXPECT_EQ(fleet.government, kReavers);
        // A system ID no system has.
        EXPECT_GE(fleet.linkSystem, kFirstRecordID + 8);
        EXPECT_LT(fleet.linkSystem, 10000);
        uint8_t quote[256] = {};
        GetIndString(quote, fleet.quoteList, 1);
        EXPECT_NE(Text(quote).find('#'), std::string::npos) << Text(quote);
    }
}

// A hail quote n is STR 4999 + n, else entry n of STR# 7101.
TEST_F(SampleRecordsTest, PersonsHailFromTheirQuoteOrTheGeneralList)
{
    const struct {
        int16_t person;
        int16_t shipClass;
        int16_t government;
        bool ownQuote;
    } persons[] = {{2, kCarrier, kReavers, true}, {1022, 2, kConcord, false}};
    for (const auto& p : persons) {
        SCOPED_TRACE(p.person);
        const Person& person = PersonAt(p.person);
        ASSERT_EQ(person.exists, 1);
        EXPECT_GT(person.aiType, 0);
        EXPECT_EQ(person.shipClass, p.shipClass);
        EXPECT_EQ(person.government, p.government);
        ASSERT_GT(person.hailText, 0);
        EXPECT_EQ(HasResource(kResTypeStr, static_cast<int16_t>(person.hailText + 4999)), p.ownQuote);
        if (!p.ownQuote) {
            uint8_t hail[256] = {};
            GetIndString(hail, 7101, person.hailText);
            EXPECT_GT(hail[0], 0);
        }
    }
    EXPECT_EQ(Text(PersonAt(1022).name), "Magistrate Orvane Thule");
}

TEST_F(SampleRecordsTest, StellarsDefendThemselvesOrPayTribute)
{
    const Stellar& dominated = StellarAt(12);
    ASSERT_EQ(dominated.exists, 1);
    EXPECT_NE(dominated.flags2 & 0x20, 0);
    EXPECT_EQ(dominated.dominated, 1);  // from the start, as a new game sets it
    // Not the player's doing: the reserved magistrate does not count it.
    EXPECT_NE(dominated.flags & 0x20, 0u);
    EXPECT_EQ(dominated.tribute, 500);
    EXPECT_GE(dominated.systemIndex, 0);

    const Stellar& armed = StellarAt(13);
    ASSERT_EQ(armed.exists, 1);
    EXPECT_EQ(armed.weapon, kBattery);
    EXPECT_TRUE(WeaponExists(kBattery));
    EXPECT_GT(Weapons[kBattery].armourDamage, 0);
    EXPECT_EQ(armed.defenceDude, kReavers);
    EXPECT_TRUE(Dudes[kReavers].exists != 0);
    EXPECT_EQ(armed.defenceCount, 6);
    EXPECT_EQ(armed.dominated, 0);
    EXPECT_GE(armed.systemIndex, 0);
}

// Chance 100, no date window, starts at once: the first day that passes
// activates it and runs its set expression.
TEST_F(SampleRecordsTest, BeaconDayCronStartsOnTheFirstDay)
{
    const Cron& cron = Crons[3];
    ASSERT_EQ(cron.defined, 1);
    EXPECT_EQ(cron.chance, 100);
    for (const int16_t field :
         {cron.firstDay, cron.firstMonth, cron.firstYear, cron.lastDay, cron.lastMonth, cron.lastYear}) {
        EXPECT_LE(field, 0);
    }
    EXPECT_GE(cron.duration, 0);
    EXPECT_EQ(cron.preHoldoff, 0);
    EXPECT_STREQ(cron.enableOn, "");
    EXPECT_STREQ(cron.onStart, "b1200");
    EXPECT_EQ(cron.requireBits[0] | cron.requireBits[1], 0u);
}

constexpr int16_t kHazySystem = 8;   // Pyrelight
constexpr int16_t kHazyGateway = 7;  // Cinder Reach

TEST_F(SampleRecordsTest, MovingStellarsLoadWithTheirAnimation)
{
    const struct {
        int16_t stellar;
        int16_t graphic;
        uint16_t flags2;
        int16_t animDelay, frame0Bias;
        int16_t openFrame;  // the landing picture field
        int16_t gravity;
        int32_t frames;  // of the stellar graphic
    } stellars[] = {
        {14, 6, 0x0001, 12, 3, 0, 0, 8},  // blinking beacon
        {15, 7, 0x0002, 9, 0, 0, 0, 12},  // random moonlet
        {16, 8, 0x1000, 6, 0, 5, 0, 8},   // opening dock
        {17, 9, 0x0100, 0, 0, 0, 0, 1},   // deadly sun
        {18, 4, 0x0000, 0, 0, 0, 8, 1},   // pulling giant
    };
    for (const auto& row : stellars) {
        SCOPED_TRACE(row.stellar);
        const Stellar& s = StellarAt(row.stellar);
        ASSERT_EQ(s.exists, 1);
        EXPECT_EQ(s.systemIndex, kHazySystem);
        EXPECT_EQ(s.graphic, row.graphic);
        EXPECT_EQ(s.altGraphic, row.graphic);
        EXPECT_EQ(s.flags2, row.flags2);
        EXPECT_EQ(s.animDelay, row.animDelay);
        EXPECT_EQ(s.frame0Bias, row.frame0Bias);
        EXPECT_EQ(s.landscapePicture, row.openFrame);
        EXPECT_EQ(s.gravity, row.gravity);
        // Deadliness is a second-flags bit only: the 32-bit flags hold price levels.
        EXPECT_EQ(s.flags & 0x100, 0u);
        LoadStellarSprite(row.graphic);
        ASSERT_NE(StellarGraphics[row.graphic], nullptr);
        EXPECT_EQ(StellarGraphics[row.graphic]->frameCount, row.frames);
    }
    // The dock can be landed on; its open frame is not a picture ID, so the
    // landing screen shows the picture of its type.
    EXPECT_EQ(StellarAt(16).flags & 0x1, 1u);
    EXPECT_TRUE(HasResource(kResTypePict, int16_t{10008}));

    const StarSystem& hazy = SystemAt(kHazySystem);
    ASSERT_EQ(hazy.defined, 1);
    EXPECT_EQ(hazy.obscurity, 60);
    // Its traffic flies the animated classes.
    EXPECT_EQ(hazy.dudes[0], 4);
    EXPECT_EQ(Dudes[4].shipClasses[0], 7);
    bool linked = false;
    for (const int16_t link : SystemAt(kHazyGateway).links) linked = linked || link == kHazySystem;
    EXPECT_TRUE(linked);
}

TEST_F(SampleRecordsTest, AnimatedClassesLoadTheirSpriteRules)
{
    const struct {
        int16_t shipClass;
        uint16_t animFlags;
        int16_t animationDelay;
        int16_t sets;
        int16_t blinkMode;
        int16_t blink[4];
        bool lights;
        bool spinTable;
        bool sold;
    } classes[] = {
        {7, 0x0001, 0, 3, 1, {10, 4, 3, 60}, true, false, true},     // banking, lights in groups
        {8, 0x0082, 5, 3, 2, {4, 150, 31, 120}, true, false, true},  // folding, pulsing
        {9, 0x0018, 8, 4, 3, {6, 30, 5, 0}, true, false, false},     // cycling, flicker
        {10, 0x0100, 0, 1, 0, {0, 0, 0, 0}, false, true, false},     // spin table
    };
    for (const auto& row : classes) {
        SCOPED_TRACE(row.shipClass);
        ASSERT_TRUE(ShipClassLoaded(row.shipClass));
        const ShipClass& c = ShipClasses[row.shipClass];
        EXPECT_EQ(c.animFlags, row.animFlags);
        EXPECT_EQ(c.animationDelay, row.animationDelay);
        EXPECT_EQ(c.rotationFrames, 36);
        EXPECT_EQ(c.baseSetsInUse, row.sets);
        const Sprite* base = ShipMasterSprites[kShipBaseSprite][row.shipClass];
        ASSERT_NE(base, nullptr);
        EXPECT_EQ(base->frameCount, row.sets * 36);
        EXPECT_EQ(ShipMasterSprites[kShipLightSprite][row.shipClass] != nullptr, row.lights);
        EXPECT_EQ(c.blinkMode, row.blinkMode);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(c.blinkValues[i], row.blink[i]) << i;
        EXPECT_EQ(c.spinAngles != nullptr, row.spinTable);
        // Never hired; the two that are sold are of a tech level only the
        // yards the story opens reach, so elsewhere they show up only where a
        // test or a plug-in puts them.
        EXPECT_EQ(c.shipyardAvailability, row.sold ? 100 : 0);
        EXPECT_EQ(c.hireAvailability, 0);
        EXPECT_EQ(c.techLevel, 9);
    }
    const ShipClass& spinner = ShipClasses[10];
    const float scales[] = {1.0f, 0.6f, 1.0f, 0.8f};
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(spinner.spinScales[i], scales[i]) << i;
}

TEST_F(SampleRecordsTest, HeardExplosionsHaveTheirSounds)
{
    SetSoundResourceLoader(LoadSndResource);
    LoadSounds();
    SetSoundResourceLoader(nullptr);
    const struct {
        int16_t type;
        int16_t graphic;
        int16_t sound;
    } explosions[] = {{3, 0, 0}, {4, 1, 1}, {5, 2, 2}};
    for (const auto& row : explosions) {
        SCOPED_TRACE(row.type);
        const ExplosionType& e = ExplosionTypes[row.type];
        ASSERT_EQ(e.exists, 1);
        EXPECT_EQ(e.graphic, row.graphic);
        EXPECT_EQ(e.sound, row.sound);
        EXPECT_NE(ExplosionGraphics[row.graphic], nullptr);
        ASSERT_NE(ExplosionSounds[row.sound], nullptr);
        EXPECT_GT(ExplosionSounds[row.sound]->header.sampleCount, 0u);
    }
    // The animated classes blow up with them.
    for (const int16_t c : {7, 8, 9, 10}) {
        EXPECT_GE(ShipClasses[c].smallExplosion, 3) << c;
        EXPECT_GE(ShipClasses[c].finalExplosion, 3) << c;
    }
}

constexpr int16_t kNovaCannon = 9;
constexpr int16_t kClusterRocket = 10;
constexpr int16_t kDriftMine = 11;
constexpr int16_t kEmberBomb = 12;
constexpr int16_t kSiegeLance = 13;
constexpr int16_t kAurelis = 0;
constexpr int16_t kWatchpost = 19;
constexpr uint16_t kBlastAtEnd = 0x8000;    // first flags
constexpr uint16_t kSparesFirer = 0x0100;   // first flags
constexpr uint16_t kHitsStellars = 0x0400;  // third flags

// Each shows its kind in flight: it flies, can be heard, and bursts with an
// explosion the table holds.
TEST_F(SampleRecordsTest, HeavierArmsFlyAsTheirKind)
{
    SetSoundResourceLoader(LoadSndResource);
    LoadSounds();
    SetSoundResourceLoader(nullptr);
    const struct {
        int16_t weapon;
        int16_t guidance;
        uint16_t flags;   // bits that must be set
        uint16_t flags3;  // bits that must be set
        bool proximity;
        bool blast;
    } arms[] = {
        {kNovaCannon, -1, kBlastAtEnd | kSparesFirer, 0, false, true},
        {kClusterRocket, -1, 0, 0, false, false},
        {kDriftMine, 6, kBlastAtEnd | kSparesFirer, 0, true, true},
        {kEmberBomb, 5, kBlastAtEnd | kSparesFirer, 0, true, true},
        {kSiegeLance, -1, 0, kHitsStellars, false, false},
    };
    for (const auto& row : arms) {
        SCOPED_TRACE(row.weapon);
        ASSERT_TRUE(WeaponExists(row.weapon));
        const WeaponType& w = Weapons[row.weapon];
        EXPECT_EQ(w.guidance, row.guidance);
        EXPECT_EQ(w.flags & row.flags, row.flags);
        EXPECT_EQ(w.flags3 & row.flags3, row.flags3);
        // Only the lance passes through ships.
        EXPECT_EQ((w.flags3 & kHitsStellars) != 0, row.weapon == kSiegeLance);
        EXPECT_EQ(w.safetyDistance > 0, row.proximity);
        EXPECT_EQ(w.blastRadius > 0, row.blast);
        EXPECT_GT(w.lifetime, 0);
        EXPECT_GT(w.speed, 0.0f);
        EXPECT_GT(w.armourDamage + w.shieldDamage, 0);
        EXPECT_EQ(w.ammoType, -1);
        ASSERT_GE(w.graphic, 0);
        EXPECT_NE(ShotGraphics[w.graphic], nullptr);
        ASSERT_GE(w.sound, 0);
        ASSERT_NE(WeaponSounds[w.sound], nullptr);
        EXPECT_GT(WeaponSounds[w.sound]->header.sampleCount, 0u);
        ASSERT_GE(w.explosionType, 0);
        EXPECT_EQ(ExplosionTypes[w.explosionType].exists, 1);
    }
    // The cluster splits into three of itself for two generations: nine
    // warheads at most, and its reach is three flights.
    const WeaponType& cluster = Weapons[kClusterRocket];
    EXPECT_EQ(cluster.subType, kClusterRocket);
    EXPECT_EQ(cluster.subCount, 3);
    EXPECT_EQ(cluster.subLimit, 2);
    EXPECT_LT(cluster.subAngle, 0);
    EXPECT_NE(cluster.flags & 0x0010, 0);  // one split sound at a time
    EXPECT_FLOAT_EQ(cluster.range, 3.0f * static_cast<float>(cluster.lifetime) * cluster.speed);
}

// The outfit that grants a weapon, or -1.
int16_t OutfitGranting(int16_t weapon)
{
    for (int16_t o = 0; o < kOutfitCount; ++o) {
        for (int m = 0; m < 4; ++m) {
            if (Outfits[o].modifierType[m] == 1 && Outfits[o].modifierValue[m] == weapon) return o;
        }
    }
    return -1;
}

// A ship mix with a chance of the class, or a fleet that leads it.
bool SomeTrafficFlies(int16_t shipClass)
{
    for (int16_t d = 0; d < kDudeCount; ++d) {
        if (Dudes[d].exists == 0) continue;
        for (int i = 0; i < 16; ++i) {
            if (Dudes[d].shipClasses[i] == shipClass && Dudes[d].classWeights[i] > 0) return true;
        }
    }
    for (int16_t f = 0; f < kFleetCount; ++f) {
        if (Fleets[f].exists != 0 && Fleets[f].leaderClass == shipClass) return true;
    }
    return false;
}

TEST_F(SampleRecordsTest, HeavierArmsAreSoldAtTheStartAndCarriedByTraffic)
{
    // Aurelis lies in the first character's start system.
    EXPECT_EQ(StellarAt(kAurelis).systemIndex, 0);
    ASSERT_NE(StellarAt(kAurelis).flags & 0x4, 0u);  // an outfitter
    BuildOutfitterList(kAurelis);
    const auto listEnd = std::find(OutfitterList.begin(), OutfitterList.end(), int16_t{-1});
    for (const int16_t weapon : {kNovaCannon, kClusterRocket, kDriftMine, kEmberBomb, kSiegeLance}) {
        SCOPED_TRACE(weapon);
        const int16_t outfit = OutfitGranting(weapon);
        ASSERT_GE(outfit, 0);
        EXPECT_NE(std::find(OutfitterList.begin(), listEnd, outfit), listEnd);
        EXPECT_TRUE(HasResource(kResTypePict, static_cast<int16_t>(6000 + outfit)));
        EXPECT_TRUE(HasResource(kResTypeDesc, static_cast<int16_t>(3000 + outfit)));
    }
    const struct {
        int16_t shipClass;
        int16_t weapon;
    } carriers[] = {{1, kClusterRocket}, {2, kNovaCannon}, {kRaider, kEmberBomb}, {kCarrier, kDriftMine}};
    for (const auto& row : carriers) {
        SCOPED_TRACE(row.shipClass);
        ASSERT_TRUE(ShipClassLoaded(row.shipClass));
        EXPECT_GE(ShipClasses[row.shipClass].defaultWeaponCounts[row.weapon], 1);
        EXPECT_TRUE(SomeTrafficFlies(row.shipClass));
    }
}

// A delay below 2 would leave the wreck in its slot, and each blast must be a
// kind the table holds.
TEST_F(SampleRecordsTest, EveryClassBurnsAndBlowsUp)
{
    bool anyClass = false;
    for (int16_t c = 0; c < kShipClassCount; ++c) {
        if (!ShipClassLoaded(c)) continue;
        SCOPED_TRACE(c);
        anyClass = true;
        const ShipClass& shipClass = ShipClasses[c];
        EXPECT_GE(shipClass.deathDelay, 2);
        for (const int16_t kind : {shipClass.smallExplosion, shipClass.finalExplosion}) {
            ASSERT_GE(kind, 0);
            ASSERT_LT(kind, kExplosionTypeCount);
            EXPECT_EQ(ExplosionTypes[kind].exists, 1) << kind;
        }
    }
    EXPECT_TRUE(anyClass);
}

TEST_F(SampleRecordsTest, WatchpostNextToTheStartCanBeDestroyed)
{
    const Stellar& post = StellarAt(kWatchpost);
    ASSERT_EQ(post.exists, 1);
    EXPECT_GT(post.maxStrength, 0);
    EXPECT_EQ(post.strength, post.maxStrength);  // standing in a new game
    EXPECT_GT(post.regenDays, 0);
    ASSERT_GE(post.explosionType, 0);
    EXPECT_EQ(ExplosionTypes[post.explosionType].exists, 1);
    EXPECT_STREQ(post.onDestroy, "b1210");
    EXPECT_STREQ(post.onRegenerate, "!b1210");
    EXPECT_NE(post.altGraphic, post.graphic);  // rubble while destroyed
    LoadStellarSprite(post.altGraphic);
    EXPECT_NE(StellarGraphics[post.altGraphic], nullptr);
    // One jump from the start system, and the lance wears it down in a few
    // shots.
    ASSERT_GE(post.systemIndex, 0);
    const int16_t* links = SystemAt(0).links;
    EXPECT_NE(std::find(links, links + 16, post.systemIndex), links + 16);
    const WeaponType& lance = Weapons[kSiegeLance];
    const int32_t perShot = lance.armourDamage + lance.shieldDamage;
    EXPECT_LE(post.maxStrength / perShot, 10);
}

constexpr int16_t kCaravel = 3;
constexpr int16_t kCargoScoopKind = 31;  // outfit modifier

// Each beam shows its kind in flight, is sold where the player starts and
// flies with some traffic.
TEST_F(SampleRecordsTest, BeamsOfEveryKindAreSoldAndCarried)
{
    SetSoundResourceLoader(LoadSndResource);
    LoadSounds();
    SetSoundResourceLoader(nullptr);
    BuildOutfitterList(kAurelis);
    const auto listEnd = std::find(OutfitterList.begin(), OutfitterList.end(), int16_t{-1});
    const struct {
        int16_t weapon;
        int16_t guidance;
        bool pulls;       // negative impact
        bool jagged;      // segment density
        bool underShips;  // third flags 0x2000
        bool fades;       // period
        int16_t carrier;
    } beams[] = {
        {14, 0, true, false, false, false, kCaravel}, {15, 10, false, false, false, false, 9},
        {16, 0, false, true, false, false, 8},        {17, 0, false, false, true, false, 10},
        {18, 0, false, false, false, true, 7},
    };
    for (const auto& row : beams) {
        SCOPED_TRACE(row.weapon);
        ASSERT_TRUE(WeaponExists(row.weapon));
        const WeaponType& w = Weapons[row.weapon];
        EXPECT_EQ(w.guidance, row.guidance);
        EXPECT_EQ(w.recoil < 0, row.pulls);
        EXPECT_EQ(w.segmentDensity >= 2, row.jagged);
        EXPECT_EQ((w.flags3 & 0x2000) != 0, row.underShips);
        EXPECT_EQ(w.period > 0, row.fades);
        EXPECT_GT(w.beamLength, 0);
        EXPECT_FLOAT_EQ(w.range, static_cast<float>(w.beamLength));
        EXPECT_GT(w.lifetime, 0);
        EXPECT_EQ(w.ammoType, -1);
        ASSERT_GE(w.sound, 0);
        EXPECT_NE(WeaponSounds[w.sound], nullptr);
        // The beam shows: a colour of its own, not black.
        EXPECT_NE(w.colors[0], 0);
        const int16_t outfit = OutfitGranting(row.weapon);
        ASSERT_GE(outfit, 0);
        EXPECT_NE(std::find(OutfitterList.begin(), listEnd, outfit), listEnd);
        ASSERT_TRUE(ShipClassLoaded(row.carrier));
        EXPECT_GE(ShipClasses[row.carrier].defaultWeaponCounts[row.weapon], 1);
        EXPECT_TRUE(SomeTrafficFlies(row.carrier));
    }
    // No other weapon shares the point-defence beam's colour.
    const RecordColor& defence = Weapons[15].beamColor;
    for (int16_t w = 0; w < kWeaponCount; ++w) {
        if (w == 15 || !WeaponExists(w)) continue;
        const RecordColor& c = Weapons[w].beamColor;
        EXPECT_FALSE(c.red == defence.red && c.green == defence.green && c.blue == defence.blue) << w;
    }
}

TEST_F(SampleRecordsTest, TheHaulerScoopsCargo)
{
    int16_t scoop = -1;
    for (int16_t o = 0; o < kOutfitCount && scoop < 0; ++o) {
        if (Outfits[o].modifierType[0] == kCargoScoopKind) scoop = o;
    }
    ASSERT_GE(scoop, 0);
    EXPECT_GT(Outfits[scoop].availability, 0);
    const ShipClass& hauler = ShipClasses[kCaravel];
    const int16_t* outfits = hauler.defaultOutfits;
    const auto at = std::find(outfits, outfits + 8, scoop);
    ASSERT_NE(at, outfits + 8);
    EXPECT_GE(hauler.defaultOutfitCounts[at - outfits], 1);
}

constexpr int16_t kKestrel = 1;
constexpr int16_t kHalberd = 2;
constexpr uint16_t kSideFormation = 0x0001;  // second flags
constexpr uint16_t kCloakedTravel = 0x0800;  // second flags

// The Kestrel and the Cutter keep side formations with ships of their side;
// the Cutter alone comes with a cloaking device of its own, which it may
// raise at once and keeps up while it travels.
TEST_F(SampleRecordsTest, SideFormationsAndTheCuttersCloak)
{
    StartPlayer();
    const struct {
        int16_t shipClass;
        bool side, cloakedTravel, cloak;
    } classes[] = {
        {kKestrel, true, false, false},
        {kRaider, true, true, true},
        {kHalberd, false, false, false},
    };
    for (const auto& row : classes) {
        SCOPED_TRACE(row.shipClass);
        const ShipClass& c = ShipClasses[row.shipClass];
        EXPECT_EQ((c.flags2 & kSideFormation) != 0, row.side);
        EXPECT_EQ((c.flags2 & kCloakedTravel) != 0, row.cloakedTravel);
        ShipObject& ship = PlaceBeside(1, 200.0f, 0.0f);
        TakeShipClass(1, row.shipClass);
        FitShipFromClass(1);
        EXPECT_EQ(ShipHasCloak(1), row.cloak);
        EXPECT_EQ(CanUseCloak(1), row.cloak);
        ship.active = 0;
    }
}

// Two governments speak: two recordings of one cue kind (two speakers),
// three of the other (any of them); the third government is silent.
TEST_F(SampleRecordsTest, GovernmentsSpeakWithTheirRecordings)
{
    SetSoundResourceLoader(LoadSndResource);
    LoadSounds();
    SetSoundResourceLoader(nullptr);
    const struct {
        int16_t government;
        int16_t counts[kVoiceCueKindCount];
    } voices[] = {{kConcord, {0, 2, 3}}, {kReavers, {0, 2, 3}}, {1, {0, 0, 0}}};
    for (const auto& row : voices) {
        SCOPED_TRACE(row.government);
        const int16_t voice = Governments[row.government].voice;
        ASSERT_GE(voice, 0);
        ASSERT_LT(voice, kVoiceCount);
        for (int k = 0; k < kVoiceCueKindCount; ++k) EXPECT_EQ(VoiceCueCounts[voice][k], row.counts[k]) << k;
    }
    EXPECT_NE(Governments[kConcord].voice, Governments[kReavers].voice);
}

}  // namespace samplerecords
