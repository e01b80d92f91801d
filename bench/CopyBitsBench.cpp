// A full-screen CopyBits (640 x 480, 16 bits, same size) beside a memcpy of
// the same bytes. Goal: the copy within 1.5 x of memcpy. Also the stretched
// and 8-bit colour-table copies of the same screen, for reference.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "toolbox/PixelCopy.h"

namespace {

constexpr int16_t kWidth = 640;
constexpr int16_t kHeight = 480;

// Owns its pixels, with pixmap.baseAddr pointing into bytes. A copied Screen would still point at
// the original's buffer, so each benchmark builds its own in place.
struct Screen {
    std::vector<uint8_t> bytes;
    PixMap pixmap{};
    // Widening to size_t first keeps the whole product out of int16_t or int32_t range limits: 640
    // x 480 x 16 / 8 gives 614,400 bytes.
    explicit Screen(int32_t depth) : bytes(static_cast<size_t>(kWidth) * kHeight * depth / 8, 0x21)
    {
        pixmap.bounds = Rect{0, 0, kHeight, kWidth};
        pixmap.depth = depth;
        pixmap.baseAddr = bytes.data();
        pixmap.width = kWidth;
        pixmap.height = kHeight;
        // Rows are packed without padding, 1,280 bytes at 16 bits and 640 at 8, so the pixels form
        // one contiguous block like the memcpy buffers.
        pixmap.rowBytes = kWidth * depth / 8;
    }
};

constexpr size_t kScreenBytes = static_cast<size_t>(kWidth) * kHeight * 2;

void BM_CopyBits16(benchmark::State& state)
{
    Screen source(16), destination(16);
    const Rect all{0, 0, kHeight, kWidth};
    for (auto _ : state) {
        CopyBits(&source.pixmap, &destination.pixmap, &all, &all, kModeCopy);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kScreenBytes));
}
BENCHMARK(BM_CopyBits16);

void BM_Memcpy(benchmark::State& state)
{
    std::vector<uint8_t> source(kScreenBytes, 0x21), destination(kScreenBytes);
    for (auto _ : state) {
        // ClobberMemory after the copy makes the compiler treat the written bytes as observed;
        // otherwise it could drop a copy nobody reads.
        std::memcpy(destination.data(), source.data(), kScreenBytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kScreenBytes));
}
BENCHMARK(BM_Memcpy);

void BM_CopyBits8To16(benchmark::State& state)
{
    Screen source(8), destination(16);
    std::vector<uint8_t> table(768, 0x80);
    // The pixmap holds a bare pointer, so table must outlive the loop.
    source.pixmap.colorTable = table.data();
    const Rect all{0, 0, kHeight, kWidth};
    for (auto _ : state) {
        CopyBits(&source.pixmap, &destination.pixmap, &all, &all, kModeCopy);
        benchmark::ClobberMemory();
    }
    // Throughput counts the 614,400 bytes written, not the 307,200 read.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kScreenBytes));
}
BENCHMARK(BM_CopyBits8To16);

void BM_CopyBitsStretched16(benchmark::State& state)
{
    Screen source(16), destination(16);
    // Rect runs top, left, bottom, right: 240 rows by 320 columns fill 480 by 640, doubling each
    // way.
    const Rect half{0, 0, kHeight / 2, kWidth / 2}, all{0, 0, kHeight, kWidth};
    for (auto _ : state) {
        CopyBits(&source.pixmap, &destination.pixmap, &half, &all, kModeCopy);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kScreenBytes));
}
BENCHMARK(BM_CopyBitsStretched16);

}  // namespace

BENCHMARK_MAIN();
