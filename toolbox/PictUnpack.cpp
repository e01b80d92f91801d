// The pixel rows of a picture's pixel map. Each row is stored plainly (row
// bytes below 8) or as PackBits data after a byte count (a word when row bytes
// exceed 250): a flag f below 128 is followed by f + 1 literal items, a flag of
// 128 or more by one item repeated 257 - f times. An item is two bytes for
// 16-bit pixels and one byte otherwise. 24-bit rows hold three planes (all the
// red bytes, then green, then blue); 32-bit rows four, of which the first is
// not used.
#include <algorithm>
#include <cstring>

#include "platform/Errors.h"
#include "platform/ByteOrder.h"
#include "platform/MMMemoryManager.h"
#include "toolbox/PictReader.h"

#include "platform/Forbidden.h"

namespace {

bool KnownPixelSize(int32_t pixelSize)
{
    switch (pixelSize) {
        case 1:
        case 2:
        case 4:
        case 8:
        case 16:
        case 24:
        case 32: return true;
        default: return false;
    }
}

// A row as stored, once unpacked.
size_t StoredRowLength(int32_t width, int32_t pixelSize)
{
    const size_t w = static_cast<size_t>(width);
    if (pixelSize >= 16) return w * static_cast<size_t>(pixelSize / 8);
    return (w * static_cast<size_t>(pixelSize) + 7) / 8;
}

// A row of the decoded image.
size_t ImageRowLength(int32_t width, int32_t pixelSize)
{
    const size_t w = static_cast<size_t>(width);
    if (pixelSize == 16) return w * 2;
    if (pixelSize > 16) return w * 3;
    return w;
}

void ExpandRow(const uint8_t* row, uint8_t* out, int32_t width, int32_t pixelSize)
{
    const size_t w = static_cast<size_t>(width);
    switch (pixelSize) {
        case 8: std::memcpy(out, row, w); break;
        case 16:
            for (size_t x = 0; x < w; ++x) {
                const uint16_t pixel = Big16(row + 2 * x);
                std::memcpy(out + 2 * x, &pixel, 2);
            }
            break;
        case 24:
        case 32: {
            const uint8_t* red = row + (pixelSize == 32 ? w : 0);
            for (size_t x = 0; x < w; ++x) {
                out[3 * x] = red[x];
                out[3 * x + 1] = red[w + x];
                out[3 * x + 2] = red[2 * w + x];
            }
            break;
        }
        default: {  // 1, 2 or 4 bits, high bits first
            const size_t bits = static_cast<size_t>(pixelSize);
            const uint8_t mask = static_cast<uint8_t>((1u << bits) - 1);
            for (size_t x = 0; x < w; ++x) {
                const size_t bit = x * bits;
                out[x] = static_cast<uint8_t>((row[bit / 8] >> (8 - bits - bit % 8)) & mask);
            }
            break;
        }
    }
}

// Unpacks count bytes of PackBits data into row (length bytes; what goes past
// it is dropped). False when a run reaches past the counted bytes.
bool UnpackRow(const uint8_t* packed, size_t count, size_t item, uint8_t* row, size_t length)
{
    size_t in = 0;
    size_t out = 0;
    while (in < count) {
        const uint8_t flag = packed[in++];
        if (flag < 128) {
            const size_t bytes = (static_cast<size_t>(flag) + 1) * item;
            if (bytes > count - in) return false;
            const size_t kept = out < length ? std::min(bytes, length - out) : 0;
            std::memcpy(row + out, packed + in, kept);
            out += bytes;
            in += bytes;
        } else {
            if (item > count - in) return false;
            for (int repeat = 257 - flag; repeat > 0; --repeat) {
                for (size_t b = 0; b < item; ++b, ++out) {
                    if (out < length) row[out] = packed[in + b];
                }
            }
            in += item;
        }
    }
    return true;
}

}  // namespace

int32_t UnpackBits(PictReader* reader, DecodedImage* image, int32_t rowBytes, int32_t pixelSize)
{
    if (!KnownPixelSize(pixelSize) || image->width <= 0 || image->height <= 0 || image->width > kMaxPictureSide ||
        image->height > kMaxPictureSide || rowBytes < 0) {
        return 1;
    }
    const size_t storedLength = StoredRowLength(image->width, pixelSize);
    const size_t imageLength = ImageRowLength(image->width, pixelSize);
    // What the row decoder puts out before the planes are joined.
    const size_t unpackedLength = pixelSize > 8 ? storedLength : static_cast<size_t>(image->width);
    if (rowBytes == 0) rowBytes = static_cast<int32_t>(unpackedLength);
    const bool packed = rowBytes >= 8;
    const size_t countBytes = rowBytes > 250 ? 2 : 1;
    const size_t rows = static_cast<size_t>(image->height);
    // Every row needs at least its byte count (or its plain bytes): a
    // damaged size is refused before the buffers are allocated.
    if (rows * (packed ? countBytes : static_cast<size_t>(rowBytes)) > ReaderLeft(reader)) return 1;
    const size_t countLimit = static_cast<size_t>(image->width) * 4;
    const size_t item = pixelSize == 16 ? 2 : 1;

    uint8_t* pixels = NewImageBlock(imageLength * rows);
    uint8_t* row = NewImageBlock(storedLength);
    if (pixels == nullptr || row == nullptr) {
        DisposePtr(reinterpret_cast<Ptr>(pixels));
        DisposePtr(reinterpret_cast<Ptr>(row));
        return 1;
    }
    bool ok = true;
    for (size_t y = 0; y < rows && ok; ++y) {
        std::memset(row, 0, storedLength);
        if (!packed) {
            const uint8_t* plainRow = TakeBytes(reader, static_cast<size_t>(rowBytes));
            ok = plainRow != nullptr;
            if (ok) std::memcpy(row, plainRow, std::min(storedLength, static_cast<size_t>(rowBytes)));
        } else {
            const size_t count = countBytes == 2 ? ReadU16(reader) : ReadU8(reader);
            if (count > countLimit) {
                ReportError("Buffer overrun");
                ok = false;
                break;
            }
            const uint8_t* data = TakeBytes(reader, count);
            ok = data != nullptr && UnpackRow(data, count, item, row, storedLength);
        }
        if (ok) ExpandRow(row, pixels + y * imageLength, image->width, pixelSize);
    }
    DisposePtr(reinterpret_cast<Ptr>(row));
    if (!ok) {
        DisposePtr(reinterpret_cast<Ptr>(pixels));
        return 1;
    }
    DisposePtr(reinterpret_cast<Ptr>(image->pixels));
    image->pixels = pixels;
    image->rowBytes = static_cast<int32_t>(imageLength);
    return 0;
}
