// The preferences file "@:" + the name of override 130/1 + ".prf": 70
// little-endian 16-bit words in format 105, read once at start-up and written
// back at start-up and whenever the settings dialogs close with OK.
//
//   word  0      format, 105
//   words 1, 2   music on, sound-effects switch
//   word  3      volume (0..8, kept as read)
//   words 4-37   the 34 key bindings in slot order (a word that names no
//                key of the keyboard reads as that slot's default); 38, 39
//                unused
//   word  40     the percentage setting x 100, truncated
//   word  48     a switch stored and restored
//   words 49-51  movies off, idle in short frames, effects off
//   word  52     windowed mode (the requested one; it runs from the next start)
//   words 53-56  ship detail 1 to 4
//   words 57-61  starfield, spaceport sound, star-map switch, flight switch,
//                version check off
//   word  62     gamma (above 6 reads as 3; below 0 is kept)
//   every other word is 0. A switch is written as 1 or 0; any non-zero word
//   reads as on.
//
// Game thread only.
#pragma once

#include <cstdint>

constexpr int kPrefsWordCount = 70;
constexpr int kPrefsFileSize = kPrefsWordCount * 2;
constexpr int16_t kPrefsFormat = 105;

enum class PrefsReadResult : uint8_t {
    Missing,       // no bytes: the defaults, silently
    WrongVersion,  // not format 105, or cut short: the defaults and the alert
    Read,
};

// Sets Prefs and the key bindings from the file's bytes (only the first
// kPrefsFileSize count; size may be 0 with a null bytes).
PrefsReadResult ReadPrefsBytes(const uint8_t* bytes, int32_t size);
// The file's kPrefsFileSize bytes for the current settings.
void WritePrefsBytes(uint8_t* bytes);

// Reads the file into the settings, or installs the defaults (with an alert
// when the file is of another format).
void LoadPrefs();
// Writes every setting to the file, replacing it only once fully written.
void SavePrefs();
