// The player's settings while the game runs. The key bindings are kept apart
// (game/player/KeyBindings.h); the preferences file reads and writes both.
// Game thread only.
#pragma once

#include <cstdint>

constexpr int kLastPilotNameSize = 256;  // length-prefixed

struct Preferences {
    uint8_t musicOn;
    uint8_t soundEffectsOn;  // stored and restored; nothing else reads it
    int16_t volume;          // 0..8, kept as read
    float percentage;        // stored x 100; nothing else reads it
    uint8_t word48Switch;    // stored and restored; nothing else reads it
    uint8_t moviesOff;
    uint8_t idleInShortFrames;
    uint8_t effectsOff;
    uint8_t windowed;           // the mode the game runs in, fixed at start-up
    uint8_t requestedWindowed;  // the mode the dialog edits, written to the file
    uint8_t shipDetail[4];
    uint8_t starfieldOn;
    uint8_t spaceportSoundOn;
    uint8_t starMapSwitch;
    uint8_t flightSwitch;  // read by the player handler in full screen only
    // On by default: a fresh installation does not check.
    uint8_t versionCheckOff;
    int16_t gamma;  // 0..6: the display gamma is gamma x 10 + 70 percent
    // Two switches the file does not keep: the fades are skipped, and one
    // nothing reads.
    uint8_t skipFades;
    uint8_t unstoredFlag;
    uint8_t lastPilotName[kLastPilotNameSize];
};

extern Preferences Prefs;

// The default settings. The requested windowed mode and the percentage stay
// as they are.
void SetDefaultPrefs();

// The display gamma in percent. A gamma word outside 0..6 first becomes 3: a
// negative one would give less than 70 percent, below the range the gamma
// ramp is made for.
int GammaPercentage();
