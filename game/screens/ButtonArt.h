// The one piece of artwork every game screen draws its push buttons with: a
// left cap, a stretched middle and a right cap in three looks (normal,
// highlighted, disabled), with a centred text label or a drawn glyph. The art
// is built once after the sprite world exists and lives until clean-up.
// Game thread only.
#pragma once

#include <array>
#include <cstdint>

#include "toolbox/Pictures.h"
#include "toolbox/Ports.h"
#include "toolbox/QuickDraw.h"

constexpr int kButtonSlices = 9;
constexpr int kButtonLabels = 61;
constexpr int16_t kFirstSlicePicture = 7500;
constexpr int16_t kFirstMaskPicture = 7600;
constexpr int16_t kButtonLabelList = 150;
// The largest button composed; a bigger rectangle shows its top-left part.
constexpr int16_t kButtonWorkWidth = 200;
constexpr int16_t kButtonWorkHeight = 50;

// States passed to DrawButton; any other value draws as hidden.
constexpr int16_t kButtonEnabled = 0;
constexpr int16_t kButtonDisabled = -1;
constexpr int16_t kButtonHidden = -2;
constexpr int16_t kButtonPicture = -3;

struct ButtonArtSet {
    OffscreenBuffer normal;  // the nine slices, row = look, column = left, middle, right
    OffscreenBuffer mask;    // 0 where the slice's pixel shows
    OffscreenBuffer work;    // one button composed here
    std::array<Rect, kButtonSlices> slices;
    std::array<RGBColor, 3> labelColors;                         // by look
    std::array<std::array<uint8_t, 256>, kButtonLabels> labels;  // label n = STR# 150 #(n + 1)
};
extern ButtonArtSet ButtonArt;

void LoadButtonArt();
// Frees the buffers that exist.
void DisposeButtonArt();

// Label n (0..60) of the shared list, length-prefixed; empty outside.
const uint8_t* ButtonLabel(int n);

// One button into the destination port at rect, over the pixels the port
// already holds there (a hidden button leaves them as they are). label is
// length-prefixed (null draws none); picture is drawn in place of the art for
// kButtonPicture.
void DrawButton(GrafPort* destination, const Rect* rect, const uint8_t* label, int16_t state, bool highlighted,
                const DecodedImage* picture);
