// Writes the picture resources the toolbox decodes: PICT (version 1 or 2, one
// pixel map of any depth, PackBits rows, or a JPEG stream), cicn and ppat, all
// big-endian, laid out as the decoders expect them. Used by tests and by the
// sample-universe builder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "toolbox/QuickDraw.h"

struct PictColor {
    uint16_t red;
    uint16_t green;
    uint16_t blue;
    int32_t index = -1;  // the index the entry sets; -1: its position in the table
};

// The pixels to write.
struct PictImage {
    int32_t width = 0;
    int32_t height = 0;
    // 1, 2, 4 or 8: indexes; 16: 5:5:5 pixels; 24 or 32: red, green, blue
    // (32 is stored with a fourth, zero plane first).
    int32_t pixelSize = 8;
    std::vector<uint8_t> indexes;    // indexed: a byte per pixel, rows from the top
    std::vector<uint16_t> pixels16;  // 16-bit
    std::vector<uint8_t> rgb;        // 24 and 32: three bytes per pixel
    std::vector<PictColor> colors;   // indexed: entry i gives index i
    bool bitmap = false;             // 1-bit: a plain bitmap without a colour table
};

// A picture being written: the size word, the frame and the version opcode are
// written by Begin; End adds the end opcode and fills in the size word.
struct PictWriter {
    std::vector<uint8_t> data;
    int32_t version = 2;
};

PictWriter PictWriter_Begin(int32_t version, const Rect& frame);
// An opcode with its data as given (version 2 opcodes start at even positions).
void PictWriter_Opcode(PictWriter* writer, uint16_t op, const std::vector<uint8_t>& data);
// A clip region holding just the rectangle.
void PictWriter_Clip(PictWriter* writer, const Rect& rect);
// The image's pixel opcode: PackBits rows (plain rows when the row is shorter
// than 8 bytes); 0x98 for indexed pixels, 0x9A for direct ones.
void PictWriter_Pixels(PictWriter* writer, const PictImage& image);
// A compressed-image opcode holding a JPEG stream of the given size.
void PictWriter_Jpeg(PictWriter* writer, int32_t width, int32_t height, const std::vector<uint8_t>& jpeg);
std::vector<uint8_t> PictWriter_End(PictWriter* writer);

// A whole picture of the image: its frame (0, 0, height, width), then the pixels.
std::vector<uint8_t> EncodePict(const PictImage& image, int32_t version = 2);

// A colour icon of indexed pixels (sizes 1-8); mask holds a byte per pixel,
// nonzero where the icon is opaque (empty: opaque everywhere).
std::vector<uint8_t> EncodeCIcon(const PictImage& image, const std::vector<uint8_t>& mask);
// A colour pattern of 8-bit indexes.
std::vector<uint8_t> EncodePixPat(const PictImage& image);

// One row of items (item bytes each) as PackBits data.
std::vector<uint8_t> PackBitsRow(const uint8_t* row, size_t length, size_t item);
