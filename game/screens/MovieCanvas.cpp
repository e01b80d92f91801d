// A movie's frames are decoded into a 16-bit frame of our own and copied from
// there into the destination at its depth, so that the decoder never writes
// into pixels it does not own.
#include <array>
#include <cstring>

#include "game/screens/MovieParts.h"
#include "platform/Display.h"
#include "platform/Ticks.h"
#include "toolbox/PixelCopy.h"
#include "toolbox/Ports.h"

#include "platform/Forbidden.h"

namespace {

// Five bits for each of three colours: 32 * 32 * 32.
constexpr int32_t kColours555 = 32768;

// The nearest palette index of every 5:5:5 colour, made again when the
// display's palette changes.
struct InversePalette {
    uint8_t palette[256][3]{};
    std::array<uint8_t, kColours555> index{};
    bool made = false;
};

const std::array<uint8_t, kColours555>& IndexesOfPalette()
{
    // Kept between calls, because a rebuild compares 32768 colours with 256 palette entries, over
    // eight million distances.
    static InversePalette table;
    // Without made, an all-black palette would match the zeroed copy before any index had been
    // worked out.
    if (table.made && std::memcmp(table.palette, gDisplay.palette, sizeof table.palette) == 0) return table.index;
    std::memcpy(table.palette, gDisplay.palette, sizeof table.palette);
    for (int32_t c = 0; c < kColours555; ++c) {
        // Spreads 0 to 31 over 0 to 255: 31 gives 255 and 16 gives 131, rounded down.
        const int32_t r = ((c >> 10) & 31) * 255 / 31;
        const int32_t g = ((c >> 5) & 31) * 255 / 31;
        const int32_t b = (c & 31) * 255 / 31;
        int32_t best = 0;
        int32_t bestDistance = INT32_MAX;
        for (int32_t i = 0; i < 256; ++i) {
            const int32_t dr = r - table.palette[i][0];
            const int32_t dg = g - table.palette[i][1];
            const int32_t db = b - table.palette[i][2];
            const int32_t distance = dr * dr + dg * dg + db * db;
            // The strict comparison gives ties to the lowest palette index.
            if (distance < bestDistance) {
                bestDistance = distance;
                best = i;
            }
        }
        table.index[c] = static_cast<uint8_t>(best);
    }
    table.made = true;
    return table.index;
}

void CopyTo8Bit(const PixMap& from, PixMap& to, const Rect& box)
{
    const Rect bounds = to.bounds;
    Rect area{};
    if (!SectRect(&box, &bounds, &area)) return;
    const std::array<uint8_t, kColours555>& index = IndexesOfPalette();
    for (int32_t v = area.top; v < area.bottom; ++v) {
        // The source position is counted from the box, not from the clipped area: with box.top at
        // -10 and the area starting at 0, copying begins at source row 10. Rows are stepped in
        // bytes before the cast, columns in 16-bit pixels after it.
        const auto* source =
            reinterpret_cast<const uint16_t*>(from.baseAddr + (v - box.top) * from.rowBytes) + (area.left - box.left);
        uint8_t* target = to.baseAddr + (v - bounds.top) * to.rowBytes + (area.left - bounds.left);
        // The mask drops the top bit, which is no part of the colour and would index past the
        // table.
        for (int32_t h = area.left; h < area.right; ++h) *target++ = index[*source++ & 0x7FFF];
    }
}

}  // namespace

bool NewMovieCanvas(MovieCanvas* canvas, const Rect& box)
{
    *canvas = MovieCanvas{};
    // The canvas has been reset by now, so either failure leaves a null port, which
    // ShowMovieCanvas ignores.
    if (EmptyRect(&box)) return false;
    // The frame has its own origin at 0,0; only canvas->box remembers the place in the
    // destination.
    const Rect local{0, 0, static_cast<int16_t>(box.bottom - box.top), static_cast<int16_t>(box.right - box.left)};
    if (NewGWorld(&canvas->port, 16, &local) != kNoErr) return false;
    canvas->box = box;
    return true;
}

void DisposeMovieCanvas(MovieCanvas* canvas)
{
    DisposeGWorld(canvas->port);
    *canvas = MovieCanvas{};
}

bool DrawMovieCanvas(PlatformMovie* movie, uint32_t timeMs, MovieCanvas* canvas)
{
    // Needs a canvas that NewMovieCanvas accepted, as the port is used without a test.
    const PixMap& map = canvas->port->pixMap;
    return Platform_DrawMovieFrame(movie, timeMs, reinterpret_cast<uint16_t*>(map.baseAddr), map.width, map.height,
                                   map.rowBytes);
}

void ShowMovieCanvas(const MovieCanvas& canvas, GrafPort* port)
{
    if (canvas.port == nullptr || port == nullptr) return;
    PixMap& to = port->pixMap;
    if (to.depth == 8) {
        CopyTo8Bit(canvas.port->pixMap, to, canvas.box);
        return;
    }
    const Rect local = GetPortBounds(canvas.port);
    // Both rectangles have the same size, so nothing is scaled.
    CopyBits(&canvas.port->pixMap, &to, &local, &canvas.box, kModeCopy);
}

uint32_t MovieTimeSince(uint32_t startTicks)
{
    // The unsigned difference survives a wrap of the tick count: from 0xFFFFFFF0 to 0x10 is 32
    // ticks. Widening comes before the multiplication so that a long wait cannot overflow it.
    return static_cast<uint32_t>(static_cast<uint64_t>(TickCount() - startTicks) * kTickUnits / 256);
}
