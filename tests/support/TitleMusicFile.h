// The title music the build made, and movies opened from files for tests
// that play them without the game around them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/Media.h"
#include "tests/support/TestClock.h"

inline std::filesystem::path BuiltTitleMusic()
{
    return std::filesystem::path(HALCYRA_BINARY_DIR) / "Halcyra Files" / "Halcyra Music.mp3";
}

// The movie of a file, or null when the file does not open.
inline PlatformMovie* OpenMovieAt(const std::filesystem::path& path)
{
    PlatformMovieFile* file = Platform_OpenMovieFile(path.c_str());
    PlatformMovie* movie = Platform_NewMovieFromFile(file);
    Platform_CloseMovieFile(file);
    return movie;
}

// Waits for the decoder thread until frames are ready or the file has ended.
inline void AwaitFrames(PlatformMovie* movie, uint32_t frames)
{
    EXPECT_TRUE(WaitUntil([&] { return Platform_MovieFramesReady(movie) >= frames || Platform_IsMovieDone(movie); }));
}

// Every frame the decoder gives (left, right), read without an output.
inline std::vector<int16_t> DecodeAll(PlatformMovie* movie)
{
    std::vector<int16_t> all;
    int16_t piece[2 * 4096];
    while (!Platform_IsMovieDone(movie)) {
        if (!WaitUntil([&] { return Platform_MovieFramesReady(movie) != 0 || Platform_IsMovieDone(movie); })) break;
        const uint32_t n = Platform_ReadMovie(movie, piece, 4096);
        all.insert(all.end(), piece, piece + 2 * n);
    }
    return all;
}
