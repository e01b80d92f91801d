// The frames a run dumps (HALCYRA_FRAME_DUMP), read back for checks of what
// the screen showed.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

namespace gamerun {

struct Frame {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgb;  // rows of red, green, blue
    // 0x00RRGGBB; outside the frame (or of a frame that could not be read) a
    // value no colour has.
    uint32_t Pixel(int32_t h, int32_t v) const
    {
        if (h < 0 || v < 0 || h >= width || v >= height || rgb.empty()) return 0xFFFFFFFFu;
        const size_t at = (static_cast<size_t>(v) * static_cast<size_t>(width) + static_cast<size_t>(h)) * 3;
        return (uint32_t{rgb[at]} << 16) | (uint32_t{rgb[at + 1]} << 8) | rgb[at + 2];
    }
};

// The flight view in the 1024 x 768 frame (the status bar stands right of
// it), and Halcyon's background, the start system's.
constexpr int32_t kFlightViewWidth = 1024 - 194;
constexpr int32_t kFlightViewHeight = 768;
constexpr uint32_t kHalcyonBackground = 0x081021;

// The flight view of a system, the view being the window's left part of the
// given size: the system's background colour in at least three of the view's
// corners (a star may cover one).
inline bool ShowsBackground(const Frame& frame, uint32_t colour, int32_t viewWidth, int32_t viewHeight)
{
    int32_t corners = 0;
    for (const int32_t v : {4, viewHeight - 4}) {
        for (const int32_t h : {4, viewWidth - 4}) corners += frame.Pixel(h, v) == colour ? 1 : 0;
    }
    return corners >= 3;
}

inline uint32_t BigEndian32(const std::vector<uint8_t>& bytes, size_t at)
{
    return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) | (uint32_t{bytes[at + 2]} << 8) |
           bytes[at + 3];
}

// A dumped frame: 8-bit RGB, rows without filtering, as the dump writes them.
// A test reads hundreds of full-window frames: the file and its unpacked rows
// go through buffers kept from one call to the next, so that each frame costs
// one allocation rather than four fresh pages' worth.
inline Frame ReadFrame(const std::filesystem::path& path)
{
    thread_local std::vector<uint8_t> png;
    thread_local std::vector<uint8_t> packed;
    thread_local std::vector<uint8_t> rows;
    std::error_code error;
    const auto fileSize = std::filesystem::file_size(path, error);
    std::ifstream file(path, std::ios::binary);
    png.resize(error ? 0 : static_cast<size_t>(fileSize));
    if (!file.read(reinterpret_cast<char*>(png.data()), static_cast<std::streamsize>(png.size()))) png.clear();
    Frame frame;
    packed.clear();
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t length = BigEndian32(png, at);
        const std::string type(png.begin() + static_cast<ptrdiff_t>(at + 4),
                               png.begin() + static_cast<ptrdiff_t>(at + 8));
        if (at + 12 + length > png.size()) break;
        if (type == "IHDR") {
            frame.width = static_cast<int32_t>(BigEndian32(png, at + 8));
            frame.height = static_cast<int32_t>(BigEndian32(png, at + 12));
        } else if (type == "IDAT") {
            packed.insert(packed.end(), png.begin() + static_cast<ptrdiff_t>(at + 8),
                          png.begin() + static_cast<ptrdiff_t>(at + 8 + length));
        }
        at += 12 + length;
    }
    const size_t rowBytes = 1 + 3 * static_cast<size_t>(frame.width);
    rows.resize(rowBytes * static_cast<size_t>(frame.height));
    uLongf size = rows.size();
    if (rows.empty() || uncompress(rows.data(), &size, packed.data(), packed.size()) != Z_OK || size != rows.size()) {
        ADD_FAILURE() << path << " is not a frame";
        return {};
    }
    frame.rgb.resize((rowBytes - 1) * static_cast<size_t>(frame.height));
    auto out = frame.rgb.begin();
    for (int32_t v = 0; v < frame.height; ++v) {
        const auto row = rows.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(v) * rowBytes);
        if (*row != 0) ADD_FAILURE() << path << ": filtered row " << v;
        out = std::copy(row + 1, row + static_cast<ptrdiff_t>(rowBytes), out);
    }
    return frame;
}

// The most white pixels any of the frames shows: a dialog's white face was
// on the screen when that is more than its text and frame could hide.
inline int32_t MostWhitePixels(const std::vector<std::filesystem::path>& frames)
{
    int32_t most = 0;
    for (const std::filesystem::path& path : frames) {
        const Frame frame = ReadFrame(path);
        int32_t white = 0;
        for (int32_t v = 0; v < frame.height; ++v) {
            for (int32_t h = 0; h < frame.width; ++h) white += frame.Pixel(h, v) == 0xFFFFFFu ? 1 : 0;
        }
        most = std::max(most, white);
    }
    return most;
}

}  // namespace gamerun
