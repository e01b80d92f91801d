// Loading a universe at the tables' full capacity: opening its files and
// LoadObjectData, against reading the same files' bytes, and the part of the
// load spent finding resources. The universe is generated once per run with
// the universe builder into a temporary folder.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/data/DataFiles.h"
#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/data/UniverseLoading.h"
#include "platform/Files.h"
#include "platform/MMMemoryManager.h"
#include "platform/PlatformCore.h"
#include "toolbox/RecordFieldsOther.h"
#include "toolbox/ResourceWriter.h"
#include "toolbox/Resources.h"
#include "tools/rezbuild/RezBuild.h"

#include "platform/Forbidden.h"

namespace {

namespace fs = std::filesystem;

// This count is local to the benchmark. The text IDs in BuildMissions run from 4000 to 4000 + 6 x
// kMissions - 1, here 9999, and are cast to int16_t, so 4794 missions is the most that still fits.
constexpr int kMissions = 1000;
constexpr int kMissionTexts = 6;  // accept, briefing, pickup, drop-off, success, failure

// The element comes last here so that it can default to 0, while SetRecordValue takes it before
// the value. The error text goes into a local string and is dropped, so a field name must match
// the record's layout exactly.
void Set(RecordImage* r, const char* field, int64_t value, uint16_t element = 0)
{
    std::string error;
    SetRecordValue(r, field, element, value, &error);
}

void Text(RecordImage* r, const char* field, const std::string& text)
{
    std::string error;
    SetRecordText(r, field, text, &error);
}

std::string Name(const char* kind, int i) { return std::string(kind) + " " + std::to_string(i); }

// Each record starts fresh from MakeRecord, so a field that fill leaves alone keeps the value
// MakeRecord gave it. fill is a plain function pointer, which means the lambdas passed in can
// capture nothing and must work everything out from the index.
void AddRecords(ResourceWriter* w, ResType type, int count, void (*fill)(RecordImage*, int), const char* kind)
{
    for (int i = 0; i < count; ++i) {
        RecordImage r = MakeRecord(type);
        fill(&r, i);
        AddRecord(w, r, RecordID(i), Name(kind, i).c_str());
    }
}

// Systems in a ring, each holding its own stellar.
void BuildSpace(ResourceWriter* w)
{
    AddRecords(
        w, kResTypeSpob, kStellarCount,
        [](RecordImage* r, int i) {
            // Positions repeat after 1200 stellars, the least common multiple of 400 and 300; x
            // stays in -200..199 and y in -150..149.
            Set(r, "x", i % 400 - 200);
            Set(r, "y", i % 300 - 150);
            Set(r, "graphic", i % 8);
            // The remainder wraps the reference round the governments, so it stays below 128 +
            // kGovernmentCount however many stellars there are.
            Set(r, "government", 128 + i % kGovernmentCount);
        },
        "Stellar");
    AddRecords(
        w, kResTypeSyst, kSystemCount,
        [](RecordImage* r, int i) {
            // The operators group from the left, as (i % 64) * 20: system 65 lies at x 20, y 20,
            // one column and one row in from system 0.
            Set(r, "x", i % 64 * 20);
            Set(r, "y", i / 64 * 20);
            Set(r, "links", RecordID((i + 1) % kSystemCount), 0);
            // Adding kSystemCount - 1 instead of subtracting 1 keeps the remainder from going
            // negative: system 0 links back to the last system, and the last one's forward link
            // above returns to system 0.
            Set(r, "links", RecordID((i + kSystemCount - 1) % kSystemCount), 1);
            Set(r, "stellars", RecordID(i), 0);
            Set(r, "government", 128 + i % kGovernmentCount);
        },
        "System");
    for (int i = 0; i < kStellarCount; ++i) {
        const std::vector<uint8_t> text = EncodeDescription("The landing field of stellar " + std::to_string(i) +
                                                            " lies under a sky of slow grey weather.");
        // The description takes the same ID as its stellar, under its own resource type, and has
        // no name.
        ResourceWriter_Add(w, kResTypeDesc, RecordID(i), nullptr, text.data(), static_cast<uint32_t>(text.size()));
    }
}

void BuildShips(ResourceWriter* w)
{
    AddRecords(
        w, kResTypeOutf, kOutfitCount,
        [](RecordImage* r, int i) {
            Set(r, "mass", i % 10);
            Set(r, "price", 1000 + i);
            Set(r, "maximum", 10);
        },
        "Outfit");
    AddRecords(
        w, kResTypeWeap, kWeaponCount,
        [](RecordImage* r, int i) {
            Set(r, "reloadTime", 10 + i % 20);
            Set(r, "lifetime", 60);
            Set(r, "speed", 300);
            Set(r, "ammoType", -1);
        },
        "Weapon");
    AddRecords(
        w, kResTypeShip, kShipClassCount, [](RecordImage* r, int i) { Set(r, "mass", 100 + i % 200); }, "Class");
}

void BuildTraffic(ResourceWriter* w)
{
    AddRecords(
        w, kResTypeDude, kDudeCount,
        [](RecordImage* r, int i) {
            Set(r, "government", 128 + i % kGovernmentCount);
            // One class at weight 100 fills element 0; the other elements stay as MakeRecord left
            // them.
            Set(r, "shipClasses", RecordID(i % kShipClassCount), 0);
            Set(r, "classWeights", 100, 0);
        },
        "Dude");
    AddRecords(
        w, kResTypeGovt, kGovernmentCount,
        [](RecordImage* r, int i) {
            for (uint16_t k = 0; k < 4; ++k) {
                // Government i carries class i in its first element and -1 in the rest, so no two
                // governments share a class number other than -1.
                Set(r, "classes", k == 0 ? i : -1, k);
                Set(r, "allyClasses", -1, k);
                Set(r, "enemyClasses", -1, k);
            }
        },
        "Government");
    // One record fewer than the table's size, unlike the other types built with a table count.
    AddRecords(
        w, kResTypePers, kPersonCount - 1,
        [](RecordImage* r, int i) {
            Set(r, "shipClass", RecordID(i % kShipClassCount));
            Set(r, "government", 128 + i % kGovernmentCount);
            Set(r, "linkedMission", -1);
            Text(r, "shipName", Name("Ship of person", i));
        },
        "Person");
    AddRecords(
        w, kResTypeFlet, kFleetCount,
        [](RecordImage* r, int i) {
            Set(r, "leaderClass", RecordID(i % kShipClassCount));
            Set(r, "government", 128 + i % kGovernmentCount);
        },
        "Fleet");
}

void BuildOthers(ResourceWriter* w)
{
    AddRecords(
        w, kResTypeOops, kDisasterCount, [](RecordImage* r, int i) { Set(r, "commodity", i % 6); }, "Disaster");
    AddRecords(
        w, kResTypeNebu, kNebulaCount, [](RecordImage* r, int i) { Set(r, "mapWidth", 40 + i); }, "Nebula");
    for (int i = 0; i < kExplosionTypeCount; ++i) {
        // These records are written as raw bytes, not through a RecordImage. The last byte holds
        // the index, so the records differ from one another as long as there are at most 256.
        const uint8_t boom[6] = {0, 25, 0xFF, 0xFF, 0, static_cast<uint8_t>(i)};
        ResourceWriter_Add(w, kResTypeBoom, RecordID(i), nullptr, boom, sizeof boom);
    }
    AddRecords(
        w, kResTypeJunk, kJunkCount, [](RecordImage* r, int i) { Set(r, "basePrice", 100 + i); }, "Junk");
    AddRecords(
        w, kResTypeCron, kCronCount, [](RecordImage* r, int i) { Set(r, "chance", i % 100); }, "Cron");
    AddRecords(
        w, kResTypeRank, kRankCount, [](RecordImage* r, int i) { Set(r, "weight", i); }, "Rank");
    AddRecords(
        w, kResTypeRoid, kAsteroidTypeCount, [](RecordImage* r, int i) { Set(r, "strength", 10 + i); }, "Rock");
    AddRecords(
        w, kResTypeColr, 1, [](RecordImage* r, int) { Text(r, "fontA", "Geneva"); }, "Colours");
}

// The missions are not read by LoadObjectData, but their records and texts
// are part of the files that are opened and read.
void BuildMissions(ResourceWriter* w)
{
    AddRecords(
        w, kResTypeMisn, kMissions,
        [](RecordImage* r, int i) {
            Set(r, "offerChance", 50);
            // Neighbouring missions share a bit with opposite sense: mission 0 tests "b0 & !b1",
            // mission 1 tests "b1 & !b2".
            Text(r, "availabilityTest", "b" + std::to_string(i) + " & !b" + std::to_string(i + 1));
        },
        "Mission");
    // The 6000 texts are numbered straight through, and no field set on the mission records refers
    // to them; they add bulk to the file and entries to its resource list.
    for (int i = 0; i < kMissions * kMissionTexts; ++i) {
        const std::vector<uint8_t> text =
            EncodeDescription("Mission text " + std::to_string(i) +
                              ": carry the sealed crates to <DST> before <DL>, and say nothing "
                              "of them to the inspectors of <DSY>. Payment of <PAY> on delivery.");
        ResourceWriter_Add(w, kResTypeDesc, static_cast<int16_t>(4000 + i), nullptr, text.data(),
                           static_cast<uint32_t>(text.size()));
    }
}

struct Universe {
    fs::path folder;
    std::vector<std::string> files;  // numbered paths
};

// The first call builds everything and later calls return the same object, so the library may run
// a benchmark function several times without generating again. It also starts the memory manager,
// the path prefixes and the record tables, so each benchmark calls it before its timed loop and
// before any other use of them.
const Universe& GeneratedUniverse()
{
    static const Universe universe = [] {
        MM_SetBudget(1u << 30);
        MM_Start();
        InitPathPrefixes();
        Universe u;
        u.folder = fs::temp_directory_path() / ("universe-bench-" + std::to_string(Platform_Microseconds()));
        fs::create_directories(u.folder);
        // About 14 MB: gone again when the run ends.
        static const struct FolderRemover {
            fs::path folder;
            // The remover is finished before the universe it is created within, so at exit it is
            // destroyed after it. It therefore holds its own copy of the path.
            ~FolderRemover()
            {
                // With an error code remove_all reports a failure instead of throwing, and an
                // exception leaving a destructor would end the program.
                std::error_code ignored;
                fs::remove_all(folder, ignored);
            }
        } remover{u.folder};
        // Prefix 8 has to be set before the first save, since the writer and the later opens both
        // name files as "8:Space.rez".
        char* mac = WindowsPathToMac(u.folder.c_str());
        SetPathPrefix(8, mac);
        DisposePtr(mac);
        // The builders and the names are matched by position, and the loop's bound of 5 is the
        // length of both; a new file needs an entry in each and a higher bound.
        void (*const builders[])(ResourceWriter*) = {BuildSpace, BuildShips, BuildTraffic, BuildOthers, BuildMissions};
        const char* const names[] = {"Space.rez", "Ships.rez", "Traffic.rez", "Others.rez", "Missions.rez"};
        for (int f = 0; f < 5; ++f) {
            ResourceWriter writer;
            builders[f](&writer);
            u.files.push_back(std::string("8:") + names[f]);
            ResourceWriter_Save(&writer, u.files.back().c_str());
        }
        InitArrays();
        LoadScreenSize = {1024, 16};
        return u;
    }();
    return universe;
}

// The files stay open on return, because LoadObjectData and the look-ups read from them. The
// caller ends with CloseAllResFiles.
void OpenUniverse(const Universe& u)
{
    for (const std::string& file : u.files) OpenResFile(file.c_str());
}

void BM_PlainRead(benchmark::State& state)
{
    const Universe& u = GeneratedUniverse();
    std::vector<char> buffer;
    int64_t bytes = 0;
    for (auto _ : state) {
        for (const std::string& file : u.files) {
            std::FILE* f = OpenPrefixedFile(file.c_str(), "rb");
            // Seeking to the end gives the file's size, and the seek back lets fread take the
            // whole file in one call.
            std::fseek(f, 0, SEEK_END);
            buffer.resize(static_cast<size_t>(std::ftell(f)));
            std::fseek(f, 0, SEEK_SET);
            bytes += static_cast<int64_t>(std::fread(buffer.data(), 1, buffer.size(), f));
            std::fclose(f);
            benchmark::DoNotOptimize(buffer.data());
        }
    }
    // The total covers all iterations, as the library divides it by the whole measured time to
    // report a rate.
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

void BM_OpenAndLoad(benchmark::State& state)
{
    const Universe& u = GeneratedUniverse();
    for (auto _ : state) {
        state.PauseTiming();
        // The tables are reset outside the timing, so each load starts from the same state and the
        // reset does not count.
        InitObjects();
        state.ResumeTiming();
        OpenUniverse(u);
        LoadObjectData();
        state.PauseTiming();
        // Closing is untimed too, but it must happen in every pass, or the next one would open the
        // files while the previous set was still open.
        CloseAllResFiles();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenAndLoad)->Unit(benchmark::kMillisecond);

// The look-ups the load makes: each type's count and every ID it tries.
void BM_ResourceLookup(benchmark::State& state)
{
    const Universe& u = GeneratedUniverse();
    const ResType types[] = {kResTypeSpob, kResTypeSyst, kResTypeOutf, kResTypeWeap, kResTypeShip, kResTypeDude,
                             kResTypeGovt, kResTypePers, kResTypeOops, kResTypeNebu, kResTypeBoom, kResTypeFlet,
                             kResTypeJunk, kResTypeCron, kResTypeRank, kResTypeRoid};
    // Opening once before the loop keeps its cost out of the figure, which can then be set against
    // BM_OpenAndLoad as the share spent on look-ups.
    OpenUniverse(u);
    for (auto _ : state) {
        for (ResType type : types) {
            benchmark::DoNotOptimize(CountResources(type));
            const int32_t capacity = RecordCapacity(type);
            for (int32_t i = 0; i < capacity; ++i) benchmark::DoNotOptimize(FindResourceRef(type, RecordID(i)));
        }
    }
    CloseAllResFiles();
}
BENCHMARK(BM_ResourceLookup)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
