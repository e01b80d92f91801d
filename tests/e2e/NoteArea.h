// The note alert in a dumped 1024 x 768 frame, and whether it shows an entry
// of the sample's error list.
#pragma once

#include <cstdint>
#include <string>

#include "tests/e2e/Frames.h"
#include "tests/e2e/TextMask.h"
#include "toolbox/Strings.h"

namespace gamerun {

// The note (360 x 130, its text item from (55, 12), in the dialog font: 12
// points, bold) centred in the frame.
constexpr int32_t kNoteLeft = (1024 - 360) / 2;
constexpr int32_t kNoteTop = (768 - 130) / 2;
constexpr int32_t kNoteWidth = 360;
constexpr int32_t kNoteHeight = 130;
constexpr int16_t kDialogFont = 0;
constexpr int16_t kDialogSize = 12;
constexpr int16_t kBold = 1;

// The note's area with its colours turned over: its black text on white
// becomes the light ink on black that a text mask is found by.
inline Frame NoteArea(const Frame& frame)
{
    Frame area;
    area.width = kNoteWidth;
    area.height = kNoteHeight;
    for (int32_t v = 0; v < kNoteHeight; ++v) {
        for (int32_t h = 0; h < kNoteWidth; ++h) {
            const uint32_t pixel = frame.Pixel(kNoteLeft + h, kNoteTop + v);
            for (const int shift : {16, 8, 0}) area.rgb.push_back(static_cast<uint8_t>(~(pixel >> shift)));
        }
    }
    return area;
}

// The mask of the first sentence of entry of the error list (STR# 140), as
// the note draws it. Needs the sample universe open and the fonts started.
inline TextMask ErrorNoteMask(int16_t entry)
{
    uint8_t text[256];
    GetIndString(text, 140, entry);
    const std::string words(reinterpret_cast<const char*>(text + 1), text[0]);
    return MaskOf(words.substr(0, words.find('.') + 1), kDialogFont, kDialogSize, kBold);
}

// Whether the frame shows the note with the mask's text.
inline bool NoteShows(const Frame& frame, const TextMask& mask) { return FrameShows(NoteArea(frame), mask); }

}  // namespace gamerun
