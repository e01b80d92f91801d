// The bounded big-endian reader that the picture, icon and pattern decoders
// share, and the row decoder of a pixel map. Every read is checked against the
// end of the resource: once a read fails the reader stays failed, so a decoder
// may read a whole header and test once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "toolbox/Pictures.h"

struct PictReader {
    const uint8_t* data;
    size_t size;
    size_t pos;
    bool failed;
};

PictReader MakePictReader(const uint8_t* data, size_t size);
// The bytes left after the position (0 once failed).
size_t ReaderLeft(const PictReader* reader);
uint8_t ReadU8(PictReader* reader);
uint16_t ReadU16(PictReader* reader);
uint32_t ReadU32(PictReader* reader);
int16_t ReadI16(PictReader* reader);
// Moves over count bytes; fails when fewer are left.
void SkipBytes(PictReader* reader, size_t count);
// Moves to an absolute position; fails when it lies past the end.
void SeekTo(PictReader* reader, size_t pos);
// The position of the next count bytes, or null (and failed) when fewer are left.
const uint8_t* TakeBytes(PictReader* reader, size_t count);

// A rectangle as stored: top, left, bottom, right.
struct StoredRect {
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};
StoredRect ReadStoredRect(PictReader* reader);

// Width and height of a stored rectangle when both lie in 1..kMaxPictureSide.
bool PictureSize(const StoredRect& rect, int32_t* width, int32_t* height);

// A pointer block of the memory manager, cleared; null when memory is short.
uint8_t* NewImageBlock(size_t size);

// Reads a colour table (seed, flags, size - 1, entries of value, red, green,
// blue) into the 768-byte table: each entry whose value (or, with flag bit 15,
// whose position) is below 256 sets that index to the high bytes of its
// channels. used (256 flags, may be null) marks the indexes set.
void ReadColorTable(PictReader* reader, uint8_t* table, bool* used);

// Decodes the image's height rows of PackBits (or, for row bytes below 8,
// plain) pixel data from the reader into image->pixels, which it allocates:
// indexed sizes of 1, 2, 4 and 8 bits become a byte per pixel, 16-bit pixels
// native 5:5:5, 24- and 32-bit planes red, green, blue triples. rowBytes 0
// means the packed row's own length. 0, or 1 when the data are damaged
// (reported) or memory is short.
int32_t UnpackBits(PictReader* reader, DecodedImage* image, int32_t rowBytes, int32_t pixelSize);
