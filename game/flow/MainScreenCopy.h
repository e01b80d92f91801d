// Copies between the three surfaces of the main screen: its picture (the
// window-sized FlightBuffer, in window coordinates), the sprite world's work
// frame (in the world's own coordinates) and the window. Rectangles are given
// on the window. Each does nothing while a surface is missing.
//
// Game thread only.
#pragma once

#include "sprites/Blitters.h"
#include "toolbox/QuickDraw.h"

struct SpriteFrame;

// The work frame, or null before the sprite world exists.
SpriteFrame* MainWorkFrame();
// A window rectangle or point in work-frame coordinates.
Rect WindowToWork(const Rect& windowRect);
Point WindowToWork(Point windowPoint);

void CopyPictureToWindow(const Rect& windowRect);
void CopyPictureToWork(const Rect& windowRect);
void CopyWorkToWindow(const Rect& windowRect);

// The sprite's current frame at its place in the work frame, through blit
// with the sprite current (for its tint). Nothing unless both frames are
// locked, the sprite has its stream and the depths agree.
void DrawMainSprite(Sprite* sprite, SpriteBlitter blit);
