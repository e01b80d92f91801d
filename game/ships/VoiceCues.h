// Ships' voices: one pending cue, played by the frame update with the voice
// of the government it names; one voice sample at a time. Also the two
// pairs of percentages kept with the pilot.
//
// A cue's recording is `snd ` 1000 + 100 voice + 10 kind + j. With an even
// number of recordings for a kind, even and odd j are two speakers of the
// same voice (ship variants 0 and 1); with an odd number any may speak.
//
// Game thread only.
#pragma once

#include <cstdint>

// Stores the cue that plays at the next frame, replacing one not yet played.
// Kinds: the player's own (0), a ship's AI (1), a ship that is hit (2).
void SetVoiceCue(int16_t kind, int16_t government, int16_t variant);
// Once per frame. A finished sample is freed first; a sample still speaking
// is cut off and the cue waits for a later frame, so that only one speaks.
void PlayVoiceCue();
// Cuts off the voice and forgets the pending cue.
void StopVoiceCue();
// A cue waits to play, or a voice sample is still held (speaking, or not yet
// freed by the next frame's play).
bool VoiceCueBusy();

// Kept with the pilot in this order: the drifting pair, then the reset pair.
// Nothing else reads them.
constexpr int kDriftValueCount = 4;
constexpr int16_t kPercentPairStart = 100;  // all four, for a fresh player
extern int16_t DriftPercentages[kDriftValueCount];
// Each of the first pair steps by -1, +1 or 0 and is held within 85..115.
void DriftPercentPair();
// Each of the second pair becomes 90..110.
void ResetPercentPair();
