// A yardstick for benchmarks that compare a call with another measured in the
// same program.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/PlatformCore.h"
#include "toolbox/PixelCopy.h"

// Microseconds per call of the fastest of 20 batches of calls: the machine is
// shared, and the least disturbed batch is the one to compare.
template <typename Call>
double FastestBatch(int32_t calls, Call call)
{
    double best = 1e300;
    for (int batch = 0; batch < 20; ++batch) {
        const uint64_t start = Platform_Microseconds();
        for (int32_t i = 0; i < calls; ++i) {
            call();
            benchmark::ClobberMemory();
        }
        best = std::min(best, static_cast<double>(Platform_Microseconds() - start) / calls);
    }
    return best;
}

// Microseconds of one full-screen (640 x 480) 16-bit CopyBits: the yardstick
// the drawing benchmarks are compared with.
inline double CopyBitsMicroseconds()
{
    constexpr int16_t kWidth = 640;
    constexpr int16_t kHeight = 480;
    std::vector<uint16_t> source(static_cast<size_t>(kWidth) * kHeight, 0x2121);
    std::vector<uint16_t> destination(source.size());
    PixMap from{}, to{};
    for (auto [pixmap, pixels] : {std::pair{&from, source.data()}, std::pair{&to, destination.data()}}) {
        pixmap->bounds = Rect{0, 0, kHeight, kWidth};
        pixmap->depth = 16;
        pixmap->baseAddr = reinterpret_cast<uint8_t*>(pixels);
        pixmap->width = kWidth;
        pixmap->height = kHeight;
        pixmap->rowBytes = kWidth * 2;
    }
    const Rect all{0, 0, kHeight, kWidth};
    return FastestBatch(100, [&] { CopyBits(&from, &to, &all, &all, kModeCopy); });
}
