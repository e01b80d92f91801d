// Strings of STR# lists and the string-override file "Halcyra.ini".
//
// A STR# list is a big-endian 16-bit count followed by that many
// length-prefixed strings, addressed by list ID and 1-based index. The
// override file beside the program replaces any entry: section = the list ID
// in decimal (negative IDs as the unsigned reading of their 32-bit value, as
// existing override files name them), key = "S" + the index in decimal;
// names match without regard to case.
//
// Game thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/MMMemoryManager.h"

constexpr int kStringSize = 256;  // a length-prefixed string, or a C string of 255 bytes

// Loads "9:Halcyra.ini" once (a second call does nothing); no file, no overrides.
void OpenStringOverrides();
// Saves when changed, then frees the overrides; they count as not loaded.
void CloseStringOverrides();
// Writes the overrides back to "9:Halcyra.ini" when loaded and changed.
void SaveStringOverrides();

// Whether the override file has a non-empty entry: out (kStringSize bytes)
// receives its text, cut to 255 bytes, or the empty string.
bool GetStringOverride(char* out, int16_t listID, int16_t index);

// out (kStringSize bytes): the override, else entry index of the STR# list,
// else the empty string (no list, index below 1 or beyond the list's strings).
void GetIndString(uint8_t* out, int16_t listID, int16_t index);
// The number of entries of the STR# list, 0 when there is none.
int16_t CountIndStrings(int16_t listID);
// A random entry of the list, or the empty string.
void GetRandomIndString(uint8_t* out, int16_t listID);
// Appends the entry to the C string in buffer, keeping within capacity bytes.
void AppendIndString(char* buffer, int32_t capacity, int16_t listID, int16_t index);
// Draws the entry at the pen.
void DrawIndString(int16_t listID, int16_t index);

// The value in signed decimal as a length-prefixed string (12 bytes suffice).
void NumToString(int32_t value, uint8_t* out);

// Replaces the first occurrence of pattern at or after offset by replacement.
// Returns the offset just behind the inserted replacement, or -1 when the
// pattern does not occur (or is empty) or the handle cannot grow (the handle
// is then unchanged).
int32_t ReplaceInHandle(Handle h, int32_t offset, const void* pattern, int32_t patternLength, const void* replacement,
                        int32_t replacementLength);

// Switch n (0..31) of ëbug 128 is nonzero; false outside 0..31 or without it.
bool GetDebugSwitch(int32_t n);

// Resizes the handle and zero-fills the bytes added; null is ignored. False
// when the handle could not be resized (size 0 disposes it, as SetHandleSize
// does).
bool SetHandleSizeZeroFill(Handle h, size_t size);

// Folder prefixes and pilot switches set once at start-up by InitFolderPaths.
extern char PilotFolderPath[kStringSize + 4];  // "9:" + override 130/3 + ":"
extern char AppDataPath[4];                    // "@:"
extern bool NoPilotSaving;                     // debug switch 12
extern bool NoPilotWriting;                    // debug switch 13

void InitFolderPaths();
// The pilot folder decides which status-bar layout the game reads, so
// InitFolderPaths makes the game forget the one it has read. The game installs
// that call at start-up; null installs none.
void SetStatusBarResetProc(void (*proc)());
