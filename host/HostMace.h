// MACE 3:1 and 6:1 decoding through the system's codec library.
//
// MACE packs six 8-bit sample frames into a group of 2 bytes per channel (3:1)
// or 1 byte per channel (6:1). The decoder keeps its predictor state from one
// call to the next, so consecutive calls continue one stream.
#pragma once
#include <cstdint>

struct HostMaceDecoder;

constexpr uint32_t kMaceGroupFrames = 6;

// A decoder for 1 or 2 channels; null when the codec cannot be had.
HostMaceDecoder* HostMace_Open(bool mace6, uint32_t channels);
void HostMace_Close(HostMaceDecoder* decoder);
// Decodes groups whole groups from source into out as 8-bit unsigned samples
// interleaved by channel (groups x 6 x channels bytes). The frames written, or
// -1 when the codec refuses the data.
int32_t HostMace_Decode(HostMaceDecoder* decoder, const uint8_t* source, uint32_t groups, uint8_t* out);
