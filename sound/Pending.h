// Calls into parts of the sound layer that are not built yet: the streamed
// music player and effect channels. Their temporary bodies are in Pending.cpp;
// the module that builds each one moves its declaration to its own header.
#pragma once

// Stops every effect channel and clears the effects flag.
void SoundEffectsOff();
// Stops the streamed music and clears the music flag.
void MusicOff();
// Forgets the current music track.
void ResetMusicTrackName();
