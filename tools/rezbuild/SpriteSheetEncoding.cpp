// A drawn sheet as the rlëD resource holds it: the engine's own encoder makes
// each frame's stream in native order, which is then written big-endian, token
// by token and pixel by pixel, the way the game's loader expects to swap it.
#include <cstring>

#include "platform/MMMemoryManager.h"
#include "sprites/RunLength.h"
#include "tools/rezbuild/RezBuild.h"
#include "tools/shared/BigEndianWriter.h"
#include "platform/Forbidden.h"

namespace {

// Appends one native-order 16-bit stream of size bytes big-endian. False when
// the stream does not end where it should (the encoder broke its contract).
bool AppendBigEndian(const uint8_t* stream, size_t size, std::vector<uint8_t>* out)
{
    size_t at = 0;
    while (at + 4 <= size) {
        uint32_t token = 0;
        std::memcpy(&token, stream + at, 4);
        at += 4;
        Put32(out, token);
        const uint32_t opcode = token >> 24, count = token & kRLECountMask;
        if (opcode == kRLEEnd) return at == size;
        if (opcode != kRLECopy) continue;
        const size_t padded = (count + 3) & ~size_t{3};
        if (at + padded > size) return false;
        for (size_t i = 0; i < padded; i += 2) {
            uint16_t pixel = 0;
            std::memcpy(&pixel, stream + at + i, 2);
            Put16(out, pixel);
        }
        at += padded;
    }
    return false;
}

}  // namespace

std::vector<uint8_t> EncodeSpriteSheet(const SpriteSheet& sheet)
{
    const SpriteSheetLayout& layout = sheet.layout;
    const int32_t frames = layout.across * layout.down;
    const int32_t sheetWidth = layout.frameWidth * layout.across;
    std::vector<uint8_t> out;
    for (uint32_t word : {layout.frameWidth, layout.frameHeight, 16, 0, frames, 0, 0, 0}) Put16(&out, word);
    for (int32_t h = 0; h < frames; ++h) {
        const size_t first = static_cast<size_t>((h / layout.across) * layout.frameHeight) * sheetWidth +
                             static_cast<size_t>((h % layout.across) * layout.frameWidth);
        Handle stream = nullptr;
        const int16_t code = EncodeRLE(reinterpret_cast<const uint8_t*>(sheet.pixels.data() + first),
                                       reinterpret_cast<const uint8_t*>(sheet.mask.data() + first), sheetWidth * 2,
                                       layout.frameWidth * 2, layout.frameHeight, 16, &stream);
        if (code != 0) return {};
        const bool whole = AppendBigEndian(reinterpret_cast<const uint8_t*>(*stream), GetHandleSize(stream), &out);
        DisposeHandle(stream);
        if (!whole) return {};
    }
    return out;
}
