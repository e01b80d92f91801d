// The flight: one pass of the game loop per drawn frame, from entering the
// game until the player leaves it, dies for good or quits. Each pass waits
// for its frame, moves the world, draws it and then does the chores that
// follow a drawn frame. Everything here is touched by the game thread only.
#pragma once

#include <cstdint>

struct DateTimeRec;

// The smoothed frame ratio: 1.0 is a frame of 1/30 s. Every per-frame rate in
// the game is multiplied by it.
extern double FrameStep;
// 1, 2, 4 or 8, rising with FrameStep: a ship's AI decides only on every
// AIThinningLevel-th pass. Never 0.
extern int16_t AIThinningLevel;
// Passes since the last wrap, 0..1024; a landing may set it below 0.
extern int16_t FrameCounter;
// Set on passes whose FrameCounter was a multiple of 3.
extern bool ThirdFrame;
// Each pass runs one extra simulation step and scrolls the stars twice as far.
extern bool DoubleSpeed;
// Set only around single calls: the handlers draw without advancing, and the
// flight keys read as up.
extern bool DisplayOnlyPass;
extern bool InputBlocked;
// Cleared at the start of each pass; the player handler sets it when the
// player gave flight input.
extern bool FlightKeyUsed;
// The frame rate is reported on the message line (toggled by a flight key).
extern bool FrameRateDisplay;

// The five hold flags of the object handlers (shots and dying ships, cargo
// boxes, explosions, asteroids, sparks), cleared after every pass, and the
// sound the next pass plays (-1 none).
constexpr int kHoldFlagCount = 5;
extern bool HoldFlags[kHoldFlagCount];
extern int16_t QueuedSoundID;

// The in-flight cursor's brightness, 0..32.
extern int16_t CursorBrightness;

// Runs the flight until FlightEnded or QuitConfirmed is set.
void GameLoop();
// Holds the pass to more than 20 ms since the previous one, then updates
// FrameStep and AIThinningLevel from the time that passed.
void WaitNextFrame();
// Places, animates and fades the cursor sprite that stands for the mouse in
// flight.
void DrawGameCursor();
// A flight starts with the mouse at (h, v), last moved at tick.
void ResetGameCursorMotion(int32_t h, int32_t v, uint32_t tick);

// The frame timer starts now, with no frame counted yet (the next counts as
// ratio 1.0), and the cursor's frame timer from 0.
void StartFrameTimer();
// As StartFrameTimer, and the pass counter 0 and FrameStep 1.0: after the
// game was in the background nothing may jump.
void ResetFrameTiming();

// FrameCounter modulo divisor, never negative (for a divisor above 0; 0 for
// any other divisor).
int16_t FrameCounterModulo(int16_t divisor);
// Whether the ship in the slot runs its AI decision step on this pass.
bool IsAIDecisionPass(int16_t slot);

// The chores after a drawn frame, in the loop's order; today is the date read
// when the flight began.
void RunPostDrawTasks(const DateTimeRec& today);
// Each of them alone.
void CheckLeaveKey();
void AdvanceFrameCounter(const DateTimeRec& today);
void ServiceQueuedSound();
void UpdateDoubleSpeed();

// One more pass for the frame-rate report, and the report when it is due.
void CountFramePass();
void ReportFrameRate();
// A flight starts its frame-rate report afresh at tick: no pass counted yet.
void ResetFrameRateReport(uint32_t tick);
