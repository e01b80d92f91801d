// What the full-screen player and the shipyard's preview share: finding and
// opening a movie file by name, the full-screen box, the movie's own 16-bit
// frame and its copy into a port, and the movie's clock. Game thread only.
#pragma once

#include <cstdint>

#include "platform/Media.h"
#include "toolbox/QuickDraw.h"

// The movie of that name (length-prefixed) from "Halcyra Plug-ins", else from
// "Halcyra Files"; names are matched without regard to case, and a ':' in the
// name reaches into a subfolder. Null when neither folder has a movie of that
// name that can be played, or the name could reach outside the folders: a
// "." or ".." part, a leading colon or "::", an absolute or prefixed name, or
// a zero byte.
PlatformMovie* OpenNamedMovie(const uint8_t* name);
// Every host path tried goes through open; null restores the media layer's
// Platform_OpenPictureFile. For tests that watch which files are opened.
void SetMovieFileOpener(PlatformMovieFile* (*open)(const char* hostPath));

// The box a full-screen movie of the natural size is shown in on a screen of
// the given size: doubled (twice as wide and high, plus one pixel each way)
// when asked; scaled down keeping its proportions to the screen's width when
// wider, then to its height when still higher; centred, and clipped to the
// screen. Empty for an empty movie.
Rect FullScreenMovieBox(int32_t width, int32_t height, bool doubleSize, int32_t screenWidth, int32_t screenHeight);

// A movie's own 16-bit frame, the size of the box it is shown in.
struct MovieCanvas {
    GrafPort* port = nullptr;
    Rect box{};  // where it is shown in its destination port
};
// False when the box is empty or no memory can be had.
bool NewMovieCanvas(MovieCanvas* canvas, const Rect& box);
void DisposeMovieCanvas(MovieCanvas* canvas);
// The frame due at timeMs decoded into the canvas; true when it changed.
bool DrawMovieCanvas(PlatformMovie* movie, uint32_t timeMs, MovieCanvas* canvas);
// The canvas copied into the port at its box, at the port's depth (16-bit
// pixels as they are, 8-bit ones as the nearest colour of the display's
// palette), clipped to the port.
void ShowMovieCanvas(const MovieCanvas& canvas, GrafPort* port);

// Milliseconds of movie time since the tick count read startTicks: movies
// follow the game's tick clock.
uint32_t MovieTimeSince(uint32_t startTicks);
