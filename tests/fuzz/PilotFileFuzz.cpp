// Pilot files through the reader. The input is the file with both records in
// plain form (the target scrambles them before writing, so the fuzzer works on
// the fields themselves); any length, cut anywhere. The record tables are set
// up once with a few loaded records; every run puts back what the reader
// writes, so that each pilot is read into the same universe, as the game
// reads one into a universe set up afresh, and a crash replays alone. A pilot
// that loads must leave only sound mission slots and a ship and system inside
// their tables.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "game/data/Characters.h"
#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/flow/GameHooks.h"
#include "game/flow/PilotFile.h"
#include "game/flow/PilotRecords.h"
#include "game/missions/ActiveMissions.h"
#include "game/missions/MissionRecords.h"
#include "game/player/Approach.h"
#include "game/player/EscortPanel.h"
#include "game/player/GameDate.h"
#include "game/player/LegalStatus.h"
#include "game/player/Util.h"
#include "game/screens/StarMapCenter.h"
#include "game/ships/VoiceCues.h"
#include "platform/MMMemoryManager.h"
#include "tests/fuzz/MemoryRegions.h"
#include "tests/fuzz/ScratchFile.h"

#include "platform/Forbidden.h"

namespace {

constexpr size_t kRecordAAt = 4;
constexpr size_t kRecordBAt = 8 + kPilotRecordASize;

// The scrambler's key stream, what it makes of zeros: it depends only on the
// position, so it is made once and laid over each input.
const std::vector<uint8_t>& KeyStream()
{
    static const std::vector<uint8_t> stream = [] {
        std::vector<uint8_t> zeros(std::max(kPilotRecordASize, kPilotRecordBSize), 0);
        ScramblePilotRecord(zeros.data(), static_cast<int32_t>(zeros.size()), kPilotRecordKey);
        return zeros;
    }();
    return stream;
}

// The target's own work, kept out of the coverage the fuzzer steers by and
// out of the sanitizers' checks (the caller has checked the record's size):
// 86 KB scrambled byte by byte under them cost more than the reading.
__attribute__((no_sanitize("address", "coverage", "undefined"))) void Scramble(uint8_t* record, size_t size)
{
    const uint8_t* key = KeyStream().data();
    for (size_t i = 0; i < size; ++i) record[i] ^= key[i];
}

// What reading a pilot writes: the whole ship table, the stellar and system
// records but for their names and expressions (only loading writes those),
// the fields of the other tables it reads or rolls, what the story state
// decides as it reads, and the pilot's own values.
std::vector<Region> PilotState()
{
    return {Table(Ships, kShipSlots),
            Head(Stellars, kStellarCount, &Stellar::name),
            Head(Systems, kSystemCount, &StarSystem::name),
            Table(ControlBits, kControlBitCount),
            Table(ActiveMissions, kActiveMissionCount),
            Table(ActiveMissionStates, kActiveMissionCount),
            Field(ShipClasses, kShipClassCount, &ShipClass::shipyardRoll),
            Field(ShipClasses, kShipClassCount, &ShipClass::hireRoll),
            Field(ShipClasses, kShipClassCount, &ShipClass::available),
            Field(Outfits, kOutfitCount, &OutfitType::dailyRoll),
            Field(Persons, kPersonCount, &Person::available),
            Field(Persons, kPersonCount, &Person::grudge),
            Field(Persons, kPersonCount, &Person::enabled),
            Field(Ranks, kRankCount, &Rank::active),
            Field(Disasters, kDisasterCount, &Disaster::remaining),
            Field(Disasters, kDisasterCount, &Disaster::stellar),
            Field(JunkTypes, kJunkCount, &JunkType::held),
            Field(Crons, kCronCount, &Cron::active),
            Field(Crons, kCronCount, &Cron::daysLeft),
            Field(Crons, kCronCount, &Cron::countdown),
            Field(Fleets, kFleetCount, &Fleet::active),
            Field(Nebulae, kNebulaCount, &Nebula::active),
            Field(MissionDef, kMissionCount, &MissionDefinition::testResult),
            Whole(PlayerLegalRecord),
            Whole(PlayerOutfitCounts),
            Whole(CurrentGameDate),
            Whole(StartingDate),
            Whole(KillScore),
            Whole(RandomSeed),
            Whole(PilotName),
            Whole(PilotNickname),
            Whole(ShipName),
            Whole(PilotGender),
            Whole(StrictPlay),
            Whole(IntroSeen),
            Whole(ApproachStellar),
            Whole(ApproachCount),
            Whole(EscortGroupOrder),
            Whole(DriftPercentages),
            Whole(DatePrefix),
            Whole(DateSuffix),
            Whole(StarMapCenter)};
}

struct Target {
    ScratchFile file;
    std::vector<Region> state;
};

const Target& Setup()
{
    static const Target target = [] {
        MM_SetBudget(256u << 20);
        MM_Start();
        // The loaders reach the game's log, rules and random generator as at start-up.
        InstallDataHooks();
        InitArrays();
        InitObjects();
        // The regions below put back whole tables: every slot holds its
        // default from the start, so that none is first reached by an input.
        ReachAllSlots();
        ShipClasses[3].techLevel = 1;
        Outfits[10].techLevel = 1;
        Weapons[7].guidance = 1;
        StellarAt(5).exists = 1;
        StellarAt(5).systemIndex = 2;
        SystemAt(2).defined = 1;
        PersonAt(4).exists = 1;
        PersonAt(4).aiType = 2;
        Ranks[1].defined = 1;
        Crons[6].defined = 1;
        Disasters[2].active = 1;
        Target t{MakeScratchFile("pilot"), PilotState()};
        for (Region& r : t.state) r.Save();
        return t;
    }();
    return target;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 2 * (kPilotRecordASize + kPilotRecordBSize)) return 0;
    const Target& target = Setup();
    const ScratchFile& file = target.file;
    RestoreAll(target.state);
    static std::vector<uint8_t> bytes;  // kept, so that no run allocates it again
    bytes.assign(data, data + size);
    if (bytes.size() >= kRecordAAt + kPilotRecordASize) Scramble(bytes.data() + kRecordAAt, kPilotRecordASize);
    if (bytes.size() >= kRecordBAt + kPilotRecordBSize) Scramble(bytes.data() + kRecordBAt, kPilotRecordBSize);
    std::ofstream(file.host, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const int16_t result = ReadPilotFile(file.colonPath.c_str());
    std::filesystem::remove(file.host);
    if (result != 0 && result != kPilotRepaired) return 0;
    for (int16_t slot = 0; slot < kActiveMissionCount; ++slot)
        if (!MissionSlotSound(slot)) __builtin_trap();
    if (Ships[0].shipClass < 0 || Ships[0].shipClass >= kShipClassCount) __builtin_trap();
    if (Ships[0].systemIndex < 0 || Ships[0].systemIndex >= kSystemCount) __builtin_trap();
    if (PilotNickname[0] >= kPilotTextSize || ShipName[0] >= kPilotTextSize || PilotName[0] >= kPilotNameSize)
        __builtin_trap();
    return 0;
}
