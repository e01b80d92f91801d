// The sound mixer: up to 16 voices kept in priority order, mixed in software
// into 16-bit stereo blocks that the output device pulls from its own thread.
//
// The game thread calls the interface below; the output thread calls
// Sound_MixBlock once per block (on the test clock the game thread does, as
// its time passes: SoundDevice.h). Both hold the mixer lock (a recursive
// PlatformLock) for every touch of the voice table, the output thread for a
// whole mixing pass. Voice routines run with the lock held: code 3 once per
// pass and code 1 when a voice has ended (both on the output thread), code 2
// from Sound_Stop on the caller's thread. A routine must return quickly and
// must not start or stop voices.
//
// Result codes: -7400 the device failed, -7401 no device at all, -7403 the
// device volume could not be read; Platform_Open's and Platform_NewLock's codes
// pass through.
#pragma once
#include <cstdint>

#include "sound/SoundSample.h"

struct PlatformMovie;

// A sound reference names either a SoundSample (its address, always even) or a
// voice id (assigned ids are odd). 0 means every voice where a call allows it.
using SoundRef = uintptr_t;
inline SoundRef SoundRefOf(const SoundSample* sample) { return reinterpret_cast<SoundRef>(sample); }
// Every voice (a literal 0 would be ambiguous between the overloads below).
constexpr SoundRef kSoundAllVoices = 0;

constexpr int32_t kSoundErrDevice = -7400;
constexpr int32_t kSoundErrNoDevice = -7401;
constexpr int32_t kSoundErrVolume = -7403;

constexpr uint32_t kSoundMaxVoices = 16;
constexpr uint16_t kSoundFullVolume = 128;
constexpr uint32_t kSoundNormalRate = 0x10000;  // 16.16: play at the sample's own rate
constexpr uint32_t kSoundChannels = 2;
constexpr uint32_t kSoundBlockFrames = 4096;
constexpr uint32_t kSoundBlockBytes = kSoundChannels * kSoundBlockFrames * 16 / 8;

// Codes handed to a voice's routine.
constexpr int32_t kSoundVoiceEnded = 1;    // played to its end and removed
constexpr int32_t kSoundVoiceStopped = 2;  // removed by Sound_Stop
constexpr int32_t kSoundVoiceMixed = 3;    // once per mixing pass

struct SoundPlayParams;
// The info record has the shape of a play request; rateStep is always
// 0x10000 and sampleCount carries the low 16 bits of the sample's count.
using SoundVoiceInfo = SoundPlayParams;
using SoundVoiceProc = void (*)(int32_t code, SoundRef reference, const SoundVoiceInfo* info);

struct SoundPlayParams {
    const SoundSample* sound;  // null is refused
    int32_t voiceId;           // 0: the mixer assigns the next odd id
    uint32_t rateStep;         // 16.16 output frames per source sample, relative to the sample's rate
    SoundVoiceProc proc;       // or null
    uintptr_t userData;        // handed back to the routine
    uint16_t priority;         // 0 is taken as 1
    uint16_t leftVolume;       // 0..128; more is cut to 128
    uint16_t rightVolume;
    uint16_t sampleCount;  // not read by the mixer
};

// Decoder state of one voice, also used on its own by the mixing step.
struct SoundDecoderState {
    int16_t predictor;
    uint16_t stepIndex;
    uint32_t position;  // source samples decoded so far
    uint32_t length;    // the sample's sample count
    int32_t lastLeft;   // last values emitted to each channel
    int32_t lastRight;
};

struct SoundVoice {
    int32_t id;
    const SoundSample* sound;  // null exactly when the entry is free
    const uint8_t* data;
    uint32_t baseStep;  // 16.16 output rate / sample rate
    uint32_t step;      // baseStep x rateStep, 16.16
    SoundVoiceProc proc;
    uintptr_t userData;
    SoundDecoderState decoder;
    uint16_t leftVolume;
    uint16_t rightVolume;
    uint16_t priority;
    uint8_t finished;
};

// --- The interface (game thread) ------------------------------------------------

// maxVoices voices are heard (at most 16); rate is 16.16 Hz, 0 for the device's
// own. 0 when open (or already open), else an error code and the mixer stays
// closed; the last step's volume read may fail (-7403/-7400) with the mixer open.
int32_t Sound_Open(uint16_t maxVoices, uint32_t rate);
// Opens the mixer as Sound_Open does but with no output device: blocks are
// mixed only when the caller asks for them (Sound_MixBlock). For tests and
// measurements; rate must be given.
int32_t Sound_OpenWithoutDevice(uint16_t maxVoices, uint32_t rate);
// Stops every voice, closes the device and the lock; 0 at once when closed.
int32_t Sound_Close();
bool Sound_IsOpen();
// The average of the left and right device volumes read at open (0..255).
uint16_t Sound_GetDeviceVolume();

// Frees a sample once every voice playing it has stopped (their routines get
// code 2). Null and odd references (voice ids) are ignored.
void Sound_Dispose(SoundRef sound);
inline void Sound_Dispose(const SoundSample* sound) { Sound_Dispose(SoundRefOf(sound)); }

// Plays at the sample's own rate with the same volume on both sides.
int32_t Sound_Play(const SoundSample* sound, uint16_t priority, uint16_t volume);
// The new voice's id, or 0 (closed, no sound, or no place for it). The clamped
// priority and volumes are written back into the request.
int32_t Sound_PlayEx(SoundPlayParams* params);
// Voices whose id or sample is the reference (all voices for 0); 0 when closed.
int32_t Sound_CountPlaying(SoundRef sound);
inline int32_t Sound_CountPlaying(const SoundSample* sound) { return Sound_CountPlaying(SoundRefOf(sound)); }
// Removes the voices whose id or sample is the reference (all for 0), calling
// each removed voice's routine with code 2 and the reference; gives 0.
int32_t Sound_Stop(SoundRef sound);
inline int32_t Sound_Stop(const SoundSample* sound) { return Sound_Stop(SoundRefOf(sound)); }

// The output rate (16.16 Hz) of the open mixer; the device plays at it.
uint32_t Sound_OutputRate();
// Milliseconds per block at the output rate.
uint32_t Sound_PeriodMs();

// --- Mixing (output thread) ------------------------------------------------------

// One block: Sound_MixVoices, then the movies, under the mixer lock.
void Sound_MixBlock(int16_t* out, uint32_t frames);
// Mixes every voice into frames stereo frames (left, right), advancing voices
// beyond maxVoices silently, then calls routines and removes ended voices.
void Sound_MixVoices(int16_t* out, uint32_t frames);
// Removes the entry at index; later ones move up. No routine is called.
void Sound_RemoveVoice(uint32_t index);
// Decodes one voice and adds it into out (or only advances it when out is
// null) for at most frames frames. step12 is the voice's step as 16.12.
// Gives all bits set once no source samples remain, else 0.
uint32_t Sound_MixVoiceIMA(const uint8_t* data, int16_t* out, uint32_t frames, uint32_t step12,
                           SoundDecoderState* state, uint16_t leftVolume, uint16_t rightVolume);

// --- Movies (the title music) ---------------------------------------------------
//
// Started movies (platform/Media.h) are heard in every output pass after the
// voices: both sides at the movie's volume / 256, stepped to the output rate
// as voices are. The mixer is the media layer's movie output
// (InstallSoundHooks).

constexpr uint32_t kSoundMaxMovies = 2;
constexpr uint32_t kSoundMovieStashFrames = 1024;

struct SoundMovieStream {
    PlatformMovie* movie;  // null exactly when the entry is free
    uint32_t step12;       // output frames per movie frame, 16.12
    int32_t lastLeft;      // last values emitted to each channel
    int32_t lastRight;
    uint32_t stashed;  // frames read from the movie and not yet mixed: used..stashed
    uint32_t used;
    int16_t stash[kSoundMovieStashFrames * kSoundChannels];
};

// False when the mixer is closed or already plays kSoundMaxMovies movies.
bool Sound_AttachMovie(PlatformMovie* movie);
// Once it returns, the output thread no longer reads the movie.
void Sound_DetachMovie(PlatformMovie* movie);
// One movie's frames added into out for at most frames frames; what the
// movie has not decoded yet is not waited for.
void Sound_MixMovieStream(SoundMovieStream* stream, int16_t* out, uint32_t frames);

// --- 16.16 helpers ---------------------------------------------------------------

// Both give 0 when either operand is 0 and all bits set when the result does
// not fit in 32 bits.
uint32_t Sound_FixMul(uint32_t a, uint32_t b);
uint32_t Sound_FixDiv(uint32_t a, uint32_t b);
// To the nearest whole number.
uint32_t Sound_FixRound(uint32_t x);
