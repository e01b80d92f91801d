// Calls into game flow that is not built yet; their temporary bodies are in
// Pending.cpp.
#pragma once

#include <cstdint>

// The game loop's frame timing starts afresh: last-frame time and frame
// counter 0, frame-step factor 1.
void ResetFrameTiming();

// Recomposes the main screen: 0 what changed, 1 all of it, 2 the animation.
void DrawMainScreen(int16_t what);
// The main screen's picture, drawn afresh; it fixes the main-screen origin.
void DrawMainBackground();

// The main screen's animations: the logo, the three slides that reveal the
// buttons, and the glow of the button under the mouse.
void LoadMainScreenAnimations();
void DisposeMainScreenAnimations();
void DrawMainAnimations();
// One animation step with its window update.
void AnimateMainScreen();
// The four main-screen sounds; the click plays the button's down and up sounds.
void LoadMainScreenSounds();
void StopMainScreenSounds();
void PlayClickSounds();
// snd 600 button down, 601 button up, 602 slide start, 603 slide end; null
// until loaded.
struct SoundSample;
constexpr int16_t kFirstMainScreenSound = 600;
constexpr int kMainScreenSoundCount = 4;
extern SoundSample* MainScreenSounds[kMainScreenSoundCount];

// The three slides: below 0 waiting, 0..length-1 the frame shown, the length
// complete, kSlideCopied complete and copied to the window. Until the
// animations are loaded every slide counts as done.
constexpr int kMainSlideCount = 3;
constexpr int16_t kSlideCopied = 32000;
extern int16_t SlideCounters[kMainSlideCount];
extern int16_t SlideLengths[kMainSlideCount];
// The six button sprites placed at their places on the main screen.
void PlaceMainScreenButtons();
// Draws the button in the frame (0 normal, 1 pressed) into the work frame and
// copies it to the window, without presenting.
void DrawMainScreenButton(int16_t button, int16_t frame);
// The animation strip of the picture copied into the work frame, the button
// glow updated and drawn into it, and the strip copied to the window.
void RedrawHighlightStrip();

// The main screen fades in; entering the game runs the flight and brings the
// main screen back.
void ShowMainScreen();
void EnterGame();
// The introduction the next flight shows: its text (-1 none) and pictures.
constexpr int kIntroPictureCount = 4;
extern int16_t IntroTextID;
extern int16_t IntroPictureIDs[kIntroPictureCount];

// Creates a pilot, or changes nothing when the player cancels.
void NewPilot();
// The player chooses a pilot file: true when a pilot is loaded;
// missingResources tells whether it was loaded with repairs.
bool OpenPilotDialog(bool* missingResources);

// The game loop's five hold flags of the object handlers and the sound it
// plays next (-1 none).
constexpr int kHoldFlagCount = 5;
extern bool HoldFlags[kHoldFlagCount];
extern int16_t QueuedSoundID;

// Opens the pilot the player had open last, if there is one.
void OpenLastPilot();

// Set only around single calls of the game loop: the flight keys read as up.
extern bool InputBlocked;
// The game loop runs at double speed; the faster spool-up sound goes with it.
extern bool DoubleSpeed;
