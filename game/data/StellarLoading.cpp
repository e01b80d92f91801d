// Stellars (spöb): the first type of the load.
#include <algorithm>
#include <cstdint>

#include "game/data/RecordTables.h"
#include "game/data/UniverseLoading.h"
#include "toolbox/RecordFieldsStellar.h"
#include "toolbox/Resources.h"
#include "platform/Forbidden.h"

namespace {

constexpr int kStellarTypeCount = 256;  // the per-type graphics table
constexpr uint8_t kShortNameLength = kShortNameSize - 1;

constexpr uint16_t kXPosition = FieldOffset(kStellarFields, "XPosition");
constexpr uint16_t kYPosition = FieldOffset(kStellarFields, "YPosition");
constexpr uint16_t kStellarType = FieldOffset(kStellarFields, "StellarType");
constexpr uint16_t kFlags = FieldOffset(kStellarFields, "Flags");
constexpr uint16_t kTribute = FieldOffset(kStellarFields, "Tribute");
constexpr uint16_t kTechLevel = FieldOffset(kStellarFields, "TechLevel");
constexpr uint16_t kExtraValues1To3 = FieldOffset(kStellarFields, "ExtraValues1To3");
constexpr uint16_t kGovernmentID = FieldOffset(kStellarFields, "GovernmentID");
constexpr uint16_t kLandingStanding = FieldOffset(kStellarFields, "LandingStanding");
constexpr uint16_t kLandingPictureID = FieldOffset(kStellarFields, "LandingPictureID");
constexpr uint16_t kLaunchAngle = FieldOffset(kStellarFields, "LaunchAngle");
constexpr uint16_t kDefenceDudeID = FieldOffset(kStellarFields, "DefenceDudeID");
constexpr uint16_t kDefenceCount = FieldOffset(kStellarFields, "DefenceCount");
constexpr uint16_t kSecondFlags = FieldOffset(kStellarFields, "SecondFlags");
constexpr uint16_t kAnimationDelay = FieldOffset(kStellarFields, "AnimationDelay");
constexpr uint16_t kFrame0Bias = FieldOffset(kStellarFields, "Frame0Bias");
constexpr uint16_t kDefenceIDs = FieldOffset(kStellarFields, "DefenceIDs");
constexpr uint16_t kDominateExpression = FieldOffset(kStellarFields, "DominateExpression");
constexpr uint16_t kReleaseExpression = FieldOffset(kStellarFields, "ReleaseExpression");
constexpr uint16_t kLandingFee = FieldOffset(kStellarFields, "LandingFee");
constexpr uint16_t kGravityStrength = FieldOffset(kStellarFields, "GravityStrength");
constexpr uint16_t kWeaponID = FieldOffset(kStellarFields, "WeaponID");
constexpr uint16_t kFullStrength = FieldOffset(kStellarFields, "FullStrength");
constexpr uint16_t kAlternateType = FieldOffset(kStellarFields, "AlternateType");
constexpr uint16_t kRegenerationValue = FieldOffset(kStellarFields, "RegenerationValue");
constexpr uint16_t kDestructionExplosion = FieldOffset(kStellarFields, "DestructionExplosion");
constexpr uint16_t kDestroyExpression = FieldOffset(kStellarFields, "DestroyExpression");
constexpr uint16_t kRegenerateExpression = FieldOffset(kStellarFields, "RegenerateExpression");
constexpr uint16_t kExtraValues4To8 = FieldOffset(kStellarFields, "ExtraValues4To8");

constexpr uint32_t kCanLand = 0x1;
constexpr uint32_t kHasBar = 0x40;
constexpr uint16_t kNoLandingChecks = 0x3000;
constexpr uint16_t kStartsDestroyed = 0x40;

// The starting number of defence ships from the defence count: above 1000
// the count carries the ships at once in its last digit.
int16_t StartingDefenders(int16_t count)
{
    if (count > 10000) return static_cast<int16_t>(count / 10 - 1000);
    if (count > 1000) return static_cast<int16_t>(count / 10 - 100);
    return count;
}

// Landing picture, landing and bar descriptions of a landable stellar.
void CheckLandingResources(const Stellar& s, int16_t index)
{
    const int16_t id = RecordID(index);
    if (s.landingPictureID >= kFirstRecordID) {
        if (!HasResource(kResTypePict, s.landingPictureID)) RecordWarning(s.name, id, "custom landing picture not found\n");
    } else if (!HasResource(kResTypePict, static_cast<int16_t>(10000 + s.stellarType))) {
        RecordWarning(s.name, id, "lacks landing picture for stellar type\n");
    }
    if (!HasResource(kResTypeDesc, id)) RecordWarning(s.name, id, "lacks landing description\n");
    if ((s.flags & kHasBar) != 0 && !HasResource(kResTypeDesc, static_cast<int16_t>(10000 + index))) {
        RecordWarning(s.name, id, "has a bar but no bar description\n");
    }
}

void LoadStellar(int16_t index, const uint8_t* data, const uint8_t* name)
{
    Stellar& s = Stellars[index];
    const int16_t id = RecordID(index);
    CopyName(s.name, name, kShortNameLength);
    s.index = index;
    s.exists = 1;
    s.active = 1;
    s.xPosition = RecordS16(data, kXPosition);
    s.yPosition = RecordS16(data, kYPosition);
    s.stellarType = RecordS16(data, kStellarType);
    if (s.stellarType < 0 || s.stellarType >= kStellarTypeCount) {
        RecordWarning(s.name, id, "has stellar type %d outside 0..255\n", s.stellarType);
        s.stellarType = 0;
    }
    s.flags = RecordU32(data, kFlags);
    s.techLevel = RecordS16(data, kTechLevel);
    if (s.techLevel < 0) s.techLevel = 0;
    // Tribute is collected as a 16-bit value: a high tech level saturates it.
    const int32_t tribute = RecordS16(data, kTribute);
    s.tribute = static_cast<int16_t>(tribute >= 1 ? tribute : std::min<int32_t>(s.techLevel * 1000, INT16_MAX));
    for (int i = 0; i < 3; ++i) s.extraValues[i] = RecordS16(data, kExtraValues1To3 + 2 * i);
    for (int i = 0; i < 5; ++i) s.extraValues[3 + i] = RecordS16(data, kExtraValues4To8 + 2 * i);
    s.government = ReferenceIndex(RecordS16(data, kGovernmentID), kGovernmentCount, s.name, id, "government");
    s.landingStanding = RecordS16(data, kLandingStanding);
    s.landingPictureID = RecordS16(data, kLandingPictureID);
    s.launchAngle = RecordS16(data, kLaunchAngle);
    s.sound = s.launchAngle;
    s.defenceDude = ReferenceIndex(RecordS16(data, kDefenceDudeID), kDudeCount, s.name, id, "d\x9F" "de");
    s.defenceSetting = RecordS16(data, kDefenceCount);
    s.defenceCount = StartingDefenders(s.defenceSetting);
    s.secondFlags = RecordU16(data, kSecondFlags);
    s.animationDelay = RecordS16(data, kAnimationDelay);
    s.frame0Bias = RecordS16(data, kFrame0Bias);
    for (int i = 0; i < 8; ++i) {
        s.gateLinks[i] = ReferenceIndex(RecordS16(data, kDefenceIDs + 2 * i), kStellarCount, s.name, id, "sp\x9A" "b");
    }
    CopyFieldText(s.dominateExpression, data, kDominateExpression, kExpressionField);
    CopyFieldText(s.releaseExpression, data, kReleaseExpression, kExpressionField);
    CopyFieldText(s.destroyExpression, data, kDestroyExpression, kExpressionField);
    CopyFieldText(s.regenerateExpression, data, kRegenerateExpression, kExpressionField);
    s.landingFee = RecordS32(data, kLandingFee);
    s.gravityStrength = RecordS16(data, kGravityStrength);
    s.weapon = ReferenceIndex(RecordS16(data, kWeaponID), kWeaponCount, s.name, id, "w\x91" "ap");
    s.fullStrength = RecordS32(data, kFullStrength);
    s.alternateType = RecordS16(data, kAlternateType);
    if (s.alternateType < 0 || s.alternateType >= kStellarTypeCount) s.alternateType = s.stellarType;
    s.regenerationValue = RecordS16(data, kRegenerationValue);
    s.destructionExplosion = RecordS16(data, kDestructionExplosion);
    if (s.destructionExplosion < 0) {
        s.destructionExplosion = -1;
    } else if (s.destructionExplosion >= kExplosionTypeCount) {
        RecordWarning(s.name, id, "has destruction explosion %d outside 0..%d\n", s.destructionExplosion, kExplosionTypeCount - 1);
        s.destructionExplosion = -1;
    }
    // A new pilot loads the universe after resetting it, so a stellar that
    // starts destroyed must come out of the load destroyed.
    if ((s.secondFlags & kStartsDestroyed) != 0) {
        s.strength = -1;
        s.regenCountdown = s.regenerationValue < 0 ? 1 : s.regenerationValue;
    } else {
        s.strength = s.fullStrength;
        s.regenCountdown = 0;
    }
    if ((s.flags & kCanLand) != 0 && (s.secondFlags & kNoLandingChecks) == 0) CheckLandingResources(s, index);
}

void MissingStellar(int16_t index)
{
    Stellars[index].exists = 0;
    Stellars[index].active = 0;
}

}  // namespace

void LoadStellars()
{
    LoadRecordsOfType({kResTypeSpob, kStellarCount, kStellarLayout.size, true, "warning: no sp\x9A" "b resources found\n",
                       LoadStellar, MissingStellar});
}
