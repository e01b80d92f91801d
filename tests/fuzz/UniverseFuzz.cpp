// Records of one universe type, made from the input, through that type's
// loader. Input: a type selector byte, then records one after the other, each
// a 16-bit ID selector (spread over the type's IDs and a few past both ends),
// a name length byte and the name, a 16-bit data length and the data (cut at
// the end of the input).
//
// The tables are set up once and their empty state is kept in memory: each run
// puts back only the tables the last run's loader wrote, and the random seed,
// and runs only its own loader and the cross-check that repairs its type, so
// that a run costs little more than its own records and still starts from the
// same state as every other (a loader's checks read other types' tables).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/data/InterfaceColors.h"
#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/data/RecordTexts.h"
#include "game/data/UniverseLoading.h"
#include "game/flow/GameHooks.h"
#include "game/missions/MissionLoading.h"
#include "game/missions/MissionRecords.h"
#include "game/player/Util.h"
#include "game/screens/StarMapState.h"
#include "platform/MMMemoryManager.h"
#include "toolbox/Fonts.h"
#include "toolbox/RecordFieldsOther.h"
#include "toolbox/ResourceWriter.h"
#include "toolbox/Resources.h"
#include "tests/fuzz/MemoryRegions.h"
#include "tests/fuzz/ScratchFile.h"

#include "platform/Forbidden.h"

namespace {

constexpr int32_t kIDsPastEnds = 4;
constexpr int kMostTables = 5;

// One record type: its loader, the cross-check the whole load makes on it
// later, and the regions the two write.
struct TypeRun {
    ResType type;
    void (*load)();
    void (*check)();
    Region regions[kMostTables];
};

std::vector<TypeRun>& Types()
{
    static std::vector<TypeRun> types = {
        {kResTypeSpob, LoadStellars, CheckTradeCenters, {Table(Stellars, kStellarCount)}},
        {kResTypeSyst, LoadSystems, CheckSystemTraffic, {Table(Systems, kSystemCount), Table(Stellars, kStellarCount)}},
        {kResTypeOutf,
         LoadOutfits,
         nullptr,
         {Table(Outfits, kOutfitCount), Whole(OutfitLabels), Whole(OutfitSingularNames), Whole(OutfitPluralNames)}},
        {kResTypeWeap, LoadWeapons, nullptr, {Table(Weapons, kWeaponCount), Whole(WeaponNames)}},
        {kResTypeShip,
         LoadShipClasses,
         nullptr,
         {Table(ShipClasses, kShipClassCount), Whole(ShipyardLabels), Whole(ShipHailNames), Whole(ShipLongNames),
          Whole(ShipMovieNames)}},
        {kResTypeDude, LoadDudes, nullptr, {Table(Dudes, kDudeCount)}},
        {kResTypeGovt, LoadGovernments, nullptr, {Table(Governments, kGovernmentCount)}},
        {kResTypePers, LoadPersons, nullptr, {Table(Persons, kPersonCount)}},
        {kResTypeOops, LoadDisasters, nullptr, {Table(Disasters, kDisasterCount)}},
        {kResTypeNebu, LoadNebulae, nullptr, {Table(Nebulae, kNebulaCount)}},
        {kResTypeBoom, LoadExplosionTypes, nullptr, {Table(ExplosionTypes, kExplosionTypeCount)}},
        {kResTypeFlet, LoadFleets, nullptr, {Table(Fleets, kFleetCount)}},
        {kResTypeJunk, LoadJunkTypes, nullptr, {Table(JunkTypes, kJunkCount)}},
        {kResTypeCron, LoadCrons, nullptr, {Table(Crons, kCronCount)}},
        {kResTypeRank, LoadRanks, nullptr, {Table(Ranks, kRankCount)}},
        {kResTypeRoid, LoadAsteroidTypes, nullptr, {Table(AsteroidTypes, kAsteroidTypeCount)}},
        {kResTypeColr, LoadInterfaceColors, nullptr, {Whole(InterfaceColors)}},
        {kResTypeMisn,
         ValidateMissionData,
         nullptr,
         {Whole(MissionDef), Whole(MissionNames), Whole(MapPreviewKeepsIcon)}},
    };
    return types;
}

uint32_t gStartSeed = 0;

ScratchFile Start()
{
    MM_SetBudget(256u << 20);
    MM_Start();
    // The loaders reach the game's log, rules and random generator as at start-up.
    InstallDataHooks();
    InitArrays();
    LoadScreenSize = {1024, 16};
    InitFonts();
    InitObjects();
    // The regions below put back whole tables: every slot holds its
    // default from the start, so that none is first reached by an input.
    ReachAllSlots();
    for (TypeRun& t : Types()) {
        for (Region& r : t.regions) r.Save();
    }
    gStartSeed = RandomSeed;
    return MakeScratchFile("universe-fuzz-");
}

class Input {
public:
    Input(const uint8_t* data, size_t size) : at_(data), end_(data + size) {}
    bool Empty() const { return at_ >= end_; }
    uint32_t Byte() { return at_ < end_ ? *at_++ : 0; }
    // High byte first; in one expression the two reads would come in either order.
    uint32_t Word()
    {
        const uint32_t high = Byte();
        return (high << 8) | Byte();
    }
    std::string Bytes(size_t n)
    {
        const size_t take = n < static_cast<size_t>(end_ - at_) ? n : static_cast<size_t>(end_ - at_);
        std::string s(reinterpret_cast<const char*>(at_), take);
        at_ += take;
        return s;
    }

private:
    const uint8_t* at_;
    const uint8_t* end_;
};

void AddRecords(ResourceWriter* writer, ResType type, Input* in)
{
    const int32_t capacity = RecordCapacity(type) > 0 ? RecordCapacity(type) : 1;
    const int32_t span = capacity + 2 * kIDsPastEnds;
    while (!in->Empty()) {
        const auto id = static_cast<int16_t>(kFirstRecordID - kIDsPastEnds + static_cast<int32_t>(in->Word()) % span);
        const std::string name = in->Bytes(in->Byte() % 64);
        const std::string data = in->Bytes(in->Word() % 4096);
        ResourceWriter_Add(writer, type, id, name.c_str(), data.data(), static_cast<uint32_t>(data.size()));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const ScratchFile scratch = Start();
    static const TypeRun* loaded = nullptr;
    if (loaded != nullptr) {
        for (const Region& r : loaded->regions) r.Restore();
        loaded = nullptr;
    }
    RandomSeed = gStartSeed;
    Input in(data, size);
    TypeRun& run = Types()[in.Byte() % Types().size()];
    ResourceWriter writer;
    AddRecords(&writer, run.type, &in);
    std::vector<uint8_t> image;
    if (ResourceWriter_Build(&writer, &image) != 0) return 0;
    WriteScratchFile(scratch, image.data(), image.size());
    const bool opened = OpenResFile(scratch.colonPath.c_str()) == 0;
    std::filesystem::remove(scratch.host);
    if (opened) {
        loaded = &run;
        run.load();
        if (run.check != nullptr) run.check();
    }
    CloseAllResFiles();
    return 0;
}
