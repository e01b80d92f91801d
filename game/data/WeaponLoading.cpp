// Weapons (wëap): the record rules, colour conversions and particle shades,
// then over all weapons the derived ranges and the ammunition checks.
#include <algorithm>
#include <bitset>
#include <cstdint>

#include "game/data/PilotStateHooks.h"
#include "game/data/RecordTexts.h"
#include "game/data/UniverseLoading.h"
#include "toolbox/RecordFieldsOutfit.h"
#include "platform/Forbidden.h"

// Kept apart from the WeaponType records under the same index; LoadWeapon fills it and uses the
// shortened name in its warnings.
uint8_t WeaponNames[kWeaponCount][kLabelSize];

namespace {

// The guidance field doubles as the mark of an empty record: MissingWeapon writes this value and
// WeaponExists tests for it.
constexpr int16_t kMissingGuidance = -9999;

constexpr uint16_t kReloadTime = FieldOffset(kWeaponFields, "reloadTime");
constexpr uint16_t kLifetime = FieldOffset(kWeaponFields, "lifetime");
constexpr uint16_t kArmourDamage = FieldOffset(kWeaponFields, "armourDamage");
constexpr uint16_t kShieldDamage = FieldOffset(kWeaponFields, "shieldDamage");
constexpr uint16_t kGuidance = FieldOffset(kWeaponFields, "guidance");
constexpr uint16_t kSpeed = FieldOffset(kWeaponFields, "speed");
constexpr uint16_t kAmmoType = FieldOffset(kWeaponFields, "ammoType");
constexpr uint16_t kGraphic = FieldOffset(kWeaponFields, "graphic");
constexpr uint16_t kInaccuracy = FieldOffset(kWeaponFields, "inaccuracy");
constexpr uint16_t kSound = FieldOffset(kWeaponFields, "sound");
constexpr uint16_t kRecoil = FieldOffset(kWeaponFields, "recoil");
constexpr uint16_t kExplosionType = FieldOffset(kWeaponFields, "explosionType");
constexpr uint16_t kSafetyDistance = FieldOffset(kWeaponFields, "safetyDistance");
constexpr uint16_t kBlastRadius = FieldOffset(kWeaponFields, "blastRadius");
constexpr uint16_t kFlags = FieldOffset(kWeaponFields, "flags");
constexpr uint16_t kFlags2 = FieldOffset(kWeaponFields, "flags2");
constexpr uint16_t kSmokeGraphic = FieldOffset(kWeaponFields, "smokeGraphic");
constexpr uint16_t kPeriod = FieldOffset(kWeaponFields, "period");
constexpr uint16_t kParticleCount = FieldOffset(kWeaponFields, "particleCount");
constexpr uint16_t kParticleSpeed = FieldOffset(kWeaponFields, "particleSpeed");
constexpr uint16_t kParticleLifeMin = FieldOffset(kWeaponFields, "particleLifeMin");
constexpr uint16_t kParticleLifeMax = FieldOffset(kWeaponFields, "particleLifeMax");
constexpr uint16_t kParticleColor = FieldOffset(kWeaponFields, "particleColor");
constexpr uint16_t kBeamLength = FieldOffset(kWeaponFields, "beamLength");
constexpr uint16_t kBeamWidth = FieldOffset(kWeaponFields, "beamWidth");
constexpr uint16_t kGlowStep = FieldOffset(kWeaponFields, "glowStep");
constexpr uint16_t kBeamColor = FieldOffset(kWeaponFields, "beamColor");
constexpr uint16_t kGlowColor = FieldOffset(kWeaponFields, "glowColor");
constexpr uint16_t kSubCount = FieldOffset(kWeaponFields, "subCount");
constexpr uint16_t kSubType = FieldOffset(kWeaponFields, "subType");
constexpr uint16_t kSubAngle = FieldOffset(kWeaponFields, "subAngle");
constexpr uint16_t kSubLimit = FieldOffset(kWeaponFields, "subLimit");
constexpr uint16_t kLaunchFrameTime = FieldOffset(kWeaponFields, "launchFrameTime");
constexpr uint16_t kFlags3 = FieldOffset(kWeaponFields, "flags3");
constexpr uint16_t kChargePerHit = FieldOffset(kWeaponFields, "chargePerHit");
constexpr uint16_t kHitSparkCount = FieldOffset(kWeaponFields, "hitSparkCount");
constexpr uint16_t kHitSparkLife = FieldOffset(kWeaponFields, "hitSparkLife");
constexpr uint16_t kHitSparkSpeed = FieldOffset(kWeaponFields, "hitSparkSpeed");
constexpr uint16_t kHitSparkColor = FieldOffset(kWeaponFields, "hitSparkColor");
constexpr uint16_t kValue = FieldOffset(kWeaponFields, "value");
constexpr uint16_t kMountKind = FieldOffset(kWeaponFields, "mountKind");
constexpr uint16_t kBurstCount = FieldOffset(kWeaponFields, "burstCount");
constexpr uint16_t kBurstReload = FieldOffset(kWeaponFields, "burstReload");
constexpr uint16_t kJamming = FieldOffset(kWeaponFields, "jamming");
constexpr uint16_t kFlags4 = FieldOffset(kWeaponFields, "flags4");
constexpr uint16_t kDurability = FieldOffset(kWeaponFields, "durability");
constexpr uint16_t kTurnRate = FieldOffset(kWeaponFields, "turnRate");
constexpr uint16_t kAmmoPerLauncher = FieldOffset(kWeaponFields, "ammoPerLauncher");
constexpr uint16_t kSegmentDensity = FieldOffset(kWeaponFields, "segmentDensity");
constexpr uint16_t kBeamJitter = FieldOffset(kWeaponFields, "beamJitter");
constexpr uint16_t kChargeColor = FieldOffset(kWeaponFields, "chargeColor");

// Decides two things that must agree: which weapons get beam colours while loading, and which take
// their range from the beam length afterwards.
bool IsBeam(int16_t guidance) { return guidance == 0 || guidance == 3 || guidance == 10; }

// The 32-bit colour straight to 5:5:5, each 8-bit channel shifted right by 3.
uint16_t Direct555(uint32_t rgb)
{
    // Shifting by 19, 11 and 3 drops each channel's low three bits and moves it to the bottom.
    // 0x00FF8040 gives 31, 16 and 8, packed as 0x7E08.
    return static_cast<uint16_t>(((rgb >> 19) & 0x1F) << 10 | ((rgb >> 11) & 0x1F) << 5 | ((rgb >> 3) & 0x1F));
}

// Beam and glow colours as pixels of the screen depth.
void ConvertBeamColours(WeaponType& w, uint32_t beam, uint32_t glow)
{
    // The 8-bit path reads the stored beamColor, so LoadWeapon must set that before calling; the
    // other path works on the raw resource values.
    if (LoadScreenSize.depth == 8) {
        w.colors[0] = ColorTo555(w.beamColor);
        // Multiplying by 128 where ColorFromResource uses 256 halves the glow: a full byte of 255
        // becomes 32640, which is 15 of 31 after conversion.
        const RecordColor half{static_cast<uint16_t>(((glow >> 16) & 0xFF) * 128),
                               static_cast<uint16_t>(((glow >> 8) & 0xFF) * 128),
                               static_cast<uint16_t>((glow & 0xFF) * 128)};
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
    // The limit is applied while the value is still a float. A channel of 65280 times 1.40 is
    // 91392, which does not fit 16 bits.
    auto scaled = [](uint16_t channel, float f) {
        return static_cast<uint16_t>(std::min(static_cast<float>(channel) * f, 65535.0f));
    };
    for (auto& shade : w.particleShades) {
        // One factor per shade serves all three channels and the speed, so the hue roughly holds
        // and brighter particles fly faster. With a particleSpeed of 200 and a factor of 1.20 the
        // speed is 2.4.
        const float f = static_cast<float>(GetPilotStateHooks().randomInt(81) + 60) / 100.0f;
        const RecordColor c{scaled(w.particleColor.red, f), scaled(w.particleColor.green, f),
                            scaled(w.particleColor.blue, f)};
        shade.color = ColorTo555(c);
        shade.speed = static_cast<float>(w.particleSpeed) / 100.0f * f;
    }
}

// Fills one record from its own data only. Nothing here may look at another weapon, since those
// with higher indexes are not loaded yet; the work that does is left to DeriveRanges and
// CheckAmmunition.
void LoadWeapon(int16_t index, const uint8_t* data, const uint8_t* name)
{
    WeaponType& w = Weapons[index];
    const int16_t id = RecordID(index);
    // The name is copied first because the explosion warning below prints the stored label. One
    // byte of kLabelSize is taken by the length.
    CopyName(WeaponNames[index], name, kLabelSize - 1);
    const uint8_t* label = WeaponNames[index];
    w.reloadTime = RecordS16(data, kReloadTime);
    w.lifetime = RecordS16(data, kLifetime);
    w.armourDamage = RecordS16(data, kArmourDamage);
    w.shieldDamage = RecordS16(data, kShieldDamage);
    w.guidance = RecordS16(data, kGuidance);
    // The record holds hundredths: 450 becomes 4.5. Turn rate and hit spark speed below are scaled
    // in the same way, by tenths and hundredths.
    w.speed = static_cast<float>(RecordS16(data, kSpeed)) / 100.0f;
    w.ammoType = RecordS16(data, kAmmoType);
    w.graphic = RecordS16(data, kGraphic);
    w.inaccuracy = RecordS16(data, kInaccuracy);
    // In this field and in subAngle, -1 is read as 0; other negative values are kept.
    if (w.inaccuracy == -1) w.inaccuracy = 0;
    w.sound = RecordS16(data, kSound);
    w.recoil = RecordS16(data, kRecoil);
    w.explosionType = RecordS16(data, kExplosionType);
    // An index at or past the end of the table is replaced by -1, so later code does not index
    // explosion types beyond it.
    if (w.explosionType >= kExplosionTypeCount) {
        RecordWarning(label, id, "has explosion type %d outside 0..%d\n", w.explosionType, kExplosionTypeCount - 1);
        w.explosionType = -1;
    }
    w.safetyDistance = RecordS16(data, kSafetyDistance);
    w.blastRadius = RecordS16(data, kBlastRadius);
    w.flags = RecordU16(data, kFlags);
    w.flags2 = RecordU16(data, kFlags2);
    // Guidance 2 is turned into 1, and the whole flags2 word is replaced, not added to, so this
    // has to follow the read of flags2. The beam test and DeriveRanges see the weapon as guidance
    // 1 and treat it as a shot.
    if (w.guidance == 2) {
        w.guidance = 1;
        w.flags2 = 12542;
    }
    w.smokeGraphic = RecordS16(data, kSmokeGraphic);
    // The unsigned cast lets one comparison catch both ends: -1 becomes 65535 and falls back to 0
    // just as 8 does.
    if (static_cast<uint16_t>(w.smokeGraphic) > 7) w.smokeGraphic = 0;
    w.period = RecordS16(data, kPeriod);
    w.particleCount = RecordS16(data, kParticleCount);
    w.particleSpeed = RecordS16(data, kParticleSpeed);
    w.particleLifeMin = RecordS16(data, kParticleLifeMin);
    w.particleLifeMax = RecordS16(data, kParticleLifeMax);
    w.particleColor = ColorFromResource(RecordU32(data, kParticleColor));
    w.segmentDensity = RecordS16(data, kSegmentDensity);
    // The only whole number this catches is 1, raised to 2. Zero and negative values stay and mean
    // that the segment rules below do not apply.
    if (w.segmentDensity > 0 && w.segmentDensity < 2) w.segmentDensity = 2;
    w.beamLength = RecordS16(data, kBeamLength);
    w.beamWidth = RecordS16(data, kBeamWidth);
    w.glowStep = RecordS16(data, kGlowStep);
    w.beamJitter = RecordS16(data, kBeamJitter);
    if (w.glowStep <= 0 && w.beamLength > 0) w.glowStep = 16;
    // Must follow the default of 16 above, because a segmented beam ends with a glow step of 0
    // whatever its length. Width and jitter are raised to at least 1.
    if (w.segmentDensity > 0) {
        w.beamWidth = std::max<int16_t>(w.beamWidth, 1);
        w.glowStep = 0;
        w.beamJitter = std::max<int16_t>(w.beamJitter, 1);
    }
    const uint32_t beam = RecordU32(data, kBeamColor);
    const uint32_t glow = RecordU32(data, kGlowColor);
    w.beamColor = ColorFromResource(beam);
    w.glowColor = ColorFromResource(glow);
    // Cleared first, so a weapon that is no beam holds 0 in both entries instead of values from an
    // earlier load.
    w.colors[0] = w.colors[1] = 0;
    if (IsBeam(w.guidance)) ConvertBeamColours(w, beam, glow);
    const int16_t subTypeId = RecordS16(data, kSubType);
    // Does the range check of ReferenceIndex without its warning: an ID outside the weapon table
    // quietly becomes -1.
    w.subType = subTypeId >= kFirstRecordID && subTypeId < kFirstRecordID + kWeaponCount
                    ? static_cast<int16_t>(subTypeId - kFirstRecordID)
                    : int16_t{-1};
    w.subCount = RecordS16(data, kSubCount);
    // Needs subType already converted. After this a positive count guarantees a valid subType,
    // which ShotRange relies on when it follows the chain.
    if (w.subCount < 1 || w.subType < 0) w.subCount = 0;
    w.subAngle = RecordS16(data, kSubAngle);
    if (w.subAngle == -1) w.subAngle = 0;
    w.subLimit = RecordS16(data, kSubLimit);
    w.launchFrameTime = RecordS16(data, kLaunchFrameTime);
    w.flags3 = RecordU16(data, kFlags3);
    w.chargePerHit = RecordS16(data, kChargePerHit);
    w.hitSparkCount = RecordS16(data, kHitSparkCount);
    w.hitSparkLife = RecordS16(data, kHitSparkLife);
    // Whole-number halving for 8-bit screens: a life of 15 becomes 7, and 1 becomes 0.
    if (LoadScreenSize.depth == 8) w.hitSparkLife = static_cast<int16_t>(w.hitSparkLife / 2);
    w.hitSparkSpeed = static_cast<float>(RecordS16(data, kHitSparkSpeed)) * 0.01f;
    w.colors[2] = ColorTo555(ColorFromResource(RecordU32(data, kHitSparkColor)));
    w.value = RecordS16(data, kValue);
    w.mountKind = RecordS16(data, kMountKind);
    w.burstCount = RecordS16(data, kBurstCount);
    // Zero and all negative counts are folded into -1, so a stored burst count is either -1 or at
    // least 1.
    if (w.burstCount < 1) w.burstCount = -1;
    w.burstReload = RecordS16(data, kBurstReload);
    // Each of the four values is held to 0..100: 150 is stored as 100 and -1 as 0.
    for (int i = 0; i < 4; ++i) w.jamming[i] = std::clamp<int16_t>(RecordS16(data, kJamming + 2 * i), 0, 100);
    w.flags4 = RecordU16(data, kFlags4);
    w.durability = RecordS16(data, kDurability);
    w.turnRate = static_cast<float>(RecordS16(data, kTurnRate)) * 0.1f;
    w.ammoPerLauncher = RecordS16(data, kAmmoPerLauncher);
    const uint32_t charge = RecordU32(data, kChargeColor);
    // A colour of 0 selects the built-in blue, so a record cannot ask for pure black here.
    const RecordColor chargeColour = charge == 0 ? RecordColor{0x0200, 0x0200, 0xFFFF} : ColorFromResource(charge);
    w.colors[3] = ColorTo555(chargeColour);
    // Comes after particleColor and particleSpeed are set, since the shades are computed from
    // both.
    MakeParticleShades(w);
}

void MissingWeapon(int16_t index)
{
    Weapons[index].guidance = kMissingGuidance;
    // Only the guidance and the colours are reset; the guidance alone is what makes the record
    // count as missing.
    std::fill(Weapons[index].colors, Weapons[index].colors + 4, uint16_t{0});
}

// How far a shot and its chain of sub-munitions reach; a chain that comes
// back to a weapon already walked ends there.
float ShotRange(int16_t weapon)
{
    // Each turn marks one more weapon, so the walk takes at most kWeaponCount turns. If A releases
    // B and B releases A, the range is that of A plus that of B.
    std::bitset<kWeaponCount> walked;
    float range = 0.0f;
    int16_t p = weapon;
    for (;;) {
        const WeaponType& w = Weapons[p];
        walked.set(static_cast<size_t>(p));
        // Lifetime times speed is the distance one stage covers: 30 at speed 4.0 adds 120.
        range += static_cast<float>(w.lifetime) * w.speed;
        if (w.subCount <= 0 || w.subType < 0) break;
        if (w.subType == p) {
            // A weapon that releases itself is reckoned in one step: with lifetime 30, speed 4.0
            // and subLimit 2, the 120 already added grows by 240 to 360. Without a positive limit
            // only the first stage counts.
            if (w.subLimit > 0) range += static_cast<float>(w.subLimit) * w.speed * static_cast<float>(w.lifetime);
            break;
        }
        if (walked.test(static_cast<size_t>(w.subType))) break;
        p = w.subType;
    }
    return range;
}

// Runs after all records are read, because a chain may lead to a higher index. It covers the whole
// table, and a missing weapon falls into the last branch with range 0.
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

// Assumes a valid index; the callers below test it with IsWeaponIndex or WeaponExists first.
bool UsesOwnAmmo(int16_t weapon) { return Weapons[weapon].ammoType == weapon; }
bool IsWeaponIndex(int16_t value) { return value >= 0 && value < kWeaponCount; }

// Ammunition drawn from another weapon, and outfits that grant ammunition,
// must point at a weapon that uses its own.
void CheckAmmunition()
{
    // Both passes only report and change nothing, so a weapon or outfit that is warned about keeps
    // its values.
    for (int16_t i = 0; i < kWeaponCount; ++i) {
        const WeaponType& w = Weapons[i];
        // Weapons are passed over when they are missing, when their ammoType names no weapon, or
        // when they are fighter bays. The rest have an ammoType that can index the table.
        if (!WeaponExists(i) || !IsWeaponIndex(w.ammoType) || w.guidance == kFighterBay) continue;
        // A weapon that draws on itself passes. If A draws on B and B on C, A is reported because
        // B does not use its own supply; a fighter bay as the source is reported too.
        if (!UsesOwnAmmo(w.ammoType) || Weapons[w.ammoType].guidance == kFighterBay) {
            LoadWarning("weapon %d probably shouldn't draw ammo from weapon %d\n", RecordID(i), RecordID(w.ammoType));
        }
    }
    for (int16_t i = 0; i < kOutfitCount; ++i) {
        if (!OutfitExists(i)) continue;
        for (int m = 0; m < 4; ++m) {
            // Modifier type 3 is the ammunition grant, and its value is used as a weapon index,
            // not as a resource ID.
            if (Outfits[i].modifierType[m] != 3) continue;
            const int16_t v = Outfits[i].modifierValue[m];
            // Also rejects values outside the table, so the branch after it can index Weapons with
            // v.
            if (!WeaponExists(v)) {
                LoadWarning("outfit item %d grants ammo to nonexisent weapon\n", RecordID(i));
            } else if (Weapons[v].guidance != kFighterBay && !UsesOwnAmmo(v)) {
                // The format has no line end of its own, since both endings bring one. The choice
                // tells a weapon fed from another one's supply from a weapon whose ammoType names
                // none.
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
    // The range tests come first, so any 16-bit value may be asked about without reading outside
    // the table.
    return index >= 0 && index < kWeaponCount && Weapons[index].guidance != kMissingGuidance;
}

void LoadWeapons()
{
    // The three calls must stay in this order: ranges and ammunition checks follow references
    // between weapons and need the full table. The outfits must be loaded before this as well, or
    // the second pass of CheckAmmunition has nothing to look at.
    LoadRecordsOfType({kResTypeWeap, kWeaponCount, kWeaponLayout.size, true, nullptr, LoadWeapon, MissingWeapon});
    DeriveRanges();
    CheckAmmunition();
}
