// Mac `snd ` resources turned into the mixer's samples.
//
// All fields are big-endian; offsets in bytes.
//   resource header  format (u16) at 0.
//     format 1: data-format count n (u16) at 2, n entries of 6 bytes, then the
//               commands;
//     format 2: reference count (u16) at 2, then the commands at 4.
//   commands         count (u16), then 8-byte commands {cmd u16, param1 u16,
//                    param2 u32}. The first 0x8050 or 0x8051 (sound or buffer
//                    command with the data-offset bit) gives in param2 the
//                    offset of the sound header. Any other format, or no such
//                    command, puts the sound header at offset 0.
//   sound header     encode byte at +20:
//     0x00 standard:   rate (16.16) at +8; 8-bit mono samples from +22;
//     0xFF extended:   channels (u32) at +4, rate at +8, sample size (u16) at
//                      +48; samples from +64;
//     0xFE compressed: channels at +4, rate at +8, compression (four-character
//                      code) at +40, sample size at +62; samples from +64.
// The headers' own length fields are not used: the samples run to the end of
// the resource. Every offset and field is checked against the resource's size;
// anything that does not fit, or a kind the mixer cannot play, gives no sample.
#pragma once
#include <cstdint>

#include "platform/PlatformHandle.h"
#include "sound/SoundSample.h"

// What LoadSndResource found, read by Sound_MakeSample.
struct SoundDescription {
    const uint8_t* data;     // first sample byte; 16-bit samples big-endian, as stored
    uint32_t rate;           // 16.16 Hz
    uint16_t sampleSize;     // bits: 8 or 16
    uint16_t channels;       // read, not used: every sample plays as mono
    uint8_t compression[4];  // "NONE" or "ima4"
    uint32_t byteCount;
    uint8_t raw;
};

// A new sample from the resource bytes in handle, or null. With raw set the
// sound header is at offset 0 and 8-bit data are signed; with raw clear they
// are offset binary. The handle is locked during the call; once the sample
// is made, 16-bit uncompressed samples are turned to native order inside it.
SoundSample* LoadSndResource(PlatformHandle handle, uint8_t raw);

// The offset of the sound header within the resource, or -1 when the resource
// header or its command list runs past the end.
int32_t Sound_FindSndHeader(PlatformHandle handle);

// The conversion into a sample (see SoundSample.h), or null when memory runs
// out or the count would not fit.
SoundSample* Sound_MakeSample(const SoundDescription* description);
