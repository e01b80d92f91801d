// QuickDraw pictures: a 2-byte size, the frame (top, left, bottom, right),
// then from byte 10 the version opcode 0x11 (version 1: byte opcodes; version
// 2, after 0x02 0xFF: big-endian word opcodes at even positions), then the
// opcodes, each followed by the data the picture format gives it. Only the
// first pixel opcode is decoded; what comes after it is never read.
#include "platform/Errors.h"
#include "platform/MMMemoryManager.h"
#include "host/HostJpeg.h"
#include "toolbox/PictReader.h"
#include "toolbox/ResType.h"

#include "platform/Forbidden.h"

namespace {

constexpr uint16_t kOpClip = 0x0001;
constexpr uint16_t kOpBitsRect = 0x0090;
constexpr uint16_t kOpBitsRegion = 0x0091;
constexpr uint16_t kOpPackBitsRect = 0x0098;
constexpr uint16_t kOpPackBitsRegion = 0x0099;
constexpr uint16_t kOpDirectBitsRect = 0x009A;
constexpr uint16_t kOpDirectBitsRegion = 0x009B;
constexpr uint16_t kOpEndPicture = 0x00FF;
constexpr uint16_t kOpCompressedImage = 0x8200;
constexpr uint16_t kOpEndPicture2 = 0xFFFF;

constexpr uint32_t kImageDescriptionSize = 86;
constexpr uint32_t kJpegCodec = MakeResType('j', 'p', 'e', 'g');

enum class Step { Next, Decoded, Failed };

// A region or polygon: a size word that counts itself, then the rest.
void SkipSizedRecord(PictReader* reader, uint16_t minimum)
{
    const uint16_t size = ReadU16(reader);
    if (size < minimum) {
        reader->failed = true;
        return;
    }
    SkipBytes(reader, size - 2u);
}

void SkipCountedText(PictReader* reader, size_t before)
{
    SkipBytes(reader, before);
    SkipBytes(reader, ReadU8(reader));
}

// The data of an opcode that is not decoded, as the picture format lays it out.
void SkipOpcodeData(PictReader* reader, uint16_t op)
{
    if (op >= 0x8100) {
        SkipBytes(reader, ReadU32(reader));
        return;
    }
    if (op >= 0x8000) return;
    if (op >= 0x0100) {
        SkipBytes(reader, 2u * (op >> 8));
        return;
    }
    static constexpr uint8_t kFixed[0x24] = {
        0, 0, 8, 2, 1, 2, 4, 4, 2, 8, 8, 4, 4, 2, 4, 4,  // 0x00-0x0F
        8, 1, 0, 0, 0, 2, 2, 0, 0, 0, 6, 6, 0, 6, 0, 6,  // 0x10-0x1F
        8, 4, 6, 2,                                      // 0x20-0x23
    };
    if (op < 0x24) {
        SkipBytes(reader, kFixed[op]);
    } else if (op < 0x28 || (op >= 0x2C && op < 0x30) || (op >= 0x92 && op < 0x98) || (op >= 0x9C && op < 0xA0) ||
               (op >= 0xA2 && op < 0xB0)) {
        SkipBytes(reader, ReadU16(reader));
    } else if (op == 0x28) {
        SkipCountedText(reader, 4);
    } else if (op == 0x29 || op == 0x2A) {
        SkipCountedText(reader, 1);
    } else if (op == 0x2B) {
        SkipCountedText(reader, 2);
    } else if (op < 0x70) {
        // Rectangles, rounded rectangles, ovals: 8 bytes; arcs 12; the
        // "same shape" forms 0 (arcs 4).
        static constexpr uint8_t kShapes[8] = {8, 0, 8, 0, 8, 0, 12, 4};
        SkipBytes(reader, kShapes[(op - 0x30) >> 3]);
    } else if (op < 0x78) {
        SkipSizedRecord(reader, 10);  // polygon
    } else if (op >= 0x80 && op < 0x88) {
        SkipSizedRecord(reader, 10);  // region
    } else if (op == 0xA0) {
        SkipBytes(reader, 2);
    } else if (op == 0xA1) {
        SkipBytes(reader, 2);
        SkipBytes(reader, ReadU16(reader));
    } else if (op >= 0xD0) {
        SkipBytes(reader, ReadU32(reader));
    }
    // The other opcodes up to 0xCF carry no data.
}

Step DecodePixelOpcode(PictReader* reader, DecodedImage* image, uint16_t op)
{
    if (op == kOpDirectBitsRect || op == kOpDirectBitsRegion) SkipBytes(reader, 4);  // base address
    const uint16_t rowBytesWord = ReadU16(reader);
    const bool pixMap = (rowBytesWord & 0x8000) != 0;
    int32_t pixelSize = 1;
    SkipBytes(reader, 8);  // bounds
    if (pixMap) {
        SkipBytes(reader, 2 + 2 + 4 + 4 + 4 + 2);  // version, pack type and size, resolutions, pixel type
        pixelSize = ReadU16(reader);
        const uint16_t componentCount = ReadU16(reader);
        SkipBytes(reader, 2 + 4 + 4 + 4);  // component size, plane bytes, table, reserved
        if (pixelSize == 32 && componentCount != 4) pixelSize = 24;
    }
    uint8_t* table = NewImageBlock(kColorTableSize);
    if (table == nullptr) return Step::Failed;
    SetDefaultColorTable(table);
    const bool indexed = op == kOpBitsRect || op == kOpBitsRegion || op == kOpPackBitsRect || op == kOpPackBitsRegion;
    // A plain bitmap has no table of its own: its pixels are 0 and 1.
    if (indexed && pixMap) ReadColorTable(reader, table, nullptr);
    SkipBytes(reader, 18);  // source and destination rectangles, transfer mode
    if (op == kOpBitsRegion || op == kOpPackBitsRegion || op == kOpDirectBitsRegion) SkipSizedRecord(reader, 10);
    if (reader->failed || UnpackBits(reader, image, rowBytesWord & 0x3FFF, pixelSize) != 0) {
        DisposePtr(reinterpret_cast<Ptr>(table));
        return Step::Failed;
    }
    if (pixelSize <= 8) {
        image->depth = kDepthIndexed;
        image->colorTable = table;
        return Step::Decoded;
    }
    DisposePtr(reinterpret_cast<Ptr>(table));
    image->depth = pixelSize == 16 ? kDepth555 : kDepthRGB;
    return Step::Decoded;
}

// The compressed image: a fixed header (version, matrix, matte size, matte
// rectangle, mode, source rectangle, accuracy, mask size), the matte and the
// mask, then the image description and the compressed data. Only JPEG data can
// be decompressed; they become 24-bit pixels.
Step DecodeCompressedImage(PictReader* reader, DecodedImage* image)
{
    const uint32_t length = ReadU32(reader);
    const uint8_t* data = TakeBytes(reader, length);
    if (data == nullptr) return Step::Failed;
    PictReader opcode = MakePictReader(data, length);
    SkipBytes(&opcode, 2 + 36);
    const uint32_t matteSize = ReadU32(&opcode);
    SkipBytes(&opcode, 8 + 2 + 8 + 4);
    const uint32_t maskSize = ReadU32(&opcode);
    SkipBytes(&opcode, matteSize);
    SkipBytes(&opcode, maskSize);
    const uint32_t descriptionSize = ReadU32(&opcode);
    if (opcode.failed) return Step::Failed;
    if (descriptionSize != kImageDescriptionSize) return Step::Next;
    const uint32_t codec = ReadU32(&opcode);
    SkipBytes(&opcode, 4 + 2 + 2 + 2 + 2 + 4 + 4 + 4);  // reserved, reference, versions, vendor, qualities
    const int16_t width = ReadI16(&opcode);
    const int16_t height = ReadI16(&opcode);
    SkipBytes(&opcode, 4 + 4);  // resolutions
    uint32_t dataSize = ReadU32(&opcode);
    SkipBytes(&opcode, 2 + 32 + 2 + 2);  // frame count, name, depth, colour table ID
    const size_t left = ReaderLeft(&opcode);
    if (dataSize == 0 || dataSize > left) dataSize = static_cast<uint32_t>(left);
    const uint8_t* compressed = TakeBytes(&opcode, dataSize);
    if (opcode.failed || width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide) {
        return Step::Failed;
    }
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    uint8_t* pixels = codec == kJpegCodec ? NewImageBlock(rowBytes * static_cast<size_t>(height)) : nullptr;
    if (pixels == nullptr || !HostJpeg_Decode(compressed, dataSize, pixels, rowBytes, width, height)) {
        DisposePtr(reinterpret_cast<Ptr>(pixels));
        ReportError("Unable to decompress QT PICT.\n");
        return Step::Failed;
    }
    image->pixels = pixels;
    image->width = width;
    image->height = height;
    image->rowBytes = static_cast<int32_t>(rowBytes);
    image->depth = kDepthRGB;
    return Step::Decoded;
}

// Reads up to the first opcode: the frame, the version. 0 (unknown) on error.
int32_t ReadPictureHeader(PictReader* reader, DecodedImage* image)
{
    SkipBytes(reader, 2);
    const StoredRect frame = ReadStoredRect(reader);
    image->width = static_cast<int32_t>(frame.right) - frame.left;
    image->height = static_cast<int32_t>(frame.bottom) - frame.top;
    while (ReaderLeft(reader) > 0 && reader->data[reader->pos] == 0) reader->pos++;
    if (ReadU8(reader) != 0x11) {
        ReportError("0x11 not found in PICT image. Probably bad data.\n");
        return 0;
    }
    const uint8_t version = ReadU8(reader);
    if (version == 2) {
        if (ReadU8(reader) != 0xFF) {
            ReportError("0x02,0xFF not found in header. Bad version?\n");
            return 0;
        }
        return 2;
    }
    if (version != 1) {
        ReportError("Bad version\n");
        return 0;
    }
    return 1;
}

Step WalkOpcode(PictReader* reader, DecodedImage* image, int32_t version)
{
    if (version == 2 && (reader->pos & 1) != 0) SkipBytes(reader, 1);
    const uint16_t op = version == 2 ? ReadU16(reader) : ReadU8(reader);
    if (reader->failed) return Step::Failed;
    switch (op) {
        case kOpClip: {
            const uint16_t size = ReadU16(reader);
            if (size < 10) return Step::Failed;
            const StoredRect clip = ReadStoredRect(reader);
            if (size == 10 && clip.top >= 0 && clip.left >= 0) {
                image->width = static_cast<int32_t>(clip.right) - clip.left;
                image->height = static_cast<int32_t>(clip.bottom) - clip.top;
            }
            SkipBytes(reader, size - 10u);
            return Step::Next;
        }
        case 0x0012:
        case 0x0013:
        case 0x0014: ReportError("Found unsupported pattern opcode 0x%02X\n", op); return Step::Failed;
        case kOpBitsRect:
        case kOpBitsRegion:
        case kOpPackBitsRect:
        case kOpPackBitsRegion:
        case kOpDirectBitsRect:
        case kOpDirectBitsRegion: return DecodePixelOpcode(reader, image, op);
        case kOpCompressedImage: return DecodeCompressedImage(reader, image);
        case kOpEndPicture:
        case kOpEndPicture2: return Step::Failed;
        default: SkipOpcodeData(reader, op); return reader->failed ? Step::Failed : Step::Next;
    }
}

}  // namespace

int32_t DecodePICT(DecodedImage* image, const uint8_t* data, size_t size)
{
    if (image == nullptr) return 1;
    ClearDecodedImage(image);
    PictReader reader = MakePictReader(data, size);
    const int32_t version = ReadPictureHeader(&reader, image);
    Step step = version != 0 ? Step::Next : Step::Failed;
    while (step == Step::Next) step = WalkOpcode(&reader, image, version);
    if (step == Step::Decoded) return 0;
    ClearDecodedImage(image);
    return 1;
}
