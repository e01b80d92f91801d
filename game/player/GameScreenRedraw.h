// The full repaint of the flight screen, after a screen or dialog covered it.
// Game thread only.
#pragma once

// Whether the world's frames may be drawn in: only in flight, with the window
// prepared and the frames locked.
bool GameWorldMayDraw();

// The world's back and work frames in the system's background colour (only
// where GameWorldMayDraw).
void PaintWorldBackground();

// Paints the world in the system's colour, redraws its sprites (in flight),
// the message line, the status bar and the radar, copies it all to the window
// and presents it. Nothing while the status bar is suppressed or the world's
// frames are not ready to draw.
void RedrawGameScreen();
