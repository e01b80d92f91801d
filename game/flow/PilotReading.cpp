// ReadPilotFile: a pilot file back into the game state. Every repair is
// counted whether or not the debug log is open, so the result never depends
// on the log.
#include <cstdio>
#include <cstring>
#include <vector>

#include "game/data/AITypes.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/player/EscortPanel.h"
#include "game/ai/AIGoals.h"
#include "game/data/Characters.h"
#include "game/data/RecordPresence.h"
#include "game/data/RecordTables.h"
#include "game/flow/DebugLog.h"
#include "game/flow/PilotFile.h"
#include "game/flow/PilotLog.h"
#include "game/flow/PilotRecords.h"
#include "game/flow/PilotSaving.h"
#include "game/missions/ActiveMissions.h"
#include "game/missions/MissionLifeCycle.h"
#include "game/missions/StoryState.h"
#include "game/player/Approach.h"
#include "game/player/GameDate.h"
#include "game/player/LegalStatus.h"
#include "game/player/Systems.h"
#include "game/player/Util.h"
#include "game/screens/StarMapCenter.h"
#include "game/ships/Population.h"
#include "game/ships/ShipAttributes.h"
#include "game/ships/ShipCreation.h"
#include "game/ships/StellarSprites.h"
#include "game/ships/VoiceCues.h"
#include "platform/Files.h"
#include "toolbox/Strings.h"
#include "platform/Forbidden.h"

namespace {

// An outfit whose tech level has this value counts as absent from the loaded data.
constexpr int16_t kMissingOutfitTechLevel = 0x7FFF;
// The same kind of mark for a weapon, held in its guidance.
constexpr int16_t kMissingGuidance = -9999;
constexpr uint16_t kFoldingAnimation = 0x0080;

// Owns the open file and closes it on every way out of ReadPilotFile. Copying is ruled out because
// two owners would close the same file twice.
class PilotFileReader {
public:
    explicit PilotFileReader(std::FILE* file) : file_(file) {}
    ~PilotFileReader() { std::fclose(file_); }
    PilotFileReader(const PilotFileReader&) = delete;
    PilotFileReader& operator=(const PilotFileReader&) = delete;

    // The record's first size bytes, unscrambled; false when the stored length
    // is 0, short of size, beyond the limit, or the file ends first.
    bool ReadRecord(std::vector<uint8_t>& record, int32_t size)
    {
        // A record is stored as a four-byte length followed by that many bytes.
        uint8_t lengthBytes[4];
        if (std::fread(lengthBytes, 1, 4, file_) != 4) return false;
        const auto length = static_cast<uint32_t>(Get32(lengthBytes, 0));
        // Compared as unsigned, so a negative stored length becomes a huge one and fails the
        // limit. The check stands before the buffer is sized, so a damaged length cannot ask for a
        // huge allocation.
        if (length < static_cast<uint32_t>(size) || length > kPilotRecordLengthLimit) return false;
        record.assign(length, 0);
        // The whole stored length is read, even when it is more than size, so that the file stands
        // at the start of the next part.
        if (std::fread(record.data(), 1, length, file_) != length) return false;
        record.resize(static_cast<size_t>(size));
        ScramblePilotRecord(record.data(), size, kPilotRecordKey);
        return true;
    }
    std::FILE* File() const { return file_; }

private:
    std::FILE* file_;
};

// Repairs made during the current read. ReadPilotFile sets it to 0 at the start and picks its
// result by it at the end.
int repairs = 0;

void Repair(const char* line)
{
    ++repairs;
    DebugLogLine(line);
}

// One repair and one log line, put together from three calls.
void RepairWithID(const char* text, int32_t id)
{
    ++repairs;
    DebugLogString(text);
    DebugLogNumber(id);
    DebugLogString("\n");
}

// The first index that passes the test. When none does the result is 0, so a caller gets a usable
// index even then, though not necessarily a record that exists.
template <typename Pred>
int16_t FirstIndex(int count, Pred present)
{
    for (int i = 0; i < count; ++i)
        if (present(i)) return static_cast<int16_t>(i);
    return 0;
}

// Places the player at the stored stellar. The system is not read from the record but found
// through the stellar.
void ReadPosition(const uint8_t* a)
{
    int16_t stellar = Get16(a, PilotA::stellar);
    // Takes the number as stored, even when it is out of range and another stellar is picked
    // below.
    Ships[0].lastStellar = stellar;
    if (stellar < 0 || stellar >= kStellarCount) {
        Repair("warning: pilot file stellar ID out of range");
        stellar = FirstIndex(kStellarCount, [](int i) { return StellarAt(i).exists != 0; });
    }
    int16_t systemIndex = StellarAt(stellar).systemIndex;
    // The stellar's own system index comes first, and a search is made only when that is out of
    // range.
    if (systemIndex < 0 || systemIndex >= kSystemCount) systemIndex = FindSystemOfStellar(stellar);
    // An undefined system is turned into -1 so that the one repair below covers it too.
    if (systemIndex >= 0 && systemIndex < kSystemCount && SystemAt(systemIndex).defined == 0) systemIndex = -1;
    if (systemIndex < 0 || systemIndex >= kSystemCount) {
        Repair("warning: pilot file system ID out of range");
        systemIndex = FirstIndex(kSystemCount, [](int i) { return SystemAt(i).defined != 0; });
    }
    Ships[0].systemIndex = systemIndex;
    // Run again now that the player's system index is set; ReadPilotFile ran both before the
    // record was applied.
    EnsureActiveSystem();
    UpdateStellarStates();
    Ships[0].x = StellarAt(stellar).x;
    Ships[0].y = StellarAt(stellar).y;
    // The heading is not taken from the record but drawn at random.
    Ships[0].heading = static_cast<float>(RandomInt(360));
    // A Point holds the vertical coordinate first, hence y before x.
    StarMapCenter = Point{SystemAt(systemIndex).y, SystemAt(systemIndex).x};
}

void ReadShipAndOutfits(const uint8_t* a)
{
    int16_t shipClass = Get16(a, PilotA::shipClass);
    if (!ShipClassLoaded(shipClass)) {
        Repair("warning: pilot file ship class out of range");
        shipClass = FirstIndex(kShipClassCount, [](int i) { return ShipClassLoaded(static_cast<int16_t>(i)); });
    }
    Ships[0].shipClass = shipClass;
    for (int i = 0; i < 6; ++i) Ships[0].cargo[i] = Get16(a, PilotA::cargo, i);
    for (int i = 0; i < kOutfitCount; ++i) {
        PlayerOutfitCounts[i] = Get16(a, PilotA::outfits, i);
        // An outfit missing from the loaded data is dropped and each such type counts as one
        // repair. A stored count of 0 for it is no fault.
        if (PlayerOutfitCounts[i] > 0 && Outfits[i].techLevel == kMissingOutfitTechLevel) {
            RepairWithID("warning: pilot file has invalid outfit item ID ", i + kFirstRecordID);
            PlayerOutfitCounts[i] = 0;
        }
    }
    // The figures cached for the ship flown before belong to another hull.
    ResetPlayerShipCaches();
}

void ReadStatus(const uint8_t* a)
{
    using namespace PilotA;
    // Shield and armour are not read from the record: the ship starts at its maximum. The maxima
    // are asked for ship 0, whose class and outfits ReadShipAndOutfits has set by then.
    Ships[0].shield = GetMaxShield(0);
    Ships[0].armour = GetMaxArmor(0);
    Ships[0].fuel = Get16(a, fuel);
    CurrentGameDate = GameDate{Get16(a, year), Get16(a, month), Get16(a, day)};
    for (int i = 0; i < kSystemCount; ++i) {
        SystemAt(i).explored = Get16(a, explored, i);
        PlayerLegalRecord[i] = Get16(a, legalRecords, i);
    }
    for (int i = 0; i < kWeaponCount; ++i) {
        ShipWeaponEntry& w = Ships[0].weapons[i];
        // Count and ammo are tested apart, so a missing weapon stored with both is logged twice
        // and counts as two repairs.
        const bool missing = Weapons[i].guidance == kMissingGuidance;
        w.count = Get16(a, weaponCounts, i);
        if (w.count > 0 && missing) {
            RepairWithID("warning: pilot file has invalid weapon ID ", i + kFirstRecordID);
            w.count = 0;
        }
        w.ammo = Get16(a, weaponAmmo, i);
        if (w.ammo > 0 && missing) {
            RepairWithID("warning: pilot file has invalid weapon ammo ID ", i + kFirstRecordID);
            w.ammo = 0;
        }
    }
    Ships[0].credits = Get32(a, credits);
    KillScore = Get32(a, killScore);
}

// Empties the text and fills it from the STR# entry when the reference is set.
void FillMissionText(ActiveMission& m, SlotText text, SlotWord list, SlotWord index)
{
    // Emptied first, so that without a valid reference the text is blank and not whatever bytes
    // came with the slot. A reference is valid when the list ID is at least kFirstRecordID and the
    // index is above 0.
    m.set(text, "");
    if (m.get(list) < kFirstRecordID || m.get(index) <= 0) return;
    uint8_t entry[kStringSize];
    GetIndString(entry, m.get(list), m.get(index));
    m.set(text, std::string_view(reinterpret_cast<const char*>(entry + 1), entry[0]));
}

void ReadMissions(const uint8_t* a)
{
    using namespace Mission;
    for (int16_t slot = 0; slot < kActiveMissionCount; ++slot) {
        // Both halves of a slot are copied before any test, because the tests read the slot in the
        // global tables. Unused slots are copied too, which overwrites what an earlier game left
        // there.
        std::memcpy(ActiveMissionStates[slot].bytes, a + PilotA::missionStates + slot * kActiveMissionStateSize,
                    kActiveMissionStateSize);
        std::memcpy(ActiveMissions[slot].bytes, a + PilotA::missions + slot * kActiveMissionSize, kActiveMissionSize);
        if (!MissionSlotInUse(ActiveMissionStates[slot])) continue;
        if (!MissionSlotSound(slot)) {
            Repair("warning: pilot file has invalid mission");
            // The slot is emptied and the rest of the pilot still loads; one bad mission costs
            // only itself.
            ClearMissionSlot(slot);
            continue;
        }
        ActiveMission& m = ActiveMissions[slot];
        // The deadline copied with the state is replaced by one worked out from the days left.
        // ReadStatus must have run by now, as it sets the current date.
        GameDate deadline{};
        DateAfterDays(&deadline, m.get(daysLeft));
        ActiveMissionStates[slot].set(MissionState::deadline, deadline);
        FillMissionText(m, shipName, shipNamesList, shipNameIndex);
        FillMissionText(m, shipSubtitle, shipSubtitlesList, shipSubtitleIndex);
        RestartLaterGroup(m);
    }
}

// One entry can bring two ships, an escort and a fighter, each -1 or another negative number when
// absent. The escort value holds both class and kind: 5 is a captured ship of class 5, and
// kPilotEscortHired + 5 a hired one of the same class.
void ReadEscort(const uint8_t* a, int entry)
{
    using namespace PilotA;
    const int16_t value = Get16(a, escorts, entry);
    if (value >= 0) {
        const auto shipClass = static_cast<int16_t>(value % kPilotEscortHired);
        if (!ShipClassLoaded(shipClass)) {
            Repair("warning: pilot file has invalid escort ship type");
        } else if (const int16_t slot = CreateShipNearPlayer(shipClass, -1); slot >= 0 && slot < kShipSlots) {
            // Reached only when a slot was given. If none was, the escort is left out without
            // counting as a repair.
            ShipObject& s = Ships[slot];
            if (value < kPilotEscortHired) {
                s.hiredEscort = 0;
                // The sale mark is read for captured ships only; the upgrade mark below applies to
                // both kinds.
                if (Get16(a, sales, entry) != 0) s.keptFlags[1] = 1;
            } else {
                s.hiredEscort = 1;
            }
            if (Get16(a, upgrades, entry) != 0) s.keptFlags[0] = 1;
        }
    }
    const int16_t fighter = Get16(a, fighters, entry);
    if (fighter < 0 || fighter >= kShipClassCount) return;
    if (!ShipClassLoaded(fighter)) {
        Repair("warning: pilot file has invalid fighter ship type");
    } else if (const int16_t slot = CreateShipNearPlayer(fighter, -1); slot >= 0 && slot < kShipSlots) {
        ShipObject& s = Ships[slot];
        s.aiType = kAIFighter;
        s.hiredEscort = 0;
        // Comes after the AI type is set, so the reset already sees a fighter.
        ResetShipAI(slot);
        const int16_t color = Get16(a, colors, entry);
        // -1 means no stored colour: the ship keeps the one it was created with.
        if (color != -1) s.colorIndex = color;
    }
}

// The order matters. The position and ship come first because later steps use them, the date must
// precede the mission deadlines, and the escorts come last because they are created near the
// player.
void ReadRecordA(const uint8_t* a)
{
    ReadPosition(a);
    ReadShipAndOutfits(a);
    ReadStatus(a);
    DebugLogLine("load pilot data 3");
    ReadMissions(a);
    std::memcpy(ControlBits, a + PilotA::controlBits, kControlBitCount);
    for (int i = 0; i < kStellarCount; ++i)
        StellarAt(i).dominated = StellarAt(i).exists != 0 ? a[PilotA::dominated + i] : 0;
    // Clears the ships before the file's escorts are created in the loop below.
    ClearSystemShips(1, 1);
    for (int entry = 0; entry < kPilotEscortEntries; ++entry) ReadEscort(a, entry);
}

// Bytes up to the first 0, at most size - 1, as a length-prefixed text.
void TakeText(uint8_t* dst, const uint8_t* field, int size)
{
    // The search leaves out the field's last byte, so a 64-byte field without a 0 gives 63
    // characters, which with the length byte just fill 64.
    const auto* end = static_cast<const uint8_t*>(std::memchr(field, 0, static_cast<size_t>(size - 1)));
    const int length = end != nullptr ? static_cast<int>(end - field) : size - 1;
    dst[0] = static_cast<uint8_t>(length);
    std::memcpy(dst + 1, field, static_cast<size_t>(length));
}

void TakeCText(char* dst, const uint8_t* field, int size)
{
    std::memcpy(dst, field, static_cast<size_t>(size));
    // Ends the text even when the field has no 0; at worst its last character is lost.
    dst[size - 1] = 0;
}

void ReadPeopleAndPlaces(const uint8_t* b)
{
    using namespace PilotB;
    for (int i = 0; i < kStellarCount; ++i) {
        Stellar& s = StellarAt(i);
        // Domination was set from the first record, so this must run after ReadRecordA. Dominated
        // and absent stellars get 0 for both values.
        const bool kept = s.exists != 0 && s.dominated == 0;
        s.defenceCount = kept ? Get16(b, defenceShips, i) : int16_t{0};
        s.dominatedDays = kept ? Get16(b, PilotB::dominatedDays, i) : int16_t{0};
    }
    for (int i = 0; i < kPersonCount; ++i) {
        Person& p = PersonAt(i);
        // Three cases: below kAITrader the person is unavailable and the grudge is left alone;
        // absent from the data or not alive in the file clears both; otherwise the person is
        // available, with the stored grudge reduced to 0 or 1.
        if (p.aiType < kAITrader) {
            p.available = 0;
        } else if (p.exists == 0 || Get16(b, personAlive, i) == 0) {
            p.available = p.grudge = 0;
        } else {
            p.available = 1;
            p.grudge = Get16(b, personGrudge, i) != 0 ? 1 : 0;
        }
    }
    for (int i = 0; i < kRankCount; ++i) {
        // An undefined rank counts as a repair only when the file has it active.
        if (Get16(b, ranks, i) == 0) {
            Ranks[i].active = 0;
        } else if (Ranks[i].defined == 0) {
            Repair("warning: pilot file contains invalid rank");
            Ranks[i].active = 0;
        } else {
            Ranks[i].active = 1;
        }
    }
    DebugLogLine("load pilot data 7");
}

void ReadWorldState(const uint8_t* b)
{
    using namespace PilotB;
    IntroSeen = b[PilotB::introSeen];
    ApproachStellar = -1;
    ApproachCount = -1;
    for (int i = 0; i < kDisasterCount; ++i) {
        Disaster& d = Disasters[i];
        const int16_t stellar = Get16(b, disasterStellars, i);
        // Whether a disaster is active is not read here: the flag already in the table decides. An
        // inactive one gets 0 days and no stellar, and a stored stellar out of range becomes -1
        // without counting as a repair.
        d.remaining = d.active != 0 ? Get16(b, disasterDays, i) : int16_t{0};
        d.stellar = d.active != 0 && stellar >= -1 && stellar < kStellarCount ? stellar : int16_t{-1};
    }
    for (int i = 0; i < kJunkCount; ++i) {
        JunkTypes[i].held = Get16(b, junk, i);
        // A negative base price marks a junk type that is not in the loaded data.
        if (JunkTypes[i].held > 0 && JunkTypes[i].basePrice < 0) {
            Repair("warning: pilot file contains invalid junk type");
            JunkTypes[i].held = 0;
        }
    }
    for (int i = 0; i < kCronCount; ++i) {
        Cron& c = Crons[i];
        if (c.defined == 0) {
            c.active = 0;
            continue;
        }
        c.daysLeft = Get16(b, cronDurations, i);
        c.countdown = Get16(b, cronHoldoffs, i);
        // One counter at 0 or more is enough: -1 days left with a countdown of 4 is active, and -1
        // for both is not.
        c.active = c.daysLeft >= 0 || c.countdown >= 0 ? 1 : 0;
    }
    for (int i = 0; i < kSystemCount; ++i) SystemAt(i).reinforcementCounter = Get16(b, reinforcements, i);
    for (int i = 0; i < kStellarCount; ++i) {
        Stellar& s = StellarAt(i);
        const int16_t days = Get16(b, destroyedDays, i);
        // Below 1 means not destroyed: no countdown and full strength. A stored 5 gives a
        // countdown of 5 and a strength of -1.
        s.regenCountdown = days < 1 ? int16_t{-1} : days;
        s.strength = days < 1 ? s.maxStrength : -1;
    }
}

void ReadEscortOrders(const uint8_t* b)
{
    for (int i = 0; i < kEscortSizeClasses; ++i) {
        const int16_t order = Get16(b, PilotB::escortOrders, i);
        // Every negative order is stored as -1, the one value for no order.
        EscortGroupOrder[i] = order >= 0 ? order : int16_t{-1};
    }
    // Hands the orders to the escorts ReadRecordA created, by the size group of their class. A
    // group out of range leaves the ship's link as it is.
    for (int slot = 1; slot < kShipSlots; ++slot) {
        ShipObject& s = Ships[slot];
        if (s.active == 0 || s.leader != 0) continue;
        const int16_t size = ShipClasses[s.shipClass].escortGroup;
        if (size >= 0 && size < kEscortSizeClasses) s.formationLink = EscortGroupOrder[size];
    }
}

void ReadRecordB(const uint8_t* b)
{
    using namespace PilotB;
    StrictPlay = Get16(b, strictPlay) == 1 ? 1 : 0;
    PilotGender = Get16(b, gender) == 1 ? 1 : 0;
    TakeText(PilotNickname, b + nickname, nicknameSize);
    // The record keeps day, month, year in that order, while GameDate takes the year first, so the
    // indexes run backwards.
    StartingDate = GameDate{Get16(b, startDate, 2), Get16(b, startDate, 1), Get16(b, startDate, 0)};
    ReadPeopleAndPlaces(b);
    ReadWorldState(b);
    ReadEscortOrders(b);
    for (int i = 0; i < kDriftValueCount; ++i) DriftPercentages[i] = Get16(b, drifts, i);
    TakeCText(DatePrefix, b + datePrefix, dateAffixSize);
    TakeCText(DateSuffix, b + dateSuffix, dateAffixSize);
}

// The text after the last ':' (a trailing ':' dropped), cut before its first
// '.', at most 31 characters.
void TakePilotName(const char* path)
{
    // For "Pilots:Kestrel.plt" the start moves back to just after the colon and the count stops at
    // the dot, giving a length of 7.
    size_t end = std::strlen(path);
    if (end > 0 && path[end - 1] == ':') --end;
    size_t start = end;
    while (start > 0 && path[start - 1] != ':') --start;
    size_t length = 0;
    while (start + length < end && path[start + length] != '.' && length < kPilotNameSize - 1) ++length;
    PilotName[0] = static_cast<uint8_t>(length);
    std::memcpy(PilotName + 1, path + start, length);
}

void ResetShipDisplay()
{
    ShipObject& player = Ships[0];
    player.foldState = 0;
    player.bank = player.fireFlash = player.shieldFlash = player.provocation = 0.0f;
    // The last frame of the animation: 8 frames give 7. The player's ship gets it whatever its
    // class, while the escorts below get it only with the folding flag and 0 otherwise.
    player.foldSet = static_cast<int16_t>(ShipClasses[player.shipClass].animFrames - 1);
    for (int slot = 1; slot < kShipSlots; ++slot) {
        ShipObject& s = Ships[slot];
        if (s.active == 0 || s.leader != 0) continue;
        const ShipClass& c = ShipClasses[s.shipClass];
        s.foldSet = (c.animFlags & kFoldingAnimation) != 0 ? static_cast<int16_t>(c.animFrames - 1) : int16_t{0};
    }
}

// The rolls are not part of the file, so loading the same pilot twice can give different ones.
void RollAvailability()
{
    for (int i = 0; i < kShipClassCount; ++i) {
        ShipClasses[i].shipyardRoll = static_cast<int16_t>(RandomInt(100) + 1);
        ShipClasses[i].hireRoll = static_cast<int16_t>(RandomInt(100) + 1);
    }
    for (int i = 0; i < kOutfitCount; ++i) Outfits[i].dailyRoll = static_cast<int16_t>(RandomInt(100) + 1);
}

}  // namespace

// Reads two records and then the ship's name, in file order. Each record is applied as soon as it
// is read, so a failure at the second one leaves the state partly changed and the caller has to go
// by the result.
int16_t ReadPilotFile(const char* path)
{
    std::FILE* file = OpenPrefixedFile(path, "rb");
    if (file == nullptr) return kPilotUnreadable;
    PilotFileReader reader(file);
    repairs = 0;
    DebugLogLine("load pilot data 1");
    std::vector<uint8_t> record;
    if (!reader.ReadRecord(record, kPilotRecordASize)) return kPilotUnreadable;
    DebugLogLine("load pilot data 2");
    EnsureActiveSystem();
    UpdateStellarStates();
    ReadRecordA(record.data());
    DebugLogLine("load pilot data 4");

    DebugLogLine("load pilot data 5");
    // The buffer is used again; the first record's bytes have all been copied out by now.
    if (!reader.ReadRecord(record, kPilotRecordBSize)) return kPilotUnreadable;
    // The format is kept in the second record, so it is known only after the first has been
    // applied.
    const int16_t format = Get16(record.data(), PilotB::format);
    // Tested ahead of the general check, which would report 107 as merely too old.
    if (format == 107) return kPilotFormat107;
    if (format < kPilotFormat) return kPilotTooOld;
    DebugLogLine("load pilot data 6");
    ReadRecordB(record.data());
    DebugLogLine("load pilot data 8");

    DebugLogLine("load pilot data 9");
    char shipName[kPilotTextSize];
    // The ship's name follows the records as C text; the buffer size holds it to 63 characters,
    // which fit ShipName with the length byte.
    FReadCString(shipName, kPilotTextSize, reader.File());
    ShipName[0] = static_cast<uint8_t>(std::strlen(shipName));
    std::memcpy(ShipName + 1, shipName, ShipName[0]);
    TakePilotName(path);
    DebugLogLine("making alias");
    // Reached only after both records were read and applied, so a failed read does not become the
    // last pilot.
    WriteLastPilotName(path);
    ResetShipDisplay();
    RollAvailability();
    DebugLogLine("dumping pilot log");
    // Dumped after everything else is in place, so the log shows the values as repaired.
    DumpPilotLog();
    return repairs > 0 ? kPilotRepaired : 0;
}
