#include "game/ships/VoiceCues.h"

#include <algorithm>

#include "game/data/GameSounds.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/player/SoundPlay.h"
#include "game/player/Util.h"
#include "toolbox/SoundResource.h"

#include "platform/Forbidden.h"

int16_t DriftPercentages[kDriftValueCount];

namespace {

constexpr uint16_t kVoicePriority = 15;
constexpr int16_t kFirstVoiceSound = 1000;
constexpr int16_t kNoVoiceCue = -1;

constexpr int kPairSize = 2;  // the drifting pair first, then the reset pair
constexpr int32_t kDriftLow = 85;
constexpr int32_t kDriftHigh = 115;
constexpr int16_t kResetLow = 90;
constexpr int16_t kResetSpan = 21;  // 90..110

struct VoiceCue {
    int16_t kind;
    int16_t government;
    int16_t variant;
};

VoiceCue pendingCue{kNoVoiceCue, -1, -1};
SoundSample* voiceSample = nullptr;

// Forgetting the pointer matters as much as freeing it: "still loaded" is
// the test for a voice that is speaking.
void FreeVoiceSample()
{
    Sound_Dispose(voiceSample);
    voiceSample = nullptr;
}

// The government's voice, voice 0 for an index outside the table; -1 for
// none, or for a code the cue counts have no row for.
int16_t CueVoice(int16_t government)
{
    const int16_t voice = GovernmentInTable(government) ? Governments[government].voice : int16_t{0};
    return voice >= 0 && voice < kVoiceCount ? voice : int16_t{-1};
}

// Which of the n recordings speaks. An even count splits them into the
// variant's own half (even or odd offsets); two recordings leave no choice.
int16_t RecordingOffset(int16_t count, int16_t variant)
{
    if ((variant != 0 && variant != 1) || count % 2 != 0) return RandomInt(count);
    if (count == 2) return variant;
    return static_cast<int16_t>(2 * RandomInt(static_cast<int16_t>(count / 2)) + variant);
}

void SpeakCue(const VoiceCue& cue)
{
    if (cue.kind < 0 || cue.kind >= kVoiceCueKindCount) return;
    const int16_t voice = CueVoice(cue.government);
    if (voice < 0) return;
    const int16_t count = VoiceCueCounts[voice][cue.kind];
    if (count < 1) return;
    const int16_t base = static_cast<int16_t>(kFirstVoiceSound + 100 * voice + 10 * cue.kind);
    voiceSample = GetSoundResource(static_cast<int16_t>(base + RecordingOffset(count, cue.variant)));
    PlayGameSound(voiceSample, kVoicePriority, EffectsVolume, EffectsVolume);
}

}  // namespace

void SetVoiceCue(int16_t kind, int16_t government, int16_t variant) { pendingCue = {kind, government, variant}; }

void PlayVoiceCue()
{
    if (voiceSample != nullptr && Sound_CountPlaying(voiceSample) == 0) FreeVoiceSample();
    if (pendingCue.kind == kNoVoiceCue) return;
    if (voiceSample != nullptr) {
        Sound_Stop(voiceSample);
        return;
    }
    SpeakCue(pendingCue);
    pendingCue.kind = kNoVoiceCue;
}

void StopVoiceCue()
{
    if (voiceSample != nullptr) {
        Sound_Stop(voiceSample);
        if (Sound_CountPlaying(voiceSample) == 0) FreeVoiceSample();
    }
    pendingCue = {kNoVoiceCue, -1, -1};
}

bool VoiceCueBusy() { return pendingCue.kind != kNoVoiceCue || voiceSample != nullptr; }

void DriftPercentPair()
{
    for (int i = 0; i < kPairSize; ++i) {
        static constexpr int32_t kSteps[3] = {-1, 1, 0};
        // In 32 bits, so that a value at the edge of 16 bits from a pilot
        // file is held to the near bound rather than wrapping to the far one.
        const int32_t value = DriftPercentages[i] + kSteps[RandomInt(3)];
        DriftPercentages[i] = static_cast<int16_t>(std::clamp(value, kDriftLow, kDriftHigh));
    }
}

void ResetPercentPair()
{
    for (int i = kPairSize; i < kDriftValueCount; ++i)
        DriftPercentages[i] = static_cast<int16_t>(kResetLow + RandomInt(kResetSpan));
}
