// The movie reader over arbitrary bytes: a file either does not open or plays
// to an end within a bounded number of frames, each drawn inside its buffer,
// and can be rewound and played again.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/Media.h"
#include "tests/support/UniqueTag.h"

namespace {

const std::filesystem::path& ScratchPath()
{
    static const std::filesystem::path path =
        (std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                   : std::filesystem::temp_directory_path()) /
        ("movie-fuzz-" + UniqueTag() + ".avi");
    return path;
}

constexpr int32_t kWidth = 24;
constexpr int32_t kHeight = 18;
constexpr int32_t kRowBytes = kWidth * 2 + 8;  // spare bytes a frame must leave alone
constexpr uint16_t kGuard = 0xA5A5;
// Frames are asked for 100 ms apart: every picture of a well-formed file is
// then shown within one ask per picture, and pictures arrive at most one
// packet each.
constexpr uint32_t kStepMs = 100;

void PlayThrough(PlatformMovie* movie, size_t size)
{
    std::vector<uint16_t> pixels(kRowBytes / 2 * kHeight, kGuard);
    uint32_t time = 0;
    for (size_t asks = 0; !Platform_IsMovieDone(movie); ++asks) {
        // A picture needs far more than a byte, and no gap may exceed ten
        // seconds: the asks are bounded by the bytes.
        if (asks > (size + 1) * 101) __builtin_trap();
        Platform_DrawMovieFrame(movie, time, pixels.data(), kWidth, kHeight, kRowBytes);
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t x = kWidth; x < kRowBytes / 2; ++x) {
                if (pixels[y * kRowBytes / 2 + x] != kGuard) __builtin_trap();
            }
        }
        time += kStepMs;
    }
    int16_t sound[2 * 512];
    while (Platform_ReadMovie(movie, sound, 512) != 0) {}
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16)) return 0;
    {
        std::ofstream file(ScratchPath(), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    PlatformMovieFile* file = Platform_OpenPictureFile(ScratchPath().c_str());
    PlatformMovie* movie = Platform_NewMovieFromFile(file);
    Platform_CloseMovieFile(file);
    if (movie == nullptr) return 0;
    PlayThrough(movie, size);
    Platform_GoToMovieStart(movie);
    PlayThrough(movie, size);
    Platform_DisposeMovie(movie);
    return 0;
}
