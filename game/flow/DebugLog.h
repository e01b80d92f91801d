// The debug log "debuglog.txt": written only when the user has created the
// file beforehand, rewritten at every start-up, flushed after every write so
// that it is complete up to a crash. While the log is closed every call does
// nothing. All calls return an integer that callers ignore (0 when closed).
//
// Game thread only.
#pragma once

#include <cstdint>

struct GameDate;

// Opens the file, relative to the process's current folder, only when it
// already exists; empties it and writes the heading with the local date and
// time.
int OpenDebugLog(const char* fileName);
int CloseDebugLog();
bool IsDebugLogOpen();

// The text unchanged (no line end added).
int DebugLogString(const char* text);
// The characters of a length-prefixed string.
int DebugLogPString(const uint8_t* text);
// In decimal.
int DebugLogNumber(int32_t value);
// "MM/DD/YYYY".
int DebugLogDate(const GameDate& date);
// The text and a line end: the call for progress lines.
int DebugLogLine(const char* text);
// One line for the evaluation of a control-bit expression. name is a
// length-prefixed string when nameIsPascalOrNumber is non-zero; without a name
// that argument is a number to write instead.
int DebugLogControlBitTest(const char* what, const void* name, int32_t nameIsPascalOrNumber, int32_t id,
                           const char* expression);
