// The title music: one movie, started once at start-up, serviced by every
// waiting loop about every 40 ticks, and stopped, with or without a fade, when
// the game no longer wants it. Once stopped or ended it stays silent until the
// program starts again. Game thread only.
#pragma once

#include <cstdint>

struct PlatformMovieFile;
struct PlatformMovie;

// The movie calls the title music makes; by default the media layer's
// (platform/Media.h). A test may put recording ones in their place.
struct TitleMovieCalls {
    PlatformMovieFile* (*openFile)(const char* hostPath);
    PlatformMovie* (*newMovie)(PlatformMovieFile* file);
    void (*closeFile)(PlatformMovieFile* file);
    void (*start)(PlatformMovie* movie);
    void (*stop)(PlatformMovie* movie);
    void (*setVolume)(PlatformMovie* movie, int16_t volume);
    void (*task)(PlatformMovie* movie);
    bool (*isDone)(const PlatformMovie* movie);
    void (*dispose)(PlatformMovie* movie);
};
// Copied; null puts the media layer's calls back.
void SetTitleMovieCalls(const TitleMovieCalls* calls);

// With the music preference on: the first file that opens of STR# 130 #2 in
// the plug-ins folder, then the data folder, each bare, ".mov" and ".mp3",
// started at the sound volume x 48 (at most 256). A name with a ".."
// component plays nothing.
void StartTitleMusic();
// Services the movie at most every 40 ticks (any time when forced): an ended
// movie is disposed, a playing one set to the sound volume x 32.
void IdleTitleMusic(bool force);
// With fade, the level falls from the sound volume x 32 by 8 a tick; then the
// movie is stopped and disposed.
void StopTitleMusic(bool fade);
// While the game is behind other applications the movie stands still, and
// goes on from there when the game comes back.
void PauseTitleMusic();
void ResumeTitleMusic();
// Whether a title movie is open.
bool TitleMusicPlaying();

// A music file name may name a sub-folder, never a way out of the folders
// it is looked for in: no component between ':' or '/' may be "..".
bool IsMusicNameAllowed(const uint8_t* name);

// Shuts the movie services down at clean-up: a playing title movie is stopped
// while the mixer it plays through is still open.
void ExitMovies();
