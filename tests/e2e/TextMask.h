// Finding a string in a dumped frame: the test draws the string itself with
// the game's font, and the frame must hold the same shape in one colour. Only
// the pixels the glyphs cover in full are compared (edges blend with what
// lies behind), and the uncovered pixels between them must not take that
// colour, so that a longer or another word does not match.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/Frames.h"
#include "toolbox/Fonts.h"
#include "toolbox/Ports.h"

namespace gamerun {

struct TextMask {
    std::vector<std::pair<int32_t, int32_t>> ink;    // covered in full
    std::vector<std::pair<int32_t, int32_t>> paper;  // left untouched
};

// Needs the fonts started (InitFonts) and a memory manager.
inline TextMask MaskOf(const std::string& text, int16_t font, int16_t size, int16_t face = 0)
{
    constexpr int16_t kWidth = 400;
    constexpr int16_t kHeight = 60;
    TextMask mask;
    GrafPort* port = nullptr;
    Rect bounds{0, 0, kHeight, kWidth};
    EXPECT_EQ(NewGWorld(&port, 16, &bounds), kNoErr);
    if (port == nullptr) return mask;
    GrafPort* previous = nullptr;
    GetPort(&previous);
    SetPort(port);
    const RGBColor black{0, 0, 0};
    RGBForeColor(&black);
    PaintRect(&bounds);
    const RGBColor white{0xFFFF, 0xFFFF, 0xFFFF};
    RGBForeColor(&white);
    TextFont(font);
    TextSize(size);
    TextFace(face);
    std::vector<uint8_t> pascal(text.size() + 1);
    pascal[0] = static_cast<uint8_t>(text.size());
    std::memcpy(pascal.data() + 1, text.data(), text.size());
    MoveTo(10, kHeight / 2);
    DrawString(pascal.data());
    const PixMap& map = port->pixMap;
    const auto pixel = [&](int32_t h, int32_t v) {
        const uint8_t* at = map.baseAddr + v * map.rowBytes + h * 2;
        return static_cast<uint16_t>(at[0] | (at[1] << 8));
    };
    // White is the largest pixel value at any 16-bit layout; black is 0.
    uint16_t full = 0;
    for (int32_t v = 0; v < map.height; ++v)
        for (int32_t h = 0; h < map.width; ++h) full = std::max(full, pixel(h, v));
    int32_t left = kWidth, right = -1, top = kHeight, bottom = -1;
    for (int32_t v = 0; v < map.height; ++v) {
        for (int32_t h = 0; h < map.width; ++h) {
            if (full == 0 || pixel(h, v) != full) continue;
            mask.ink.emplace_back(h, v);
            left = std::min(left, h);
            right = std::max(right, h);
            top = std::min(top, v);
            bottom = std::max(bottom, v);
        }
    }
    for (int32_t v = top; v <= bottom; ++v)
        for (int32_t h = left; h <= right; ++h)
            if (pixel(h, v) == 0) mask.paper.emplace_back(h, v);
    SetPort(previous);
    DisposeGWorld(port);
    return mask;
}

// Whether the frame shows the mask somewhere, its ink all of one colour other
// than black and its paper never of that colour.
inline bool FrameShows(const Frame& frame, const TextMask& mask)
{
    if (mask.ink.empty() || frame.rgb.empty()) return false;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    for (const auto& [h, v] : mask.ink) {
        left = std::min(left, h - mask.ink.front().first);
        right = std::max(right, h - mask.ink.front().first);
        top = std::min(top, v - mask.ink.front().second);
        bottom = std::max(bottom, v - mask.ink.front().second);
    }
    // Offsets from the first ink pixel, into the frame's rows.
    const auto offsets = [&](const std::vector<std::pair<int32_t, int32_t>>& pixels) {
        std::vector<ptrdiff_t> out;
        for (const auto& [h, v] : pixels)
            out.push_back((v - mask.ink.front().second) * ptrdiff_t{frame.width} + (h - mask.ink.front().first));
        return out;
    };
    const std::vector<ptrdiff_t> ink = offsets(mask.ink);
    const std::vector<ptrdiff_t> paper = offsets(mask.paper);
    std::vector<uint32_t> pixels(static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height));
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = (uint32_t{frame.rgb[3 * i]} << 16) | (uint32_t{frame.rgb[3 * i + 1]} << 8) | frame.rgb[3 * i + 2];
    // The paper lies inside the ink's box, so the box bounds every offset.
    for (int32_t v = -top; v < frame.height - bottom; ++v) {
        for (int32_t h = -left; h < frame.width - right; ++h) {
            const uint32_t* at = pixels.data() + ptrdiff_t{v} * frame.width + h;
            const uint32_t colour = *at;
            if (colour == 0) continue;
            bool shows = true;
            for (size_t i = 1; shows && i < ink.size(); ++i) shows = at[ink[i]] == colour;
            for (size_t i = 0; shows && i < paper.size(); ++i) shows = at[paper[i]] != colour;
            if (shows) return true;
        }
    }
    return false;
}

}  // namespace gamerun
