// Beam weapons are lines drawn straight into 16-bit 5:5:5 frames, not
// sprites. A straight beam is a bright core of up to three parallel lines
// with soft ends and an optional glow of fainter parallel lines; a jagged
// beam is a chain of randomly displaced segments. Erasing copies the
// background's pixels back along the same lines (straight) or in squares
// along the path (jagged).
//
// Points are (v, h) in frame coordinates. Width, glow step, segment density
// and jitter come from weapon data: each is clamped to the range below before
// use, so that no loop or segment count can grow without bound.
#pragma once

#include <cstdint>

#include "sprites/SpriteFrame.h"
#include "toolbox/QuickDraw.h"

constexpr int16_t kMaxBeamWidth = 64;
// A density of 100 gives one segment per pixel of the major axis: more could
// not be seen.
constexpr int16_t kMaxSegmentDensity = 100;
constexpr int16_t kMaxBeamJitter = 256;

// One blended line. Level, start level, fade-in and fade-out are clamped to
// 0..32 after clipping.
struct FadedLine {
    SpriteFrame* frame;
    Point start;
    Point end;
    uint16_t color;      // 5:5:5
    int16_t level;       // the full level, 0..32
    int16_t startLevel;  // level of the first point while fading in
    int16_t fadeIn;      // pixels over which the level rises from the start
    int16_t fadeOut;     // pixels over which it falls before the end
};
// Nothing for a null frame; asserts a locked one.
void DrawFadedLine(const FadedLine& line);

void DrawBeamClipped(SpriteFrame* frame, Point start, Point end, uint16_t color, int16_t width, uint16_t glowColor,
                     int16_t glowStep);
// Into the work frame and, when not null, the window frame.
void DrawBeamClippedThick(SpriteFrame* workFrame, SpriteFrame* windowFrame, Point start, Point end, uint16_t color,
                          int16_t width, int16_t segmentDensity, int16_t jitter, int16_t level);
void DrawBeamBetweenFrames(SpriteFrame* source, SpriteFrame* destination, Point start, Point end, int16_t width,
                           int16_t glowStep);
void DrawBeamBetweenFramesThick(SpriteFrame* source, SpriteFrame* destination, Point start, Point end, int16_t width,
                                int16_t segmentDensity, int16_t jitter);

// Copies one line's pixels between two locked frames; nothing when start
// equals end.
void CopyLine(SpriteFrame* source, SpriteFrame* destination, Point start, Point end);
// Right and bottom exclusive. Cuts the segment to the part of its line path
// inside rect; false when no point of it is inside.
bool ClipLineToRect(Point* start, Point* end, const Rect* rect);

void NoBeamHook();
