// Pictures, colour icons and colour patterns: the PICT, cicn and ppat
// resources (all big-endian) decoded into plain pixel records that the copy
// operations draw into the current port.
//
// Only the subset the game's data use is decoded: one bitmap or pixel map per
// picture (the first pixel opcode ends the walk), indexed pixels with a colour
// table, 16-bit and 24/32-bit direct pixels, PackBits rows, and pictures whose
// pixels are a JPEG stream (the compressed-picture opcode 0x8200).
//
// Resource data come from plug-ins: every decoder reads only within the size
// it is given and checks every count, offset and size it finds; a picture it
// cannot read is reported and treated as missing.
//
// Game thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "toolbox/QuickDraw.h"

// Depth codes of a decoded image.
constexpr int32_t kDepthIndexed = 8;  // a byte per pixel, an index into the colour table
constexpr int32_t kDepth555 = 15;     // 16-bit 5:5:5 pixels in native order
constexpr int32_t kDepthRGB = 24;     // red, green, blue bytes
constexpr int32_t kDepthRGBX = 32;    // four bytes per pixel

constexpr int32_t kColorTableSize = 768;  // 256 entries of red, green, blue bytes

// The largest picture side a decoder accepts; anything wider or taller is
// damaged data (the game's screens are 640 x 480).
constexpr int32_t kMaxPictureSide = 4096;

// A decoded picture, icon or pattern. The buffers are pointer blocks of the
// memory manager, owned by the record (and by the record alone).
struct DecodedImage {
    uint8_t* pixels;      // rows from the top, rowBytes apart
    uint8_t* colorTable;  // kColorTableSize bytes, or null
    uint8_t* extra;       // null from these decoders
    int32_t width;
    int32_t height;
    int32_t rowBytes;
    int32_t depth;  // one of the depth codes above
};

// The table of an 8-bit picture without one of its own: index 0 white, every
// other entry black.
void SetDefaultColorTable(uint8_t* table);

// The PICT resource decoded, its pixels passed through the gamma table when
// convert is set; null when it is missing or cannot be decoded.
DecodedImage* LoadPictureResource(int16_t id, bool convert);
DecodedImage* GetPicture(int16_t id);     // converted
DecodedImage* GetPictureRaw(int16_t id);  // as stored
// The cicn and ppat resources decoded (no gamma conversion); null as above.
DecodedImage* GetCIcon(int16_t id);
DecodedImage* GetPixPat(int16_t id);

// Free the buffers and the record; null is ignored.
void KillPicture(DecodedImage* image);
void DisposeCIcon(DecodedImage* icon);
void DisposePixPat(DecodedImage* pattern);

// Passes the image's colours through the gamma table: each 5-bit channel of
// 15-bit pixels, each byte b of 24-bit pixels or of the colour table as
// table[b / 8] * 8; 32-bit pixels are left alone.
void ApplyGammaToImage(DecodedImage* image);

// The decoders: 0 on success, 1 on failure, when the image is cleared and its
// buffers freed. The image's earlier buffers are freed first.
int32_t DecodePICT(DecodedImage* image, const uint8_t* data, size_t size);
int32_t DecodeCIcon(DecodedImage* image, const uint8_t* data, size_t size);
int32_t DecodePixPat(DecodedImage* image, const uint8_t* data, size_t size);

// Frees the image's buffers and clears every field (the record itself stays).
void ClearDecodedImage(DecodedImage* image);

// (0, 0, height, width) as top, left, bottom, right.
void GetPictureFrame(const DecodedImage* image, Rect* frame);
void GetCIconFrame(const DecodedImage* icon, Rect* frame);

// Copy the whole image into the current port, stretched to the destination;
// nothing without a current port or with a null argument. PlotCIcon leaves the
// port's pixels under index 0 as they are.
void DrawPicture(const DecodedImage* image, const Rect* destination);
void PlotCIcon(const Rect* destination, const DecodedImage* icon);
// Tiles the pattern over the rectangle from its top-left corner, cutting the
// last column and row at the rectangle's edges.
void FillCRect(const Rect* rect, const DecodedImage* pattern);
