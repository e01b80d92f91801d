// Movie encoding for the build-time movie program and for tests: the game
// never links it. The same pictures and sound always give the same bytes.
#pragma once

#include <cstdint>

struct MovieSource {
    int32_t width;
    int32_t height;
    int32_t picturesPerSecond;
    int32_t pictureCount;
    const uint8_t* pictures;  // pictureCount pictures of width x height red, green, blue bytes
    uint32_t soundRate;       // frames per second; 0 for a movie without sound
    uint32_t soundFrames;
    const int16_t* sound;  // soundFrames frames of left, right
};

// Writes the movie to path as an AVI file of MJPEG pictures and 16-bit PCM
// sound, the sound cut into one packet per picture. False when the encoder
// refuses the input or the file cannot be written.
bool HostMovieWriter_Write(const char* path, const MovieSource& source);
