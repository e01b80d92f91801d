// The game window on the display-less driver, the flight buffer as the main
// offscreen picture painted one known colour, and the screen buttons built
// from small solid-colour art written into a resource file.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "game/data/Setup.h"
#include "game/screens/ButtonArt.h"
#include "platform/Events.h"
#include "tests/toolbox/DialogFixture.h"
#include "tools/shared/PictWriter.h"

// Slices 6 wide (caps) and 4 wide (middle), 10 high; the colour of slice k is
// kSliceColour + k. The left cap's mask leaves its outer column to the
// background.
constexpr uint16_t kSliceColour = 0x0400;
constexpr uint16_t kBackground = 0x1234;
constexpr int32_t kCapWidth = 6;
constexpr int32_t kMiddleWidth = 4;
constexpr int32_t kSliceHeight = 10;

// The colour of a look's (0 normal, 1 highlighted, 2 disabled) slice.
inline uint16_t Slice(int look, int column) { return static_cast<uint16_t>(kSliceColour + look * 3 + column); }

inline std::string PictOf(int32_t width, int32_t height, const std::vector<uint16_t>& pixels)
{
    PictImage image;
    image.width = width;
    image.height = height;
    image.pixelSize = 16;
    image.pixels16 = pixels;
    const std::vector<uint8_t> bytes = EncodePict(image);
    return std::string(bytes.begin(), bytes.end());
}

inline uint16_t PortPixel(GrafPort* port, int32_t h, int32_t v)
{
    const PixMap& map = port->pixMap;
    uint16_t pixel = 0;
    std::memcpy(&pixel, map.baseAddr + (v - map.bounds.top) * map.rowBytes + (h - map.bounds.left) * 2, 2);
    return pixel;
}

inline void PaintPort(GrafPort* port, uint16_t pixel)
{
    const PixMap& map = port->pixMap;
    for (int32_t v = 0; v < map.height; ++v) {
        auto* row = reinterpret_cast<uint16_t*>(map.baseAddr + v * map.rowBytes);
        for (int32_t h = 0; h < map.width; ++h) row[h] = pixel;
    }
}

// Events handed over one per pump while a tracking loop polls the mouse.
inline std::deque<HostEvent>& PumpScript()
{
    static std::deque<HostEvent> script;
    return script;
}

class ScreenTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        const Rect window{0, 0, 480, 640};
        ASSERT_EQ(NewOffscreen(&FlightBuffer, 0, 0, &window), 0);
        PaintPort(FlightBuffer.port, kBackground);
        PumpScript().clear();
        AddPumpCallback(FeedPumpScript, nullptr);
    }
    void TearDown() override
    {
        RemovePumpCallback(FeedPumpScript, nullptr);
        DisposeButtonArt();
        DisposeOffscreen(&FlightBuffer);
        FlightBuffer = OffscreenBuffer{};
        DialogTest::TearDown();
    }

    // The nine slices and masks (withoutMask: that mask is missing) and the
    // labels, then the art built from them.
    void AddButtonArt(ResourceWriter* writer, int withoutMask = -1)
    {
        for (int k = 0; k < kButtonSlices; ++k) {
            const int32_t width = k % 3 == 1 ? kMiddleWidth : kCapWidth;
            const auto colour = static_cast<uint16_t>(kSliceColour + k);
            Add(writer, kResTypePict, static_cast<int16_t>(kFirstSlicePicture + k),
                PictOf(width, kSliceHeight, std::vector<uint16_t>(width * kSliceHeight, colour)));
            if (k == withoutMask) continue;
            std::vector<uint16_t> mask(width * kSliceHeight, 0);
            if (k % 3 == 0) {
                for (int32_t v = 0; v < kSliceHeight; ++v) mask[v * width] = 0x7FFF;
            }
            Add(writer, kResTypePict, static_cast<int16_t>(kFirstMaskPicture + k), PictOf(width, kSliceHeight, mask));
        }
        std::vector<std::string> labels(27, "");
        labels[18] = "^";
        labels[19] = "&";
        labels[26] = "OK";
        Add(writer, kResTypeStrList, kButtonLabelList, StringList(labels));
    }

    static void FeedPumpScript(void*)
    {
        if (PumpScript().empty()) return;
        const HostEvent event = PumpScript().front();
        PumpScript().pop_front();
        HandleInputMessage(event);
    }
};
