// Persons (përs): named characters with their own ships, and their name
// groups.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <vector>

#include "game/data/RecordTables.h"
#include "game/data/RecordPresence.h"
#include "game/data/UniverseLoading.h"
#include "toolbox/RecordFieldsPeople.h"
#include "platform/Forbidden.h"

namespace {

constexpr uint16_t kSystemCode = FieldOffset(kPersonFields, "systemCode");
constexpr uint16_t kGovernment = FieldOffset(kPersonFields, "government");
constexpr uint16_t kAiType = FieldOffset(kPersonFields, "aiType");
constexpr uint16_t kAggression = FieldOffset(kPersonFields, "aggression");
constexpr uint16_t kFleeShield = FieldOffset(kPersonFields, "fleeShield");
constexpr uint16_t kShipClass = FieldOffset(kPersonFields, "shipClass");
constexpr RecordField kWeapons = FindField(kPersonFields, "weapons");
constexpr uint16_t kWeaponCounts = FieldOffset(kPersonFields, "weaponCounts");
constexpr uint16_t kWeaponAmmo = FieldOffset(kPersonFields, "weaponAmmo");
constexpr uint16_t kMoney = FieldOffset(kPersonFields, "money");
constexpr uint16_t kMultiplier = FieldOffset(kPersonFields, "multiplier");
constexpr uint16_t kCommPicture = FieldOffset(kPersonFields, "commPicture");
constexpr uint16_t kCommText = FieldOffset(kPersonFields, "commText");
constexpr uint16_t kHailText = FieldOffset(kPersonFields, "hailText");
constexpr uint16_t kLinkedMission = FieldOffset(kPersonFields, "linkedMission");
constexpr uint16_t kFlags = FieldOffset(kPersonFields, "flags");
constexpr RecordField kActivation = FindField(kPersonFields, "activation");
constexpr uint16_t kBootyGroup = FieldOffset(kPersonFields, "bootyGroup");
constexpr uint16_t kBootyCount = FieldOffset(kPersonFields, "bootyCount");
constexpr uint16_t kBootyChance = FieldOffset(kPersonFields, "bootyChance");
constexpr RecordField kShipName = FindField(kPersonFields, "shipName");
constexpr uint16_t kShipColor = FieldOffset(kPersonFields, "shipColor");
constexpr uint16_t kFlags2 = FieldOffset(kPersonFields, "flags2");

constexpr uint8_t kPersonNameLength = 30;
constexpr int kMissionDefinitionCount = 1000;
// The last slot belongs to the character that hunts a dominating player; no
// resource fills it.
constexpr int kLoadedPersonCount = kPersonCount - 1;
static_assert(kActivation.size < kExpressionSize && kShipName.size + 1 == kPersonShipNameSize);

// IDs 128..895 name a class; other values stand for class 0, and one past the
// table is reported. A class that is not loaded leaves the person without one.
int16_t PersonShipClass(int16_t classId, const uint8_t* name, int16_t id)
{
    int16_t index = 0;
    if (classId >= kFirstRecordID)
        index = std::max<int16_t>(ReferenceIndex(classId, kShipClassCount, name, id, "ship class"), 0);
    if (!ShipClassLoaded(index)) {
        LoadWarning("p\x91rs resource %d refers to nonexistent ship type %d\n", id, classId);
        return -1;
    }
    return index;
}

void SetWeapons(Person& p, const uint8_t* data, const uint8_t* name, int16_t id)
{
    std::fill(std::begin(p.weaponCounts), std::end(p.weaponCounts), 0);
    std::fill(std::begin(p.weaponAmmo), std::end(p.weaponAmmo), 0);
    for (int k = 0; k < kWeapons.count; ++k) {
        const int16_t weapon =
            ReferenceIndex(RecordS16(data, kWeapons.offset + 2 * k), kWeaponCount, name, id, "weapon");
        if (weapon < 0) continue;
        p.weaponCounts[weapon] = RecordS16(data, kWeaponCounts + 2 * k);
        p.weaponAmmo[weapon] = RecordS16(data, kWeaponAmmo + 2 * k);
    }
}

// Loot kind L below 1 gives no loot at all.
void SetLoot(Person& p, const uint8_t* data)
{
    p.bootyGroup = RecordS16(data, kBootyGroup);
    if (p.bootyGroup < 1) {
        p.bootyGroup = -1;
        p.bootyCount = 0;
        p.bootyChance = 0;
        return;
    }
    p.bootyCount = std::max<int16_t>(RecordS16(data, kBootyCount), 0);
    p.bootyChance = std::clamp<int16_t>(RecordS16(data, kBootyChance), 0, 100);
}

void LoadPerson(int16_t index, const uint8_t* data, const uint8_t* name)
{
    Person& p = PersonAt(index);
    const int16_t id = RecordID(index);
    CopyName(p.name, name, kPersonNameLength);
    p.systemCode = RecordS16(data, kSystemCode);
    p.government = ReferenceIndex(RecordS16(data, kGovernment), kGovernmentCount, p.name, id, "government");
    p.aiType = RecordS16(data, kAiType);
    p.aggression = RecordS16(data, kAggression);
    p.fleeShield = RecordS16(data, kFleeShield);
    p.shipClass = PersonShipClass(RecordS16(data, kShipClass), p.name, id);
    SetWeapons(p, data, p.name, id);
    p.money = RecordS32(data, kMoney);
    p.multiplier = RecordS16(data, kMultiplier) / 100.0f;
    const int16_t picture = RecordS16(data, kCommPicture);
    p.commPicture = picture < kFirstRecordID ? int16_t{-1} : picture;
    p.commText = RecordS16(data, kCommText);
    p.hailText = RecordS16(data, kHailText);
    p.linkedMission = ReferenceIndex(RecordS16(data, kLinkedMission), kMissionDefinitionCount, p.name, id, "mission");
    p.flags = RecordU16(data, kFlags);
    CopyFieldText(p.activation, data, kActivation.offset, kActivation.size);
    SetLoot(p, data);
    CopyFieldPString(p.shipName, data, kShipName.offset, kShipName.size, kShipName.size);
    const uint32_t color = RecordU32(data, kShipColor);
    p.shipColor[0] = static_cast<uint8_t>((color >> 19) & 0x1F);
    p.shipColor[1] = static_cast<uint8_t>((color >> 11) & 0x1F);
    p.shipColor[2] = static_cast<uint8_t>((color >> 3) & 0x1F);
    p.flags2 = RecordU16(data, kFlags2);
    p.nameGroup = index;
    p.exists = 1;
    p.enabled = 1;
}

// A slot not reached already reads as missing: the universe's gaps stay untouched.
void MissingPerson(int16_t index)
{
    if (!PersonReached[index]) return;
    Persons[index].exists = 0;
    Persons[index].enabled = 0;
    Persons[index].name[0] = 0;
}

bool HasName(const Person& p) { return p.exists && p.name[0] > 0; }

std::string_view NameText(const Person& p) { return {reinterpret_cast<const char*>(p.name + 1), p.name[0]}; }

// A person joins the group of the first earlier person heading its own group
// whose name begins with the person's whole name: they are one character.
// The heads are kept sorted by name, so that only those beginning with the
// name are looked at (two heads never share a whole name: the later would
// have joined).
void GroupPersonNames()
{
    struct Head {
        std::string_view name;
        int16_t index;
    };
    // A person not reached yet heads its own group and has no name.
    ForEachReachedPerson([](Person& person, int32_t p) { person.nameGroup = static_cast<int16_t>(p); });
    std::vector<Head> heads;
    ForEachReachedPerson([&heads](Person& person, int32_t p) {
        if (p >= kLoadedPersonCount || !HasName(person)) return;
        const std::string_view name = NameText(person);
        const auto from = std::lower_bound(heads.begin(), heads.end(), name,
                                           [](const Head& head, std::string_view key) { return head.name < key; });
        int16_t first = -1;
        for (auto at = from; at != heads.end() && at->name.starts_with(name); ++at) {
            if (first < 0 || at->index < first) first = at->index;
        }
        if (first >= 0) {
            person.nameGroup = first;
        } else {
            heads.insert(from, {name, static_cast<int16_t>(p)});
        }
    });
}

}  // namespace

void LoadPersons()
{
    LoadRecordsOfType({kResTypePers, kLoadedPersonCount, kPersonLayout.size, true, nullptr, LoadPerson, MissingPerson});
    GroupPersonNames();
}
