// Pilot files through the reader. The input is the file with both records in
// plain form (the target scrambles them before writing, so the fuzzer works on
// the fields themselves); any length, cut anywhere. The record tables are set
// up once with a few loaded records and kept between runs: the reader must
// cope with whatever state an earlier pilot left. A pilot that loads must
// leave only sound mission slots and a ship and system inside their tables.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/flow/GameHooks.h"
#include "game/flow/PilotFile.h"
#include "game/flow/PilotRecords.h"
#include "game/missions/ActiveMissions.h"
#include "platform/MMMemoryManager.h"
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

// The target's own work, kept out of the coverage the fuzzer steers by:
// 86 KB scrambled byte by byte under coverage cost more than the reading.
__attribute__((no_sanitize("coverage"))) void Scramble(uint8_t* record, size_t size)
{
    const uint8_t* key = KeyStream().data();
    for (size_t i = 0; i < size; ++i) record[i] ^= key[i];
}

const ScratchFile& Setup()
{
    static const ScratchFile file = [] {
        MM_SetBudget(256u << 20);
        MM_Start();
        // The loaders reach the game's log, rules and random generator as at start-up.
        InstallDataHooks();
        InitArrays();
        InitObjects();
        ShipClasses[3].techLevel = 1;
        Outfits[10].techLevel = 1;
        Weapons[7].guidance = 1;
        Stellars[5].exists = 1;
        Stellars[5].systemIndex = 2;
        Systems[2].defined = 1;
        Persons[4].exists = 1;
        Persons[4].aiType = 2;
        Ranks[1].defined = 1;
        Crons[6].defined = 1;
        Disasters[2].active = 1;
        return MakeScratchFile("pilot");
    }();
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 2 * (kPilotRecordASize + kPilotRecordBSize)) return 0;
    const ScratchFile& file = Setup();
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
