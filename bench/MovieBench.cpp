// One frame of the sample landing movie decoded, scaled into its 641 x 481
// full-screen box (the doubled 320 x 240 movie on a 1024 x 768 screen) and
// copied into the screen, beside a plain full-screen copy of the same screen.
// Goal: the movie frame within 100 x of the copy.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "host/HostVideo.h"
#include "toolbox/PixelCopy.h"

namespace {

constexpr int16_t kWidth = 1024;
constexpr int16_t kHeight = 768;
constexpr Rect kBox{143, 191, 624, 832};

const std::filesystem::path kMovie = std::filesystem::path(HALCYRA_BINARY_DIR) / "Halcyra Files" / "Landing.avi";

struct Pixels {
    std::vector<uint16_t> pixels;
    PixMap pixmap{};
    Pixels(int16_t width, int16_t height) : pixels(static_cast<size_t>(width) * height, 0x2108)
    {
        pixmap.bounds = Rect{0, 0, height, width};
        pixmap.depth = 16;
        pixmap.baseAddr = reinterpret_cast<uint8_t*>(pixels.data());
        pixmap.width = width;
        pixmap.height = height;
        pixmap.rowBytes = width * 2;
        pixmap.formatCode = 15;
    }
};

void BM_MovieFrameFullScreen(benchmark::State& state)
{
    HostVideo* video = HostVideo_Open(kMovie.c_str());
    if (video == nullptr) {
        state.SkipWithError("the sample movie is missing");
        return;
    }
    const int16_t boxWidth = kBox.right - kBox.left;
    const int16_t boxHeight = kBox.bottom - kBox.top;
    Pixels frame(boxWidth, boxHeight);
    Pixels screen(kWidth, kHeight);
    const Rect local{0, 0, boxHeight, boxWidth};
    for (auto _ : state) {
        if (HostVideo_NextFrame(video) < 0) {
            state.PauseTiming();
            HostVideo_Rewind(video);
            HostVideo_NextFrame(video);
            state.ResumeTiming();
        }
        HostVideo_CopyFrame(video, frame.pixels.data(), boxWidth, boxHeight, frame.pixmap.rowBytes);
        CopyBits(&frame.pixmap, &screen.pixmap, &local, &kBox, kModeCopy);
        benchmark::ClobberMemory();
    }
    HostVideo_Close(video);
}
BENCHMARK(BM_MovieFrameFullScreen);

void BM_FullScreenCopy(benchmark::State& state)
{
    Pixels source(kWidth, kHeight);
    Pixels screen(kWidth, kHeight);
    const Rect all{0, 0, kHeight, kWidth};
    for (auto _ : state) {
        CopyBits(&source.pixmap, &screen.pixmap, &all, &all, kModeCopy);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FullScreenCopy);

}  // namespace

BENCHMARK_MAIN();
