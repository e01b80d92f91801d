// The program's exit callback: puts the machine back the way it was (sound
// off, display closed), whether the program ends normally or through a fatal
// error. The program entry registers it with the run time's at-exit list.
// The sound steps belong to the sound layer above, which installs them at
// start-up; a step left unset does nothing.
#pragma once

struct ExitSoundSteps {
    void (*resetMusicTrackName)() = nullptr;
    void (*soundEffectsOff)() = nullptr;
    void (*musicOff)() = nullptr;
};
void SetExitSoundSteps(const ExitSoundSteps& steps);

// Clears the music-track state, runs the event layer's two exit steps, turns
// the sound effects and the music off, then clears and closes the display
// when it is open, and last gives the system keys back.
void ExitCleanupCallback();
