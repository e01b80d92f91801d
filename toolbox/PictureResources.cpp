// Decoded pictures, icons and patterns from their resources, and their records.
#include <cstring>

#include "platform/MMMemoryManager.h"
#include "toolbox/Gamma.h"
#include "toolbox/Pictures.h"
#include "toolbox/Resources.h"

#include "platform/Forbidden.h"

namespace {

using Decoder = int32_t (*)(DecodedImage*, const uint8_t*, size_t);

// Every path that gets past the resource lookup ends at ReleaseResource, so the result is either a
// finished record the caller must free or null.
DecodedImage* LoadDecoded(ResType type, int16_t id, Decoder decode)
{
    Handle data = GetResource(type, id);
    if (data == nullptr) return nullptr;
    // The record must start zeroed: a decoder first frees the buffers it finds in the image, and
    // leftover bytes would be taken for pointers.
    auto* image = reinterpret_cast<DecodedImage*>(NewPtrClear(sizeof(DecodedImage)));
    if (image != nullptr) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(HLock(data));
        if (decode(image, bytes, GetHandleSize(data)) != 0) {
            // A failing decoder has already freed its buffers, so just the record is left to
            // dispose of.
            DisposePtr(reinterpret_cast<Ptr>(image));
            image = nullptr;
        }
        HUnlock(data);
    }
    ReleaseResource(data);
    return image;
}

// The top five bits pick the entry and the low three are lost: 200 becomes GammaTable[25] * 8, and
// 201 gives the same.
uint8_t GammaByte(uint8_t b) { return static_cast<uint8_t>(GammaTable[b >> 3] << 3); }

}  // namespace

void SetDefaultColorTable(uint8_t* table)
{
    std::memset(table, 0, kColorTableSize);
    table[0] = table[1] = table[2] = 255;
}

void ClearDecodedImage(DecodedImage* image)
{
    // Unused buffers are null here, extra among them, so this relies on DisposePtr accepting null.
    DisposePtr(reinterpret_cast<Ptr>(image->pixels));
    DisposePtr(reinterpret_cast<Ptr>(image->colorTable));
    DisposePtr(reinterpret_cast<Ptr>(image->extra));
    *image = DecodedImage{};
}

void KillPicture(DecodedImage* image)
{
    if (image == nullptr) return;
    ClearDecodedImage(image);
    DisposePtr(reinterpret_cast<Ptr>(image));
}

void DisposeCIcon(DecodedImage* icon) { KillPicture(icon); }

void DisposePixPat(DecodedImage* pattern) { KillPicture(pattern); }

void ApplyGammaToImage(DecodedImage* image)
{
    if (image == nullptr) return;
    // Indexed pixels stay as they are, since changing the table recolours them all. An indexed
    // image without a table falls through to the next test and is left unchanged.
    if (image->depth == kDepthIndexed && image->colorTable != nullptr) {
        for (int32_t i = 0; i < kColorTableSize; ++i) image->colorTable[i] = GammaByte(image->colorTable[i]);
        return;
    }
    if (image->pixels == nullptr || (image->depth != kDepth555 && image->depth != kDepthRGB)) return;
    // Counted in bytes without the row's padding: 100 pixels take 200 bytes at 5:5:5 and 300 at 24
    // bits.
    const size_t rowLength = static_cast<size_t>(image->width) * (image->depth == kDepth555 ? 2 : 3);
    for (int32_t y = 0; y < image->height; ++y) {
        uint8_t* row = image->pixels + static_cast<size_t>(y) * static_cast<size_t>(image->rowBytes);
        if (image->depth == kDepthRGB) {
            for (size_t i = 0; i < rowLength; ++i) row[i] = GammaByte(row[i]);
            continue;
        }
        for (size_t i = 0; i < rowLength; i += 2) {
            uint16_t pixel;
            std::memcpy(&pixel, row + i, 2);
            pixel = GammaMapPixel(pixel);
            std::memcpy(row + i, &pixel, 2);
        }
    }
}

DecodedImage* LoadPictureResource(int16_t id, bool convert)
{
    DecodedImage* image = LoadDecoded(kResTypePict, id, DecodePICT);
    // The image may be null here, which ApplyGammaToImage ignores.
    if (convert) ApplyGammaToImage(image);
    return image;
}

DecodedImage* GetPicture(int16_t id) { return LoadPictureResource(id, true); }

DecodedImage* GetPictureRaw(int16_t id) { return LoadPictureResource(id, false); }

DecodedImage* GetCIcon(int16_t id) { return LoadDecoded(kResTypeCicn, id, DecodeCIcon); }

DecodedImage* GetPixPat(int16_t id) { return LoadDecoded(kResTypePpat, id, DecodePixPat); }
