// Small movies made in the test by our own encoder: each picture one solid
// colour, so that what lands where can be checked pixel by pixel after the
// lossy pictures are decoded.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "host/movie/HostMovieWriter.h"

struct SmallMovie {
    int32_t width = 64;
    int32_t height = 48;
    int32_t picturesPerSecond = 10;
    std::vector<uint32_t> colours;  // 0xRRGGBB, one picture each
    uint32_t soundRate = 8000;      // 0: no sound
};

// 5:5:5 of 0xRRGGBB.
inline uint16_t Pixel555(uint32_t rgb)
{
    return static_cast<uint16_t>(((rgb >> 19) & 31) << 10 | ((rgb >> 11) & 31) << 5 | ((rgb >> 3) & 31));
}

// Each 5-bit channel within 2 of the other's: the pictures are lossy.
inline bool NearPixel(uint16_t a, uint16_t b)
{
    for (int shift : {0, 5, 10}) {
        const int d = static_cast<int>((a >> shift) & 31) - static_cast<int>((b >> shift) & 31);
        if (d < -2 || d > 2) return false;
    }
    return true;
}

inline bool WriteSmallMovie(const std::filesystem::path& path, const SmallMovie& movie)
{
    const size_t pictureBytes = static_cast<size_t>(movie.width) * movie.height * 3;
    std::vector<uint8_t> pictures(pictureBytes * movie.colours.size());
    for (size_t k = 0; k < movie.colours.size(); ++k) {
        for (size_t i = 0; i < pictureBytes; i += 3) {
            pictures[k * pictureBytes + i] = static_cast<uint8_t>(movie.colours[k] >> 16);
            pictures[k * pictureBytes + i + 1] = static_cast<uint8_t>(movie.colours[k] >> 8);
            pictures[k * pictureBytes + i + 2] = static_cast<uint8_t>(movie.colours[k]);
        }
    }
    const uint32_t soundFrames =
        movie.soundRate * static_cast<uint32_t>(movie.colours.size()) / static_cast<uint32_t>(movie.picturesPerSecond);
    std::vector<int16_t> sound(static_cast<size_t>(soundFrames) * 2);
    for (uint32_t i = 0; i < soundFrames; ++i) {
        sound[i * 2] = static_cast<int16_t>((i % 40) * 400 - 8000);  // a saw on the left
        sound[i * 2 + 1] = 1000;
    }
    const MovieSource source{movie.width,
                             movie.height,
                             movie.picturesPerSecond,
                             static_cast<int32_t>(movie.colours.size()),
                             pictures.data(),
                             movie.soundRate,
                             soundFrames,
                             sound.data()};
    return HostMovieWriter_Write(path.c_str(), source);
}
