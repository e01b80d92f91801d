// Stellars (spöb): the first type of the load.
#include <algorithm>
#include <cstdint>

#include "game/data/RecordTables.h"
#include "game/data/UniverseLoading.h"
#include "toolbox/RecordFieldsStellar.h"
#include "toolbox/Resources.h"
#include "platform/Forbidden.h"

namespace {

// Equal to kStellarGraphicCount in SpriteTables.h, so a graphic accepted here is also a valid
// index into StellarGraphics.
constexpr int kStellarTypeCount = 256;  // the per-type graphics table
// One less than the array size, because name[0] holds the length and the characters follow it.
constexpr uint8_t kShortNameLength = kShortNameSize - 1;

// Byte offsets into the raw resource record, found by field name at compile time. LoadStellar
// reads through these and never overlays a struct on the data.
constexpr uint16_t kX = FieldOffset(kStellarFields, "x");
constexpr uint16_t kY = FieldOffset(kStellarFields, "y");
constexpr uint16_t kGraphic = FieldOffset(kStellarFields, "graphic");
constexpr uint16_t kFlags = FieldOffset(kStellarFields, "flags");
constexpr uint16_t kTribute = FieldOffset(kStellarFields, "tribute");
constexpr uint16_t kTechLevel = FieldOffset(kStellarFields, "techLevel");
constexpr uint16_t kSpecialTech = FieldOffset(kStellarFields, "specialTech");
constexpr uint16_t kGovernment = FieldOffset(kStellarFields, "government");
constexpr uint16_t kMinLegal = FieldOffset(kStellarFields, "minLegal");
constexpr uint16_t kLandscapePicture = FieldOffset(kStellarFields, "landscapePicture");
constexpr uint16_t kLaunchAngle = FieldOffset(kStellarFields, "launchAngle");
constexpr uint16_t kDefenceDude = FieldOffset(kStellarFields, "defenceDude");
constexpr uint16_t kDefenceSetting = FieldOffset(kStellarFields, "defenceSetting");
constexpr uint16_t kFlags2 = FieldOffset(kStellarFields, "flags2");
constexpr uint16_t kAnimDelay = FieldOffset(kStellarFields, "animDelay");
constexpr uint16_t kFrame0Bias = FieldOffset(kStellarFields, "frame0Bias");
constexpr uint16_t kGateLinks = FieldOffset(kStellarFields, "gateLinks");
constexpr uint16_t kOnDominate = FieldOffset(kStellarFields, "onDominate");
constexpr uint16_t kOnRelease = FieldOffset(kStellarFields, "onRelease");
constexpr uint16_t kLandingFee = FieldOffset(kStellarFields, "landingFee");
constexpr uint16_t kGravity = FieldOffset(kStellarFields, "gravity");
constexpr uint16_t kWeapon = FieldOffset(kStellarFields, "weapon");
constexpr uint16_t kMaxStrength = FieldOffset(kStellarFields, "maxStrength");
constexpr uint16_t kAltGraphic = FieldOffset(kStellarFields, "altGraphic");
constexpr uint16_t kRegenDays = FieldOffset(kStellarFields, "regenDays");
constexpr uint16_t kExplosionType = FieldOffset(kStellarFields, "explosionType");
constexpr uint16_t kOnDestroy = FieldOffset(kStellarFields, "onDestroy");
constexpr uint16_t kOnRegenerate = FieldOffset(kStellarFields, "onRegenerate");
constexpr uint16_t kSpecialTech4To8 = FieldOffset(kStellarFields, "specialTech4To8");

constexpr uint32_t kCanLand = 0x1;
constexpr uint32_t kHasBar = 0x40;
// Two bits in one mask: either of them set in flags2 is enough to skip the landing checks.
constexpr uint16_t kNoLandingChecks = 0x3000;
constexpr uint16_t kStartsDestroyed = 0x40;

// The starting number of defence ships from the defence count: above 1000
// the count carries the ships at once in its last digit.
int16_t StartingDefenders(int16_t count)
{
    // The larger limit has to be tested first, as such a count would also pass the second test.
    // Dropping the last digit and then the leading 1 leaves the ship number: 1253 gives 125 - 100
    // = 25, and 10453 gives 1045 - 1000 = 45. Counts up to 1000, negative ones included, are
    // returned unchanged.
    if (count > 10000) return static_cast<int16_t>(count / 10 - 1000);
    if (count > 1000) return static_cast<int16_t>(count / 10 - 100);
    return count;
}

// Landing picture, landing and bar descriptions of a landable stellar.
void CheckLandingResources(const Stellar& s, int16_t index)
{
    // This check only warns and changes nothing in the stellar. It relies on s.graphic being
    // already forced into 0..255, because the stock picture's ID is 10000 plus that type.
    const int16_t id = RecordID(index);
    if (s.landscapePicture >= kFirstRecordID) {
        if (!HasResource(kResTypePict, s.landscapePicture))
            RecordWarning(s.name, id, "custom landing picture not found\n");
    } else if (!HasResource(kResTypePict, static_cast<int16_t>(10000 + s.graphic))) {
        RecordWarning(s.name, id, "lacks landing picture for stellar type\n");
    }
    if (!HasResource(kResTypeDesc, id)) RecordWarning(s.name, id, "lacks landing description\n");
    // The bar description is numbered from the table index, while the landing description above
    // uses the record ID itself.
    if ((s.flags & kHasBar) != 0 && !HasResource(kResTypeDesc, static_cast<int16_t>(10000 + index))) {
        RecordWarning(s.name, id, "has a bar but no bar description\n");
    }
}

// Fills one slot from its record. The order matters in several places: the name comes first
// because the warnings print it, and graphic, techLevel, maxStrength and regenDays are settled
// before the values derived from them.
void LoadStellar(int16_t index, const uint8_t* data, const uint8_t* name)
{
    Stellar& s = StellarAt(index);
    const int16_t id = RecordID(index);
    CopyName(s.name, name, kShortNameLength);
    s.index = index;
    // LoadSystem tests this flag when it resolves a system's stellars. DropStellarsInNoSystem may
    // clear it again later.
    s.exists = 1;
    s.active = 1;
    s.x = RecordS16(data, kX);
    s.y = RecordS16(data, kY);
    s.graphic = RecordS16(data, kGraphic);
    if (s.graphic < 0 || s.graphic >= kStellarTypeCount) {
        // The warning goes out before the reset, so that it shows the value from the record.
        RecordWarning(s.name, id, "has stellar type %d outside 0..255\n", s.graphic);
        s.graphic = 0;
    }
    s.flags = RecordU32(data, kFlags);
    s.techLevel = RecordS16(data, kTechLevel);
    // Besides fixing the level, this keeps the default tribute below from going negative.
    if (s.techLevel < 0) s.techLevel = 0;
    // Tribute is collected as a 16-bit value: a high tech level saturates it.
    const int32_t tribute = RecordS16(data, kTribute);
    // A record value of 1 or more is used as it stands. Otherwise the tribute is 1000 per tech
    // level: level 5 gives 5000, while level 40 would give 40000 and is held at 32767.
    s.tribute = static_cast<int16_t>(tribute >= 1 ? tribute : std::min<int32_t>(s.techLevel * 1000, INT16_MAX));
    for (int i = 0; i < 3; ++i) s.specialTech[i] = RecordS16(data, kSpecialTech + 2 * i);
    // The record keeps these five apart from the first three; in memory all eight form one array,
    // with these at indexes 3 to 7.
    for (int i = 0; i < 5; ++i) s.specialTech[3 + i] = RecordS16(data, kSpecialTech4To8 + 2 * i);
    s.government = ReferenceIndex(RecordS16(data, kGovernment), kGovernmentCount, s.name, id, "government");
    s.minLegal = RecordS16(data, kMinLegal);
    s.landscapePicture = RecordS16(data, kLandscapePicture);
    s.launchAngle = RecordS16(data, kLaunchAngle);
    // One record field fills both members.
    s.sound = s.launchAngle;
    // The octal escape ends after three digits. A hex escape would also swallow the letters d and
    // e after it, as they are hex digits.
    s.defenceDude = ReferenceIndex(RecordS16(data, kDefenceDude), kDudeCount, s.name, id, "d\237de");
    s.defenceSetting = RecordS16(data, kDefenceSetting);
    // The raw setting stays in defenceSetting, since the count alone no longer carries its last
    // digit.
    s.defenceCount = StartingDefenders(s.defenceSetting);
    s.flags2 = RecordU16(data, kFlags2);
    s.animDelay = RecordS16(data, kAnimDelay);
    s.frame0Bias = RecordS16(data, kFrame0Bias);
    for (int i = 0; i < 8; ++i) {
        s.gateLinks[i] = ReferenceIndex(RecordS16(data, kGateLinks + 2 * i), kStellarCount, s.name, id, "sp\232b");
    }
    CopyFieldText(s.onDominate, data, kOnDominate, kExpressionField);
    CopyFieldText(s.onRelease, data, kOnRelease, kExpressionField);
    CopyFieldText(s.onDestroy, data, kOnDestroy, kExpressionField);
    CopyFieldText(s.onRegenerate, data, kOnRegenerate, kExpressionField);
    s.landingFee = RecordS32(data, kLandingFee);
    s.gravity = RecordS16(data, kGravity);
    s.weapon = ReferenceIndex(RecordS16(data, kWeapon), kWeaponCount, s.name, id, "w\221ap");
    s.maxStrength = RecordS32(data, kMaxStrength);
    s.altGraphic = RecordS16(data, kAltGraphic);
    // Falls back without a warning to the main graphic, which has been range-checked by now, so
    // altGraphic always ends up a valid type.
    if (s.altGraphic < 0 || s.altGraphic >= kStellarTypeCount) s.altGraphic = s.graphic;
    s.regenDays = RecordS16(data, kRegenDays);
    s.explosionType = RecordS16(data, kExplosionType);
    // Any negative value means no explosion and is stored as -1 without comment. Only a value past
    // the table draws a warning, and it too ends as -1.
    if (s.explosionType < 0) {
        s.explosionType = -1;
    } else if (s.explosionType >= kExplosionTypeCount) {
        RecordWarning(s.name, id, "has destruction explosion %d outside 0..%d\n", s.explosionType,
                      kExplosionTypeCount - 1);
        s.explosionType = -1;
    }
    // A new pilot loads the universe after resetting it, so a stellar that
    // starts destroyed must come out of the load destroyed.
    if ((s.flags2 & kStartsDestroyed) != 0) {
        s.strength = -1;
        // A negative regenDays starts the countdown at 1; other values are copied, so 30 starts at
        // 30 and 0 at 0.
        s.regenCountdown = s.regenDays < 0 ? 1 : s.regenDays;
    } else {
        s.strength = s.maxStrength;
        s.regenCountdown = 0;
    }
    // Comes last because it reads the finished flags, graphic and landscapePicture.
    if ((s.flags & kCanLand) != 0 && (s.flags2 & kNoLandingChecks) == 0) CheckLandingResources(s, index);
}

// Clears just the two flags. The other fields keep what they held, so exists must be tested before
// they are used.
void MissingStellar(int16_t index)
{
    StellarAt(index).exists = 0;
    StellarAt(index).active = 0;
}

}  // namespace

// Must run before LoadSystems, which drops every reference to a stellar whose exists flag is not
// set.
void LoadStellars()
{
    LoadRecordsOfType({kResTypeSpob, kStellarCount, kStellarLayout.size, true, "warning: no sp\232b resources found\n",
                       LoadStellar, MissingStellar});
}
