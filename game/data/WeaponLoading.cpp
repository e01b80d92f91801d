// Weapons (wëap): the record rules, colour conversions and particle shades,
// then over all weapons the derived ranges and the ammunition checks.
#include <algorithm>
#include <bitset>
#include <cstdint>

#include "game/data/RecordTexts.h"
#include "game/data/UniverseLoading.h"
#include "game/player/Util.h"
#include "toolbox/RecordFieldsOutfit.h"
#include "platform/Forbidden.h"

uint8_t WeaponNames[kWeaponCount][kLabelSize];

namespace {

constexpr int16_t kMissingGuidance = -9999;

constexpr uint16_t kReloadTime = FieldOffset(kWeaponFields, "ReloadTime");
constexpr uint16_t kLifetime = FieldOffset(kWeaponFields, "Lifetime");
constexpr uint16_t kArmourDamage = FieldOffset(kWeaponFields, "ArmourDamage");
constexpr uint16_t kShieldDamage = FieldOffset(kWeaponFields, "ShieldDamage");
constexpr uint16_t kGuidance = FieldOffset(kWeaponFields, "Guidance");
constexpr uint16_t kSpeed = FieldOffset(kWeaponFields, "Speed");
constexpr uint16_t kAmmunitionCode = FieldOffset(kWeaponFields, "AmmunitionCode");
constexpr uint16_t kShotGraphic = FieldOffset(kWeaponFields, "ShotGraphic");
constexpr uint16_t kInaccuracy = FieldOffset(kWeaponFields, "Inaccuracy");
constexpr uint16_t kSound = FieldOffset(kWeaponFields, "Sound");
constexpr uint16_t kImpact = FieldOffset(kWeaponFields, "Impact");
constexpr uint16_t kExplosionType = FieldOffset(kWeaponFields, "ExplosionType");
constexpr uint16_t kProximityRadius = FieldOffset(kWeaponFields, "ProximityRadius");
constexpr uint16_t kBlastRadius = FieldOffset(kWeaponFields, "BlastRadius");
constexpr uint16_t kFirstFlags = FieldOffset(kWeaponFields, "FirstFlags");
constexpr uint16_t kSecondFlags = FieldOffset(kWeaponFields, "SecondFlags");
constexpr uint16_t kSmokeGraphic = FieldOffset(kWeaponFields, "SmokeGraphic");
constexpr uint16_t kPeriod = FieldOffset(kWeaponFields, "Period");
constexpr uint16_t kParticleCount = FieldOffset(kWeaponFields, "ParticleCount");
constexpr uint16_t kParticleSpeed = FieldOffset(kWeaponFields, "ParticleSpeed");
constexpr uint16_t kParticleLifeMinimum = FieldOffset(kWeaponFields, "ParticleLifeMinimum");
constexpr uint16_t kParticleLifeMaximum = FieldOffset(kWeaponFields, "ParticleLifeMaximum");
constexpr uint16_t kParticleColour = FieldOffset(kWeaponFields, "ParticleColour");
constexpr uint16_t kBeamLength = FieldOffset(kWeaponFields, "BeamLength");
constexpr uint16_t kBeamWidth = FieldOffset(kWeaponFields, "BeamWidth");
constexpr uint16_t kGlowStep = FieldOffset(kWeaponFields, "GlowStep");
constexpr uint16_t kBeamColour = FieldOffset(kWeaponFields, "BeamColour");
constexpr uint16_t kGlowColour = FieldOffset(kWeaponFields, "GlowColour");
constexpr uint16_t kSubMunitionCount = FieldOffset(kWeaponFields, "SubMunitionCount");
constexpr uint16_t kSubMunitionTypeID = FieldOffset(kWeaponFields, "SubMunitionTypeID");
constexpr uint16_t kSubMunitionAngle = FieldOffset(kWeaponFields, "SubMunitionAngle");
constexpr uint16_t kSubMunitionLimit = FieldOffset(kWeaponFields, "SubMunitionLimit");
constexpr uint16_t kLaunchFrameTime = FieldOffset(kWeaponFields, "LaunchFrameTime");
constexpr uint16_t kThirdFlags = FieldOffset(kWeaponFields, "ThirdFlags");
constexpr uint16_t kChargeAmount = FieldOffset(kWeaponFields, "ChargeAmount");
constexpr uint16_t kHitSparkCount = FieldOffset(kWeaponFields, "HitSparkCount");
constexpr uint16_t kHitSparkLife = FieldOffset(kWeaponFields, "HitSparkLife");
constexpr uint16_t kHitSparkSpeed = FieldOffset(kWeaponFields, "HitSparkSpeed");
constexpr uint16_t kHitSparkColour = FieldOffset(kWeaponFields, "HitSparkColour");
constexpr uint16_t kValue = FieldOffset(kWeaponFields, "Value");
constexpr uint16_t kMountSet = FieldOffset(kWeaponFields, "MountSet");
constexpr uint16_t kBurstCount = FieldOffset(kWeaponFields, "BurstCount");
constexpr uint16_t kBurstReloadTime = FieldOffset(kWeaponFields, "BurstReloadTime");
constexpr uint16_t kJammingVulnerabilities = FieldOffset(kWeaponFields, "JammingVulnerabilities");
constexpr uint16_t kFourthFlags = FieldOffset(kWeaponFields, "FourthFlags");
constexpr uint16_t kDurability = FieldOffset(kWeaponFields, "Durability");
constexpr uint16_t kTurnRate = FieldOffset(kWeaponFields, "TurnRate");
constexpr uint16_t kAmmunitionPerLauncher = FieldOffset(kWeaponFields, "AmmunitionPerLauncher");
constexpr uint16_t kSegmentDensity = FieldOffset(kWeaponFields, "SegmentDensity");
constexpr uint16_t kBeamJitter = FieldOffset(kWeaponFields, "BeamJitter");
constexpr uint16_t kChargeColour = FieldOffset(kWeaponFields, "ChargeColour");

bool IsBeam(int16_t guidance) { return guidance == 0 || guidance == 3 || guidance == 10; }

// The 32-bit colour straight to 5:5:5, each 8-bit channel shifted right by 3.
uint16_t Direct555(uint32_t rgb)
{
    return static_cast<uint16_t>(((rgb >> 19) & 0x1F) << 10 | ((rgb >> 11) & 0x1F) << 5 | ((rgb >> 3) & 0x1F));
}

// Beam and glow colours as pixels of the screen depth.
void ConvertBeamColours(WeaponType& w, uint32_t beam, uint32_t glow)
{
    if (LoadScreenSize.depth == 8) {
        w.colors[0] = ColorTo555(w.beamColour);
        const RecordColor half{static_cast<uint16_t>(((glow >> 16) & 0xFF) * 128),
                               static_cast<uint16_t>(((glow >> 8) & 0xFF) * 128), static_cast<uint16_t>((glow & 0xFF) * 128)};
        w.colors[1] = ColorTo555(half);
    } else {
        w.colors[0] = Direct555(beam);
        w.colors[1] = Direct555(glow);
    }
}

// Eight shades of the particle colour, each a random 0.60..1.40 of it; a
// brightened channel is held at full so it cannot spill into its neighbour.
void MakeParticleShades(WeaponType& w)
{
    auto scaled = [](uint16_t channel, float f) {
        return static_cast<uint16_t>(std::min(static_cast<float>(channel) * f, 65535.0f));
    };
    for (auto& shade : w.particleShades) {
        const float f = static_cast<float>(RandomInt(81) + 60) / 100.0f;
        const RecordColor c{scaled(w.particleColour.red, f), scaled(w.particleColour.green, f),
                            scaled(w.particleColour.blue, f)};
        shade.color = ColorTo555(c);
        shade.speed = static_cast<float>(w.particleSpeed) / 100.0f * f;
    }
}

void LoadWeapon(int16_t index, const uint8_t* data, const uint8_t* name)
{
    WeaponType& w = Weapons[index];
    const int16_t id = RecordID(index);
    CopyName(WeaponNames[index], name, kLabelSize - 1);
    const uint8_t* label = WeaponNames[index];
    w.reloadTime = RecordS16(data, kReloadTime);
    w.lifetime = RecordS16(data, kLifetime);
    w.armourDamage = RecordS16(data, kArmourDamage);
    w.shieldDamage = RecordS16(data, kShieldDamage);
    w.guidance = RecordS16(data, kGuidance);
    w.speed = static_cast<float>(RecordS16(data, kSpeed)) / 100.0f;
    w.ammunitionCode = RecordS16(data, kAmmunitionCode);
    w.shotGraphic = RecordS16(data, kShotGraphic);
    w.inaccuracy = RecordS16(data, kInaccuracy);
    if (w.inaccuracy == -1) w.inaccuracy = 0;
    w.sound = RecordS16(data, kSound);
    w.impact = RecordS16(data, kImpact);
    w.explosionType = RecordS16(data, kExplosionType);
    if (w.explosionType >= kExplosionTypeCount) {
        RecordWarning(label, id, "has explosion type %d outside 0..%d\n", w.explosionType, kExplosionTypeCount - 1);
        w.explosionType = -1;
    }
    w.proximityRadius = RecordS16(data, kProximityRadius);
    w.blastRadius = RecordS16(data, kBlastRadius);
    w.firstFlags = RecordU16(data, kFirstFlags);
    w.secondFlags = RecordU16(data, kSecondFlags);
    if (w.guidance == 2) {
        w.guidance = 1;
        w.secondFlags = 12542;
    }
    w.smokeGraphic = RecordS16(data, kSmokeGraphic);
    if (static_cast<uint16_t>(w.smokeGraphic) > 7) w.smokeGraphic = 0;
    w.period = RecordS16(data, kPeriod);
    w.particleCount = RecordS16(data, kParticleCount);
    w.particleSpeed = RecordS16(data, kParticleSpeed);
    w.particleLifeMinimum = RecordS16(data, kParticleLifeMinimum);
    w.particleLifeMaximum = RecordS16(data, kParticleLifeMaximum);
    w.particleColour = ColorFromResource(RecordU32(data, kParticleColour));
    w.segmentDensity = RecordS16(data, kSegmentDensity);
    if (w.segmentDensity > 0 && w.segmentDensity < 2) w.segmentDensity = 2;
    w.beamLength = RecordS16(data, kBeamLength);
    w.beamWidth = RecordS16(data, kBeamWidth);
    w.glowStep = RecordS16(data, kGlowStep);
    w.beamJitter = RecordS16(data, kBeamJitter);
    if (w.glowStep <= 0 && w.beamLength > 0) w.glowStep = 16;
    if (w.segmentDensity > 0) {
        w.beamWidth = std::max<int16_t>(w.beamWidth, 1);
        w.glowStep = 0;
        w.beamJitter = std::max<int16_t>(w.beamJitter, 1);
    }
    const uint32_t beam = RecordU32(data, kBeamColour);
    const uint32_t glow = RecordU32(data, kGlowColour);
    w.beamColour = ColorFromResource(beam);
    w.glowColour = ColorFromResource(glow);
    w.colors[0] = w.colors[1] = 0;
    if (IsBeam(w.guidance)) ConvertBeamColours(w, beam, glow);
    const int16_t subTypeId = RecordS16(data, kSubMunitionTypeID);
    w.subMunitionType = subTypeId >= kFirstRecordID && subTypeId < kFirstRecordID + kWeaponCount
                    ? static_cast<int16_t>(subTypeId - kFirstRecordID)
                    : int16_t{-1};
    w.subMunitionCount = RecordS16(data, kSubMunitionCount);
    if (w.subMunitionCount < 1 || w.subMunitionType < 0) w.subMunitionCount = 0;
    w.subMunitionAngle = RecordS16(data, kSubMunitionAngle);
    if (w.subMunitionAngle == -1) w.subMunitionAngle = 0;
    w.subMunitionLimit = RecordS16(data, kSubMunitionLimit);
    w.launchFrameTime = RecordS16(data, kLaunchFrameTime);
    w.thirdFlags = RecordU16(data, kThirdFlags);
    w.chargeAmount = RecordS16(data, kChargeAmount);
    w.hitSparkCount = RecordS16(data, kHitSparkCount);
    w.hitSparkLife = RecordS16(data, kHitSparkLife);
    if (LoadScreenSize.depth == 8) w.hitSparkLife = static_cast<int16_t>(w.hitSparkLife / 2);
    w.hitSparkSpeed = static_cast<float>(RecordS16(data, kHitSparkSpeed)) * 0.01f;
    w.colors[2] = ColorTo555(ColorFromResource(RecordU32(data, kHitSparkColour)));
    w.value = RecordS16(data, kValue);
    w.mountSet = RecordS16(data, kMountSet);
    w.burstCount = RecordS16(data, kBurstCount);
    if (w.burstCount < 1) w.burstCount = -1;
    w.burstReloadTime = RecordS16(data, kBurstReloadTime);
    for (int i = 0; i < 4; ++i) w.jammingVulnerabilities[i] = std::clamp<int16_t>(RecordS16(data, kJammingVulnerabilities + 2 * i), 0, 100);
    w.fourthFlags = RecordU16(data, kFourthFlags);
    w.durability = RecordS16(data, kDurability);
    w.turnRate = static_cast<float>(RecordS16(data, kTurnRate)) * 0.1f;
    w.ammunitionPerLauncher = RecordS16(data, kAmmunitionPerLauncher);
    const uint32_t charge = RecordU32(data, kChargeColour);
    const RecordColor chargeColour = charge == 0 ? RecordColor{0x0200, 0x0200, 0xFFFF} : ColorFromResource(charge);
    w.colors[3] = ColorTo555(chargeColour);
    MakeParticleShades(w);
}

void MissingWeapon(int16_t index)
{
    Weapons[index].guidance = kMissingGuidance;
    std::fill(Weapons[index].colors, Weapons[index].colors + 4, uint16_t{0});
}

// How far a shot and its chain of sub-munitions reach; a chain that comes
// back to a weapon already walked ends there.
float ShotRange(int16_t weapon)
{
    std::bitset<kWeaponCount> walked;
    float range = 0.0f;
    int16_t p = weapon;
    for (;;) {
        const WeaponType& w = Weapons[p];
        walked.set(static_cast<size_t>(p));
        range += static_cast<float>(w.lifetime) * w.speed;
        if (w.subMunitionCount <= 0 || w.subMunitionType < 0) break;
        if (w.subMunitionType == p) {
            if (w.subMunitionLimit > 0) range += static_cast<float>(w.subMunitionLimit) * w.speed * static_cast<float>(w.lifetime);
            break;
        }
        if (walked.test(static_cast<size_t>(w.subMunitionType))) break;
        p = w.subMunitionType;
    }
    return range;
}

void DeriveRanges()
{
    for (int16_t i = 0; i < kWeaponCount; ++i) {
        WeaponType& w = Weapons[i];
        if (IsBeam(w.guidance)) {
            w.range = w.beamLength;
        } else if (w.guidance == -1 || w.guidance == 1 || w.guidance == 4 || (w.guidance >= 6 && w.guidance <= 9)) {
            w.range = ShotRange(i);
        } else {
            w.range = 0.0f;
        }
    }
}

bool UsesOwnAmmo(int16_t weapon) { return Weapons[weapon].ammunitionCode == weapon; }
bool IsWeaponIndex(int16_t value) { return value >= 0 && value < kWeaponCount; }

// Ammunition drawn from another weapon, and outfits that grant ammunition,
// must point at a weapon that uses its own.
void CheckAmmunition()
{
    for (int16_t i = 0; i < kWeaponCount; ++i) {
        const WeaponType& w = Weapons[i];
        if (!WeaponExists(i) || !IsWeaponIndex(w.ammunitionCode) || w.guidance == kFighterBay) continue;
        if (!UsesOwnAmmo(w.ammunitionCode) || Weapons[w.ammunitionCode].guidance == kFighterBay) {
            LoadWarning("weapon %d probably shouldn't draw ammo from weapon %d\n", RecordID(i), RecordID(w.ammunitionCode));
        }
    }
    for (int16_t i = 0; i < kOutfitCount; ++i) {
        if (!OutfitExists(i)) continue;
        for (int m = 0; m < 4; ++m) {
            if (Outfits[i].modifierKind[m] != 3) continue;
            const int16_t v = Outfits[i].modifierValue[m];
            if (!WeaponExists(v)) {
                LoadWarning("outfit item %d grants ammo to nonexisent weapon\n", RecordID(i));
            } else if (Weapons[v].guidance != kFighterBay && !UsesOwnAmmo(v)) {
                LoadWarning("outfit item %d grants ammo to weapon %d%s", RecordID(i), RecordID(v),
                            IsWeaponIndex(Weapons[v].ammunitionCode) ? ", which doesn't use its own ammo\n"
                                                               : ", which doesn't use ammo\n");
            }
        }
    }
}

}  // namespace

bool WeaponExists(int16_t index)
{
    return index >= 0 && index < kWeaponCount && Weapons[index].guidance != kMissingGuidance;
}

void LoadWeapons()
{
    LoadRecordsOfType({kResTypeWeap, kWeaponCount, kWeaponLayout.size, true, nullptr, LoadWeapon, MissingWeapon});
    DeriveRanges();
    CheckAmmunition();
}
