// The main screen's moving parts: the logo flickering between random frames,
// the three slides that reveal the button panels one after another (each with
// a start and an end sound), and the glow under the button beneath the mouse.
// They are drawn into the main picture (MainScreenPicture.h) and the changed
// strips copied to the window once per main-screen pass.
//
// Game thread only.
#pragma once

#include <cstdint>

#include "game/flow/MainScreenLayout.h"
#include "toolbox/Ports.h"

// A slide counter: below 0 not started, 0..length-1 the frame shown, length
// complete, kSlideCopied complete and copied to the window.
constexpr int16_t kSlideCopied = 32000;
constexpr int16_t kHighlightFull = 32;

// An image of frames in one column: frame n lies n frame heights down.
struct MainScreenStrip {
    OffscreenBuffer image;
    int16_t frameWidth;
    int16_t frameHeight;
    int16_t frameCount;
    Rect rect;  // on the window
};

struct MainScreenSlide {
    MainScreenStrip strip;
    int16_t counter;
};

extern MainScreenStrip MainLogo;
extern int16_t MainLogoFrame;
extern MainScreenSlide MainSlides[kMainSlideCount];
extern int16_t HighlightFrame;
extern int16_t HighlightLevel;
extern Rect HighlightRect;

// The start counter of the slide after one at previousCounter with
// previousLength frames: it starts once that one is half-way (truncated
// toward zero).
int16_t NextSlideStart(int16_t previousCounter, int16_t previousLength);
// A missing slide has no frames and so counts as complete.
bool SlideComplete(int16_t slide);
bool AllSlidesComplete();

// Frame index's rectangle within an image of one column of width x height
// frames, cut to the image; empty when it lies wholly outside.
Rect ColumnFrameRect(const Rect& image, int16_t width, int16_t height, int16_t index);

// A new logo frame, different from current; with fewer than two frames there
// is none to change to and current stays, with no draw.
int16_t PickLogoFrame(int16_t current, int16_t frameCount);

// One highlight step towards the target frame: on it the glow rises by 4 up
// to full; elsewhere at 16 bits per pixel a lit glow first fades by 4 where it
// is, else it jumps to the target.
void StepHighlight(int16_t target, bool sixteenBits, int16_t* frame, int16_t* level);

void LoadMainScreenAnimations();
void DisposeMainScreenAnimations();
void AnimateMainScreen();
void UpdateButtonHighlight();
void DrawButtonHighlight();
void DrawMainAnimations();

// The highlight frame that lights no button: the sprite's last, 0 without it.
int16_t NoButtonHighlightFrame();
