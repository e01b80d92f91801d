// The streamed music player: a track file read ahead by its own thread,
// decoded into a ring of PCM blocks on the game thread (in a pump callback)
// and copied block by block into a looping output buffer just behind the
// position the device plays from.
#include <algorithm>
#include <cstring>

#include "platform/Events.h"
#include "platform/MMMemoryManager.h"
#include "platform/Text.h"
#include "sound/MusicStream.h"

#include "platform/Forbidden.h"

MusicPlayer TheMusicPlayer{};
int32_t CurrentMusicTrack = 0;
uint8_t MusicLoopRequest = 0;
uint8_t MusicLoopFlag = 0;
uint32_t MusicPlaybackRate = 0;
MusicTrackNameProc MusicTrackName = MusicTrackPath;

namespace {

constexpr uint32_t kDecodeRoundsPerPass = 16;
constexpr uint32_t kBufferDescriptionSize = 36;

uint32_t NextBlock(uint32_t index) { return (index + 1) % kMusicRingBlocks; }
uint8_t* RingBlock(MusicPlayer* player, uint32_t index) { return player->ring + index * kMusicBlockBytes; }

void TearDown(MusicPlayer* player)
{
    RemovePumpCallback(MusicPump, player);
    if (player->output != nullptr) {
        player->output->stop(player->output);
        player->output->release(player->output);
        player->output = nullptr;
    }
    ReadAhead_Close(player->stream);
    player->stream = nullptr;
    CloseDecoderStream(&player->decoder);
    DisposePtr(reinterpret_cast<Ptr>(player->ring));
    player->ring = nullptr;
    player->state = kMusicIdle;
}

// Copies bytes into the output at offset; nothing when the lock fails.
void CopyToOutput(SoundPathBuffer* output, uint32_t offset, const uint8_t* from, uint32_t bytes)
{
    uint8_t* part1 = nullptr;
    uint8_t* part2 = nullptr;
    uint32_t bytes1 = 0, bytes2 = 0;
    if (output->lock(output, offset, bytes, &part1, &bytes1, &part2, &bytes2) != 0) return;
    bytes1 = std::min(bytes1, bytes);
    bytes2 = part2 != nullptr ? std::min(bytes2, bytes - bytes1) : 0;
    std::memcpy(part1, from, bytes1);
    if (bytes2 > 0) std::memcpy(part2, from + bytes1, bytes2);
    output->unlock(output, part1, bytes1, part2, bytes2);
}

// State 1: the next 4096 bytes read ahead must be a sound file's header.
// Anything else is consumed and the next block tried on the next pass.
void OpenTrack(MusicPlayer* player)
{
    ReadAheadStream* stream = player->stream;
    uint32_t n = 0;
    const uint8_t* span = ReadAhead_GetSpan(stream, &n, kMusicBlockBytes);
    if (n != kMusicBlockBytes) return;
    const uint32_t spanPosition = stream->consumerPosition;
    SoundFileInfo info{};
    if (ParseSoundFile(&info, span, n, stream->fileSize - spanPosition) != 0 || info.rate == 0) return;
    SoundPathFormat format{};
    format.formatTag = 1;
    format.channels = static_cast<uint16_t>(SoundFileChannels(info.format));
    format.samplesPerSecond = info.rate;

    player->outputKind = OpenDecoderStream(&player->decoder, &info, span, kMusicRingBytes, MusicReadSource, player);
    format.bitsPerSample = player->outputKind == kDecoderOutput16 ? 16 : 8;
    format.blockAlign = static_cast<uint16_t>(format.bitsPerSample / 8 * format.channels);
    const uint64_t bytesPerSecond = static_cast<uint64_t>(format.blockAlign) * info.rate;
    // A rate too high for a byte rate of 32 bits is no playable track.
    if (player->outputKind < 0 || bytesPerSecond > UINT32_MAX) {
        CloseDecoderStream(&player->decoder);
        player->state = kMusicFailed;
        return;
    }
    format.bytesPerSecond = static_cast<uint32_t>(bytesPerSecond);
    MusicPlaybackRate = info.rate;
    // The header may stand in a later block than the first: the decoder's data
    // offset is counted from the block, the reader needs the file offset.
    player->dataPosition = spanPosition + player->decoder.dataOffset;
    ReadAhead_Pause(stream);
    ReadAhead_Reset(stream, player->dataPosition);

    const SoundPathBufferDescription description{kBufferDescriptionSize, kSoundPathStreamingBuffer, kMusicRingBytes,
                                                 &format};
    player->output = nullptr;
    if (SoundPathObject == nullptr ||
        SoundPathObject->createBuffer(SoundPathObject, &description, &player->output) != 0 ||
        player->output == nullptr) {
        player->output = nullptr;
        player->state = kMusicFailed;
        return;
    }
    player->startPending = 1;
    RewindDecoderStream(&player->decoder);
    player->state = kMusicPlaying;
    player->output->setVolume(player->output, MusicVolumeTable[MusicVolumeIndex]);
    player->fillOffset = 0;
    player->copyIndex = 0;
    player->decodeIndex = 0;
}

// State 2: decodes into the ring, always leaving the block before the copy
// index free.
void DecodeRounds(MusicPlayer* player)
{
    for (uint32_t round = 0; round < kDecodeRoundsPerPass; ++round) {
        if (NextBlock(player->decodeIndex) == player->copyIndex) return;
        uint8_t* at = RingBlock(player, player->decodeIndex) + player->fillOffset;
        const uint32_t want = kMusicBlockBytes - player->fillOffset;
        const int32_t got = ReadDecoderStream(&player->decoder, at, static_cast<int32_t>(want));
        if (got == 0) return;
        if (got < 0) {
            if (MusicLoopFlag) {
                ReadAhead_Pause(player->stream);
                ReadAhead_Reset(player->stream, player->dataPosition);
                RewindDecoderStream(&player->decoder);
                continue;
            }
            // The track's tail is kept: the block, made whole with silence, is
            // copied like any other.
            std::memset(at, SilenceByte(player->outputKind), want);
            player->decodeIndex = NextBlock(player->decodeIndex);
            player->fillOffset = 0;
            CurrentMusicTrack = -1;
            player->state = kMusicIdle;
            return;
        }
        if (static_cast<uint32_t>(got) >= want) {
            player->decodeIndex = NextBlock(player->decodeIndex);
            player->fillOffset = 0;
        } else {
            player->fillOffset += static_cast<uint32_t>(got);
        }
    }
}

// After a track has ended the looping output is fed silence, so that it
// never plays the track's last round again; a track too short to have
// started playback starts now.
void DecodeSilence(MusicPlayer* player)
{
    while (NextBlock(player->decodeIndex) != player->copyIndex) {
        std::memset(RingBlock(player, player->decodeIndex), SilenceByte(player->outputKind), kMusicBlockBytes);
        player->decodeIndex = NextBlock(player->decodeIndex);
    }
}

}  // namespace

void MusicPlayTrack(int32_t track)
{
    if (track == CurrentMusicTrack) {
        MusicLoopRequest = 0;
        return;
    }
    MusicPlayer* player = &TheMusicPlayer;
    TearDown(player);
    if (SoundPathObject == nullptr) track = 0;
    CurrentMusicTrack = track;
    if (track != 0) {
        player->stream = ReadAhead_Open(MusicTrackName(track), kMusicRingBlocks, kMusicBlockBytes);
        if (player->stream != nullptr) {
            ReadAhead_Reset(player->stream, 0);
            player->ring = reinterpret_cast<uint8_t*>(NewPtrClear(kMusicRingBytes));
            if (player->ring != nullptr && AddPumpCallback(MusicPump, player) != nullptr) {
                MusicLoopFlag = MusicLoopRequest;
                player->state = kMusicOpening;
            } else {
                // The track stays current: asking for it again does nothing.
                TearDown(player);
            }
        }
    }
    MusicLoopRequest = 0;
}

const char* MusicTrackPath(int32_t track)
{
    static char path[] = "9:Music:Song00.Wav";
    NumToDecimalText(path + 12, static_cast<uint32_t>(track), kNumTextKeepZeros | kNumTextNoTerminator | 2);
    return path;
}

void MusicPump(void* data)
{
    auto* player = static_cast<MusicPlayer*>(data);
    if (player->state == kMusicOpening) OpenTrack(player);
    if (player->state == kMusicPlaying) DecodeRounds(player);
    if (player->state == kMusicIdle && player->output != nullptr) DecodeSilence(player);
    MusicFillBuffer(player);
}

void MusicFillBuffer(MusicPlayer* player)
{
    SoundPathBuffer* output = player->output;
    if (output == nullptr) return;
    if (player->startPending) {
        if (player->decodeIndex < kMusicStartBlocks) return;
        CopyToOutput(output, 0, player->ring, kMusicStartBlocks * kMusicBlockBytes);
        player->copyIndex = kMusicStartBlocks;
        output->setVolume(output, MusicVolumeTable[MusicVolumeIndex]);
        output->setFrequency(output, MusicPlaybackRate);
        output->play(output, kSoundPathPlayLooping);
        player->startPending = 0;
    }
    if (player->copyIndex == player->decodeIndex) return;
    uint32_t play = 0, write = 0;
    if (output->getCurrentPosition(output, &play, &write) != 0) return;
    const uint32_t playBlock = play / kMusicBlockBytes % kMusicRingBlocks;
    while (player->copyIndex != playBlock && player->copyIndex != player->decodeIndex) {
        CopyToOutput(output, player->copyIndex * kMusicBlockBytes, RingBlock(player, player->copyIndex),
                     kMusicBlockBytes);
        player->copyIndex = NextBlock(player->copyIndex);
    }
}

int32_t MusicReadSource(void* data, uint8_t* buffer, int32_t count)
{
    auto* player = static_cast<MusicPlayer*>(data);
    if (count <= 0) return 0;
    uint32_t n = 0;
    const uint8_t* span = ReadAhead_GetSpan(player->stream, &n, static_cast<uint32_t>(count));
    if (span == nullptr) {
        if (ReadAhead_HasMore(player->stream)) return 0;
        // The reader may have finished since the first look.
        span = ReadAhead_GetSpan(player->stream, &n, static_cast<uint32_t>(count));
        if (span == nullptr) return -1;
    }
    std::memcpy(buffer, span, n);
    return static_cast<int32_t>(n);
}
