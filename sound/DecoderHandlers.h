// The decoder streams' handlers, one per format code (see StreamDecoders.h
// for the calling convention).
#pragma once
#include <cstdint>

#include "sound/StreamDecoders.h"

int32_t DecodeCopy8(DecoderStream* stream, int32_t operation, uint8_t* buffer, int32_t count);
int32_t DecodeSigned8(DecoderStream* stream, int32_t operation, uint8_t* buffer, int32_t count);
int32_t DecodeCopy16(DecoderStream* stream, int32_t operation, uint8_t* buffer, int32_t count);
int32_t DecodeSwap16(DecoderStream* stream, int32_t operation, uint8_t* buffer, int32_t count);
int32_t DecodeMsAdpcm(DecoderStream* stream, int32_t operation, uint8_t* buffer, int32_t count);
int32_t DecodeMuLaw(DecoderStream* stream, int32_t operation, uint8_t* buffer, int32_t count);
int32_t DecodeALaw(DecoderStream* stream, int32_t operation, uint8_t* buffer, int32_t count);
int32_t DecodeMace(DecoderStream* stream, int32_t operation, uint8_t* buffer, int32_t count);
int32_t DecodeVorbis(DecoderStream* stream, int32_t operation, uint8_t* buffer, int32_t count);

// G.711 expansion of one code to a 16-bit sample.
int16_t MuLawToLinear(uint8_t code);
int16_t ALawToLinear(uint8_t code);

// Output bytes still owed: total - delivered.
inline uint32_t DecoderRemaining(const DecoderStream* stream) { return stream->total - stream->delivered; }
