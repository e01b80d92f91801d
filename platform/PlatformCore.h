// The platform tool: the bottom layer every other tool opens first. It owns the
// hook lists, the clocks, the sleep that keeps idle work running, the alert box
// and the owner window. Result codes: -7000 system failure, -7001 full table,
// -7004 out of memory; the thread table, timer and encodings pass theirs through.
#pragma once
#include <cstdint>

#include "platform/PlatformClock.h"

// Opens the tool once; a later call returns 0 at once. On failure whatever was
// opened is closed again and the code is returned.
int32_t Platform_Open();
// Runs the close steps (shut-down hooks from last to first, the platform's own
// timer, signal handling) and clears the open flag. Also run at process exit.
void Platform_Close();
bool Platform_IsOpen();
// Whether the calling thread holds tool-specific state; the tool never stores
// any, so callers that use it as a guard always see false.
bool Platform_HasThreadState();

// The owner of system dialogs: an opaque window value the game window sets once
// it exists (there is no hidden window on this system). Null when not set.
void Platform_SetWindow(void* window);
void* Platform_GetWindow();

// Hooks take no arguments and give no result.
using PlatformHookProc = void (*)();
constexpr int32_t kPlatformMaxHooks = 50;
// Both give the hook's slot (a hook already listed keeps its slot), or -7001
// when 50 hooks are listed.
int32_t Platform_AddIdleHook(PlatformHookProc hook);
int32_t Platform_AddShutdownHook(PlatformHookProc hook);
// Calls every idle hook in slot order, skipping one that is already running.
void Platform_RunIdleHooks();
// Sleeps in slices of at most 50 ms, running the idle hooks before each.
void Platform_Sleep(uint32_t ms);

// Fine clocks from the one clock's counter, kept within half a second of its
// system millisecond count between two reads.
uint64_t Platform_Microseconds();
uint64_t Platform_Milliseconds();
// Sleeps the calling thread, without running the idle hooks, until the fine
// clock reads deadline (microseconds) or later, and gives that reading. On the
// test clock's thread the clock moves on to the first whole millisecond at or
// past the deadline instead, and the reading given is the wait's own: it does
// not count toward spinning on the clock.
uint64_t Platform_SleepUntilMicroseconds(uint64_t deadline);
// Whole seconds since Platform_Open, counted from 1.
uint32_t Platform_Seconds();
// The one clock's system millisecond count (wraps at 32 bits) and its rate.
uint32_t Platform_GetTickCount();
uint32_t Platform_TicksPerSecond();

// Seconds since 1 January 1970 of a calendar date (Gregorian; month 1-12).
int64_t Platform_DateToSeconds(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second);
// The current local and UTC date and time as seconds since 1 January 1970.
int64_t Platform_LocalSeconds();
int64_t GetDateTimeSeconds();
int64_t Platform_UTCSeconds();

// Shows a modal message box with an OK button over the owner window (standard
// error when no display is up); gives the box's result (1 for OK, 0 on failure).
int32_t ShowAlert(const char* caption, const char* text);
