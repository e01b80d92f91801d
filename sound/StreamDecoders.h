// Decoder streams: the sample data a SoundFileInfo describes turned into plain
// PCM on demand. The owner supplies a read routine that hands over the file's
// bytes from the first sample byte on; each format code has a handler that
// turns them into 8-bit unsigned or 16-bit signed (native order) samples,
// interleaved by channel.
#pragma once
#include <cstdint>

#include "sound/SoundFiles.h"

// Bytes copied into buffer (at most count); 0 when nothing is available now,
// -1 at the end of the source.
using DecoderReadProc = int32_t (*)(void* userData, uint8_t* buffer, int32_t count);

struct DecoderStream;
// operation: kDecoderOpen, kDecoderClose, kDecoderRead, kDecoderRewind.
using DecoderHandler = int32_t (*)(DecoderStream* stream, int32_t operation, uint8_t* buffer, int32_t count);

constexpr int32_t kDecoderOpen = 0;    // gives the output kind, or -1
constexpr int32_t kDecoderClose = 1;   // frees the handler state
constexpr int32_t kDecoderRead = 2;    // bytes produced, -1 at the end
constexpr int32_t kDecoderRewind = 3;  // back to the first sample

// Output kinds.
constexpr int32_t kDecoderOutput8 = 0;   // 8-bit unsigned
constexpr int32_t kDecoderOutput16 = 2;  // 16-bit signed

struct DecoderStream {
    DecoderReadProc read;
    void* userData;
    DecoderHandler handler;
    void* handlerState;   // owned by the handler
    uint32_t dataOffset;  // the sample data's position in the file
    uint32_t total;       // output bytes in all (the description's length)
    uint32_t delivered;   // output bytes handed out so far
    uint16_t format;
    uint16_t samplesPerBlock;  // MS ADPCM geometry from the description
    uint16_t blockAlign;
};

// Clears the stream, fills it from the description and opens the format's
// handler. sourceChunkSize is the owner's read size (not needed by any
// handler). The output kind, or -1 when the handler cannot decode this data
// (the stream is then left without a handler).
int32_t OpenDecoderStream(DecoderStream* stream, const SoundFileInfo* description, const uint8_t* fileImage,
                          uint32_t sourceChunkSize, DecoderReadProc read, void* userData);
// Up to count bytes of output (whole samples); -1 once everything has been
// delivered, the source has ended, or there is no handler.
int32_t ReadDecoderStream(DecoderStream* stream, uint8_t* buffer, int32_t count);
// Back to the first sample; the owner puts its source back to the data offset.
void RewindDecoderStream(DecoderStream* stream);
// Closes the handler (freeing its state) and forgets it. The stream record
// itself belongs to its owner.
void CloseDecoderStream(DecoderStream* stream);
// The byte that means silence in the output kind: 128 or 0.
uint8_t SilenceByte(int32_t outputKind);
