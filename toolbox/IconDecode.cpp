// Colour icons (cicn) and colour patterns (ppat), both big-endian.
//
// cicn: an 82-byte header (a 50-byte pixel map: base address, row bytes,
// bounds, version, pack type, pack size, resolutions, pixel type, pixel size,
// component count and size, plane bytes, table, reserved; the mask bitmap and
// the icon bitmap, 14 bytes each: base address, row bytes, bounds; a 4-byte
// handle), then the mask rows, the icon bitmap rows, the colour table and the
// pixel rows.
//
// ppat: type word 1 at 0, the pixel map's offset (u32) at 4 and the pixel
// data's offset (u32) at 8; the pixel map (laid out as in a cicn) names the
// colour table's offset in its table field.
#include <cstring>

#include "platform/Display.h"
#include "platform/Errors.h"
#include "platform/MMMemoryManager.h"
#include "toolbox/PictReader.h"

#include "platform/Forbidden.h"

namespace {

constexpr size_t kPixMapSize = 50;
constexpr size_t kBitMapSize = 14;
constexpr size_t kIconHeaderSize = kPixMapSize + 2 * kBitMapSize + 4;

struct StoredPixMap {
    uint16_t rowBytes;
    StoredRect bounds;
    uint16_t version;
    uint16_t packType;
    uint16_t pixelSize;
    uint32_t table;
};

StoredPixMap ReadStoredPixMap(PictReader* reader)
{
    StoredPixMap map{};
    SkipBytes(reader, 4);  // base address
    map.rowBytes = ReadU16(reader);
    map.bounds = ReadStoredRect(reader);
    map.version = ReadU16(reader);
    map.packType = ReadU16(reader);
    SkipBytes(reader, 4 + 4 + 4 + 2);  // pack size, resolutions, pixel type
    map.pixelSize = ReadU16(reader);
    SkipBytes(reader, 2 + 2 + 4);  // component count and size, plane bytes
    map.table = ReadU32(reader);
    SkipBytes(reader, 4);  // reserved
    return map;
}

bool PixMapHeaderValid(const StoredPixMap& map)
{
    return map.version == 0 && map.packType == 0 && (map.rowBytes & 0x8000) != 0 && (map.rowBytes & 0x6000) == 0;
}

// Width and height of the bounds, with the messages for an empty side.
bool ImageSize(const StoredRect& bounds, int32_t* width, int32_t* height)
{
    const int32_t w = static_cast<int32_t>(bounds.right) - bounds.left;
    const int32_t h = static_cast<int32_t>(bounds.bottom) - bounds.top;
    if (w == 0) {
        ReportError("Width can't be zero.");
        return false;
    }
    if (h == 0) {
        ReportError("Height can't be zero.");
        return false;
    }
    return PictureSize(bounds, width, height);
}

// Reads height rows of pixelSize-bit pixels, rowBytes apart, into one byte per
// pixel, high bits first.
bool ReadIndexedRows(PictReader* reader, DecodedImage* image, size_t rowBytes, int32_t pixelSize)
{
    const size_t width = static_cast<size_t>(image->width);
    const size_t bits = static_cast<size_t>(pixelSize);
    if (rowBytes * 8 < width * bits) return false;
    const uint8_t* rows = TakeBytes(reader, rowBytes * static_cast<size_t>(image->height));
    if (rows == nullptr) return false;
    const uint8_t mask = static_cast<uint8_t>((1u << bits) - 1);
    for (int32_t y = 0; y < image->height; ++y) {
        const uint8_t* row = rows + static_cast<size_t>(y) * rowBytes;
        uint8_t* out = image->pixels + static_cast<size_t>(y) * width;
        for (size_t x = 0; x < width; ++x) {
            const size_t bit = x * bits;
            out[x] = static_cast<uint8_t>((row[bit / 8] >> (8 - bits - bit % 8)) & mask);
        }
    }
    return true;
}

// Index 0 is transparent in an icon: a colour the table gives index 0 moves to
// a free index (or to the nearest colour of indexes 1-254), and every index the
// table does not name becomes 0.
void MakeIndexZeroTransparent(DecodedImage* icon, const bool* used)
{
    uint8_t* table = icon->colorTable;
    uint8_t map[256];
    for (int i = 0; i < 256; ++i) map[i] = used[i] ? static_cast<uint8_t>(i) : 0;
    if (used[0]) {
        int32_t moved = 0;
        for (int32_t i = 1; i <= 254 && moved == 0; ++i) {
            if (!used[i]) moved = i;
        }
        if (moved != 0) {
            std::memcpy(table + moved * 3, table, 3);
        } else {
            moved = 1 + FindNearestColor(table + 3, table[0], table[1], table[2], 254);
        }
        map[0] = static_cast<uint8_t>(moved);
        table[0] = table[1] = table[2] = 0;
    }
    const size_t count = static_cast<size_t>(icon->width) * static_cast<size_t>(icon->height);
    for (size_t i = 0; i < count; ++i) icon->pixels[i] = map[icon->pixels[i]];
}

// Pixels whose mask bit is 0 become index 0.
void ApplyMask(DecodedImage* icon, const uint8_t* mask, size_t maskRowBytes)
{
    for (int32_t y = 0; y < icon->height; ++y) {
        const uint8_t* row = mask + static_cast<size_t>(y) * maskRowBytes;
        uint8_t* out = icon->pixels + static_cast<size_t>(y) * static_cast<size_t>(icon->width);
        for (int32_t x = 0; x < icon->width; ++x) {
            if ((row[x / 8] & (0x80 >> (x % 8))) == 0) out[x] = 0;
        }
    }
}

bool AllocateIndexedImage(DecodedImage* image, int32_t width, int32_t height)
{
    image->width = width;
    image->height = height;
    image->rowBytes = width;
    image->depth = kDepthIndexed;
    image->pixels = NewImageBlock(static_cast<size_t>(width) * static_cast<size_t>(height));
    image->colorTable = NewImageBlock(kColorTableSize);
    return image->pixels != nullptr && image->colorTable != nullptr;
}

bool DecodeIconData(DecodedImage* icon, PictReader* reader)
{
    const StoredPixMap map = ReadStoredPixMap(reader);
    SkipBytes(reader, 4);
    const uint16_t maskRowBytes = ReadU16(reader);
    SkipBytes(reader, 8 + 4);
    const uint16_t bitmapRowBytes = ReadU16(reader);
    SkipBytes(reader, 8 + 4);
    if (reader->failed || !PixMapHeaderValid(map)) {
        ReportError("Invalid / unsupported cicn header header\n");
        return false;
    }
    if (map.pixelSize != 1 && map.pixelSize != 2 && map.pixelSize != 4 && map.pixelSize != 8) {
        ReportError("Cicn's must be 2, 4 or 8 bits per pixel!\n");
        return false;
    }
    int32_t width = 0;
    int32_t height = 0;
    if (!ImageSize(map.bounds, &width, &height)) return false;
    // The mask needs a bit for every pixel of a row.
    if (static_cast<size_t>(maskRowBytes) * 8 < static_cast<size_t>(width)) return false;
    const uint8_t* mask = TakeBytes(reader, static_cast<size_t>(maskRowBytes) * static_cast<size_t>(height));
    SkipBytes(reader, static_cast<size_t>(bitmapRowBytes) * static_cast<size_t>(height));
    if (reader->failed || !AllocateIndexedImage(icon, width, height)) return false;
    bool used[256] = {};
    ReadColorTable(reader, icon->colorTable, used);
    if (reader->failed || !ReadIndexedRows(reader, icon, map.rowBytes & 0x1FFF, map.pixelSize)) return false;
    MakeIndexZeroTransparent(icon, used);
    ApplyMask(icon, mask, maskRowBytes);
    return true;
}

bool DecodePatternData(DecodedImage* pattern, PictReader* reader)
{
    const uint16_t type = ReadU16(reader);
    SkipBytes(reader, 2);
    const uint32_t mapOffset = ReadU32(reader);
    const uint32_t dataOffset = ReadU32(reader);
    if (reader->failed || type != 1 || mapOffset < 32 || dataOffset < 84) {
        ReportError("Invalid ppat header\n");
        return false;
    }
    SeekTo(reader, mapOffset);
    const StoredPixMap map = ReadStoredPixMap(reader);
    if (reader->failed || !PixMapHeaderValid(map)) {
        ReportError("Invalid / unsupported pixmapheader header\n");
        return false;
    }
    if (map.pixelSize != 8) {
        ReportError("ppats must be 8 bits per pixel!\n");
        return false;
    }
    int32_t width = 0;
    int32_t height = 0;
    if (!ImageSize(map.bounds, &width, &height)) return false;
    if (map.table == 0) {
        ReportError("No global palette in ppat file\n");
        return false;
    }
    if (!AllocateIndexedImage(pattern, width, height)) return false;
    SetDefaultColorTable(pattern->colorTable);
    SeekTo(reader, dataOffset);
    if (!ReadIndexedRows(reader, pattern, map.rowBytes & 0x1FFF, 8)) return false;
    SeekTo(reader, map.table);
    ReadColorTable(reader, pattern->colorTable, nullptr);
    return !reader->failed;
}

}  // namespace

int32_t DecodeCIcon(DecodedImage* image, const uint8_t* data, size_t size)
{
    if (image == nullptr) return 1;
    ClearDecodedImage(image);
    PictReader reader = MakePictReader(data, size);
    if (size >= kIconHeaderSize && DecodeIconData(image, &reader)) return 0;
    if (size < kIconHeaderSize) ReportError("Invalid / unsupported cicn header header\n");
    ClearDecodedImage(image);
    return 1;
}

int32_t DecodePixPat(DecodedImage* image, const uint8_t* data, size_t size)
{
    if (image == nullptr) return 1;
    ClearDecodedImage(image);
    PictReader reader = MakePictReader(data, size);
    if (DecodePatternData(image, &reader)) return 0;
    ClearDecodedImage(image);
    return 1;
}
