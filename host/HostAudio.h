// The host's sound output: one audio device that plays signed 16-bit stereo
// frames (left, right) at a given rate. Its own thread asks the installed proc
// for each block (or plays the blocks pushed to it); closing waits until no
// call of the proc is running. The device volume is kept here, per side
// 0..255, and applied to what the proc writes or is pushed (255 leaves the
// data as they are).
#pragma once
#include <cstdint>

using HostAudioProc = void (*)(int16_t* frames, uint32_t frameCount);

// True when the audio layer can start (some output driver exists).
bool HostAudio_Available();
// Opens and starts the device with blocks of blockFrames frames; false when
// the audio layer or the device cannot be had (nothing is left open).
bool HostAudio_Open(uint32_t rate, uint32_t blockFrames, HostAudioProc proc);
// Opens the device the other way round: the caller mixes at its own pace and
// pushes the frames, which the device's thread plays in order, waiting for
// more rather than filling a gap with silence. SDL's dummy driver, which
// plays to nowhere, gets no thread: what is pushed to it is dropped.
bool HostAudio_OpenPushed(uint32_t rate, uint32_t blockFrames);
// Hands frameCount frames to the pushed device (copied, at the device
// volume); the caller's thread only.
void HostAudio_Push(const int16_t* frames, uint32_t frameCount);
// A pushed device first plays what it still holds (for two seconds at most).
void HostAudio_Close();
bool HostAudio_IsOpen();

constexpr uint16_t kHostAudioMaxVolume = 255;
void HostAudio_GetVolume(uint16_t* left, uint16_t* right);
// Each side is cut to kHostAudioMaxVolume; any thread.
void HostAudio_SetVolume(uint16_t left, uint16_t right);
