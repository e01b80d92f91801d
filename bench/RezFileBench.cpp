// The container reader beside a plain read of the same bytes:
//   - 20,000 unnamed entries of 2 KB, and 640 of 64 KB such as pictures and
//     sprites (about 40 MB each): open and load every entry into a handle of
//     its own, against two plain reads. One freads each entry into a block of
//     its size, as a loader that hands out one block per entry must, through
//     a stream buffer of 256 KB (the container's read window is as large); its
//     blocks are allocated once, outside the timing, which favours it (goal:
//     below 1.3 x). The other freads the whole file into one buffer used
//     again and again: no loader of separate entries can go below it;
//   - 2,000 named entries: open with the name index built, against one fread
//     of the header and directory bytes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/MMMemoryManager.h"
#include "platform/RezFile.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kSmallEntries = 20000;
constexpr uint32_t kSmallEntrySize = 2048;
constexpr uint32_t kLargeEntries = 640;
constexpr uint32_t kLargeEntrySize = 65536;
constexpr uint32_t kNamedEntries = 2000;

struct Container {
    fs::path host;
    std::string colonPath;
    size_t fileSize;
    size_t directoryBytes;  // header and directory
};

Container Save(const RezWriter& writer, const char* name)
{
    std::vector<uint8_t> image;
    if (RezWriter_Build(&writer, &image) != 0) std::abort();
    Container made;
    made.host = fs::temp_directory_path() / name;
    std::FILE* out = std::fopen(made.host.c_str(), "wb");
    std::fwrite(image.data(), 1, image.size(), out);
    std::fclose(out);
    char* colon = WindowsPathToMac(made.host.c_str());
    made.colonPath = colon;
    DisposePtr(colon);
    made.fileSize = image.size();
    made.directoryBytes = 12 + (image[8] | image[9] << 8 | image[10] << 16 | size_t{image[11]} << 24);
    return made;
}

struct Containers {
    Container small;
    Container large;
    Container named;
};

RezWriter UnnamedEntries(uint32_t entries, uint32_t entrySize)
{
    RezWriter writer;
    std::vector<uint8_t> data(entrySize);
    for (uint32_t i = 0; i < entries; ++i) {
        for (uint32_t b = 0; b < entrySize; ++b) data[b] = static_cast<uint8_t>(i + b);
        RezWriter_AddEntry(&writer, nullptr, data.data(), entrySize);
    }
    return writer;
}

const Containers& TheContainers()
{
    static const Containers made = [] {
        MM_SetBudget(size_t{256} << 20);
        MM_Start();
        const std::string tag = std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
        RezWriter named;
        for (uint32_t i = 0; i < kNamedEntries; ++i) {
            // Names in no particular order, so that the index has sorting to do.
            const std::string name = "entry " + std::to_string((i * 7919u) % 100003u) + ".dat";
            RezWriter_AddEntry(&named, name.c_str(), name.data(), static_cast<uint32_t>(name.size()));
        }
        return Containers{
            Save(UnnamedEntries(kSmallEntries, kSmallEntrySize), ("rez-bench-small-" + tag + ".rez").c_str()),
            Save(UnnamedEntries(kLargeEntries, kLargeEntrySize), ("rez-bench-large-" + tag + ".rez").c_str()),
            Save(named, ("rez-bench-named-" + tag + ".rez").c_str())};
    }();
    return made;
}

void PlainRead(benchmark::State& state, const Container& container, size_t bytes)
{
    std::vector<uint8_t> buffer(bytes);
    for (auto _ : state) {
        std::FILE* in = std::fopen(container.host.c_str(), "rb");
        if (in == nullptr || std::fread(buffer.data(), 1, bytes, in) != bytes) state.SkipWithError("read failed");
        if (in != nullptr) std::fclose(in);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// The unnamed container of the benchmark's argument: its entry size.
const Container& UnnamedContainer(const benchmark::State& state)
{
    return state.range(0) == kSmallEntrySize ? TheContainers().small : TheContainers().large;
}

void BM_PlainReadWholeFile(benchmark::State& state)
{
    const Container& container = UnnamedContainer(state);
    PlainRead(state, container, container.fileSize);
}
BENCHMARK(BM_PlainReadWholeFile)->Arg(kSmallEntrySize)->Arg(kLargeEntrySize)->Unit(benchmark::kMillisecond);

// The entries' data follow one another to the end of the file, as the writer
// lays them out. The blocks are allocated once: memory given back to
// the system between runs would be faulted in afresh on every run, which the
// container's heap never is.
void BM_PlainReadEntriesIntoBlocks(benchmark::State& state)
{
    const Container& container = UnnamedContainer(state);
    const size_t entrySize = static_cast<size_t>(state.range(0));
    const size_t entries = entrySize == kSmallEntrySize ? kSmallEntries : kLargeEntries;
    const long firstEntry = static_cast<long>(container.fileSize - entries * entrySize);
    constexpr size_t kBufferSize = size_t{256} << 10;
    std::vector<char> streamBuffer(kBufferSize);
    std::vector<std::unique_ptr<uint8_t[]>> blocks(entries);
    for (auto& block : blocks) block.reset(new uint8_t[entrySize]);
    for (auto _ : state) {
        std::FILE* in = std::fopen(container.host.c_str(), "rb");
        if (in == nullptr) {
            state.SkipWithError("open failed");
            break;
        }
        std::setvbuf(in, streamBuffer.data(), _IOFBF, kBufferSize);
        bool ok = std::fseek(in, firstEntry, SEEK_SET) == 0;
        for (size_t e = 0; ok && e < entries; ++e) ok = std::fread(blocks[e].get(), 1, entrySize, in) == entrySize;
        std::fclose(in);
        if (!ok) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(blocks.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * container.fileSize));
}
BENCHMARK(BM_PlainReadEntriesIntoBlocks)->Arg(kSmallEntrySize)->Arg(kLargeEntrySize)->Unit(benchmark::kMillisecond);

void BM_ContainerLoadEveryEntry(benchmark::State& state)
{
    const Container& container = UnnamedContainer(state);
    const uint32_t entries = state.range(0) == kSmallEntrySize ? kSmallEntries : kLargeEntries;
    for (auto _ : state) {
        RezFile rez;
        if (Rez_Open(&rez, container.colonPath.c_str(), 0) != 0) state.SkipWithError("open failed");
        for (uint32_t index = 1; index <= entries; ++index) {
            if (Rez_LoadEntry(&rez, index) == nullptr) state.SkipWithError("load failed");
        }
        Rez_Close(&rez);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * container.fileSize));
}
BENCHMARK(BM_ContainerLoadEveryEntry)->Arg(kSmallEntrySize)->Arg(kLargeEntrySize)->Unit(benchmark::kMillisecond);

void BM_PlainReadDirectory(benchmark::State& state)
{
    const Container& container = TheContainers().named;
    PlainRead(state, container, container.directoryBytes);
}
BENCHMARK(BM_PlainReadDirectory)->Unit(benchmark::kMicrosecond);

void BM_ContainerOpenWithNameIndex(benchmark::State& state)
{
    const Container& container = TheContainers().named;
    for (auto _ : state) {
        RezFile rez;
        if (Rez_Open(&rez, container.colonPath.c_str(), 0) != 0 || rez.nameCount != kNamedEntries) {
            state.SkipWithError("open failed");
        }
        Rez_Close(&rez);
    }
}
BENCHMARK(BM_ContainerOpenWithNameIndex)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    TheContainers();
    benchmark::RunSpecifiedBenchmarks();
    fs::remove(TheContainers().small.host);
    fs::remove(TheContainers().large.host);
    fs::remove(TheContainers().named.host);
    benchmark::Shutdown();
    return 0;
}
