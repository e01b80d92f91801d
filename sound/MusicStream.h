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
#include "sound/ReadAhead.h"
#include "sound/StreamDecoders.h"

constexpr uint32_t kSoundPathMusic = 0x1;
constexpr uint32_t kSoundPathEffects = 0x2;
extern uint32_t SoundPathFlags;

// A buffer of this path (the player's output or a channel's), made by the
// path's output object. Results: 0 on success, anything else a failure.
struct SoundPathBuffer {
    // 0 and the status bits (kSoundPathPlaying, kSoundPathLooping), or an error.
    int32_t (*getStatus)(SoundPathBuffer* buffer, uint32_t* status);
    void (*stop)(SoundPathBuffer* buffer);
    void (*release)(SoundPathBuffer* buffer);
    // Maps bytes at offset (wrapping at the buffer's end) for writing, in one
    // or two parts; the second part is empty when the range does not wrap.
    int32_t (*lock)(SoundPathBuffer* buffer, uint32_t offset, uint32_t bytes, uint8_t** part1, uint32_t* bytes1,
                    uint8_t** part2, uint32_t* bytes2);
    void (*unlock)(SoundPathBuffer* buffer, uint8_t* part1, uint32_t bytes1, uint8_t* part2, uint32_t bytes2);
    // flags: kSoundPathPlayLooping or 0.
    int32_t (*play)(SoundPathBuffer* buffer, uint32_t flags);
    int32_t (*setVolume)(SoundPathBuffer* buffer, int32_t hundredthsOfDecibel);
    int32_t (*setFrequency)(SoundPathBuffer* buffer, uint32_t hertz);
    // The byte offset the device plays from, and where writing is safe.
    int32_t (*getCurrentPosition)(SoundPathBuffer* buffer, uint32_t* play, uint32_t* write);
};
constexpr uint32_t kSoundPathPlaying = 0x1;
constexpr uint32_t kSoundPathLooping = 0x4;
constexpr uint32_t kSoundPathPlayLooping = 0x1;

// The PCM layout of a buffer.
struct SoundPathFormat {
    uint16_t formatTag;  // 1: PCM
    uint16_t channels;
    uint32_t samplesPerSecond;
    uint32_t bytesPerSecond;
    uint16_t blockAlign;
    uint16_t bitsPerSample;
    uint16_t extraSize;
};

// What a new buffer is to be.
struct SoundPathBufferDescription {
    uint32_t size;   // of the description as the path knows it: 36
    uint32_t flags;  // kSoundPathStreamingBuffer for the music
    uint32_t bufferBytes;
    const SoundPathFormat* format;
};
// Static, in software, with frequency, pan and volume control and a precise
// play position.
constexpr uint32_t kSoundPathStreamingBuffer = 0x100EA;

// The path's output object and the library it came from; both stay null.
struct SoundPathDevice {
    void (*release)(SoundPathDevice* device);
    // 0 with the new buffer in *buffer, or an error.
    int32_t (*createBuffer)(SoundPathDevice* device, const SoundPathBufferDescription* description,
                            SoundPathBuffer** buffer);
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
    int32_t entryIndex;  // -1 none; also the key channels are found by
    int32_t* ownerId;    // set to -1 by a stop; or null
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

// The output buffer is a loop of kMusicRingBlocks blocks, mirrored by the
// ring of decoded PCM: ring block k is copied to the buffer's bytes k x
// kMusicBlockBytes. Playback starts once half the ring is decoded.
constexpr uint32_t kMusicBlockBytes = 4096;
constexpr uint32_t kMusicRingBlocks = 32;
constexpr uint32_t kMusicRingBytes = kMusicBlockBytes * kMusicRingBlocks;
constexpr uint32_t kMusicStartBlocks = 16;

struct MusicPlayer {
    DecoderStream decoder;
    SoundPathBuffer* output;  // null when none
    uint32_t copyIndex;       // next ring block to copy into the output
    uint32_t decodeIndex;     // ring block being decoded into
    ReadAheadStream* stream;  // null when none
    uint8_t* ring;
    uint32_t fillOffset;  // bytes decoded into the decode block
    MusicPlayerState state;
    uint8_t startPending;   // from the buffer's creation until playback starts
    int32_t outputKind;     // the decoder's output kind
    uint32_t dataPosition;  // file offset of the first sample byte
};
extern MusicPlayer TheMusicPlayer;
// 0 none; -1 after a track ended without looping.
extern int32_t CurrentMusicTrack;
// Read and cleared by MusicPlayTrack; the track then loops when it was set.
extern uint8_t MusicLoopRequest;
extern uint8_t MusicLoopFlag;
// The playing track's rate in hertz, given to the output as its frequency.
extern uint32_t MusicPlaybackRate;
// Names the file of a track; MusicTrackPath unless replaced.
using MusicTrackNameProc = const char* (*)(int32_t track);
extern MusicTrackNameProc MusicTrackName;

// Stops what plays and starts track (0: none). Without the path's output
// object the current track becomes 0. Reads and clears the loop request.
void MusicPlayTrack(int32_t track);
// "9:Music:Song00.Wav" with the track's last two digits; one static buffer,
// rewritten by every call.
const char* MusicTrackPath(int32_t track);
// The player's pump callback (data: the player): reads the track's header,
// then decodes into the ring and feeds the output.
void MusicPump(void* player);
// Copies decoded blocks into the output buffer behind its play position.
void MusicFillBuffer(MusicPlayer* player);
// The decoder's read routine (data: the player): bytes copied, 0 when
// nothing is read ahead yet, -1 at the track's end.
int32_t MusicReadSource(void* player, uint8_t* buffer, int32_t count);
