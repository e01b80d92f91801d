// The second output path beside the mixer: a streamed music player and a
// table of effect channels, each meant to own an output buffer of its own.
// Nothing in the program makes that path's output object, sets its flags or
// fills a channel, so the player stays idle and the table stays empty; what
// runs is the shut-down from the exit routine: ResetMusicTrackName,
// SoundEffectsOff, MusicOff, in this order. Game thread only.
#pragma once
#include <array>
#include <cstdint>

#include "platform/RezFile.h"
#include "sound/StreamDecoders.h"

constexpr uint32_t kSoundPathMusic = 0x1;
constexpr uint32_t kSoundPathEffects = 0x2;
extern uint32_t SoundPathFlags;

// A buffer of this path (the player's output or a channel's). Nothing makes
// one; a holder stops and releases it through these routines.
struct SoundPathBuffer {
  // 0 and the status bits (kSoundPathPlaying, kSoundPathLooping), or an error.
  int32_t (*getStatus)(SoundPathBuffer* buffer, uint32_t* status);
  void (*stop)(SoundPathBuffer* buffer);
  void (*release)(SoundPathBuffer* buffer);
};
constexpr uint32_t kSoundPathPlaying = 0x1;
constexpr uint32_t kSoundPathLooping = 0x4;

// The path's output object and the library it came from; both stay null.
struct SoundPathDevice {
  void (*release)(SoundPathDevice* device);
};
extern SoundPathDevice* SoundPathObject;

// Music volume index 0..255 to hundredths of a decibel: -10000 for 0, 0 for
// 255, else 1000 x log2(i / 256) truncated.
extern const std::array<int16_t, 256> MusicVolumeTable;
extern uint8_t MusicVolumeIndex;

// --- Effect channels -------------------------------------------------------------

constexpr uint32_t kEffectChannelCount = 32;
// A key with this bit names one channel by index; others are entry indexes.
constexpr uint32_t kChannelByIndex = 0x40000000;

using ChannelCompletionProc = void (*)(void* data);

struct EffectChannel {
  uint32_t inUse;
  ChannelCompletionProc completion;  // or null
  void* completionData;
  RezFile* resourceFile;
  int32_t entryIndex;   // -1 none; also the key channels are found by
  int32_t* ownerId;     // set to -1 by a stop; or null
  SoundPathBuffer* buffer;
};
extern std::array<EffectChannel, kEffectChannelCount> EffectChannels;

using ChannelRoutine = int32_t (*)(EffectChannel* channel, void* data);
// With kChannelByIndex in key: the routine's result for that channel (0 when
// the index is 32 or more). Otherwise the routine runs for each channel whose
// entry index is key, in table order; the first result with stopAtFirst, else
// the last (0 when none matched).
int32_t ForEachChannel(ChannelRoutine routine, void* data, uint32_t key, bool stopAtFirst);
// 1 when in use and its buffer reports playing or looping, else 0.
int32_t ChannelIsPlaying(EffectChannel* channel);
// Stops and releases the buffer, runs the completion routine, gives the
// resource entry back and marks the owner's id -1. Always 0.
int32_t ChannelStop(EffectChannel* channel, void* unused = nullptr);
void ChannelStopIndex(uint32_t index);
// Pump callback: stops every channel in use that no longer plays.
void ChannelPump(void* unused);
// With neither path flag set: removes ChannelPump from the pump and releases
// the path's output object.
void ChannelsRelease();

// --- Shut-down -------------------------------------------------------------------

void SoundEffectsOff();
void MusicOff();
void ResetMusicTrackName();
extern uint32_t MusicTrackState;

// --- Music player ------------------------------------------------------------------

enum MusicPlayerState : uint8_t { kMusicIdle = 0, kMusicOpening = 1, kMusicPlaying = 2, kMusicFailed = 3 };

// What a playing track holds. The read-ahead stream and the decoded ring that
// would feed the output are not built: without the path's output object no
// track can start.
struct MusicPlayer {
  DecoderStream decoder;
  SoundPathBuffer* output;  // null when none
  MusicPlayerState state;
};
extern MusicPlayer TheMusicPlayer;
// 0 none; -1 after a track ended without looping.
extern int32_t CurrentMusicTrack;
extern uint8_t MusicLoopRequest;

// Stops what plays and starts track (0: none). Without the path's output
// object the current track becomes 0. Reads and clears the loop request.
void MusicPlayTrack(int32_t track);
// "9:Music:Song00.Wav" with the track's last two digits; one static buffer,
// rewritten by every call.
const char* MusicTrackPath(int32_t track);
// n for n up to 2; 0x80000000 above 0x40000000; else the next power of two.
uint32_t RoundUpPow2(uint32_t n);
