// The mixer's state and its interface: opening and closing, the voice table
// in priority order, and the mixing pass that the output thread runs.
#include "sound/SoundMixer.h"

#include <algorithm>
#include <array>

#include "platform/Media.h"
#include "platform/PlatformClock.h"
#include "platform/PlatformCore.h"
#include "platform/PlatformHandle.h"
#include "platform/Threads.h"
#include "sound/SoundDevice.h"

#include "platform/Forbidden.h"

namespace {

// Entries 0 to voiceCount - 1 of voices are in use without gaps, and their position is their rank:
// the first maxVoices are heard and the rest only advance. Everything from voiceCount on is kept
// cleared.
struct Mixer {
    bool isOpen;
    bool lockMade;
    uint16_t maxVoices;
    std::array<SoundVoice, kSoundMaxVoices> voices;
    uint32_t voiceCount;
    uint32_t nextVoiceId;  // odd; grows by 2, wrapping as an unsigned word
    uint32_t outputRate;   // 16.16 Hz
    uint32_t periodMs;
    PlatformLock lock;
    uint16_t volumeLeft, volumeRight, volumeMaximum;
    SoundVoiceInfo info;  // filled before each code-3 call
    std::array<SoundMovieStream, kSoundMaxMovies> movies;
};

Mixer mixer{};

// Holds the mixer lock for a scope. Scopes nest, as when Sound_Dispose calls Sound_Stop, so the
// lock has to be recursive. Copying is barred because a copy would leave the lock a second time.
class MixerLock {
public:
    MixerLock() { Platform_EnterLock(&mixer.lock); }
    ~MixerLock() { Platform_LeaveLock(&mixer.lock); }
    MixerLock(const MixerLock&) = delete;
    MixerLock& operator=(const MixerLock&) = delete;
};

bool Matches(const SoundVoice& voice, SoundRef reference)
{
    // The id is widened with its sign, the same way an int32_t id converts when a caller passes it
    // as a SoundRef, so ids that have grown past 0x7FFFFFFF still match on a 64-bit build.
    return reference == 0 || SoundRefOf(voice.sound) == reference ||
           static_cast<SoundRef>(static_cast<intptr_t>(voice.id)) == reference;
}

// Overwrites the one shared record, so a routine that needs the values after it returns must copy
// them. The count is cut to 16 bits: a sample of 70000 is reported as 4464.
void FillInfo(const SoundVoice& voice)
{
    mixer.info =
        SoundVoiceInfo{voice.sound,      voice.id,          kSoundNormalRate,
                       voice.proc,       voice.userData,    voice.priority,
                       voice.leftVolume, voice.rightVolume, static_cast<uint16_t>(voice.decoder.length & 0xFFFF)};
}

void CloseHook() { Sound_Close(); }

// The first index the new voice may take: a free entry, or a voice it
// outranks in priority and in total volume (ties go to the new voice).
// kSoundMaxVoices when there is none.
uint32_t PlaceFor(const SoundPlayParams& params)
{
    for (uint32_t i = 0; i < kSoundMaxVoices; ++i) {
        if (i >= mixer.voiceCount) return i;
        const SoundVoice& voice = mixer.voices[i];
        // Both tests must pass. Against a voice of priority 5 at 128 + 128, a request of priority
        // 5 at full volume takes the index, while one of priority 9 at 100 + 100 moves on to the
        // next entry.
        if (params.priority >= voice.priority &&
            params.leftVolume + params.rightVolume >= voice.leftVolume + voice.rightVolume)
            return i;
    }
    return kSoundMaxVoices;
}

}  // namespace

namespace {

// Opening steps shared by Sound_Open and Sound_OpenWithoutDevice: the platform
// tool, the lock (made once and kept after a failed open) and the hook.
int32_t StartTool()
{
    int32_t result = Platform_Open();
    if (result != 0) return result;
    if (!mixer.lockMade) {
        result = Platform_NewLock(&mixer.lock);
        if (result != 0) return result;
        mixer.lockMade = true;
    }
    Platform_AddShutdownHook(CloseHook);
    return 0;
}

// An empty table and the output format; rate must be at least 1 Hz.
int32_t SetUpTable(uint16_t maxVoices, uint32_t rate)
{
    // A rate below 0x8000 (half a hertz) rounds to 0 and is refused here, before it can become the
    // divisor of periodMs.
    const uint32_t hertz = Sound_FixRound(rate);
    if (hertz == 0) return kSoundErrDevice;
    MixerLock hold;
    // This limits how many voices are heard, not how many the table holds; with 0 every voice
    // advances in silence.
    mixer.maxVoices = std::min<uint16_t>(maxVoices, kSoundMaxVoices);
    mixer.nextVoiceId = 1;
    mixer.voiceCount = 0;
    mixer.voices.fill(SoundVoice{});
    mixer.outputRate = rate;
    // Whole milliseconds, rounded down: at 22050 Hz a block of 4096 frames gives 4096000 / 22050 =
    // 185.
    mixer.periodMs = kSoundBlockFrames * 1000 / hertz;
    return 0;
}

}  // namespace

int32_t Sound_Open(uint16_t maxVoices, uint32_t rate)
{
    if (mixer.isOpen) return 0;
    int32_t result = StartTool();
    if (result != 0) return result;
    result = SoundOut_Load();
    if (result != 0) return result;
    if (rate == 0 && SoundOut_DefaultRate(&rate) != 0) return kSoundErrDevice;
    result = SetUpTable(maxVoices, rate);
    if (result != 0) return result;
    result = SoundOut_Open();
    if (result != 0) return result;

    // Set only after the steps that can leave the mixer closed, and before Sound_Stop, which
    // returns at once while isOpen is false. A failed volume read below is returned with the mixer
    // already open.
    mixer.isOpen = true;
    Sound_Stop(kSoundAllVoices);
    return SoundOut_GetVolume(&mixer.volumeLeft, &mixer.volumeRight, &mixer.volumeMaximum);
}

int32_t Sound_OpenWithoutDevice(uint16_t maxVoices, uint32_t rate)
{
    if (mixer.isOpen) return 0;
    int32_t result = StartTool();
    if (result == 0) result = SetUpTable(maxVoices, rate);
    if (result != 0) return result;
    mixer.isOpen = true;
    return 0;
}

int32_t Sound_Close()
{
    if (!mixer.isOpen) return 0;
    // The order matters: Sound_Stop needs isOpen still true and the lock still alive, so both go
    // after it. Clearing lockMade makes the next open create a new lock.
    Sound_Stop(kSoundAllVoices);
    SoundOut_Close();
    for (SoundMovieStream& stream : mixer.movies) stream.movie = nullptr;
    mixer.isOpen = false;
    mixer.lockMade = false;
    return Platform_DisposeLock(&mixer.lock);
}

bool Sound_IsOpen() { return mixer.isOpen; }

uint16_t Sound_GetDeviceVolume()
{
    // The sum is taken in 32 bits so that two 16-bit volumes cannot wrap; the half is rounded
    // down, so 255 and 128 give 191.
    return static_cast<uint16_t>((static_cast<uint32_t>(mixer.volumeLeft) + mixer.volumeRight) / 2);
}

uint32_t Sound_OutputRate() { return mixer.outputRate; }
uint32_t Sound_PeriodMs() { return mixer.periodMs; }

void Sound_Dispose(SoundRef sound)
{
    if (sound == 0 || (sound & 1) != 0) return;
    // The output thread may be decoding this very sample: its voices go first,
    // and the block is freed before the lock lets the thread run again.
    if (mixer.isOpen) {
        MixerLock hold;
        Sound_Stop(sound);
        Platform_DisposePtr(reinterpret_cast<void*>(sound));
        return;
    }
    Platform_DisposePtr(reinterpret_cast<void*>(sound));
}

int32_t Sound_Play(const SoundSample* sound, uint16_t priority, uint16_t volume)
{
    SoundPlayParams params{sound, 0, kSoundNormalRate, nullptr, 0, priority, volume, volume, 0};
    return Sound_PlayEx(&params);
}

int32_t Sound_PlayEx(SoundPlayParams* params)
{
    if (params == nullptr || params->sound == nullptr || !mixer.isOpen) return 0;
    if (params->priority == 0) params->priority = 1;
    params->leftVolume = std::min(params->leftVolume, kSoundFullVolume);
    params->rightVolume = std::min(params->rightVolume, kSoundFullVolume);

    MixerLock hold;
    // The place is looked up under the same lock as the insertion, so the index cannot go stale
    // between the two.
    const uint32_t index = PlaceFor(*params);
    if (index == kSoundMaxVoices) return 0;
    // A full table loses its last voice without a word to its routine; the
    // count stays at 16.
    if (mixer.voiceCount == kSoundMaxVoices) {
        mixer.voices[kSoundMaxVoices - 1] = SoundVoice{};
        --mixer.voiceCount;
    }
    // Moves the entries from index on down by one, starting from the last so that none is
    // overwritten before it is copied. The step above guarantees a free entry at the end.
    std::move_backward(mixer.voices.begin() + index, mixer.voices.begin() + mixer.voiceCount,
                       mixer.voices.begin() + mixer.voiceCount + 1);

    const SoundSample* sound = params->sound;
    SoundVoice& voice = mixer.voices[index];
    voice = SoundVoice{};
    voice.sound = sound;
    voice.data = SoundSampleData(sound);
    voice.decoder.length = sound->header.sampleCount;
    // Output frames per source sample: a 22050 Hz sample on a 44100 Hz output gives 0x20000, and a
    // rateStep of 0x10000 leaves that unchanged in step.
    voice.baseStep = Sound_FixDiv(mixer.outputRate, sound->header.sampleRate);
    voice.step = Sound_FixMul(voice.baseStep, params->rateStep);
    voice.proc = params->proc;
    voice.userData = params->userData;
    voice.leftVolume = params->leftVolume;
    voice.rightVolume = params->rightVolume;
    voice.priority = params->priority;
    // An id chosen by the caller is used as it is and does not move the counter. Assigned ids run
    // 1, 3, 5 and wrap from 0xFFFFFFFF back to 1, so they are never 0, the value that reports
    // failure.
    if (params->voiceId != 0) {
        voice.id = params->voiceId;
    } else {
        voice.id = static_cast<int32_t>(mixer.nextVoiceId);
        mixer.nextVoiceId += 2;
    }
    ++mixer.voiceCount;
    return voice.id;
}

int32_t Sound_CountPlaying(SoundRef sound)
{
    if (!mixer.isOpen) return 0;
    // The count falls only as the output plays: the game's waits for a sound
    // to end poll it.
    PlatformClock_NotePoll();
    MixerLock hold;
    int32_t count = 0;
    for (uint32_t i = 0; i < mixer.voiceCount; ++i)
        if (Matches(mixer.voices[i], sound)) ++count;
    return count;
}

int32_t Sound_Stop(SoundRef sound)
{
    if (!mixer.isOpen) return 0;
    MixerLock hold;
    for (uint32_t i = 0; i < mixer.voiceCount;) {
        if (!Matches(mixer.voices[i], sound)) {
            ++i;
            continue;
        }
        // The routine is read before the removal, which overwrites this entry with the next voice.
        // For the same reason i stays put afterwards, so the voice that moved up is tested too.
        const SoundVoiceProc proc = mixer.voices[i].proc;
        Sound_RemoveVoice(i);
        if (proc != nullptr) proc(kSoundVoiceStopped, sound, &mixer.info);
    }
    return 0;
}

void Sound_RemoveVoice(uint32_t index)
{
    if (index >= mixer.voiceCount) return;
    std::move(mixer.voices.begin() + index + 1, mixer.voices.begin() + mixer.voiceCount, mixer.voices.begin() + index);
    --mixer.voiceCount;
    // The last entry was moved up, so its old place is cleared to keep free entries empty. The
    // caller must hold the lock, as none is taken here.
    mixer.voices[mixer.voiceCount] = SoundVoice{};
}

void Sound_MixBlock(int16_t* out, uint32_t frames)
{
    MixerLock hold;
    // Must come first, because it zeroes the buffer; the movies are then added on top of the
    // voices.
    Sound_MixVoices(out, frames);
    for (SoundMovieStream& stream : mixer.movies) {
        if (stream.movie != nullptr) Sound_MixMovieStream(&stream, out, frames);
    }
}

bool Sound_AttachMovie(PlatformMovie* movie)
{
    if (movie == nullptr || !mixer.isOpen) return false;
    MixerLock hold;
    for (SoundMovieStream& stream : mixer.movies) {
        if (stream.movie != nullptr) continue;
        // Resets the whole entry, since Sound_DetachMovie clears only the pointer and would leave
        // the previous movie's stashed frames and last values behind.
        stream = SoundMovieStream{};
        stream.movie = movie;
        const uint32_t rate = Platform_MovieRate(movie);
        // Rates above 0xFFFF would lose bits when shifted to 16.16, so they get a step of 0, as a
        // rate of 0 does. A 22050 Hz movie on a 44100 Hz output gives 0x20000 >> 4 = 0x2000, which
        // is 2.0 in 16.12.
        stream.step12 = rate != 0 && rate <= 0xFFFF ? Sound_FixDiv(mixer.outputRate, rate << 16) >> 4 : 0;
        return true;
    }
    return false;
}

void Sound_DetachMovie(PlatformMovie* movie)
{
    if (!mixer.isOpen) return;
    // Taking the lock waits for a mixing pass in progress to end, so the movie is not dropped in
    // the middle of a block.
    MixerLock hold;
    for (SoundMovieStream& stream : mixer.movies) {
        if (stream.movie == movie) stream.movie = nullptr;
    }
}

void Sound_MixVoices(int16_t* out, uint32_t frames)
{
    std::fill(out, out + static_cast<size_t>(frames) * kSoundChannels, int16_t{0});
    // All voices are decoded before any routine runs or entry is removed; a removal here would
    // shift later voices and change which of them fall under maxVoices.
    for (uint32_t i = 0; i < mixer.voiceCount; ++i) {
        SoundVoice& voice = mixer.voices[i];
        const uint32_t result = Sound_MixVoiceIMA(voice.data, i < mixer.maxVoices ? out : nullptr, frames,
                                                  voice.step >> 4, &voice.decoder, voice.leftVolume, voice.rightVolume);
        voice.finished = result != 0 ? 1 : 0;
    }
    for (uint32_t i = 0; i < mixer.voiceCount;) {
        const SoundVoice& voice = mixer.voices[i];
        // The routine and the id are copied because voice refers to a table slot that
        // Sound_RemoveVoice refills. The code 1 call below reuses the info record filled for code
        // 3, since the voice itself is gone by then.
        const SoundVoiceProc proc = voice.proc;
        const SoundRef id = static_cast<SoundRef>(static_cast<intptr_t>(voice.id));
        if (proc != nullptr) {
            FillInfo(voice);
            proc(kSoundVoiceMixed, id, &mixer.info);
        }
        if (!voice.finished) {
            ++i;
            continue;
        }
        Sound_RemoveVoice(i);
        if (proc != nullptr) proc(kSoundVoiceEnded, id, &mixer.info);
    }
}
