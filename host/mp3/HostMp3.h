// MPEG audio encoding for the build-time music program only: the game never
// links it. The same frames always give the same bytes.
#pragma once

#include <cstdint>
#include <vector>

// Encodes frameCount stereo frames (left, right) at rate Hz as constant
// 160 kbit/s MPEG audio with a tag that gives decoders the exact length.
// False when the encoder refuses the input.
bool HostMp3_Encode(const int16_t* frames, uint32_t frameCount, uint32_t rate, std::vector<uint8_t>* out);
