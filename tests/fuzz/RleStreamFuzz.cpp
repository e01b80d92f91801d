// Run-length streams come from plug-in resources: walking any bytes as a frame
// must stay inside the block, and every run it reports must lie inside the
// frame and the clip, with copy data inside the block.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "sprites/RunLength.h"

#include "platform/Forbidden.h"

namespace {

struct Walk {
    const uint8_t* block;
    size_t size;
    int32_t top, left, bottom, right;
    std::vector<uint8_t> canvas;
    int32_t widthBytes;
};

void Check(const RLERun& run, void* context)
{
    auto* walk = static_cast<Walk*>(context);
    if (run.count <= 0 || run.row < walk->top || run.row >= walk->bottom || run.x < walk->left ||
        run.x + run.count > walk->right) {
        __builtin_trap();
    }
    const size_t dataBytes = run.opcode == kRLECopy ? static_cast<size_t>(run.count) : 4;
    if (run.data < walk->block || run.data + dataBytes > walk->block + walk->size) __builtin_trap();
    uint8_t* row = walk->canvas.data() + run.row * walk->widthBytes;
    for (int32_t i = 0; i < run.count; ++i) {
        row[run.x + i] = run.opcode == kRLECopy ? run.data[i] : run.data[(run.x + i) & 3];
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 6) return 0;
    const int32_t widthBytes = data[0] % 64;
    const int32_t rows = data[1] % 32;
    // The clip may reach outside the frame on every side.
    const int32_t top = data[2] % 40 - 4;
    const int32_t left = data[3] % 72 - 4;
    const int32_t bottom = top + data[4] % 40;
    const int32_t right = left + data[5] % 72;
    // An exact copy, so that any read past the stream is caught.
    std::vector<uint8_t> stream(data + 6, data + size);

    const int32_t clipTop = top < 0 ? 0 : top;
    const int32_t clipLeft = left < 0 ? 0 : left;
    const int32_t clipBottom = bottom > rows ? rows : bottom;
    const int32_t clipRight = right > widthBytes ? widthBytes : right;
    Walk whole{stream.data(),
               stream.size(),
               0,
               0,
               rows,
               widthBytes,
               std::vector<uint8_t>(static_cast<size_t>(widthBytes * rows)),
               widthBytes};
    const size_t length = WalkRLEFrame(stream.data(), stream.size(), widthBytes, rows, Check, &whole);
    Walk part{stream.data(),
              stream.size(),
              clipTop,
              clipLeft,
              clipBottom,
              clipRight,
              std::vector<uint8_t>(static_cast<size_t>(widthBytes * rows)),
              widthBytes};
    const size_t clippedLength =
        WalkRLEFrameClipped(stream.data(), stream.size(), widthBytes, rows, top, left, bottom, right, Check, &part);
    if (length > stream.size() || length != clippedLength) __builtin_trap();
    return 0;
}
