// Golden 16-bit frames: the sprite world's work frame of a flight scene (or
// any other 16-bit picture) compared pixel for pixel with a stored frame in
// tests/fixtures/.
//
// A stored frame: width and height, then every pixel, each a little-endian
// 16-bit value, the whole compressed with zlib. HALCYRA_UPDATE_GOLDEN=1 writes
// the frame a test makes over it. On a mismatch the frame made is written
// into the build folder, in the same form and as a PPM picture, for a look.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/data/Setup.h"
#include "platform/Process.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteWorld.h"

namespace golden {

struct Frame16 {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint16_t> pixels;
};

inline Frame16 ReadWorkFrame()
{
    const SpriteFrame* work = GameWorld->workFrame;
    const PixMap* pm = work->pixMap;
    Frame16 frame;
    frame.width = work->frameRect.right - work->frameRect.left;
    frame.height = work->frameRect.bottom - work->frameRect.top;
    for (int32_t v = 0; v < frame.height; ++v) {
        for (int32_t h = 0; h < frame.width; ++h) {
            uint16_t pixel = 0;
            std::memcpy(&pixel, pm->baseAddr + static_cast<ptrdiff_t>(v) * pm->rowBytes + h * 2, 2);
            frame.pixels.push_back(pixel);
        }
    }
    return frame;
}

inline void PutLittle16(std::vector<uint8_t>& bytes, uint32_t value)
{
    bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

inline uint16_t Little16(const std::vector<uint8_t>& bytes, size_t at)
{
    return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

inline std::vector<uint8_t> Pack(const Frame16& frame)
{
    std::vector<uint8_t> raw;
    PutLittle16(raw, static_cast<uint32_t>(frame.width));
    PutLittle16(raw, static_cast<uint32_t>(frame.height));
    for (uint16_t pixel : frame.pixels) PutLittle16(raw, pixel);
    uLongf size = compressBound(raw.size());
    std::vector<uint8_t> packed(size);
    if (compress2(packed.data(), &size, raw.data(), raw.size(), Z_BEST_COMPRESSION) != Z_OK) return {};
    packed.resize(size);
    return packed;
}

// An empty frame when the file is missing or not a frame.
inline Frame16 Unpack(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> packed((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> head(4);
    uLongf headSize = head.size();
    // A partial inflate reports a short buffer; the size read is all it needs.
    const int headResult = uncompress(head.data(), &headSize, packed.data(), packed.size());
    if (packed.empty() || headSize != head.size() || (headResult != Z_OK && headResult != Z_BUF_ERROR)) return {};
    Frame16 frame;
    frame.width = Little16(head, 0);
    frame.height = Little16(head, 2);
    std::vector<uint8_t> raw(4 + static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height) * 2);
    uLongf size = raw.size();
    if (uncompress(raw.data(), &size, packed.data(), packed.size()) != Z_OK || size != raw.size()) return {};
    for (size_t at = 4; at < raw.size(); at += 2) frame.pixels.push_back(Little16(raw, at));
    return frame;
}

inline void Write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The frame as 8-bit RGB from its 5:5:5 pixels.
inline std::vector<uint8_t> Picture(const Frame16& frame)
{
    const std::string head = "P6\n" + std::to_string(frame.width) + " " + std::to_string(frame.height) + "\n255\n";
    std::vector<uint8_t> bytes(head.begin(), head.end());
    for (uint16_t pixel : frame.pixels) {
        for (int shift : {10, 5, 0}) bytes.push_back(static_cast<uint8_t>(((pixel >> shift) & 0x1F) * 255 / 31));
    }
    return bytes;
}

// The frame against the stored frame of the name in tests/fixtures/<folder>.
inline void ExpectFrameMatches(const std::string& folder, const std::string& name, const Frame16& actual)
{
    const std::filesystem::path golden =
        std::filesystem::path(HALCYRA_SOURCE_DIR) / "tests/fixtures" / folder / (name + ".raw16.z");
    const std::filesystem::path actualFrame = std::filesystem::path(HALCYRA_BINARY_DIR) / (name + ".actual.raw16.z");
    const std::filesystem::path actualPicture = std::filesystem::path(HALCYRA_BINARY_DIR) / (name + ".actual.ppm");
    const char* update = Platform_GetEnvironment("HALCYRA_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") Write(golden, Pack(actual));

    const Frame16 stored = Unpack(golden);
    ASSERT_EQ(stored.width, actual.width) << golden << " is missing or not a frame";
    ASSERT_EQ(stored.height, actual.height);
    size_t differing = 0;
    for (size_t i = 0; i < actual.pixels.size(); ++i) differing += stored.pixels[i] != actual.pixels[i] ? 1 : 0;
    if (differing != 0) {
        Write(actualFrame, Pack(actual));
        Write(actualPicture, Picture(actual));
    }
    EXPECT_EQ(differing, 0u) << "pixels differ; the frame made is in " << actualFrame << " and " << actualPicture;
}

// The work frame against the stored frame of the name.
inline void ExpectWorkFrameMatches(const std::string& name) { ExpectFrameMatches("ships", name, ReadWorkFrame()); }

}  // namespace golden
