// Text into the current port's pixels. Text arrives in MacRoman and is drawn
// character by character as Unicode: characters that Windows-1252 lacks (the
// maths signs, the ligatures, the accents without letters) are drawn as
// themselves, or as '?' when the face lacks them, and never cut the text.
//
// Positions follow the layout the game was made for: the pen and rectangles
// are taken relative to the port's bitmap, a one-line text's top lies the text
// size above the pen, and wrapped lines are the font's ascent plus descent
// apart with the first baseline one ascent below the rectangle's top.

#include <algorithm>
#include <cstring>

#include "host/HostFonts.h"
#include "platform/Encodings.h"
#include "toolbox/Fonts.h"
#include "toolbox/Ports.h"

#include "platform/Forbidden.h"

namespace {

// The size of a port whose text size was never set.
constexpr int16_t kDefaultTextSize = 12;
constexpr uint8_t kCarriageReturn = 0x0D;
constexpr uint8_t kLineFeed = 0x0A;
constexpr uint8_t kBlank = 0x20;

// Control characters take no room and draw nothing.
uint32_t CodePointOf(uint8_t byte)
{
    if (byte < 0x20) return 0;
    return EncodingTableForCode(kEncodingMacRoman)[byte].codePoint;
}

int16_t EffectiveSize(const GrafPort* port) { return port->textSize > 0 ? port->textSize : kDefaultTextSize; }

// An unknown font number draws in font 0, as the previous font would have.
HostFont* PortFont(const GrafPort* port)
{
    const int16_t size = EffectiveSize(port);
    HostFont* font = GetFontHandle(port->textFont, size, port->textFace);
    return font != nullptr ? font : GetFontHandle(0, size, port->textFace);
}

GrafPort* CurrentPort()
{
    GrafPort* port = nullptr;
    GetPort(&port);
    return port;
}

// Index of a colour in the standard Mac 8-bit palette's 6 x 6 x 6 cube, whose
// black sits at 255.
uint8_t Index8ForColour(const RGBColor& colour)
{
    const auto level = [](uint16_t channel) { return (0xFFFF - channel + 0x3333 / 2) / 0x3333; };
    const int32_t index = level(colour.red) * 36 + level(colour.green) * 6 + level(colour.blue);
    return static_cast<uint8_t>(index == 215 ? 255 : index);
}

struct PlotTarget {
    const PixMap* pixMap;
    Rect clip;  // bitmap coordinates, already inside the bitmap
    uint16_t pixel;
};

void PlotPixel(void* context, int32_t x, int32_t y)
{
    const auto* target = static_cast<const PlotTarget*>(context);
    if (x < target->clip.left || x >= target->clip.right || y < target->clip.top || y >= target->clip.bottom) return;
    uint8_t* row = target->pixMap->baseAddr + static_cast<std::ptrdiff_t>(y) * target->pixMap->rowBytes;
    if (target->pixMap->depth == 16) {
        std::memcpy(row + static_cast<std::ptrdiff_t>(x) * 2, &target->pixel, sizeof target->pixel);
    } else {
        row[x] = static_cast<uint8_t>(target->pixel);
    }
}

void DrawLine(HostFont* font, const uint8_t* text, int32_t length, int32_t x, int32_t baseline, PlotTarget* target)
{
    for (int32_t i = 0; i < length; ++i) {
        const uint32_t codePoint = CodePointOf(text[i]);
        if (codePoint == 0) continue;
        HostFont_DrawGlyph(font, codePoint, x, baseline, PlotPixel, target);
        x += HostFont_Advance(font, codePoint);
    }
}

// The part of r inside the bitmap; all zero when they do not meet.
Rect ClipToBitmap(const PixMap& pixMap, const Rect& r)
{
    const Rect bitmap{0, 0, Wrap16(pixMap.height), Wrap16(pixMap.width)};
    Rect clip{};
    SectRect(&r, &bitmap, &clip);
    return clip;
}

bool IsBreak(uint8_t byte) { return byte == kCarriageReturn || byte == kLineFeed; }

// Lines of one paragraph (text without breaks) from start to end.
void WrapParagraph(HostFont* font, const uint8_t* text, int32_t start, int32_t end, int32_t width,
                   std::vector<TextLine>* lines)
{
    if (start == end) {
        lines->push_back({start, 0});
        return;
    }
    int32_t lineStart = start;
    while (lineStart < end) {
        int32_t fitEnd = -1;
        int32_t lineWidth = 0;
        int32_t i = lineStart;
        while (i < end) {
            int32_t j = i;
            while (j < end && text[j] == kBlank) ++j;
            while (j < end && text[j] != kBlank) ++j;
            lineWidth += MeasureLine(font, text + i, j - i);
            if (lineWidth > width && fitEnd >= 0) break;
            fitEnd = j;
            i = j;
            if (lineWidth > width) break;
        }
        lines->push_back({lineStart, fitEnd - lineStart});
        lineStart = fitEnd;
        while (lineStart < end && text[lineStart] == kBlank) ++lineStart;
    }
}

int32_t LineHeight(const HostFont* font) { return HostFont_Ascent(font) + HostFont_Descent(font); }

}  // namespace

int32_t MeasureLine(HostFont* font, const uint8_t* text, int32_t length)
{
    int32_t width = 0;
    for (int32_t i = 0; i < length; ++i) {
        const uint32_t codePoint = CodePointOf(text[i]);
        if (codePoint != 0) width += HostFont_Advance(font, codePoint);
    }
    return width;
}

std::vector<TextLine> WrapText(HostFont* font, const uint8_t* text, int32_t length, int32_t width)
{
    std::vector<TextLine> lines;
    int32_t position = 0;
    while (position < length) {
        int32_t end = position;
        while (end < length && !IsBreak(text[end])) ++end;
        WrapParagraph(font, text, position, end, width, &lines);
        position = end;
        if (position < length) {
            const bool crlf =
                text[position] == kCarriageReturn && position + 1 < length && text[position + 1] == kLineFeed;
            position += crlf ? 2 : 1;
        }
    }
    return lines;
}

void DrawTextInPort(const uint8_t* text, int32_t length, const Rect* rect, bool wrap, int32_t scrollOffset)
{
    if (text == nullptr || length <= 0) return;
    GrafPort* port = CurrentPort();
    if (port == nullptr || port->pixMap.baseAddr == nullptr) return;
    const PixMap& pixMap = port->pixMap;
    if (pixMap.depth != 8 && pixMap.depth != 16) return;
    HostFont* font = PortFont(port);
    if (font == nullptr) return;
    PlotTarget target{&pixMap, {}, 0};
    target.pixel = pixMap.depth == 16 ? RGBToPixel(&port->foreColor) : Index8ForColour(port->foreColor);
    const int32_t h = port->penLocation.h - pixMap.bounds.left;
    const int32_t v = port->penLocation.v - pixMap.bounds.top;
    if (wrap) {
        if (rect == nullptr) return;
        target.clip = ClipToBitmap(pixMap, *rect);
        const int32_t top = rect->top - scrollOffset;
        const int32_t lineHeight = LineHeight(font);
        const std::vector<TextLine> lines = WrapText(font, text, length, RectWidth(*rect));
        for (size_t n = 0; n < lines.size(); ++n) {
            const int32_t baseline = top + static_cast<int32_t>(n) * lineHeight + HostFont_Ascent(font);
            DrawLine(font, text + lines[n].start, lines[n].length, rect->left, baseline, &target);
        }
        return;
    }
    const int32_t top = v - EffectiveSize(port);
    const Rect line{Wrap16(top), Wrap16(h), rect != nullptr ? rect->bottom : Wrap16(pixMap.height),
                    rect != nullptr ? rect->right : Wrap16(pixMap.width)};
    target.clip = ClipToBitmap(pixMap, line);
    DrawLine(font, text, length, h, top + HostFont_Ascent(font), &target);
    port->penLocation.h = Wrap16(port->penLocation.h + MeasureLine(font, text, length));
}

void DrawString(const uint8_t* text)
{
    if (text != nullptr) DrawTextInPort(text + 1, text[0], nullptr, false, 0);
}

void DrawText(const void* buffer, int16_t offset, int16_t count)
{
    if (buffer != nullptr) DrawTextInPort(static_cast<const uint8_t*>(buffer) + offset, count, nullptr, false, 0);
}

void DrawCString(const char* text)
{
    if (text != nullptr) {
        DrawTextInPort(reinterpret_cast<const uint8_t*>(text), static_cast<int32_t>(std::strlen(text)), nullptr, false,
                       0);
    }
}

int16_t MeasureText(const void* text, int16_t count)
{
    GrafPort* port = CurrentPort();
    if (port == nullptr || text == nullptr || count <= 0) return 0;
    HostFont* font = PortFont(port);
    if (font == nullptr) return 0;
    return Wrap16(MeasureLine(font, static_cast<const uint8_t*>(text), count));
}

int16_t StringWidth(const uint8_t* text) { return text != nullptr ? MeasureText(text + 1, text[0]) : 0; }

int16_t CStringWidth(const char* text)
{
    return text != nullptr ? MeasureText(text, static_cast<int16_t>(std::min<size_t>(std::strlen(text), 0x7FFF))) : 0;
}

int32_t TextHeightInWidth(const void* text, int32_t count, int32_t width)
{
    GrafPort* port = CurrentPort();
    if (port == nullptr || text == nullptr || count <= 0) return 0;
    HostFont* font = PortFont(port);
    if (font == nullptr) return 0;
    const auto lines = WrapText(font, static_cast<const uint8_t*>(text), count, width);
    return static_cast<int32_t>(lines.size()) * LineHeight(font);
}

void TETextBox(const void* text, int32_t count, const Rect* rect)
{
    GrafPort* port = CurrentPort();
    if (port == nullptr || rect == nullptr) return;
    EraseRect(rect);
    MoveTo(rect->left, Wrap16(rect->top + EffectiveSize(port)));
    DrawTextInPort(static_cast<const uint8_t*>(text), count, rect, true, 0);
}
