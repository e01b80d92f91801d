/*
 * Moves the logo, slides and button glow by ticks. Each AnimateMainScreen pass advances the
 * counters, draws the current frames into FlightBuffer, has DrawMainScreen compose the work frame
 * from it, then copies the changed rectangles to the window. The slide counters also steer other
 * drawing: buttons, highlight and the no-pilot text wait for slides to complete. Rectangles are
 * fixed at load time from the button origin, so the picture has to be placed before
 * LoadMainScreenAnimations runs.
 */
#include "game/flow/MainScreenAnimation.h"

#include <algorithm>
#include <cmath>

#include "game/data/Setup.h"
#include "game/data/SpriteLoading.h"
#include "game/data/SpriteTables.h"
#include "game/flow/DebugLog.h"
#include "game/flow/GameFlags.h"
#include "game/flow/MainScreenCopy.h"
#include "game/flow/MainScreenPicture.h"
#include "game/flow/MainScreenSounds.h"
#include "game/player/Util.h"
#include "platform/Display.h"
#include "platform/Events.h"
#include "platform/Ticks.h"
#include "sprites/Collisions.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "toolbox/PixelCopy.h"
#include "toolbox/Present.h"

#include "platform/Forbidden.h"

MainScreenStrip MainLogo;
int16_t MainLogoFrame = 0;
MainScreenSlide MainSlides[kMainSlideCount];
// Index into the highlight sprite's frames: the lit button's own index, or NoButtonHighlightFrame.
int16_t HighlightFrame = 0;
int16_t HighlightLevel = 0;
Rect HighlightRect{};

namespace {

constexpr int16_t kLogoSpin = 606;
constexpr int16_t kFirstSlideSpin = 608;
constexpr int16_t kOffscreenDepth = 16;
constexpr uint32_t kLogoTicks = 5;
constexpr int16_t kHighlightStep = 4;
constexpr uint16_t kSlideSoundPriority = 50;

// Ticks of the last step of each part; comparing with them keeps a fast loop from stepping more
// than once in a tick.
uint32_t LogoTick = 0;
uint32_t SlideTick = 0;
uint32_t HighlightTick = 0;

// The strip of spin; false, the strip left empty, when the record is missing.
bool LoadStrip(int16_t spin, MainPlace place, const char* warning, MainScreenStrip* strip)
{
    *strip = MainScreenStrip{};
    SpinInfo info{};
    if (!GetSpinInfo(spin, &info)) return false;
    // A wrong column count is only logged; the strip is still read as one column.
    if (info.tilesAcross != 1) DebugLogLine(warning);
    NewOffscreenFromPicture(&strip->image, 0, kOffscreenDepth, info.spriteId);
    // Negative values from the record become 0: ColumnFrameRect then gives an empty rectangle, and
    // a slide without frames counts as complete.
    strip->frameWidth = std::max<int16_t>(info.frameWidth, 0);
    strip->frameHeight = std::max<int16_t>(info.frameHeight, 0);
    strip->frameCount = std::max<int16_t>(info.tilesDown, 0);
    strip->rect = MainScreenRect(place, strip->frameWidth, strip->frameHeight);
    return true;
}

// Frame index of the strip into its rectangle of the main picture.
void DrawStripFrame(MainScreenStrip& strip, int16_t index)
{
    if (strip.image.port == nullptr || FlightBuffer.port == nullptr) return;
    const Rect source = ColumnFrameRect(GetPortBounds(strip.image.port), strip.frameWidth, strip.frameHeight, index);
    if (source.bottom <= source.top || source.right <= source.left) return;
    // The destination takes the size of the cut source, because CopyBits scales when its two
    // rectangles differ.
    const Rect destination{strip.rect.top, strip.rect.left, Wrap16(strip.rect.top + RectHeight(source)),
                           Wrap16(strip.rect.left + RectWidth(source))};
    CopyBits(GetOffscreenPixMap(&strip.image), GetPortBitMapForCopyBits(FlightBuffer.port), &source, &destination,
             kModeCopy);
}

bool SixteenBits() { return gDisplay.depth == 16; }

// The first button under the mouse, or the no-button frame.
int16_t HighlightTarget()
{
    int32_t h = 0, v = 0;
    GetRawMousePosition(&h, &v);
    const Point mouse = WindowToWork(Point{Wrap16(v), Wrap16(h)});
    for (int16_t i = 0; i < kMainScreenButtonCount; ++i) {
        Sprite* button = MainScreenButtonSprites[i];
        if (button == nullptr) continue;
        // The button is moved to its place before the hit test, so the test uses its position in
        // this window. Only the corner matters, hence the zero size.
        const Rect at = WindowToWork(MainScreenRect(kMainButtonPlaces[i], 0, 0));
        PlaceSpriteAt(button, at.left, at.top);
        if (SpriteHitsPoint(button, mouse)) return i;
    }
    return NoButtonHighlightFrame();
}

// Advances each unfinished slide by one frame. The start sound goes with the step from 0 to 1 and
// the end sound with the step to frameCount. A missing slide stands at 0 of 0 frames and is passed
// over in silence.
void StepSlides()
{
    for (int16_t i = 0; i < kMainSlideCount; ++i) {
        MainScreenSlide& slide = MainSlides[i];
        if (slide.counter >= slide.strip.frameCount) continue;
        if (slide.counter == 0) PlayMainScreenSound(kSlideStartSound, kSlideSoundPriority);
        ++slide.counter;
        if (slide.counter == slide.strip.frameCount) {
            PlayMainScreenSound(kSlideEndSound, kSlideSoundPriority);
            // With no pilot loaded, ChoosePilotSummary changes its answer when the last slide
            // completes, so the whole screen is composed again and copied.
            if (i == kMainSlideCount - 1) DrawMainScreen(1);
        }
    }
}

}  // namespace

// With 9 frames and the first slide at -1, the second starts at -1 - 4.5 = -5.5, cut to -5, and
// the third, after another 9 frames, at -9.5, cut to -9.
int16_t NextSlideStart(int16_t previousCounter, int16_t previousLength)
{
    return static_cast<int16_t>(std::trunc(previousCounter - previousLength * 0.5));
}

bool SlideComplete(int16_t slide) { return MainSlides[slide].counter >= MainSlides[slide].strip.frameCount; }

bool AllSlidesComplete()
{
    for (int16_t i = 0; i < kMainSlideCount; ++i) {
        if (!SlideComplete(i)) return false;
    }
    return true;
}

// Works in 32 bits so that a large index cannot wrap into the image. For an image 100 high with
// frames 30 high, index 3 gives 90 to 100 and index 4 gives an empty rectangle.
Rect ColumnFrameRect(const Rect& image, int16_t width, int16_t height, int16_t index)
{
    const int32_t top = image.top + int32_t{height} * index;
    const int32_t bottom = std::min<int32_t>(top + height, image.bottom);
    const int32_t right = std::min<int32_t>(image.left + width, image.right);
    if (index < 0 || width <= 0 || height <= 0 || top >= image.bottom || right <= image.left) return Rect{};
    return Rect{Wrap16(top), image.left, Wrap16(bottom), Wrap16(right)};
}

// Draws again until the frame differs, which needs a second frame to end; hence the early return.
// With two frames the logo simply alternates.
int16_t PickLogoFrame(int16_t current, int16_t frameCount)
{
    if (frameCount < 2) return current;
    int16_t next = current;
    while (next == current) next = RandomInt(frameCount);
    return next;
}

// At 16 bits a full glow takes 8 steps to fade from 32 to 0, one step to move to the target and 8
// to rise again, 17 in all. At other depths it moves in one step and keeps its level.
void StepHighlight(int16_t target, bool sixteenBits, int16_t* frame, int16_t* level)
{
    if (target == *frame) {
        *level = std::min<int16_t>(static_cast<int16_t>(*level + kHighlightStep), kHighlightFull);
    } else if (sixteenBits && *level > 0) {
        *level = static_cast<int16_t>(*level - kHighlightStep);
    } else {
        *frame = target;
    }
    *level = std::max<int16_t>(*level, 0);
}

int16_t NoButtonHighlightFrame()
{
    const Sprite* sprite = ButtonHighlightSprite;
    return sprite != nullptr && sprite->frameCount > 0 ? static_cast<int16_t>(sprite->frameCount - 1) : 0;
}

// Overwrites the strips without calling DisposeOffscreen on images they hold, so
// DisposeMainScreenAnimations comes before a second load.
void LoadMainScreenAnimations()
{
    LoadStrip(kLogoSpin, kMainLogoPlace, "warning: logo animation image has wrong dimensions", &MainLogo);
    MainLogoFrame = 0;
    for (int16_t i = 0; i < kMainSlideCount; ++i) {
        MainScreenSlide& slide = MainSlides[i];
        LoadStrip(static_cast<int16_t>(kFirstSlideSpin + i), kMainSlidePlaces[i],
                  "warning: button slide animation image has wrong dimensions", &slide.strip);
        if (GameInBackground) {
            // In the background the slides begin complete, so the buttons show without any
            // animation or sound.
            slide.counter = slide.strip.frameCount;
        } else if (i == 0) {
            slide.counter = slide.strip.frameCount > 0 ? -1 : 0;
        } else {
            // A missing slide has no frames: it is complete from the start.
            const MainScreenSlide& previous = MainSlides[i - 1];
            slide.counter =
                slide.strip.frameCount > 0 ? NextSlideStart(previous.counter, previous.strip.frameCount) : 0;
        }
    }
    if (GameInBackground) {
        HighlightFrame = NoButtonHighlightFrame();
        HighlightLevel = kHighlightFull;
    } else {
        HighlightLevel = 0;
    }
    const Sprite* highlight = ButtonHighlightSprite;
    // HighlightRect takes its size from the first frame, and it is the area that each animation
    // pass restores and copies.
    const Rect size = highlight != nullptr && highlight->frameCount > 0 ? highlight->frames[0]->frameRect : Rect{};
    HighlightRect = MainScreenRect(kMainHighlightPlace, RectWidth(size), RectHeight(size));
    SlideTick = LogoTick = TickCount();
    HighlightTick = 0;
}

// The slides lose only their images: counters and frame counts stay, so SlideComplete still
// answers as before.
void DisposeMainScreenAnimations()
{
    DisposeOffscreen(&MainLogo.image);
    MainLogo = MainScreenStrip{};
    for (MainScreenSlide& slide : MainSlides) {
        DisposeOffscreen(&slide.strip.image);
        slide.strip.image = OffscreenBuffer{};
    }
}

void AnimateMainScreen()
{
    if (GameInBackground) return;
    const uint32_t now = TickCount();
    // The unsigned difference stays right when the tick count wraps.
    if (MainLogo.image.port != nullptr && now - LogoTick >= kLogoTicks) {
        MainLogoFrame = PickLogoFrame(MainLogoFrame, MainLogo.frameCount);
        LogoTick = now;
    }
    // One step at most per pass, however many ticks went by: a slow pass delays the slides but
    // skips none of their frames.
    if (now != SlideTick) {
        SlideTick = now;
        StepSlides();
    }
    UpdateButtonHighlight();
    // The frames must be in the picture before DrawMainScreen copies from it. The logo then goes
    // straight from the picture to the window, as mode 2 does not bring it into the work frame.
    DrawMainAnimations();
    DrawMainScreen(2);
    CopyPictureToWindow(MainLogo.rect);
    CopyWorkToWindow(HighlightRect);
    for (MainScreenSlide& slide : MainSlides) {
        if (slide.counter >= kSlideCopied) continue;
        CopyWorkToWindow(slide.strip.rect);
        // A completed slide is copied one last time, with its buttons now drawn, and then marked
        // so that later passes leave it out.
        if (slide.counter >= slide.strip.frameCount) slide.counter = kSlideCopied;
    }
    PresentScreen();
}

void UpdateButtonHighlight()
{
    if (GameInBackground) {
        HighlightFrame = NoButtonHighlightFrame();
        HighlightLevel = kHighlightFull;
        return;
    }
    if (!AllSlidesComplete()) {
        // Holding the level at 0 makes the glow rise from nothing once the last slide is done.
        HighlightLevel = 0;
        return;
    }
    const uint32_t now = TickCount();
    if (now == HighlightTick) return;
    HighlightTick = now;
    StepHighlight(HighlightTarget(), SixteenBits(), &HighlightFrame, &HighlightLevel);
}

void DrawButtonHighlight()
{
    Sprite* sprite = ButtonHighlightSprite;
    if (sprite == nullptr || sprite->frameCount <= 0) return;
    // A button index can exceed the frames of a short highlight sprite; the clamp keeps the
    // selection within them.
    HighlightFrame = std::clamp<int16_t>(HighlightFrame, 0, static_cast<int16_t>(sprite->frameCount - 1));
    SelectSpriteFrame(sprite, HighlightFrame);
    const Rect at = WindowToWork(HighlightRect);
    PlaceSpriteAt(sprite, at.left, at.top);
    sprite->blendLevel = kHighlightFull;
    sprite->redLevel = sprite->greenLevel = sprite->blueLevel = HighlightLevel;
    sprite->tintAmount = 0;
    DrawMainSprite(sprite, SixteenBits() ? BlitRLESpriteTinted : BlitRLESprite);
}

void DrawMainAnimations()
{
    if (MainLogo.frameCount > 0) DrawStripFrame(MainLogo, MainLogoFrame);
    for (MainScreenSlide& slide : MainSlides) {
        // A completed slide is not drawn again; its last frame stays in the picture until the
        // background is repainted.
        if (slide.counter >= 0 && slide.counter < slide.strip.frameCount) DrawStripFrame(slide.strip, slide.counter);
    }
}
