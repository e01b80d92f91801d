// The Mac-shaped input and time services the game calls between its drawing:
// the mouse, the key queue, waiting for ticks and the local date. Game thread
// only.
#pragma once

#include <cstdint>

#include "toolbox/QuickDraw.h"

struct DateTimeRec {
    int16_t year;
    int16_t month;  // 1-12
    int16_t day;
    int16_t hour;
    int16_t minute;
    int16_t second;
    int16_t dayOfWeek;  // 1 Sunday ... 7 Saturday
};

// The mouse position in window pixels.
void GetMouse(Point* where);
// Both pump the messages once and give the mouse-button bits held now (non-zero
// while any button is down).
uint8_t Button();
uint8_t StillDown();
// Clears the queued key events, the key map and the click bits.
void FlushEvents(int16_t unused1, int16_t unused2);
// Returns after the given number of 60 Hz ticks, pumping messages meanwhile.
void Delay(uint32_t ticks, uint32_t* unused);
// The local date and time.
void GetTime(DateTimeRec* date);
// The date of a count of local seconds since 1 January 1970 (what GetTime reads).
void SecondsToDate(int64_t seconds, DateTimeRec* date);
