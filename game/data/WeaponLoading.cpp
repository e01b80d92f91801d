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

constexpr uint16_t kReload = FieldOffset(kWeaponFields, "ReloadTime");
constexpr uint16_t kLifetime = FieldOffset(kWeaponFields, "Lifetime");
constexpr uint16_t kArmourDamage = FieldOffset(kWeaponFields, "ArmourDamage");
constexpr uint16_t kShieldDamage = FieldOffset(kWeaponFields, "ShieldDamage");
constexpr uint16_t kGuidance = FieldOffset(kWeaponFields, "Guidance");
constexpr uint16_t kSpeed = FieldOffset(kWeaponFields, "Speed");
constexpr uint16_t kAmmo = FieldOffset(kWeaponFields, "AmmunitionCode");
constexpr uint16_t kGraphic = FieldOffset(kWeaponFields, "ShotGraphic");
constexpr uint16_t kInaccuracy = FieldOffset(kWeaponFields, "Inaccuracy");
constexpr uint16_t kSound = FieldOffset(kWeaponFields, "Sound");
constexpr uint16_t kImpact = FieldOffset(kWeaponFields, "Impact");
constexpr uint16_t kExplosion = FieldOffset(kWeaponFields, "ExplosionType");
constexpr uint16_t kProximity = FieldOffset(kWeaponFields, "ProximityRadius");
constexpr uint16_t kBlast = FieldOffset(kWeaponFields, "BlastRadius");
constexpr uint16_t kFlags1 = FieldOffset(kWeaponFields, "FirstFlags");
constexpr uint16_t kFlags2 = FieldOffset(kWeaponFields, "SecondFlags");
constexpr uint16_t kSmoke = FieldOffset(kWeaponFields, "SmokeGraphic");
constexpr uint16_t kPeriod = FieldOffset(kWeaponFields, "Period");
constexpr uint16_t kParticleCount = FieldOffset(kWeaponFields, "ParticleCount");
constexpr uint16_t kParticleSpeed = FieldOffset(kWeaponFields, "ParticleSpeed");
constexpr uint16_t kParticleLifeMin = FieldOffset(kWeaponFields, "ParticleLifeMinimum");
constexpr uint16_t kParticleLifeMax = FieldOffset(kWeaponFields, "ParticleLifeMaximum");
constexpr uint16_t kParticleColour = FieldOffset(kWeaponFields, "ParticleColour");
constexpr uint16_t kBeamLength = FieldOffset(kWeaponFields, "BeamLength");
constexpr uint16_t kBeamWidth = FieldOffset(kWeaponFields, "BeamWidth");
constexpr uint16_t kGlowStep = FieldOffset(kWeaponFields, "GlowStep");
constexpr uint16_t kBeamColour = FieldOffset(kWeaponFields, "BeamColour");
constexpr uint16_t kGlowColour = FieldOffset(kWeaponFields, "GlowColour");
constexpr uint16_t kSubCount = FieldOffset(kWeaponFields, "SubMunitionCount");
constexpr uint16_t kSubType = FieldOffset(kWeaponFields, "SubMunitionTypeID");
constexpr uint16_t kSubAngle = FieldOffset(kWeaponFields, "SubMunitionAngle");
constexpr uint16_t kSubLimit = FieldOffset(kWeaponFields, "SubMunitionLimit");
constexpr uint16_t kLaunchFrame = FieldOffset(kWeaponFields, "LaunchFrameTime");
constexpr uint16_t kFlags3 = FieldOffset(kWeaponFields, "ThirdFlags");
constexpr uint16_t kCharge = FieldOffset(kWeaponFields, "ChargeAmount");
constexpr uint16_t kSparkCount = FieldOffset(kWeaponFields, "HitSparkCount");
constexpr uint16_t kSparkLife = FieldOffset(kWeaponFields, "HitSparkLife");
constexpr uint16_t kSparkSpeed = FieldOffset(kWeaponFields, "HitSparkSpeed");
constexpr uint16_t kSparkColour = FieldOffset(kWeaponFields, "HitSparkColour");
constexpr uint16_t kValue = FieldOffset(kWeaponFields, "Value");
constexpr uint16_t kMountSet = FieldOffset(kWeaponFields, "MountSet");
constexpr uint16_t kBurstCount = FieldOffset(kWeaponFields, "BurstCount");
constexpr uint16_t kBurstReload = FieldOffset(kWeaponFields, "BurstReloadTime");
constexpr uint16_t kJamming = FieldOffset(kWeaponFields, "JammingVulnerabilities");
constexpr uint16_t kFlags4 = FieldOffset(kWeaponFields, "FourthFlags");
constexpr uint16_t kDurability = FieldOffset(kWeaponFields, "Durability");
constexpr uint16_t kTurnRate = FieldOffset(kWeaponFields, "TurnRate");
constexpr uint16_t kAmmoPerLauncher = FieldOffset(kWeaponFields, "AmmunitionPerLauncher");
constexpr uint16_t kDensity = FieldOffset(kWeaponFields, "SegmentDensity");
constexpr uint16_t kJitter = FieldOffset(kWeaponFields, "BeamJitter");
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
        w.colors[0] = ColorTo555(w.beamColor);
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
        const RecordColor c{scaled(w.particleColor.red, f), scaled(w.particleColor.green, f),
                            scaled(w.particleColor.blue, f)};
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
    w.reloadTime = RecordS16(data, kReload);
    w.lifetime = RecordS16(data, kLifetime);
    w.armourDamage = RecordS16(data, kArmourDamage);
    w.shieldDamage = RecordS16(data, kShieldDamage);
    w.guidance = RecordS16(data, kGuidance);
    w.speed = static_cast<float>(RecordS16(data, kSpeed)) / 100.0f;
    w.ammoType = RecordS16(data, kAmmo);
    w.graphic = RecordS16(data, kGraphic);
    w.inaccuracy = RecordS16(data, kInaccuracy);
    if (w.inaccuracy == -1) w.inaccuracy = 0;
    w.sound = RecordS16(data, kSound);
    w.recoil = RecordS16(data, kImpact);
    w.explosionType = RecordS16(data, kExplosion);
    if (w.explosionType >= kExplosionTypeCount) {
        RecordWarning(label, id, "has explosion type %d outside 0..%d\n", w.explosionType, kExplosionTypeCount - 1);
        w.explosionType = -1;
    }
    w.safetyDistance = RecordS16(data, kProximity);
    w.blastRadius = RecordS16(data, kBlast);
    w.flags = RecordU16(data, kFlags1);
    w.flags2 = RecordU16(data, kFlags2);
    if (w.guidance == 2) {
        w.guidance = 1;
        w.flags2 = 12542;
    }
    w.smokeGraphic = RecordS16(data, kSmoke);
    if (static_cast<uint16_t>(w.smokeGraphic) > 7) w.smokeGraphic = 0;
    w.period = RecordS16(data, kPeriod);
    w.particleCount = RecordS16(data, kParticleCount);
    w.particleSpeed = RecordS16(data, kParticleSpeed);
    w.particleLifeMin = RecordS16(data, kParticleLifeMin);
    w.particleLifeMax = RecordS16(data, kParticleLifeMax);
    w.particleColor = ColorFromResource(RecordU32(data, kParticleColour));
    w.segmentDensity = RecordS16(data, kDensity);
    if (w.segmentDensity > 0 && w.segmentDensity < 2) w.segmentDensity = 2;
    w.beamLength = RecordS16(data, kBeamLength);
    w.beamWidth = RecordS16(data, kBeamWidth);
    w.glowStep = RecordS16(data, kGlowStep);
    w.beamJitter = RecordS16(data, kJitter);
    if (w.glowStep <= 0 && w.beamLength > 0) w.glowStep = 16;
    if (w.segmentDensity > 0) {
        w.beamWidth = std::max<int16_t>(w.beamWidth, 1);
        w.glowStep = 0;
        w.beamJitter = std::max<int16_t>(w.beamJitter, 1);
    }
    const uint32_t beam = RecordU32(data, kBeamColour);
    const uint32_t glow = RecordU32(data, kGlowColour);
    w.beamColor = ColorFromResource(beam);
    w.glowColor = ColorFromResource(glow);
    w.colors[0] = w.colors[1] = 0;
    if (IsBeam(w.guidance)) ConvertBeamColours(w, beam, glow);
    const int16_t subTypeId = RecordS16(data, kSubType);
    w.subType = subTypeId >= kFirstRecordID && subTypeId < kFirstRecordID + kWeaponCount
                    ? static_cast<int16_t>(subTypeId - kFirstRecordID)
                    : int16_t{-1};
    w.subCount = RecordS16(data, kSubCount);
    if (w.subCount < 1 || w.subType < 0) w.subCount = 0;
    w.subAngle = RecordS16(data, kSubAngle);
    if (w.subAngle == -1) w.subAngle = 0;
    w.subLimit = RecordS16(data, kSubLimit);
    w.launchFrameTime = RecordS16(data, kLaunchFrame);
    w.flags3 = RecordU16(data, kFlags3);
    w.chargePerHit = RecordS16(data, kCharge);
    w.hitSparkCount = RecordS16(data, kSparkCount);
    w.hitSparkLife = RecordS16(data, kSparkLife);
    if (LoadScreenSize.depth == 8) w.hitSparkLife = static_cast<int16_t>(w.hitSparkLife / 2);
    w.hitSparkSpeed = static_cast<float>(RecordS16(data, kSparkSpeed)) * 0.01f;
    w.colors[2] = ColorTo555(ColorFromResource(RecordU32(data, kSparkColour)));
    w.value = RecordS16(data, kValue);
    w.mountKind = RecordS16(data, kMountSet);
    w.burstCount = RecordS16(data, kBurstCount);
    if (w.burstCount < 1) w.burstCount = -1;
    w.burstReload = RecordS16(data, kBurstReload);
    for (int i = 0; i < 4; ++i) w.jamming[i] = std::clamp<int16_t>(RecordS16(data, kJamming + 2 * i), 0, 100);
    w.flags4 = RecordU16(data, kFlags4);
    w.durability = RecordS16(data, kDurability);
    w.turnRate = static_cast<float>(RecordS16(data, kTurnRate)) * 0.1f;
    w.ammoPerLauncher = RecordS16(data, kAmmoPerLauncher);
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
        if (w.subCount <= 0 || w.subType < 0) break;
        if (w.subType == p) {
            if (w.subLimit > 0) range += static_cast<float>(w.subLimit) * w.speed * static_cast<float>(w.lifetime);
            break;
        }
        if (walked.test(static_cast<size_t>(w.subType))) break;
        p = w.subType;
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

bool UsesOwnAmmo(int16_t weapon) { return Weapons[weapon].ammoType == weapon; }
bool IsWeaponIndex(int16_t value) { return value >= 0 && value < kWeaponCount; }

// Ammunition drawn from another weapon, and outfits that grant ammunition,
// must point at a weapon that uses its own.
void CheckAmmunition()
{
    for (int16_t i = 0; i < kWeaponCount; ++i) {
        const WeaponType& w = Weapons[i];
        if (!WeaponExists(i) || !IsWeaponIndex(w.ammoType) || w.guidance == kFighterBay) continue;
        if (!UsesOwnAmmo(w.ammoType) || Weapons[w.ammoType].guidance == kFighterBay) {
            LoadWarning("weapon %d probably shouldn't draw ammo from weapon %d\n", RecordID(i), RecordID(w.ammoType));
        }
    }
    for (int16_t i = 0; i < kOutfitCount; ++i) {
        if (!OutfitExists(i)) continue;
        for (int m = 0; m < 4; ++m) {
            if (Outfits[i].modifierType[m] != 3) continue;
            const int16_t v = Outfits[i].modifierValue[m];
            if (!WeaponExists(v)) {
                LoadWarning("outfit item %d grants ammo to nonexisent weapon\n", RecordID(i));
            } else if (Weapons[v].guidance != kFighterBay && !UsesOwnAmmo(v)) {
                LoadWarning("outfit item %d grants ammo to weapon %d%s", RecordID(i), RecordID(v),
                            IsWeaponIndex(Weapons[v].ammoType) ? ", which doesn't use its own ammo\n"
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
