// InitObjects: the state every table has before the universe is loaded.
#include "game/data/ObjectInit.h"

#include <algorithm>
#include <cstring>

#include "game/data/FillNone.h"
#include "game/data/GameRuleHooks.h"
#include "game/data/PilotStateHooks.h"
#include "game/data/RecordPresence.h"
#include "game/data/RecordTables.h"
#include "game/data/RecordTexts.h"
#include "game/data/UniverseLoading.h"
#include "game/data/WorldReset.h"
#include "platform/MMMemoryManager.h"
#include "platform/Text.h"
#include "toolbox/Description.h"
#include "toolbox/Fonts.h"
#include "toolbox/Ports.h"
#include "toolbox/Resources.h"
#include "toolbox/Strings.h"
#include "platform/Forbidden.h"

int32_t CommodityValues[kCommodityCount];

namespace {

void InitShipSlot(ShipObject& s, int16_t slot)
{
    // Clearing comes first because the lines below set just the fields whose empty value is not
    // zero. Slot and record indexes start at 0, so a reference to nothing has to be -1.
    std::memset(&s, 0, sizeof s);
    s.slot = slot;
    s.fuel = 100.0f;
    s.classScale = 1.0f;
    s.navMode = s.navTarget = s.target = s.secondaryWeapon = -1;
    s.defendedStellar = s.formationIndex = s.previousSystem = s.government = s.leader = -1;
    s.person = s.missionSlot = s.attachedTo = s.captureKind = s.wingLink = s.formationLink = -1;
    s.lastStellar = -2;
    s.targetMode = 1;
    s.aiOdds = s.fuelRegenCache = s.searchTimer = -1.0f;
    FillNone(s.cloakSight);
    FillNone(s.scannerFlags);
    // The cast makes this -32768, the lowest 16-bit value, which keeps it apart from both 0 and
    // the -1 used in other fields.
    std::fill(s.cachedAttributes, s.cachedAttributes + 5, static_cast<int16_t>(0x8000));
    s.lastInspected = s.missionTag = s.leadWeapon = s.formationLeader = -1;
}

void InitShipClass(ShipClass& c, int16_t index)
{
    std::memset(&c, 0, sizeof c);
    c.techLevel = kMissingClassTechLevel;
    c.maxShield = c.maxArmour = 1;
    c.strength = c.sortKey = 1;
    c.upgradeTo = c.bayShipClass = c.government = c.commGovernment = -1;
    // This negative mass cannot lower an outfit's figures: GetOutfitPrice turns 500 into -500 and
    // then holds it at 500, and GetOutfitMass holds its result in the same way.
    c.mass = -1;
    c.shipyardAvailability = c.hireAvailability = 100;
    c.shipyardRoll = c.hireRoll = 50;
    FillNone(c.defaultOutfits);
    c.spriteSourceClass = index;
    const float spinScales[4] = {1.0f, 0.71f, 1.0f, 0.71f};
    std::copy(spinScales, spinScales + 4, c.spinScales);
}

void InitOutfit(OutfitType& o, int16_t index)
{
    std::memset(&o, 0, sizeof o);
    // OutfitExists tests for this same value, so each outfit counts as absent until LoadOutfit
    // stores a real tech level.
    o.techLevel = 0x7FFF;
    // An outfit starts as the leader of its own group; GroupOutfits may later point it at an
    // earlier one.
    o.listedAs = index;
    o.dailyRoll = 50;
    o.govtRule = -1;
}

void InitPools()
{
    // The shots, cargo boxes, pods, beams and asteroids are marked unused through one or two
    // fields each, and the rest of an entry keeps its old contents. Code that takes an entry has
    // to fill in what it needs.
    ClearShots();
    for (int i = 0; i < kCargoBoxCount; ++i) CargoBoxes[i].life = -2.0f;
    for (int i = 0; i < kPodEntries; ++i) Pods[i].life = -1.0f;
    ClearBeams();
    for (int i = 0; i < kAsteroidCount; ++i) Asteroids[i].inUse = 0;
    for (int i = 0; i < kStarfieldCount; ++i) {
        Starfield[i].visible = 0;
        Starfield[i].depthFactor = 1.0f;
    }
    for (int i = 0; i < kWeaponCount; ++i) {
        Weapons[i].guidance = -9999;
        std::fill(Weapons[i].colors, Weapons[i].colors + 4, uint16_t{0});
    }
}

// The text of STR 9300 + i, else string i + 1 of STR# 4004, as a decimal number.
int32_t CommodityValue(int i)
{
    uint8_t text[kStringSize] = {};
    Handle h = GetResource(kResTypeStr, static_cast<int16_t>(9300 + i));
    if (h != nullptr && *h != nullptr && GetHandleSize(h) > 0) {
        // Trusts the length byte no further than the resource reaches: a handle of 4 bytes whose
        // length byte says 9 yields 3 characters.
        const size_t length = std::min<size_t>(static_cast<uint8_t>((*h)[0]), GetHandleSize(h) - 1);
        text[0] = static_cast<uint8_t>(length);
        std::memcpy(text + 1, *h + 1, length);
    } else {
        GetIndString(text, 4004, static_cast<int16_t>(i + 1));
    }
    // Reached on both paths, so a handle that was found but empty is released as well. The text
    // has been copied out by now.
    if (h != nullptr) ReleaseResource(h);
    char digits[kStringSize];
    PascalToCString(digits, text);
    // A parsed 3000000000 becomes 2147483647; a plain cast would make it negative.
    return static_cast<int32_t>(std::min<uint32_t>(Platform_StrToUInt(digits), INT32_MAX));
}

}  // namespace

void ClearShots()
{
    for (int i = 0; i < kShotCount; ++i) Shots[i].life = -2.0f;
}

void ClearBeams()
{
    for (int i = 0; i < kBeamCount; ++i) {
        // Beams need both marks, the life and the owner, while a shot is marked by its life alone.
        Beams[i].life = -2;
        Beams[i].owner = -2;
    }
}

void InitObjects()
{
    for (int16_t i = 0; i < kShipSlots; ++i) InitShipSlot(Ships[i], i);
    for (int16_t i = 0; i < kShipClassCount; ++i) InitShipClass(ShipClasses[i], i);
    for (int16_t i = 0; i < kOutfitCount; ++i) InitOutfit(Outfits[i], i);
    ResetReachedSlots();
    // Has to come before InitPools, which writes the -9999 guidance into these records; clearing
    // them afterwards would leave it at 0.
    std::memset(Weapons, 0, sizeof(WeaponType) * kWeaponCount);
    std::memset(OutfitLabels, 0, sizeof OutfitLabels);
    std::memset(OutfitSingularNames, 0, sizeof OutfitSingularNames);
    std::memset(OutfitPluralNames, 0, sizeof OutfitPluralNames);
    std::memset(WeaponNames, 0, sizeof WeaponNames);
    std::memset(ShipyardLabels, 0, sizeof ShipyardLabels);
    std::memset(ShipHailNames, 0, sizeof ShipHailNames);
    std::memset(ShipLongNames, 0, sizeof ShipLongNames);
    std::memset(ShipMovieNames, 0, sizeof ShipMovieNames);
    InitOtherRecords();
    InitPools();
    for (int i = 0; i < kCommodityCount; ++i) CommodityValues[i] = CommodityValue(i);
    LeetSpeakOn = false;
    // GetFNum takes a Pascal string, so the literal starts with its length, 6, in octal.
    static const uint8_t kGeneva[] = "\006Geneva";
    GetFNum(kGeneva, &DefaultFontNumber);
    DefaultTextSize = 9;
    // This and the other hook calls below do nothing under the default tables, so the real hooks
    // must be installed before InitObjects runs.
    GetPilotStateHooks().setDefaultStatusBar();
    GetGameRuleHooks().rollMissionOffers();
    ResetDateAndSelections();
    GetPilotStateHooks().startFrameTimer();
}
