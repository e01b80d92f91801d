// Decoding a full-screen (640 x 480) PackBits picture, 8-bit indexed and
// 16-bit direct, beside a memcpy of the decoded bytes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/MMMemoryManager.h"
#include "toolbox/Pictures.h"
#include "tools/shared/PictWriter.h"

namespace {

// Each decode benchmark builds a synthetic image, encodes it once as a PICT and then times
// decoding it from memory. Throughput counts decoded bytes, not packed ones, so the rates compare
// directly with the memcpy benchmark at the same pixel size.
constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;

// Screen-like content: flat areas broken by short noisy stretches, so that
// rows hold both repeat runs and literal runs.
PictImage ScreenImage(int32_t pixelSize)
{
    PictImage image;
    image.width = kWidth;
    image.height = kHeight;
    image.pixelSize = pixelSize;
    uint32_t seed = 1;
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            seed = seed * 1103515245u + 12345u;
            // One 40 x 30 tile in three along each row is noise; elsewhere the value holds for 16
            // pixels. On row 0, x = 0 to 39 is noise, 40 to 47 gives 2 and 48 to 63 gives 3.
            const uint32_t value = (x / 40 + y / 30) % 3 == 0 ? seed >> 16 : static_cast<uint32_t>(x / 16 + y / 8);
            if (pixelSize == 8) image.indexes.push_back(static_cast<uint8_t>(value));
            if (pixelSize == 16) image.pixels16.push_back(static_cast<uint16_t>(value & 0x7FFF));
        }
    }
    // Only the 8-bit image gets a palette; k * 257 stretches 0..255 over the full 0..65535.
    for (int k = 0; k < 256 && pixelSize == 8; ++k) {
        image.colors.push_back(PictColor{static_cast<uint16_t>(k * 257), static_cast<uint16_t>(k * 131), 0});
    }
    return image;
}

void StartMemory()
{
    // The static initialiser runs once, however often the benchmarks call this.
    static const bool started = [] {
        MM_SetBudget(64u << 20);
        MM_Start();
        return true;
    }();
    (void)started;
}

void DecodeBench(benchmark::State& state, int32_t pixelSize)
{
    StartMemory();
    const std::vector<uint8_t> picture = EncodePict(ScreenImage(pixelSize));
    for (auto _ : state) {
        DecodedImage image{};
        if (DecodePICT(&image, picture.data(), picture.size()) != 0) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(image.pixels);
        // Clearing is inside the timed loop, so its cost counts as part of each decode.
        ClearDecodedImage(&image);
    }
    const int64_t decoded = static_cast<int64_t>(kWidth) * kHeight * (pixelSize / 8);
    state.SetBytesProcessed(state.iterations() * decoded);
    state.counters["packed_bytes"] = static_cast<double>(picture.size());
}

void BM_DecodePict8(benchmark::State& state) { DecodeBench(state, 8); }
BENCHMARK(BM_DecodePict8);

void BM_DecodePict16(benchmark::State& state) { DecodeBench(state, 16); }
BENCHMARK(BM_DecodePict16);

// The same number of bytes as each decoded picture, copied.
void BM_MemcpyScreen(benchmark::State& state)
{
    // The argument is bytes per pixel: 1 copies 307,200 bytes, 2 copies 614,400.
    const size_t bytes = static_cast<size_t>(kWidth) * kHeight * static_cast<size_t>(state.range(0));
    std::vector<uint8_t> source(bytes, 0x21), destination(bytes);
    for (auto _ : state) {
        std::memcpy(destination.data(), source.data(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_MemcpyScreen)->Arg(1)->Arg(2);

}  // namespace

BENCHMARK_MAIN();
