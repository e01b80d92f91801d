// The output device under the mixer: one host audio device that plays 16-bit
// stereo blocks of kSoundBlockFrames frames at the mixer's rate and pulls each
// block from Sound_MixBlock on its own thread. On the test clock the game
// thread mixes the blocks instead, as the clock's time passes, and pushes them
// to the device. The device volume is ours: the host scales the mixed output
// by it and the system's volume is never touched.
#pragma once
#include <cstdint>

// 0 when the host can play sound at all, else kSoundErrNoDevice.
int32_t SoundOut_Load();
// 0 and the rate (16.16 Hz): 44100 Hz, the host converting to whatever the
// hardware plays; kSoundErrDevice when the audio layer cannot start.
int32_t SoundOut_DefaultRate(uint32_t* rate);
// Opens the device at the mixer's rate and starts it; 0 or kSoundErrDevice.
int32_t SoundOut_Open();
// Stops output; no mixing pass runs after it returns.
void SoundOut_Close();
// 0 and the volume (maximum 255); all 0 when no device is open.
int32_t SoundOut_GetVolume(uint16_t* left, uint16_t* right, uint16_t* maximum);
// Each side is cut to 255; kSoundErrVolume when no device is open.
int32_t SoundOut_SetVolume(uint16_t left, uint16_t right);
bool SoundOut_HasVolume();
