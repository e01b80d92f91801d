// The start-up screens: the title picture, the black screen between it and
// the splash screen, and the splash screen that the loading bar is drawn on.
// Each picture is composed in the flight buffer (the main screen's offscreen
// picture) and copied to the window, centred; a missing picture leaves black.
//
// Game thread only; nothing is drawn before the window and the flight buffer
// exist.
#pragma once

#include <cstdint>

struct GrafPort;

constexpr int16_t kTitlePictureID = 8100;
constexpr int16_t kSplashPictureID = 131;

// The title picture, then the screen fades in.
void DrawTitlePicture();
// The screen fades out, then the window is black.
void ClearToBlack();
// The port becomes current and all of it black.
void PaintBlack(GrafPort* port);
// The splash picture, shown at once.
void DrawSplashScreen();
