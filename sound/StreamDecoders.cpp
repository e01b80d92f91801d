/*
 * Routes a stream's open, read, rewind and close to one handler, picked from a table by format
 * code when the stream is opened. Opening fills the stream from the description first, so the
 * handler finds its read routine and block geometry already in place. A null handler marks a
 * stream that failed to open or was closed: reads then give -1 and a further close does nothing.
 */
#include "sound/StreamDecoders.h"

#include <iterator>

#include "sound/DecoderHandlers.h"

#include "platform/Forbidden.h"

namespace {

// Indexed by the format code; codes past the table use entry 0.
constexpr DecoderHandler kHandlers[] = {
    DecodeCopy8,    // 0
    DecodeSigned8,  // 1
    DecodeCopy16,   // 2
    DecodeSwap16,   // 3
    DecodeMsAdpcm,  // 4
    DecodeCopy8,    // 5: not produced
    DecodeCopy8,    // 6: not produced
    DecodeMuLaw,    // 7
    DecodeALaw,     // 8
    DecodeMace,     // 9
    DecodeMace,     // 10
    DecodeVorbis,   // 11
};

}  // namespace

int32_t OpenDecoderStream(DecoderStream* stream, const SoundFileInfo* description, const uint8_t* fileImage,
                          uint32_t /*sourceChunkSize*/, DecoderReadProc read, void* userData)
{
    *stream = DecoderStream{};
    stream->read = read;
    stream->userData = userData;
    // The description's data must point into this same image, because only the distance between
    // the two pointers is kept.
    stream->dataOffset = static_cast<uint32_t>(description->data - fileImage);
    stream->total = description->length;
    stream->format = description->format;
    stream->samplesPerBlock = description->samplesPerBlock;
    stream->blockAlign = description->blockAlign;
    const uint32_t code = SoundFileCode(description->format);
    stream->handler = kHandlers[code < std::size(kHandlers) ? code : 0];
    const int32_t kind = stream->handler(stream, kDecoderOpen, nullptr, 0);
    // No close reaches a handler whose open failed, so it must hold no state by then.
    if (kind < 0) stream->handler = nullptr;
    return kind;
}

int32_t ReadDecoderStream(DecoderStream* stream, uint8_t* buffer, int32_t count)
{
    if (stream->handler == nullptr) return -1;
    return stream->handler(stream, kDecoderRead, buffer, count);
}

void RewindDecoderStream(DecoderStream* stream)
{
    stream->delivered = 0;
    if (stream->handler != nullptr) stream->handler(stream, kDecoderRewind, nullptr, 0);
}

void CloseDecoderStream(DecoderStream* stream)
{
    if (stream->handler == nullptr) return;
    stream->handler(stream, kDecoderClose, nullptr, 0);
    stream->handler = nullptr;
}

uint8_t SilenceByte(int32_t outputKind) { return outputKind == kDecoderOutput8 ? 128 : 0; }
