// Outfit items (oütf): the record rules and the outfit groups.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>

#include "game/data/RecordTexts.h"
#include "game/data/UniverseLoading.h"
#include "toolbox/RecordFieldsOutfit.h"
#include "toolbox/Resources.h"
#include "platform/Forbidden.h"

// These three tables run parallel to Outfits and share its index. Each row is a Pascal string, a
// length byte followed by the text.
uint8_t OutfitLabels[kOutfitCount][kLabelSize];
uint8_t OutfitSingularNames[kOutfitCount][kLabelSize];
uint8_t OutfitPluralNames[kOutfitCount][kLabelSize];

namespace {

// Marks an outfit slot without a record. InitOutfit and MissingOutfit store it and OutfitExists
// looks for it, so the values in all three have to agree.
constexpr int16_t kMissingTechLevel = 0x7FFF;

// The offsets are looked up by field name at compile time, so when a field moves in kOutfitFields
// these constants follow without an edit here.
constexpr uint16_t kSortKey = FieldOffset(kOutfitFields, "sortKey");
constexpr uint16_t kMass = FieldOffset(kOutfitFields, "mass");
constexpr uint16_t kTechLevel = FieldOffset(kOutfitFields, "techLevel");
constexpr uint16_t kModifierKinds[4] = {
    FieldOffset(kOutfitFields, "modifierType1"), FieldOffset(kOutfitFields, "modifierType2"),
    FieldOffset(kOutfitFields, "modifierType3"), FieldOffset(kOutfitFields, "modifierType4")};
constexpr uint16_t kModifierValues[4] = {
    FieldOffset(kOutfitFields, "modifierValue1"), FieldOffset(kOutfitFields, "modifierValue2"),
    FieldOffset(kOutfitFields, "modifierValue3"), FieldOffset(kOutfitFields, "modifierValue4")};
constexpr uint16_t kMaximum = FieldOffset(kOutfitFields, "maximum");
constexpr uint16_t kFlags = FieldOffset(kOutfitFields, "flags");
constexpr uint16_t kPrice = FieldOffset(kOutfitFields, "price");
constexpr uint16_t kContributeBits = FieldOffset(kOutfitFields, "contributeBits");
constexpr uint16_t kRequireBits = FieldOffset(kOutfitFields, "requireBits");
constexpr uint16_t kAvailabilityTest = FieldOffset(kOutfitFields, "availabilityTest");
constexpr uint16_t kOnPurchase = FieldOffset(kOutfitFields, "onPurchase");
constexpr uint16_t kOnSell = FieldOffset(kOutfitFields, "onSell");
constexpr RecordField kOutfitterLabel = FindField(kOutfitFields, "outfitterLabel");
constexpr RecordField kSingularName = FindField(kOutfitFields, "singularName");
constexpr RecordField kPluralName = FindField(kOutfitFields, "pluralName");
constexpr uint16_t kGroup = FieldOffset(kOutfitFields, "group");
constexpr uint16_t kContraband = FieldOffset(kOutfitFields, "contraband");
constexpr uint16_t kAvailability = FieldOffset(kOutfitFields, "availability");
constexpr uint16_t kGovtRule = FieldOffset(kOutfitFields, "govtRule");

// Modifier kinds whose value names a weapon.
bool NamesWeapon(int16_t kind) { return kind == 1 || kind == 3 || kind == 21; }

// A government ID, plus 1000, 2000 or 3000 for the kind of condition.
int16_t GovernmentCode(int16_t code)
{
    // Accepts four equal ranges of IDs, starting at kFirstRecordID plus 0, 1000, 2000 and 3000.
    // The code is returned with its thousands intact, so the reader must still separate the
    // condition from the government. Everything between or outside the ranges becomes -1, the same
    // value InitOutfit gives an empty outfit.
    for (int16_t kind = 0; kind <= 3000; kind = static_cast<int16_t>(kind + 1000)) {
        if (code >= kind + kFirstRecordID && code < kind + kFirstRecordID + kGovernmentCount) return code;
    }
    return -1;
}

void LoadOutfit(int16_t index, const uint8_t* data, const uint8_t* name)
{
    OutfitType& o = Outfits[index];
    const int16_t id = RecordID(index);
    // Copied first because the reference check and the warnings below name the outfit from this
    // field.
    CopyName(o.name, name, kNameLength);
    o.sortKey = RecordS16(data, kSortKey);
    o.mass = RecordS16(data, kMass);
    o.techLevel = RecordS16(data, kTechLevel);
    for (int m = 0; m < 4; ++m) {
        o.modifierType[m] = RecordS16(data, kModifierKinds[m]);
        int16_t value = RecordS16(data, kModifierValues[m]);
        // A weapon ID is turned into a table index, so readers of these kinds must not subtract
        // the first ID again. Values below the first record ID are not IDs and are stored
        // unchanged, as are the values of the other modifier kinds.
        if (NamesWeapon(o.modifierType[m]) && value >= kFirstRecordID) {
            value = ReferenceIndex(value, kWeaponCount, o.name, id, "w\221ap");
        }
        o.modifierValue[m] = value;
    }
    o.maximum = RecordS16(data, kMaximum);
    o.flags = RecordU16(data, kFlags);
    o.keptOnShipChange = (o.flags & kKeptFlag) != 0 ? 1 : 0;
    o.price = RecordS32(data, kPrice);
    for (int w = 0; w < 2; ++w) {
        // Each set is two 32-bit words lying 4 bytes apart in the record.
        o.contributeBits[w] = RecordU32(data, kContributeBits + 4 * w);
        o.requireBits[w] = RecordU32(data, kRequireBits + 4 * w);
    }
    CopyFieldText(o.availabilityTest, data, kAvailabilityTest, kExpressionField);
    CopyFieldText(o.onPurchase, data, kOnPurchase, kExpressionField);
    CopyFieldText(o.onSell, data, kOnSell, kExpressionField);
    // The limit is one less than the row size because the length byte takes the first place.
    CopyFieldPString(OutfitLabels[index], data, kOutfitterLabel.offset, kOutfitterLabel.size, kLabelSize - 1);
    CopyFieldPString(OutfitSingularNames[index], data, kSingularName.offset, kSingularName.size, kLabelSize - 1);
    CopyFieldPString(OutfitPluralNames[index], data, kPluralName.offset, kPluralName.size, kLabelSize - 1);
    o.group = RecordS16(data, kGroup);
    o.contraband = RecordS16(data, kContraband);
    // Out-of-range data is pulled to the nearest end: -5 becomes 0 and 130 becomes 100. The result
    // also decides whether the checks below run.
    o.availability = std::clamp<int16_t>(RecordS16(data, kAvailability), 0, 100);
    o.govtRule = GovernmentCode(RecordS16(data, kGovtRule));
    // Provisional: the leader of a group is known once all names are loaded, and GroupOutfits sets
    // it then.
    o.listedAs = index;
    if (o.availability > 0) {
        // Outfit index 5 needs picture 6005 and description 3005. A missing one brings a warning,
        // and the outfit stays loaded. With availability 0 neither is looked for.
        if (!HasResource(kResTypePict, static_cast<int16_t>(6000 + index)))
            RecordWarning(o.name, id, "lacks outfit picture\n");
        if (!HasResource(kResTypeDesc, static_cast<int16_t>(3000 + index)))
            RecordWarning(o.name, id, "lacks description\n");
    }
}

void MissingOutfit(int16_t index)
{
    OutfitType& o = Outfits[index];
    // The tech level is what makes the outfit absent. The expressions and modifiers are emptied
    // too, so a scan of the table that skips OutfitExists finds no effects here. The names, price
    // and other fields are left as they were.
    o.techLevel = kMissingTechLevel;
    o.availabilityTest[0] = o.onPurchase[0] = o.onSell[0] = 0;
    std::fill(o.modifierType, o.modifierType + 4, int16_t{0});
    std::fill(o.modifierValue, o.modifierValue + 4, int16_t{0});
}

// Outfits with the same non-empty singular name form a group led by the first.
void GroupOutfits()
{
    std::map<std::string, int16_t> firstWithName;
    for (int16_t i = 0; i < kOutfitCount; ++i) {
        // MissingOutfit does not clear the singular name, so without this test an absent outfit
        // could lead or join a group.
        if (!OutfitExists(i)) continue;
        const uint8_t* singular = OutfitSingularNames[i];
        // Outfits without a singular name keep the listedAs that LoadOutfit gave them, which is
        // their own index.
        if (singular[0] == 0) continue;
        const std::string key(singular + 1, singular + 1 + singular[0]);
        // try_emplace adds the name when it is new and otherwise leaves the stored index alone;
        // either way it returns the entry in the map. If outfits 4, 9 and 12 share a name, all
        // three get 4. The rising loop makes the lowest index the leader.
        Outfits[i].listedAs = firstWithName.try_emplace(key, i).first->second;
    }
}

}  // namespace

bool OutfitExists(int16_t index)
{
    // The range tests come first so that an index such as -1 is answered with false before the
    // table is read.
    return index >= 0 && index < kOutfitCount && Outfits[index].techLevel != kMissingTechLevel;
}

void LoadOutfits()
{
    LoadRecordsOfType({kResTypeOutf, kOutfitCount, kOutfitLayout.size, true, nullptr, LoadOutfit, MissingOutfit});
    // Needs the complete table: a name compared before its record was read would be missed or
    // stale, and a later LoadOutfit would reset listedAs.
    GroupOutfits();
}
