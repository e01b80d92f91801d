// Records of what is seen in space: nebulae (nëbu), explosion kinds (bööm),
// asteroid kinds (röid), and the interface colours (cölr).
#include <algorithm>
#include <cstdint>

#include "game/data/InterfaceColors.h"
#include "game/data/OtherRecordsInit.h"
#include "game/data/RecordTables.h"
#include "game/data/UniverseLoading.h"
#include "platform/ByteOrder.h"
#include "platform/MMMemoryManager.h"
#include "toolbox/Fonts.h"
#include "toolbox/RecordFieldsOther.h"
#include "toolbox/Resources.h"
#include "platform/Forbidden.h"

// Filled by LoadInterfaceColors. It keeps its start-up contents when there is no cölr resource or
// the first one is shorter than the layout.
InterfaceColorSet InterfaceColors;

namespace {

// Byte offsets looked up by field name at compile time, so the loaders can read straight from the
// raw record bytes.
constexpr uint16_t kMapX = FieldOffset(kNebulaFields, "mapX");
constexpr uint16_t kMapY = FieldOffset(kNebulaFields, "mapY");
constexpr uint16_t kMapWidth = FieldOffset(kNebulaFields, "mapWidth");
constexpr uint16_t kMapHeight = FieldOffset(kNebulaFields, "mapHeight");
constexpr uint16_t kActivation = FieldOffset(kNebulaFields, "activation");
constexpr uint16_t kOnExplore = FieldOffset(kNebulaFields, "onExplore");

constexpr uint16_t kFrameAdvance = FieldOffset(kExplosionFields, "frameAdvance");
constexpr uint16_t kSound = FieldOffset(kExplosionFields, "sound");
constexpr uint16_t kGraphic = FieldOffset(kExplosionFields, "graphic");

constexpr uint16_t kStrength = FieldOffset(kAsteroidFields, "strength");
constexpr uint16_t kSpinFactor = FieldOffset(kAsteroidFields, "spinFactor");
constexpr uint16_t kCargoKind = FieldOffset(kAsteroidFields, "cargoKind");
constexpr uint16_t kCargoAmount = FieldOffset(kAsteroidFields, "cargoAmount");
constexpr uint16_t kDebrisCount = FieldOffset(kAsteroidFields, "debrisCount");
constexpr uint16_t kDebrisColor = FieldOffset(kAsteroidFields, "debrisColor");
// Kept as a whole field, not just an offset, because the loop over fragment kinds also needs its
// count.
constexpr RecordField kFragmentKinds = FindField(kAsteroidFields, "fragmentKinds");
constexpr uint16_t kFragmentCount = FieldOffset(kAsteroidFields, "fragmentCount");
constexpr uint16_t kExplosionType = FieldOffset(kAsteroidFields, "explosionType");
constexpr uint16_t kMass = FieldOffset(kAsteroidFields, "mass");

// Cargo kinds: the six commodities and the cargo-box kind 6, or 1000 + a
// special commodity. Explosion kinds: an explosion type, or 1000 + one.
constexpr int16_t kLastCargoBoxKind = 6;
// Base of the second cargo range: special commodity 2 is stored in a record as 1002.
constexpr int16_t kSpecialCargo = 1000;

// Handler for a nebula record that was found. The name goes unused because no value here is
// checked or reported.
void LoadNebula(int16_t index, const uint8_t* data, const uint8_t*)
{
    Nebula& n = Nebulae[index];
    n.mapX = RecordS16(data, kMapX);
    n.mapY = RecordS16(data, kMapY);
    n.mapWidth = RecordS16(data, kMapWidth);
    n.mapHeight = RecordS16(data, kMapHeight);
    CopyFieldText(n.activation, data, kActivation, kExpressionField);
    CopyFieldText(n.onExplore, data, kOnExplore, kExpressionField);
    n.defined = 1;
}

// Clears only the flag. The other fields keep what they held, so they mean nothing unless defined
// is 1.
void MissingNebula(int16_t index) { Nebulae[index].defined = 0; }

// bööm has no byte-order template: its words are still big-endian here.
void LoadExplosionType(int16_t index, const uint8_t* data, const uint8_t*)
{
    ExplosionType& e = ExplosionTypes[index];
    // The word is made signed before the division, so the bytes 00 32 (50) give 0.5 and FF FF
    // gives -0.01, not 655.35.
    e.frameAdvance = static_cast<int16_t>(Big16(data + kFrameAdvance)) / 100.0f;
    e.sound = static_cast<int16_t>(Big16(data + kSound));
    e.graphic = static_cast<int16_t>(Big16(data + kGraphic));
    e.exists = 1;
}

// An absent record still leaves usable values: a quarter-frame advance, no sound, and the graphic
// with the same number as the type. Code that must tell the two apart has to test exists.
void MissingExplosionType(int16_t index)
{
    ExplosionType& e = ExplosionTypes[index];
    e.frameAdvance = 0.25f;
    e.sound = -1;
    e.graphic = index;
    e.exists = 0;
}

// A kind outside its ranges becomes none; a negative one is the data's own
// none, any other is reported.
int16_t CheckedKind(int16_t kind, bool valid, const uint8_t* name, int16_t id, const char* what)
{
    if (valid) return kind;
    // A cargo kind of 7 fits neither cargo range, so it is reported and stored as -1; a kind of -5
    // becomes -1 silently.
    if (kind >= 0) RecordWarning(name, id, "has invalid %s %d\n", what, kind);
    return -1;
}

// Both ends count as inside, which is why callers pass count - 1 as the upper bound.
bool InRange(int16_t v, int lo, int hi) { return v >= lo && v <= hi; }

// Bad values are repaired field by field, so one wrong kind does not cost the asteroid the rest of
// its record.
void LoadAsteroidType(int16_t index, const uint8_t* data, const uint8_t* name)
{
    AsteroidType& a = AsteroidTypes[index];
    // Warnings name the record by its resource ID, not by its place in the table.
    const int16_t id = RecordID(index);
    // Zero and negative strengths become 1. The template argument is spelled out because the
    // literal 1 is an int and std::max needs both arguments of one type.
    a.strength = std::max<int16_t>(RecordS16(data, kStrength), 1);
    a.spinFactor = RecordS16(data, kSpinFactor) / 100.0f;
    const int16_t cargo = RecordS16(data, kCargoKind);
    a.cargoKind = CheckedKind(
        cargo, InRange(cargo, 0, kLastCargoBoxKind) || InRange(cargo, kSpecialCargo, kSpecialCargo + kJunkCount - 1),
        name, id, "cargo kind");
    a.cargoAmount = RecordS16(data, kCargoAmount);
    // Kind and amount stand or fall together: kind 3 with amount -2 is stored as kind -1, amount
    // 0. A reader therefore never finds a kind paired with a negative amount.
    if (a.cargoKind < 0 || a.cargoAmount < 0) {
        a.cargoKind = -1;
        a.cargoAmount = 0;
    }
    a.debrisCount = std::max<int16_t>(RecordS16(data, kDebrisCount), 0);
    // RGBTo555 of the byte x 256 channels keeps the top five bits of each
    // byte, the value both depths use.
    a.debrisColor = static_cast<int16_t>(ColorTo555(ColorFromResource(RecordU32(data, kDebrisColor))));
    for (int k = 0; k < kFragmentKinds.count; ++k) {
        int16_t kind = RecordS16(data, kFragmentKinds.offset + 2 * k);
        // A record may name a fragment by resource ID or by table index, and both end up as an
        // index: kFirstRecordID + 3 becomes 3. This has to come before the range check, which
        // accepts indexes only.
        if (InRange(kind, kFirstRecordID, kFirstRecordID + kAsteroidTypeCount - 1)) kind -= kFirstRecordID;
        a.fragmentKinds[k] = CheckedKind(kind, InRange(kind, 0, kAsteroidTypeCount - 1), name, id, "fragment kind");
    }
    a.fragmentCount = std::max<int16_t>(RecordS16(data, kFragmentCount), 0);
    const int16_t explosion = RecordS16(data, kExplosionType);
    // The value is stored as read, so 1002 stays 1002 and whoever uses it must take the 1000 off.
    // Special cargo kinds above are kept the same way.
    a.explosionType = CheckedKind(
        explosion,
        InRange(explosion, 0, kExplosionTypeCount - 1) || InRange(explosion, 1000, 1000 + kExplosionTypeCount - 1),
        name, id, "explosion kind");
    a.mass = RecordS16(data, kMass);
}

void MissingAsteroidType(int16_t index) { EmptyAsteroidType(AsteroidTypes[index]); }

// Entry k is the offset of color k+1, so colors[0] receives color1. If the count grew without new
// entries here, the extra offsets would be 0 and read the start of the record.
constexpr uint16_t kColorOffsets[kInterfaceColorCount] = {
    FieldOffset(kInterfaceColorFields, "color1"),  FieldOffset(kInterfaceColorFields, "color2"),
    FieldOffset(kInterfaceColorFields, "color3"),  FieldOffset(kInterfaceColorFields, "color4"),
    FieldOffset(kInterfaceColorFields, "color5"),  FieldOffset(kInterfaceColorFields, "color6"),
    FieldOffset(kInterfaceColorFields, "color7"),  FieldOffset(kInterfaceColorFields, "color8"),
    FieldOffset(kInterfaceColorFields, "color9"),  FieldOffset(kInterfaceColorFields, "color10"),
    FieldOffset(kInterfaceColorFields, "color11"), FieldOffset(kInterfaceColorFields, "color12"),
    FieldOffset(kInterfaceColorFields, "color13"), FieldOffset(kInterfaceColorFields, "color14"),
    FieldOffset(kInterfaceColorFields, "color15"),
};
constexpr RecordField kFontA = FindField(kInterfaceColorFields, "fontA");
constexpr uint16_t kFontSizeA = FieldOffset(kInterfaceColorFields, "fontSizeA");
constexpr RecordField kFontB = FindField(kInterfaceColorFields, "fontB");
constexpr uint16_t kFontSizeB = FieldOffset(kInterfaceColorFields, "fontSizeB");
constexpr RecordField kRect = FindField(kInterfaceColorFields, "rect");
constexpr RecordField kValues12 = FindField(kInterfaceColorFields, "values12");
constexpr RecordField kValues4 = FindField(kInterfaceColorFields, "values4");
constexpr RecordField kValues6 = FindField(kInterfaceColorFields, "values6");

// Turns a font name stored in the record into a font number. The number starts at 0, which is what
// remains if the lookup sets nothing.
int16_t FontNumber(const uint8_t* data, const RecordField& field)
{
    uint8_t name[kResourceNameSize];
    CopyFieldPString(name, data, field.offset, field.size, static_cast<uint8_t>(field.size));
    int16_t number = 0;
    GetFNum(name, &number);
    return number;
}

// The array's own length is deduced as N and the copy stops at the shorter side. With N of 4 and a
// field of 6 values, the last two are ignored; the other way round, the surplus elements keep
// their old values.
template <size_t N>
void CopyValues(int16_t (&dst)[N], const uint8_t* data, const RecordField& field)
{
    for (size_t k = 0; k < N && k < field.count; ++k) dst[k] = RecordS16(data, field.offset + 2 * k);
}

// Reads at fixed offsets without checking any length, so data must span the whole layout.
// LoadInterfaceColors tests that first.
void ReadInterfaceColors(const uint8_t* data)
{
    InterfaceColorSet& c = InterfaceColors;
    for (int k = 0; k < kInterfaceColorCount; ++k) c.colors[k] = ColorFromResource(RecordU32(data, kColorOffsets[k]));
    c.fontA = FontNumber(data, kFontA);
    c.fontSizeA = RecordS16(data, kFontSizeA);
    c.fontB = FontNumber(data, kFontB);
    c.fontSizeB = RecordS16(data, kFontSizeB);
    CopyValues(c.rect, data, kRect);
    CopyValues(c.values12, data, kValues12);
    CopyValues(c.values4, data, kValues4);
    CopyValues(c.values6, data, kValues6);
}

}  // namespace

void LoadNebulae()
{
    LoadRecordsOfType({kResTypeNebu, kNebulaCount, kNebulaLayout.size, false, nullptr, LoadNebula, MissingNebula});
}

void LoadExplosionTypes()
{
    LoadRecordsOfType({kResTypeBoom, kExplosionTypeCount, kExplosionLayout.size, false, nullptr, LoadExplosionType,
                       MissingExplosionType});
}

void LoadAsteroidTypes()
{
    LoadRecordsOfType({kResTypeRoid, kAsteroidTypeCount, kAsteroidLayout.size, false, nullptr, LoadAsteroidType,
                       MissingAsteroidType});
}

// Only the first cölr by position counts; without one the defaults stay.
void LoadInterfaceColors()
{
    Handle h = GetIndResource(kResTypeColr, 1);
    if (h == nullptr || *h == nullptr) return;
    // A short resource is skipped whole, not read in part, but it is still released below.
    if (GetHandleSize(h) >= kInterfaceColorLayout.size) {
        // Locked because a raw pointer into the block stays in use across the font lookups.
        ReadInterfaceColors(reinterpret_cast<const uint8_t*>(HLock(h)));
        HUnlock(h);
    }
    ReleaseResource(h);
}
