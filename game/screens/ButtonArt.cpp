/*
 * Builds the shared button art and composes buttons from it. LoadButtonArt lays nine slices out in
 * a grid and paints pictures and masks at the same coordinates, so one rectangle addresses both
 * buffers. DrawButton copies the screen behind a button into the work buffer, lets ComposeButton
 * add the caps, middle and label, and copies the result back. Since there is a single work buffer,
 * one button must be finished before the next begins. Ordinary buttons need LoadButtonArt first;
 * without the work buffer they draw nothing.
 */
#include "game/screens/ButtonArt.h"

#include <algorithm>

#include "game/screens/ScreenText.h"
#include "toolbox/Fonts.h"
#include "toolbox/PixelCopy.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

ButtonArtSet ButtonArt{};

namespace {

constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kLabelWhite{65535, 65535, 65535};
constexpr RGBColor kLabelGrey{32768, 32768, 32768};
// Stands in for the frame of a slice whose picture is absent, so that the grid still has usable
// sizes.
constexpr Rect kMissingSlice{0, 0, 24, 12};
constexpr int kNormalLook = 0;
constexpr int kHighlightedLook = 1;
constexpr int kDisabledLook = 2;

// Rows start below the first slice of the row above; each column starts at the
// right edge of the one before it.
void LayOutSlices(std::array<Rect, kButtonSlices>& slices)
{
    for (int k = 0; k < kButtonSlices; ++k) {
        const int row = k / 3;
        const int column = k % 3;
        const int16_t top = row == 0 ? 0 : slices[(row - 1) * 3].bottom;
        const int16_t left = column == 0 ? 0 : slices[k - 1].right;
        OffsetRect(&slices[k], left, top);
    }
}

// Every slice painted black, then its picture where one exists.
void PaintSlices(OffscreenBuffer* buffer, DecodedImage* const* pictures)
{
    if (buffer->port == nullptr) return;
    SetPort(buffer->port);
    for (int k = 0; k < kButtonSlices; ++k) {
        FillRectRGB(&ButtonArt.slices[k], &kBlack);
        if (pictures[k] != nullptr) DrawPicture(pictures[k], &ButtonArt.slices[k]);
    }
}

// Only the first character is tested, so a label starting with ^, &, + or - becomes a glyph and
// the rest of it is not drawn. Null and empty labels fall to the default case.
void DrawGlyphOrText(const uint8_t* label, int16_t width, int16_t height)
{
    const int16_t centerH = static_cast<int16_t>(width / 2);
    const int16_t centerV = static_cast<int16_t>(height / 2);
    const uint8_t first = label != nullptr && label[0] > 0 ? label[1] : 0;
    const auto line = [](int h, int v, int dh, int dv) {
        MoveTo(static_cast<int16_t>(h), static_cast<int16_t>(v));
        Line(static_cast<int16_t>(dh), static_cast<int16_t>(dv));
    };
    const int w = height / 10;
    PenSize(2, 2);
    switch (first) {
        case '^':
            // The tip sits w above the centre and both arms drop 2w, which centres the arrow
            // vertically. A height of 25 gives w = 2: tip 2 above, ends 2 below and 4 to either
            // side.
            line(centerH, centerV - w, -2 * w, 2 * w);
            line(centerH, centerV - w, 2 * w, 2 * w);
            break;
        case '&':
            line(centerH, centerV + w, -2 * w, -2 * w);
            line(centerH, centerV + w, 2 * w, -2 * w);
            break;
        case '+': {
            const int f = height / 8;
            line(centerH - f, centerV, 2 * f, 0);
            line(centerH, centerV - f, 0, 2 * f);
            break;
        }
        case '-': {
            const int f = height / 9;
            line(centerH - f, centerV, 2 * f, 0);
            break;
        }
        default:
            // This branch returns early, so it puts the pen back to 1 by 1 itself, as the last
            // line does for the glyphs.
            PenSize(1, 1);
            if (label == nullptr) return;
            UseInterfaceFont();
            MoveTo(static_cast<int16_t>(centerH - StringWidth(label) / 2), static_cast<int16_t>(centerV + 5));
            DrawString(label);
            return;
    }
    PenSize(1, 1);
}

// The caps go through their masks so that the background shows around their
// rounded ends; the middle is plain and stretched between them.
void ComposeButton(const uint8_t* label, int look, int16_t width, int16_t height)
{
    const Rect& left = ButtonArt.slices[look * 3];
    const Rect& middle = ButtonArt.slices[look * 3 + 1];
    const Rect& right = ButtonArt.slices[look * 3 + 2];
    const PixMap* art = GetOffscreenPixMap(&ButtonArt.normal);
    const PixMap* mask = GetOffscreenPixMap(&ButtonArt.mask);
    PixMap* work = GetOffscreenPixMap(&ButtonArt.work);
    const Rect leftCap{0, 0, height, static_cast<int16_t>(RectWidth(left))};
    const Rect rightCap{0, static_cast<int16_t>(width - RectWidth(right)), height, width};
    // Caps keep their own width and are fitted to the button's height. With 12-pixel caps, a
    // button 80 wide stretches its middle from 12 to 68.
    const Rect stretch{0, leftCap.right, height, rightCap.left};
    CopyMask(art, mask, work, &left, &left, &leftCap);
    CopyMask(art, mask, work, &right, &right, &rightCap);
    CopyBits(art, work, &middle, &stretch, kModeCopy);

    SetPort(ButtonArt.work.port);
    RGBForeColor(&ButtonArt.labelColors[look]);
    DrawGlyphOrText(label, width, height);
}

}  // namespace

void LoadButtonArt()
{
    DecodedImage* slicePictures[kButtonSlices];
    DecodedImage* maskPictures[kButtonSlices];
    for (int k = 0; k < kButtonSlices; ++k) {
        slicePictures[k] = GetPicture(static_cast<int16_t>(kFirstSlicePicture + k));
        maskPictures[k] = GetPictureRaw(static_cast<int16_t>(kFirstMaskPicture + k));
        ButtonArt.slices[k] = kMissingSlice;
        if (slicePictures[k] != nullptr) GetPictureFrame(slicePictures[k], &ButtonArt.slices[k]);
    }
    // The slices must be placed before the bounds are taken from them and before PaintSlices uses
    // them.
    LayOutSlices(ButtonArt.slices);
    const auto& s = ButtonArt.slices;
    const Rect bounds{0, 0, std::max({s[6].bottom, s[7].bottom, s[8].bottom}),
                      std::max({s[2].right, s[5].right, s[8].right})};

    GrafPort* saved = nullptr;
    GetPort(&saved);
    // Frees buffers from an earlier load, so loading again does not leak. The slices just laid out
    // are not touched by it.
    DisposeButtonArt();
    NewOffscreen(&ButtonArt.normal, 0, 0, &bounds);
    NewOffscreen(&ButtonArt.mask, 0, 1, &bounds);
    PaintSlices(&ButtonArt.normal, slicePictures);
    PaintSlices(&ButtonArt.mask, maskPictures);
    for (int k = 0; k < kButtonSlices; ++k) {
        // The pictures are released once painted, as later drawing reads the buffers alone.
        KillPicture(slicePictures[k]);
        KillPicture(maskPictures[k]);
    }

    for (int n = 0; n < kButtonLabels; ++n) {
        // String list indices start at 1, label numbers at 0.
        GetIndString(ButtonArt.labels[n].data(), kButtonLabelList, static_cast<int16_t>(n + 1));
    }
    ButtonArt.labelColors = {kLabelWhite, kLabelGrey, kLabelGrey};
    const Rect work{0, 0, kButtonWorkHeight, kButtonWorkWidth};
    NewOffscreen(&ButtonArt.work, 0, 0, &work);
    SetPort(saved);
}

// Resetting the records leaves null ports, which makes a second call harmless and DrawButton skip
// its art. Slices and labels stay as they are.
void DisposeButtonArt()
{
    for (OffscreenBuffer* buffer : {&ButtonArt.normal, &ButtonArt.mask, &ButtonArt.work}) {
        if (buffer->port != nullptr) DisposeOffscreen(buffer);
        *buffer = OffscreenBuffer{};
    }
}

// The pointer refers to static storage, so the caller must not free it; a later load rewrites the
// text behind it.
const uint8_t* ButtonLabel(int n)
{
    static const uint8_t kEmpty[1] = {0};
    if (n < 0 || n >= kButtonLabels) return kEmpty;
    return ButtonArt.labels[n].data();
}

void DrawButton(GrafPort* destination, const Rect* rect, const uint8_t* label, int16_t state, bool highlighted,
                const DecodedImage* picture)
{
    if (destination == nullptr || rect == nullptr || EmptyRect(rect)) return;
    GrafPort* saved = nullptr;
    GetPort(&saved);

    // A picture button replaces the art with its picture, straight on the
    // screen the button belongs to.
    if (state == kButtonPicture) {
        SetPort(destination);
        DrawPicture(picture, rect);
        SetPort(saved);
        RGBForeColor(&kBlack);
        return;
    }
    if (ButtonArt.work.port == nullptr) return;

    // The button is composed over what the screen has already drawn behind
    // it, so that the caps' rounded ends show the screen's own picture.
    const auto width = static_cast<int16_t>(std::min<int32_t>(RectWidth(*rect), kButtonWorkWidth));
    const auto height = static_cast<int16_t>(std::min<int32_t>(RectHeight(*rect), kButtonWorkHeight));
    Rect onDestination = *rect;
    onDestination.right = static_cast<int16_t>(rect->left + width);
    onDestination.bottom = static_cast<int16_t>(rect->top + height);
    const Rect composed{0, 0, height, width};
    PixMap* screen = GetPortBitMapForCopyBits(destination);
    PixMap* work = GetOffscreenPixMap(&ButtonArt.work);
    CopyBits(screen, work, &onDestination, &composed, kModeCopy);
    // A hidden button stops here: only the work buffer was written, so the screen keeps its
    // pixels.
    if (state != kButtonEnabled && state != kButtonDisabled) {
        SetPort(saved);
        return;
    }
    // Disabled wins over highlighted.
    const int look = state == kButtonDisabled ? kDisabledLook : highlighted ? kHighlightedLook : kNormalLook;
    ComposeButton(label, look, width, height);

    SetPort(saved);
    // The caller's port comes back with a black foreground, so a caller using another colour must
    // set it again.
    RGBForeColor(&kBlack);
    CopyBits(work, screen, &composed, &onDestination, kModeCopy);
}
