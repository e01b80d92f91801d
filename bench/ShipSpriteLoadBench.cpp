// Loading every ship class's sprites: LoadShipSprites over 768 classes, each
// with its own 36-frame run-length sheet, against plain GetResource reads of
// the same shän and rlëD resources. The file is generated once per run into a
// temporary folder.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipSprites.h"
#include "game/data/SpriteTables.h"
#include "platform/Files.h"
#include "platform/MMMemoryManager.h"
#include "platform/PlatformCore.h"
#include "sprites/RunLength.h"
#include "toolbox/ResType.h"
#include "toolbox/ResourceWriter.h"
#include "toolbox/Resources.h"

#include "platform/Forbidden.h"

namespace {

namespace fs = std::filesystem;

// Times two ways of bringing the same generated ship resources into memory, so that the cost of
// LoadShipSprites can be set against bare reads. Both benchmarks open the file that GeneratedFile
// writes on its first call; that call also starts the memory manager, the path prefixes and the
// game arrays, so it comes before their other work. Classes and sheets are tied by number: class c
// has its record at kFirstRecordID + c, and that record names sheet kFirstSheet + c.
constexpr int kFrames = 36;
constexpr int kSide = 48;  // pixels: a mid-sized hull
constexpr int16_t kFirstSheet = 1000;

// The high byte goes first whatever the host's byte order: 1000 (0x03E8) is written as 03, E8.
void Put16(std::vector<uint8_t>* out, uint16_t v)
{
    out->push_back(static_cast<uint8_t>(v >> 8));
    out->push_back(static_cast<uint8_t>(v & 0xFF));
}

void Put32(std::vector<uint8_t>* out, uint32_t v)
{
    Put16(out, static_cast<uint16_t>(v >> 16));
    Put16(out, static_cast<uint16_t>(v & 0xFFFF));
}

// One sheet of kFrames square frames, each row a skip and a copy, as the
// resource stores it (big-endian).
std::vector<uint8_t> Sheet(uint16_t pixel)
{
    constexpr uint32_t kCopied = kSide / 2;
    std::vector<uint8_t> out;
    for (const int16_t word : {int16_t{kSide}, int16_t{kSide}, int16_t{16}, int16_t{0}, int16_t{kFrames}, int16_t{0},
                               int16_t{0}, int16_t{0}}) {
        Put16(&out, static_cast<uint16_t>(word));
    }
    for (int f = 0; f < kFrames; ++f) {
        for (int y = 0; y < kSide; ++y) {
            // A row's length counts what follows its own token: two 4-byte tokens and 24 pixels of
            // 2 bytes, 56 in all. With the row token that makes 60 bytes a row, 2,884 a frame with
            // its end token, and 103,840 a sheet with the 16-byte header.
            Put32(&out, MakeRLEToken(kRLERow, 4 + 4 + kCopied * 2));
            // Lengths are in bytes, not pixels: skipping the left 24 pixels takes 48.
            Put32(&out, MakeRLEToken(kRLESkip, kSide / 2 * 2));
            Put32(&out, MakeRLEToken(kRLECopy, kCopied * 2));
            for (uint32_t i = 0; i < kCopied; ++i) Put16(&out, pixel);
        }
        Put32(&out, MakeRLEToken(kRLEEnd, 0));
    }
    return out;
}

std::vector<uint8_t> Shan(int16_t sheet)
{
    std::vector<uint8_t> record(192, 0);
    record[0] = static_cast<uint8_t>(sheet >> 8);
    record[1] = static_cast<uint8_t>(sheet & 0xFF);
    record[53] = kFrames;  // frames per set
    return record;
}

const std::string& GeneratedFile()
{
    static const std::string file = [] {
        MM_SetBudget(1u << 30);
        MM_Start();
        InitPathPrefixes();
        const fs::path folder =
            fs::temp_directory_path() / ("ship-sprite-bench-" + std::to_string(Platform_Microseconds()));
        fs::create_directories(folder);
        // Being static, the remover outlives the lambda and deletes the folder at normal program
        // exit, after the benchmarks have run. The error_code overload keeps a failed delete from
        // throwing out of the destructor.
        static const struct FolderRemover {
            fs::path folder;
            ~FolderRemover()
            {
                std::error_code ignored;
                fs::remove_all(folder, ignored);
            }
        } remover{folder};
        char* mac = WindowsPathToMac(folder.c_str());
        // The prefix must be in place before the save below, which names its file through it.
        SetPathPrefix(8, mac);
        DisposePtr(mac);
        ResourceWriter writer;
        for (int c = 0; c < kShipClassCount; ++c) {
            const auto sheet = static_cast<int16_t>(kFirstSheet + c);
            const std::vector<uint8_t> shan = Shan(sheet);
            // The class number serves as the pixel value, so sheets of equal size still differ in
            // content.
            const std::vector<uint8_t> rle = Sheet(static_cast<uint16_t>(c));
            ResourceWriter_Add(&writer, kResTypeShan, static_cast<int16_t>(kFirstRecordID + c), nullptr, shan.data(),
                               static_cast<uint32_t>(shan.size()));
            ResourceWriter_Add(&writer, kResTypeRleD, sheet, nullptr, rle.data(), static_cast<uint32_t>(rle.size()));
        }
        ResourceWriter_Save(&writer, "8:Ships.rez");
        InitArrays();
        return std::string("8:Ships.rez");
    }();
    return file;
}

void ResetClasses()
{
    for (int16_t c = 0; c < kShipClassCount; ++c) {
        ShipClasses[c] = ShipClass{};
        ShipClasses[c].spriteSourceClass = c;
    }
}

void BM_PlainResourceReads(benchmark::State& state)
{
    OpenResFile(GeneratedFile().c_str());
    for (auto _ : state) {
        for (int c = 0; c < kShipClassCount; ++c) {
            // The braced list is built whole first, so both handles of a class are held before
            // either is released.
            for (const Handle h : {GetResource(kResTypeShan, static_cast<int16_t>(kFirstRecordID + c)),
                                   GetResource(kResTypeRleD, static_cast<int16_t>(kFirstSheet + c))}) {
                benchmark::DoNotOptimize(*h);
                ReleaseResource(h);
            }
        }
    }
    CloseAllResFiles();
}
BENCHMARK(BM_PlainResourceReads)->Unit(benchmark::kMillisecond);

void BM_LoadShipSprites(benchmark::State& state)
{
    OpenResFile(GeneratedFile().c_str());
    for (auto _ : state) {
        state.PauseTiming();
        // Clears what the previous load left in the class records, outside the measured time.
        ResetClasses();
        state.ResumeTiming();
        LoadShipSprites();
        state.PauseTiming();
        if (ShipMasterSprites[kShipBaseSprite][kShipClassCount - 1] == nullptr) state.SkipWithError("not loaded");
        // Disposing here makes the next iteration load everything again, and keeps the cost of
        // freeing out of the figure.
        DisposeGameSprites();
        state.ResumeTiming();
    }
    CloseAllResFiles();
}
BENCHMARK(BM_LoadShipSprites)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
