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

InterfaceColorSet InterfaceColors;

namespace {

constexpr uint16_t kMapLeft = FieldOffset(kNebulaFields, "MapLeft");
constexpr uint16_t kMapTop = FieldOffset(kNebulaFields, "MapTop");
constexpr uint16_t kMapWidth = FieldOffset(kNebulaFields, "MapWidth");
constexpr uint16_t kMapHeight = FieldOffset(kNebulaFields, "MapHeight");
constexpr uint16_t kActivation = FieldOffset(kNebulaFields, "ActivationExpression");
constexpr uint16_t kExplore = FieldOffset(kNebulaFields, "ExploreExpression");

constexpr uint16_t kFrameAdvance = FieldOffset(kExplosionFields, "FrameAdvance");
constexpr uint16_t kExplosionSound = FieldOffset(kExplosionFields, "Sound");
constexpr uint16_t kExplosionGraphic = FieldOffset(kExplosionFields, "Graphic");

constexpr uint16_t kStrength = FieldOffset(kAsteroidFields, "Strength");
constexpr uint16_t kSpin = FieldOffset(kAsteroidFields, "SpinFactor");
constexpr uint16_t kCargoKind = FieldOffset(kAsteroidFields, "CargoKind");
constexpr uint16_t kCargoAmount = FieldOffset(kAsteroidFields, "CargoAmount");
constexpr uint16_t kDebrisCount = FieldOffset(kAsteroidFields, "DebrisCount");
constexpr uint16_t kDebrisColor = FieldOffset(kAsteroidFields, "DebrisColour");
constexpr RecordField kFragmentKinds = FindField(kAsteroidFields, "FragmentKinds");
constexpr uint16_t kFragmentCount = FieldOffset(kAsteroidFields, "FragmentCount");
constexpr uint16_t kExplosionKind = FieldOffset(kAsteroidFields, "ExplosionKind");
constexpr uint16_t kMass = FieldOffset(kAsteroidFields, "Mass");

// Cargo kinds: the six commodities and the cargo-box kind 6, or 1000 + a
// special commodity. Explosion kinds: an explosion type, or 1000 + one.
constexpr int16_t kLastCargoBoxKind = 6;
constexpr int16_t kSpecialCargo = 1000;

void LoadNebula(int16_t index, const uint8_t* data, const uint8_t*)
{
    Nebula& n = Nebulae[index];
    n.mapX = RecordS16(data, kMapLeft);
    n.mapY = RecordS16(data, kMapTop);
    n.mapWidth = RecordS16(data, kMapWidth);
    n.mapHeight = RecordS16(data, kMapHeight);
    CopyFieldText(n.activation, data, kActivation, kExpressionField);
    CopyFieldText(n.onExplore, data, kExplore, kExpressionField);
    n.defined = 1;
}

void MissingNebula(int16_t index) { Nebulae[index].defined = 0; }

// bööm has no byte-order template: its words are still big-endian here.
void LoadExplosionType(int16_t index, const uint8_t* data, const uint8_t*)
{
    ExplosionType& e = ExplosionTypes[index];
    e.frameAdvance = static_cast<int16_t>(Big16(data + kFrameAdvance)) / 100.0f;
    e.sound = static_cast<int16_t>(Big16(data + kExplosionSound));
    e.graphic = static_cast<int16_t>(Big16(data + kExplosionGraphic));
    e.exists = 1;
}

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
    if (kind >= 0) RecordWarning(name, id, "has invalid %s %d\n", what, kind);
    return -1;
}

bool InRange(int16_t v, int lo, int hi) { return v >= lo && v <= hi; }

void LoadAsteroidType(int16_t index, const uint8_t* data, const uint8_t* name)
{
    AsteroidType& a = AsteroidTypes[index];
    const int16_t id = RecordID(index);
    a.strength = std::max<int16_t>(RecordS16(data, kStrength), 1);
    a.spinFactor = RecordS16(data, kSpin) / 100.0f;
    const int16_t cargo = RecordS16(data, kCargoKind);
    a.cargoKind = CheckedKind(cargo,
                              InRange(cargo, 0, kLastCargoBoxKind) ||
                                  InRange(cargo, kSpecialCargo, kSpecialCargo + kJunkCount - 1),
                              name, id, "cargo kind");
    a.cargoAmount = RecordS16(data, kCargoAmount);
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
        if (InRange(kind, kFirstRecordID, kFirstRecordID + kAsteroidTypeCount - 1)) kind -= kFirstRecordID;
        a.fragmentKinds[k] = CheckedKind(kind, InRange(kind, 0, kAsteroidTypeCount - 1), name, id, "fragment kind");
    }
    a.fragmentCount = std::max<int16_t>(RecordS16(data, kFragmentCount), 0);
    const int16_t explosion = RecordS16(data, kExplosionKind);
    a.explosionType = CheckedKind(explosion,
                                  InRange(explosion, 0, kExplosionTypeCount - 1) ||
                                      InRange(explosion, 1000, 1000 + kExplosionTypeCount - 1),
                                  name, id, "explosion kind");
    a.mass = RecordS16(data, kMass);
}

void MissingAsteroidType(int16_t index) { EmptyAsteroidType(AsteroidTypes[index]); }

constexpr uint16_t kColorOffsets[kInterfaceColorCount] = {
    FieldOffset(kInterfaceColorFields, "Colour1"),  FieldOffset(kInterfaceColorFields, "Colour2"),
    FieldOffset(kInterfaceColorFields, "Colour3"),  FieldOffset(kInterfaceColorFields, "Colour4"),
    FieldOffset(kInterfaceColorFields, "Colour5"),  FieldOffset(kInterfaceColorFields, "Colour6"),
    FieldOffset(kInterfaceColorFields, "Colour7"),  FieldOffset(kInterfaceColorFields, "Colour8"),
    FieldOffset(kInterfaceColorFields, "Colour9"),  FieldOffset(kInterfaceColorFields, "Colour10"),
    FieldOffset(kInterfaceColorFields, "Colour11"), FieldOffset(kInterfaceColorFields, "Colour12"),
    FieldOffset(kInterfaceColorFields, "Colour13"), FieldOffset(kInterfaceColorFields, "Colour14"),
    FieldOffset(kInterfaceColorFields, "Colour15"),
};
constexpr RecordField kFontNameA = FindField(kInterfaceColorFields, "FontNameA");
constexpr uint16_t kFontSizeA = FieldOffset(kInterfaceColorFields, "FontSizeA");
constexpr RecordField kFontNameB = FindField(kInterfaceColorFields, "FontNameB");
constexpr uint16_t kFontSizeB = FieldOffset(kInterfaceColorFields, "FontSizeB");
constexpr RecordField kRectangle = FindField(kInterfaceColorFields, "Rectangle");
constexpr RecordField kTwelve = FindField(kInterfaceColorFields, "TwelveValues");
constexpr RecordField kFour = FindField(kInterfaceColorFields, "FourValues");
constexpr RecordField kSix = FindField(kInterfaceColorFields, "SixValues");

int16_t FontNumber(const uint8_t* data, const RecordField& field)
{
    uint8_t name[kResourceNameSize];
    CopyFieldPString(name, data, field.offset, field.size, static_cast<uint8_t>(field.size));
    int16_t number = 0;
    GetFNum(name, &number);
    return number;
}

template <size_t N>
void CopyValues(int16_t (&dst)[N], const uint8_t* data, const RecordField& field)
{
    for (size_t k = 0; k < N && k < field.count; ++k) dst[k] = RecordS16(data, field.offset + 2 * k);
}

void ReadInterfaceColors(const uint8_t* data)
{
    InterfaceColorSet& c = InterfaceColors;
    for (int k = 0; k < kInterfaceColorCount; ++k) c.colors[k] = ColorFromResource(RecordU32(data, kColorOffsets[k]));
    c.fontA = FontNumber(data, kFontNameA);
    c.fontSizeA = RecordS16(data, kFontSizeA);
    c.fontB = FontNumber(data, kFontNameB);
    c.fontSizeB = RecordS16(data, kFontSizeB);
    CopyValues(c.rect, data, kRectangle);
    CopyValues(c.values12, data, kTwelve);
    CopyValues(c.values4, data, kFour);
    CopyValues(c.values6, data, kSix);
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
    if (GetHandleSize(h) >= kInterfaceColorLayout.size) {
        ReadInterfaceColors(reinterpret_cast<const uint8_t*>(HLock(h)));
        HUnlock(h);
    }
    ReleaseResource(h);
}
