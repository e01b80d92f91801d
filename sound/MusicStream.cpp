/*
 * Holds the second path's shared state and takes the path down. Stops by index run through
 * ForEachChannel into ChannelStop, while ChannelPump calls ChannelStop directly. SoundEffectsOff
 * and MusicOff each stop their own side, clear their flag and call ChannelsRelease, which lets the
 * output object go only once both flags are clear.
 */
#include "sound/MusicStream.h"

#include <cmath>

#include "platform/Events.h"

#include "platform/Forbidden.h"

uint32_t SoundPathFlags = 0;
SoundPathDevice* SoundPathObject = nullptr;
uint8_t MusicVolumeIndex = 255;
uint32_t MusicTrackState = 0;
// With entryIndex left at 0, key 0 would match every empty channel in ForEachChannel.
std::array<EffectChannel, kEffectChannelCount> EffectChannels = [] {
    std::array<EffectChannel, kEffectChannelCount> table{};
    for (EffectChannel& channel : table) channel.entryIndex = -1;
    return table;
}();

// Halving the index costs 1000: 128 gives -1000, 64 gives -2000 and 1 gives -8000. Index 255 is
// set by hand because the formula would give -5.
const std::array<int16_t, 256> MusicVolumeTable = [] {
    std::array<int16_t, 256> table{};
    table[0] = -10000;
    for (int i = 1; i < 255; ++i) table[i] = static_cast<int16_t>(std::trunc(1000.0 * std::log2(i / 256.0)));
    table[255] = 0;
    return table;
}();

// --- Effect channels -------------------------------------------------------------

int32_t ForEachChannel(ChannelRoutine routine, void* data, uint32_t key, bool stopAtFirst)
{
    if (key & kChannelByIndex) {
        const uint32_t index = key & ~kChannelByIndex;
        return index < kEffectChannelCount ? routine(&EffectChannels[index], data) : 0;
    }
    int32_t result = 0;
    for (EffectChannel& channel : EffectChannels) {
        // A match need not be in use: ChannelStop leaves entryIndex as it was, so the routine must
        // check inUse itself.
        if (channel.entryIndex != static_cast<int32_t>(key)) continue;
        result = routine(&channel, data);
        if (stopAtFirst) return result;
    }
    return result;
}

int32_t ChannelIsPlaying(EffectChannel* channel)
{
    if (!channel->inUse || channel->buffer == nullptr) return 0;
    uint32_t status = 0;
    // A failed query counts as not playing, so ChannelPump then stops the channel.
    if (channel->buffer->getStatus(channel->buffer, &status) != 0) return 0;
    return (status & (kSoundPathPlaying | kSoundPathLooping)) ? 1 : 0;
}

int32_t ChannelStop(EffectChannel* channel, void* /*unused*/)
{
    if (!channel->inUse) return 0;
    if (channel->buffer != nullptr) {
        channel->buffer->stop(channel->buffer);
        channel->buffer->release(channel->buffer);
        channel->buffer = nullptr;
    }
    // Runs with the buffer already gone but inUse still set and the resource entry not yet given
    // back.
    if (channel->completion != nullptr) channel->completion(channel->completionData);
    channel->inUse = 0;
    if (channel->entryIndex != -1 && channel->resourceFile != nullptr)
        Rez_ReleaseEntry(channel->resourceFile, static_cast<uint32_t>(channel->entryIndex));
    if (channel->ownerId != nullptr) *channel->ownerId = -1;
    return 0;
}

void ChannelStopIndex(uint32_t index) { ForEachChannel(ChannelStop, nullptr, index | kChannelByIndex, false); }

void ChannelPump(void* /*unused*/)
{
    for (EffectChannel& channel : EffectChannels)
        if (channel.inUse && !ChannelIsPlaying(&channel)) ChannelStop(&channel);
}

void ChannelsRelease()
{
    if (SoundPathFlags & (kSoundPathMusic | kSoundPathEffects)) return;
    RemovePumpCallback(ChannelPump, nullptr);
    if (SoundPathObject != nullptr) SoundPathObject->release(SoundPathObject);
    // Nulled so that a second shut-down call does not release it again.
    SoundPathObject = nullptr;
}

// --- Shut-down -------------------------------------------------------------------

void SoundEffectsOff()
{
    for (uint32_t i = 0; i < kEffectChannelCount; ++i) ChannelStopIndex(i);
    SoundPathFlags &= ~kSoundPathEffects;
    ChannelsRelease();
}

void MusicOff()
{
    // The player stops first, since ChannelsRelease may release the output object.
    MusicPlayTrack(0);
    SoundPathFlags &= ~kSoundPathMusic;
    ChannelsRelease();
}

void ResetMusicTrackName() { MusicTrackState = 0; }
