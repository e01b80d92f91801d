// Byte order of run-length sprite streams read from rlë8 and rlëD resources.
//
// A resource is a 16-byte header of eight 16-bit words (width, height, depth
// 8/16/32, 0, frame count, 0, 0, 0), then the frames' token streams back to
// back. A token is a 32-bit word: opcode in bits 31..24, byte count in bits
// 23..0.
//   0  end of the frame
//   1  start of a row; count = bytes of the row's tokens that follow
//   2  copy count bytes of pixels, which follow, padded to 4 bytes
//   3  skip count bytes (transparent)
//   4  fill count bytes with the 32-bit word that follows (the pixel repeated)
// Opcodes from 5 are invalid.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t kRLEHeaderSize = 16;

// Converts the stream (streamSize bytes from stream) to native order, for as
// many frames as the header's frame count: token words and fill words are
// reversed, 32-bit pixels reversed, 16-bit pixels turned from big-endian
// 5:5:5 to native with each channel mapped through the gamma table, 8-bit
// pixels left alone. header is the header already in native order. The walk
// stops at the first invalid token and at anything that would cross the end
// of the stream, leaving the rest as it was.
void ConvertRLEByteOrder(uint8_t* stream, size_t streamSize, const uint8_t* header);
