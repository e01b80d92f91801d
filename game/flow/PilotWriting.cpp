// WritePilotFile: the game state into the two records, then the file.
#include <cstring>
#include <string>
#include <vector>

#include "game/data/AITypes.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/player/EscortPanel.h"
#include "game/data/Characters.h"
#include "game/data/RecordTables.h"
#include "game/flow/DebugLog.h"
#include "game/flow/PilotFile.h"
#include "game/flow/PilotRecords.h"
#include "game/flow/PilotSaving.h"
#include "game/player/GameDate.h"
#include "game/player/LegalStatus.h"
#include "game/player/Util.h"
#include "game/ships/VoiceCues.h"
#include "platform/Files.h"
#include "platform/Truncate.h"
#include "toolbox/Strings.h"
#include "platform/Forbidden.h"

namespace {

// Truncated toward zero and kept inside 16 bits.
int16_t Stored16(float value)
{
    // The clamp comes before the narrowing: 40000.7 truncates to 40000 and is stored as 32767,
    // where a bare cast would wrap to -25536.
    const int32_t whole = TruncToInt32(value);
    return static_cast<int16_t>(whole < INT16_MIN ? INT16_MIN : (whole > INT16_MAX ? INT16_MAX : whole));
}

void FillEscorts(uint8_t* a)
{
    using namespace PilotA;
    // A zero would read as ship class 0, so unused entries need an explicit -1. The upgrade and
    // sale tables are not preset here and rely on the caller's zeroed record.
    for (int i = 0; i < kPilotEscortEntries; ++i) {
        Put16(a, escorts, i, -1);
        Put16(a, fighters, i, -1);
        Put16(a, colors, i, -1);
    }
    // The ship slot doubles as the table index, so kShipSlots must not exceed kPilotEscortEntries:
    // entry 64 of escorts would land on entry 0 of fighters (59086 + 128 = 59214).
    for (int slot = 0; slot < kShipSlots; ++slot) {
        const ShipObject& s = Ships[slot];
        if (s.active == 0 || s.leader != 0) continue;
        const bool ownShip = s.missionSlot == -1;
        // Fighters are stored even when they belong to a mission, unlike escorts and colors below.
        if (s.aiType == kAIFighter) Put16(a, fighters, slot, s.shipClass);
        if (s.aiType == kAIEscort && ownShip) {
            // One number carries class and hire: a hired ship of class 5 is stored as 1005, an
            // unhired one as 5. This works only while ship classes stay below 1000.
            Put16(a, escorts, slot, s.shipClass + (s.hiredEscort != 0 ? kPilotEscortHired : 0));
            Put16(a, upgrades, slot, s.keptFlags[0] != 0 ? 1 : 0);
            Put16(a, sales, slot, s.keptFlags[1] != 0 ? 1 : 0);
        }
        if (s.aiType >= kAIFighter && ownShip) Put16(a, colors, slot, s.colorIndex);
    }
}

void FillRecordA(uint8_t* a, int16_t stellar)
{
    using namespace PilotA;
    const ShipObject& player = Ships[0];
    // Qualified because the parameter of the same name hides the offset.
    Put16(a, PilotA::stellar, 0, stellar);
    Put16(a, shipClass, 0, player.shipClass);
    for (int i = 0; i < 6; ++i) Put16(a, cargo, i, player.cargo[i]);
    Put16(a, shield, 0, Stored16(player.shield));
    Put16(a, fuel, 0, Stored16(player.fuel));
    Put16(a, month, 0, CurrentGameDate.month);
    Put16(a, day, 0, CurrentGameDate.day);
    Put16(a, year, 0, CurrentGameDate.year);
    // Both tables have room for 2048 entries (26 to 4122, 5146 to 9242); a larger kSystemCount
    // would overwrite the fields behind them.
    for (int i = 0; i < kSystemCount; ++i) {
        Put16(a, explored, i, SystemAt(i).explored);
        Put16(a, legalRecords, i, PlayerLegalRecord[i]);
    }
    for (int i = 0; i < kOutfitCount; ++i) Put16(a, outfits, i, PlayerOutfitCounts[i]);
    for (int i = 0; i < kWeaponCount; ++i) {
        Put16(a, weaponCounts, i, player.weapons[i].count);
        Put16(a, weaponAmmo, i, player.weapons[i].ammo);
    }
    Put32(a, credits, player.credits);
    for (int i = 0; i < kActiveMissionCount; ++i) {
        // Mission data goes in as raw bytes, without Put16, so the layout of these structures is
        // part of the file format. All slots together must fit the 320 bytes before the missions
        // table.
        std::memcpy(a + missionStates + i * kActiveMissionStateSize, ActiveMissionStates[i].bytes,
                    kActiveMissionStateSize);
        std::memcpy(a + missions + i * kActiveMissionSize, ActiveMissions[i].bytes, kActiveMissionSize);
    }
    std::memcpy(a + controlBits, ControlBits, kControlBitCount);
    // One byte for each stellar, so the index is not doubled as in the 16-bit tables.
    for (int i = 0; i < kStellarCount; ++i) a[dominated + i] = StellarAt(i).exists != 0 ? StellarAt(i).dominated : 0;
    FillEscorts(a);
    Put32(a, killScore, KillScore);
}

// Its bytes up to the first 0, at most size - 1, and then zeros.
void PutText(uint8_t* b, int offset, int size, const uint8_t* bytes, int length)
{
    // The closing 0 and the padding are not written here but left over from the zeroed record.
    // With a size of 16 at most 15 bytes are copied.
    const int kept = length < size - 1 ? length : size - 1;
    std::memcpy(b + offset, bytes, static_cast<size_t>(kept));
}

void FillWorld(uint8_t* b)
{
    using namespace PilotB;
    for (int i = 0; i < kStellarCount; ++i) {
        const Stellar& s = StellarAt(i);
        Put16(b, defenceShips, i, s.defenceCount);
        Put16(b, PilotB::dominatedDays, i, s.exists != 0 && s.dominated != 0 ? s.dominatedDays : 0);
        Put16(b, destroyedDays, i, s.regenCountdown);
        // This counter belongs to system i, not stellar i; sharing the loop requires that every
        // stellar index is also a valid system index.
        Put16(b, reinforcements, i, SystemAt(i).reinforcementCounter);
    }
    for (int i = 0; i < kPersonCount; ++i) {
        const Person& p = PersonAt(i);
        // A person who fails this test also loses the grudge in the file.
        const bool alive = p.available != 0 && p.aiType >= kAITrader;
        Put16(b, personAlive, i, alive ? 1 : 0);
        Put16(b, personGrudge, i, alive && p.grudge != 0 ? 1 : 0);
    }
    for (int i = 0; i < kDisasterCount; ++i) {
        const bool exists = Disasters[i].active != 0;
        Put16(b, disasterDays, i, exists ? Disasters[i].remaining : 0);
        Put16(b, disasterStellars, i, exists ? Disasters[i].stellar : -1);
    }
    for (int i = 0; i < kJunkCount; ++i) Put16(b, junk, i, JunkTypes[i].held);
    for (int i = 0; i < kCronCount; ++i) {
        const bool running = Crons[i].active != 0;
        // Crons that are not running get -1, which keeps them distinct from a running one with 0
        // days left.
        Put16(b, cronDurations, i, running ? Crons[i].daysLeft : -1);
        Put16(b, cronHoldoffs, i, running ? Crons[i].countdown : -1);
    }
    for (int i = 0; i < kRankCount; ++i) Put16(b, ranks, i, Ranks[i].active != 0 ? 1 : 0);
}

void FillRecordB(uint8_t* b)
{
    using namespace PilotB;
    Put16(b, format, 0, kPilotFormat);
    Put16(b, strictPlay, 0, StrictPlay != 0 ? 1 : 0);
    Put16(b, gender, 0, PilotGender);
    FillWorld(b);
    b[PilotB::introSeen] = IntroSeen;
    for (int i = 0; i < kDriftValueCount; ++i) Put16(b, drifts, i, DriftPercentages[i]);
    for (int i = 0; i < kEscortSizeClasses; ++i) Put16(b, escortOrders, i, EscortGroupOrder[i]);
    PutText(b, nickname, nicknameSize, PilotNickname + 1, PilotNickname[0]);
    // Day comes first here, while record A keeps its current date as month, day, year.
    Put16(b, startDate, 0, StartingDate.day);
    Put16(b, startDate, 1, StartingDate.month);
    Put16(b, startDate, 2, StartingDate.year);
    // The strnlen bound keeps an affix that fills its whole array without a 0 from being read past
    // its end.
    PutText(b, datePrefix, dateAffixSize, reinterpret_cast<const uint8_t*>(DatePrefix),
            static_cast<int>(strnlen(DatePrefix, kDateAffixSize)));
    PutText(b, dateSuffix, dateAffixSize, reinterpret_cast<const uint8_t*>(DateSuffix),
            static_cast<int>(strnlen(DateSuffix, kDateAffixSize)));
}

void AppendLength(std::vector<uint8_t>& file, int32_t length)
{
    // The length is stored low byte first whatever the machine's byte order: 59730 becomes 52 E9
    // 00 00 in hexadecimal.
    uint8_t bytes[4];
    Put32(bytes, 0, length);
    file.insert(file.end(), bytes, bytes + 4);
}

}  // namespace

int16_t WritePilotFile(int16_t stellar)
{
    // Returns the success value, so SavePilot treats a suppressed write like a completed save.
    if (NoPilotWriting) return 0;
    std::string path = PilotFolderPath;
    path.append(reinterpret_cast<const char*>(PilotName + 1), PilotName[0]);
    path += ".plt";

    // The zero fill matters: the fill functions skip some bytes and entries, and PutText depends
    // on it for its terminators.
    std::vector<uint8_t> a(kPilotRecordASize, 0);
    std::vector<uint8_t> b(kPilotRecordBSize, 0);
    FillRecordA(a.data(), stellar);
    FillRecordB(b.data());
    // Scrambling works in place, so it must follow all filling. Being an XOR with a key stream,
    // the same call with the same key restores the record.
    ScramblePilotRecord(a.data(), kPilotRecordASize, kPilotRecordKey);
    ScramblePilotRecord(b.data(), kPilotRecordBSize, kPilotRecordKey);

    std::vector<uint8_t> file;
    // The lengths stay unscrambled. Record A starts at byte 4, the second length at 59734, record
    // B at 59738 and the ship name at 86104.
    AppendLength(file, kPilotRecordASize);
    file.insert(file.end(), a.begin(), a.end());
    AppendLength(file, kPilotRecordBSize);
    file.insert(file.end(), b.begin(), b.end());
    const int nameLength = ShipName[0] < kPilotTextSize ? ShipName[0] : kPilotTextSize - 1;
    file.insert(file.end(), ShipName + 1, ShipName + 1 + nameLength);
    file.push_back(0);

    // A save killed before its rename leaves its temporary file behind.
    DeleteUnfinishedSaves(path.c_str());
    // Here 0 from SaveFile means failure, the reverse of this function's own result.
    if (SaveFile(path.c_str(), file.data(), static_cast<int32_t>(file.size())) == 0) {
        DebugLogLine("warning: couldn't save pilot file");
        return kPilotSaveFailed;
    }
    // Reached only after a successful save, so a failed one leaves the last-pilot file as it was.
    WriteLastPilotName(path.c_str());
    return 0;
}
