/*
 * Runs a whole sprite world against a window and checks which pixels reach it. The fixture builds
 * a world of three layers over a patterned background; a test changes its sprites, then a tick
 * moves the manual clock, runs the time step and renders, in that order. Results are judged in two
 * ways: by filling the window with a marker colour and listing the points that a render overwrote,
 * or by comparing the window with a picture redrawn from nothing. Most tests call RefreshWorld
 * first, since a tick only repairs what changed since the last picture.
 */
#include "sprites/SpriteWorld.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "sprites/Sprite.h"
#include "sprites/SpriteLayer.h"
#include "tests/sprites/SpriteScene.h"
#include "toolbox/Ports.h"

namespace {

using scene::MakeSprite;

constexpr int16_t kWidth = 160;
constexpr int16_t kHeight = 120;
// The world sits inside a larger window, away from its corner, so that every
// copy to the window must add the screen rectangle's offset.
constexpr int16_t kTop = 10;
constexpr int16_t kLeft = 20;
// Work-frame pixels are 15-bit: a window pixel with the top bit set was never copied.
constexpr uint16_t kUntouched = 0x8000;

uint16_t Backdrop(int32_t h, int32_t v)
{
    // Three 5-bit fields keep the top bit clear, so a background pixel cannot be taken for
    // kUntouched. The colour depends on both coordinates, which makes a copy from the wrong place
    // show: at (35, 35) the fields are 280 & 31 = 24, 0 and 3, giving 0x0C18.
    return static_cast<uint16_t>(((h * 5 + v * 3) & 31) | (((h ^ v) & 31) << 5) | ((v & 31) << 10));
}

// Sets up and takes down one world for each test. Sprites handed to Add belong to the fixture from
// then on, so a test must not dispose them itself.
class WorldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene::StartMemory();
        scene::UseTestClock();
        window = scene::NewPort(kWidth + 40, kHeight + 30);
        const Rect bounds{kTop, kLeft, kTop + kHeight, kLeft + kWidth};
        ASSERT_EQ(CreateSpriteWorld(&world, window, &bounds, nullptr, 16), kSpriteNoError);
        EXPECT_EQ(world->depth, 16);
        EXPECT_EQ(world->workFrame->frameRect.left, 0);
        EXPECT_EQ(world->screenRect.top, kTop);
        // Layers are drawn in the order they are added, so layers[2] ends up on top.
        for (SpriteLayer*& layer : layers) {
            ASSERT_EQ(CreateSpriteLayer(&layer), kSpriteNoError);
            AddLayerToWorld(world, layer);
        }
        scene::FillPort(world->backFrame->port, Backdrop);
        LockSpriteWorld(world);
    }

    void TearDown() override
    {
        // Sprites go before their layers, layers before the world, and the window last, because
        // the world's screen frame points at the window's pixels. A sprite may already be without
        // a layer when a move procedure has taken it out.
        for (Sprite*& sprite : sprites) {
            if (sprite->layer != nullptr) RemoveSpriteFromLayer(sprite);
            DisposeSprite(&sprite);
        }
        // The random scene test calls TearDown between seeds. Entries left here would be null
        // after disposal, and the next TearDown would read their layer.
        sprites.clear();
        for (SpriteLayer*& layer : layers) DisposeSpriteLayer(&layer);
        DisposeSpriteWorld(&world);
        EXPECT_EQ(world, nullptr);
        DisposeGWorld(window);
    }

    Sprite* Add(int32_t layer, Sprite* sprite, int16_t h, int16_t v)
    {
        PlaceSpriteAt(sprite, h, v);
        EXPECT_EQ(AddSpriteToLayer(layers[layer], sprite), kSpriteNoError);
        sprites.push_back(sprite);
        return sprite;
    }

    Sprite* AddBlock(int32_t layer, int16_t size, int16_t h, int16_t v, uint16_t colour = 0x03E0)
    {
        return Add(layer, MakeSprite(size, size, 1, scene::Solid(), scene::Flat(colour)), h, v);
    }

    void Tick(uint32_t milliseconds = 33)
    {
        // The clock moves first, because the time step compares it with the frame interval to
        // decide whether a tick is due, and a render without a due tick copies nothing.
        scene::AdvanceClock(milliseconds);
        ProcessSpriteWorld(world);
        AnimateSpriteWorld(world);
    }

    void MarkWindow()
    {
        // Call this after RefreshWorld and right before the render to be measured. Mismatch is of
        // no use afterwards, since points that were not copied still hold the marker.
        scene::FillPort(window, [](int32_t, int32_t) { return kUntouched; });
    }

    // Work-frame points whose window pixel a render wrote.
    std::vector<bool> Copied()
    {
        std::vector<bool> copied;
        for (int32_t v = 0; v < kHeight; ++v) {
            for (int32_t h = 0; h < kWidth; ++h)
                copied.push_back(scene::PortPixel(window, h + kLeft, v + kTop) != kUntouched);
        }
        return copied;
    }

    // The copied points must be exactly those of the rectangles.
    void ExpectCopiedExactly(const std::vector<Rect>& rects)
    {
        // Overlapping rectangles are taken as one area, and an empty list demands that nothing was
        // copied. A point copied twice cannot be told from one copied once.
        const std::vector<bool> copied = Copied();
        int32_t wrong = 0;
        for (int32_t v = 0; v < kHeight; ++v) {
            for (int32_t h = 0; h < kWidth; ++h) {
                bool inside = false;
                for (const Rect& r : rects)
                    inside = inside || PtInRect(static_cast<int16_t>(h), static_cast<int16_t>(v), &r);
                if (copied[v * kWidth + h] != inside) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0);
    }

    // Number of window pixels that differ from a full redraw, with the first one.
    std::string Mismatch()
    {
        // An empty string means a match. Positions are in work-frame coordinates: index 325 is h
        // 325 % 160 = 5, v 325 / 160 = 2. FullRedraw calls the draw procedure of the visible
        // sprites again, so a test that records draw calls has to check its record before coming
        // here.
        const std::vector<uint16_t> shown = scene::Shown(world);
        const std::vector<uint16_t> expected = scene::FullRedraw(world);
        int32_t count = 0;
        std::string first;
        for (size_t i = 0; i < shown.size(); ++i) {
            if (shown[i] == expected[i]) continue;
            if (count++ == 0) first = " first at h " + std::to_string(i % kWidth) + " v " + std::to_string(i / kWidth);
        }
        return count == 0 ? std::string() : std::to_string(count) + " pixels differ," + first;
    }

    GrafPort* window = nullptr;
    SpriteWorld* world = nullptr;
    SpriteLayer* layers[3] = {};
    std::vector<Sprite*> sprites;
};

// Random scenes over fixed seeds: sprites of odd and even sizes, run-length
// shapes with holes and plain rectangles, two-frame animations, sprites half
// outside the frame, moving a little, jumping far, hiding and showing. After
// every render the window must show what a redraw from nothing shows.
TEST_F(WorldTest, DirtyRectanglesShowWhatAFullRedrawShows)
{
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        const auto pick = [&](int32_t low, int32_t high) {
            return std::uniform_int_distribution<int32_t>(low, high)(random);
        };
        // The range reaches past both edges, so a sprite can lie partly or wholly outside: one 3
        // wide at -20 ends at -17.
        const auto place = [&] { return static_cast<int16_t>(pick(-20, kWidth + 5)); };
        for (int32_t i = 0; i < 14; ++i) {
            const auto w = static_cast<int16_t>(pick(3, 40));
            const auto h = static_cast<int16_t>(pick(3, 40));
            const int32_t frames = pick(1, 2);
            const auto colour = static_cast<uint16_t>(pick(0, 0x7FFF));
            const scene::Paint paint = [colour](int32_t x, int32_t y, int32_t f) {
                return static_cast<uint16_t>((colour + x * 33 + y * 1057 + f * 9000) & 0x7FFF);
            };
            scene::Shape shape;
            bool plain = false;
            // Only a solid shape is drawn plain, as the default procedure copies whole rectangles
            // and would ignore holes. The ring fills a square of the shorter side and leaves the
            // rest transparent. The last shape's diagonal holes shift with the frame, so a frame
            // change also has to uncover what lies beneath.
            switch (pick(0, 3)) {
                case 0:
                    shape = scene::Solid();
                    plain = true;
                    break;
                case 1: shape = scene::Solid(); break;
                case 2: shape = scene::Ring(std::min(w, h), std::min(w, h) / 4); break;
                default: shape = [](int32_t x, int32_t y, int32_t f) { return (x + y + f) % 3 != 0; }; break;
            }
            Sprite* sprite = Add(pick(0, 2), MakeSprite(w, h, frames, shape, paint, plain), place(),
                                 static_cast<int16_t>(pick(-20, kHeight + 5)));
            if (frames == 2 && pick(0, 1) == 1) sprite->frameInterval = 0;
        }
        RefreshWorld(world, true);
        ASSERT_EQ(Mismatch(), "");

        for (int32_t frame = 0; frame < 40; ++frame) {
            for (Sprite* sprite : sprites) {
                // Out of 100: 40 small moves, 8 jumps, 6 hidings, 8 showings, 4 frame choices and
                // 34 times nothing, so that still sprites lie among changing ones. Frame 1 of a
                // one-frame sprite wraps to 0.
                const int32_t action = pick(0, 99);
                if (action < 40) {
                    PlaceSpriteAt(sprite, static_cast<int16_t>(sprite->destRect.left + pick(-3, 3)),
                                  static_cast<int16_t>(sprite->destRect.top + pick(-3, 3)));
                } else if (action < 48) {
                    PlaceSpriteAt(sprite, place(), static_cast<int16_t>(pick(-20, kHeight + 5)));
                } else if (action < 54) {
                    SetSpriteShown(sprite, false);
                } else if (action < 62) {
                    SetSpriteShown(sprite, true);
                } else if (action < 66) {
                    SelectSpriteFrame(sprite, pick(0, 1));
                }
            }
            Tick();
            // Checked after each render, because a later one could paint over a wrong pixel.
            ASSERT_EQ(Mismatch(), "") << "frame " << frame;
        }
        // Each seed starts from a new world; the last round leaves a fresh one for the fixture's
        // own TearDown.
        TearDown();
        SetUp();
    }
}

TEST_F(WorldTest, FirstShownSpriteIsCopiedOnceAtItsOwnPlace)
{
    Sprite* sprite = AddBlock(0, 9, 0, 0);
    // Hidden before the refresh, the sprite is absent from the window, so its place at (0, 0)
    // needs no erasing when it is shown elsewhere.
    SetSpriteShown(sprite, false);
    RefreshWorld(world, true);
    SetSpriteShown(sprite, true);
    PlaceSpriteAt(sprite, 51, 40);
    MarkWindow();
    Tick();
    // Its own place widened to whole words; nothing of where it was hidden.
    ExpectCopiedExactly({Rect{40, 50, 49, 60}});
    MarkWindow();
    Tick();
    ExpectCopiedExactly({});
}

TEST_F(WorldTest, HiddenSpriteIsErasedAndCopiedOnceMore)
{
    Sprite* sprite = AddBlock(1, 10, 30, 30);
    RefreshWorld(world, true);
    // The next render still has to deal with the hidden sprite, to put the background back; the
    // one after that must find nothing pending.
    SetSpriteShown(sprite, false);
    MarkWindow();
    Tick();
    ExpectCopiedExactly({Rect{30, 30, 40, 40}});
    EXPECT_EQ(scene::PortPixel(window, kLeft + 35, kTop + 35), Backdrop(35, 35));
    MarkWindow();
    Tick();
    ExpectCopiedExactly({});
}

// The default erase takes a shortcut; an erase procedure put in its place
// must still be called for every erase, with the word-aligned old place.
std::vector<Rect> gErased;
void RecordErase(SpriteFrame* source, SpriteFrame* destination, const Rect* sourceRect, const Rect* destinationRect)
{
    // The copy below is still needed: without it the old image would stay in the work frame.
    gErased.push_back(*destinationRect);
    CopyFrameRect(source, destination, sourceRect, destinationRect);
}

TEST_F(WorldTest, ReplacedEraseProcedureDoesEveryErase)
{
    Sprite* sprite = AddBlock(0, 9, 31, 20);
    RefreshWorld(world, true);
    world->eraseProc = RecordErase;
    gErased.clear();
    PlaceSpriteAt(sprite, 35, 22);
    Tick();
    // One erase, of the old place only: 31 is rounded down to 30, and 31 + 9 = 40 is already even.
    ASSERT_EQ(gErased.size(), 1u);
    EXPECT_EQ(gErased[0].left, 30);
    EXPECT_EQ(gErased[0].right, 40);
    EXPECT_EQ(gErased[0].top, 20);
    EXPECT_EQ(Mismatch(), "");
}

// A small move is copied as the word-aligned union of the old and new places;
// a far one as the two places, not the large union.
TEST_F(WorldTest, MovesAreCopiedAsTheirUnionOrAsTwoPlaces)
{
    struct Case {
        int16_t fromH, fromV, toH, toV;
        std::vector<Rect> copied;
    };
    // In the first case h runs from 21 to 31 and then from 24 to 34, so the union 21 to 34 is
    // widened to 20 to 34, and v covers 20 to 32. In the second the union would be 148 x 108 =
    // 15984 pixels, against 200 for the two places.
    const std::vector<Case> cases = {
        {21, 20, 24, 22, {Rect{20, 20, 32, 34}}},
        {2, 2, 140, 100, {Rect{2, 2, 12, 12}, Rect{100, 140, 110, 150}}},
    };
    for (const Case& c : cases) {
        Sprite* sprite = AddBlock(0, 10, c.fromH, c.fromV);
        RefreshWorld(world, true);
        PlaceSpriteAt(sprite, c.toH, c.toV);
        MarkWindow();
        Tick();
        ExpectCopiedExactly(c.copied);
        // Hidden and rendered, the sprite is out of the way of the next case; it is disposed in
        // TearDown.
        SetSpriteShown(sprite, false);
        Tick();
    }
}

TEST_F(WorldTest, WithScreenCopiesOffTheWindowWaitsForTheNextRender)
{
    Sprite* sprite = AddBlock(2, 8, 10, 10, 0x001F);
    RefreshWorld(world, true);
    scene::AdvanceClock(33);
    ProcessSpriteWorld(world);
    // The flag is cleared between time step and render, so Tick cannot be used here: its time step
    // would turn copying on again.
    world->screenCopyEnabled = 0;
    PlaceSpriteAt(sprite, 100, 80);
    MarkWindow();
    AnimateSpriteWorld(world);
    ExpectCopiedExactly({});
    EXPECT_TRUE(sprite->needsDraw);
    // The next time step turns copies on again: the move reaches the window.
    Tick();
    ExpectCopiedExactly({Rect{10, 10, 18, 18}, Rect{80, 100, 88, 108}});
    EXPECT_EQ(scene::PortPixel(window, kLeft + 104, kTop + 84), 0x001F);
    EXPECT_EQ(scene::PortPixel(window, kLeft + 14, kTop + 14), Backdrop(14, 14));
}

// A still sprite under a moving one is drawn again only where the moving
// sprite's erase and copy reach it.
TEST_F(WorldTest, StillSpriteIsRedrawnOnlyInTheOverlap)
{
    struct Call {
        Rect source;
        Rect destination;
    };
    static std::vector<Call> calls;
    calls.clear();
    Sprite* still = AddBlock(0, 40, 20, 20, 0x7C00);
    // A lambda without captures is used as the draw procedure, which is why the record it writes
    // to is static.
    still->drawProc = [](SpriteFrame* source, SpriteFrame* destination, const Rect* from, const Rect* to) {
        calls.push_back(Call{*from, *to});
        DrawSpriteFramePlain(source, destination, from, to);
    };
    Sprite* mover = AddBlock(1, 10, 31, 30);
    RefreshWorld(world, true);
    // The refresh has drawn the still sprite in full; only calls from the tick should count.
    calls.clear();
    PlaceSpriteAt(mover, 33, 30);
    Tick();
    ASSERT_EQ(calls.size(), 1u);
    // The mover covers h 31 to 41, then 33 to 43, so the union 31 to 43 is widened to 30 to 44.
    // With the still sprite at (20, 20), that area starts at 30 - 20 = 10 in its frame both ways.
    const Rect expected{30, 30, 40, 44};  // the mover's union, widened to words
    EXPECT_EQ(std::vector<int16_t>({calls[0].destination.top, calls[0].destination.left, calls[0].destination.bottom,
                                    calls[0].destination.right}),
              std::vector<int16_t>({expected.top, expected.left, expected.bottom, expected.right}));
    EXPECT_EQ(calls[0].source.left, 10);  // the same place inside the still sprite's frame
    EXPECT_EQ(calls[0].source.top, 10);
    EXPECT_EQ(Mismatch(), "");
}

TEST_F(WorldTest, FrameRateLimitsTicksAndRendering)
{
    struct Case {
        int16_t fps;
        int16_t interval;
    };
    // The interval is 1000 / fps in whole milliseconds, so 2000 gives 0, as do zero and negative
    // rates.
    for (const Case c : {Case{25, 40}, Case{0, 0}, Case{-5, 0}, Case{2000, 0}, Case{1000, 1}}) {
        SetWorldFrameRate(world, c.fps);
        EXPECT_EQ(world->frameInterval, c.interval) << c.fps;
    }

    static std::vector<int16_t> sections;
    sections.clear();
    // Leaving a section records its number negated, so the list shows order and nesting: here
    // three sections follow one another. The hooks are already on during the refresh, so the exact
    // list also says that it reports none.
    SetWorldProfileHooks([](int16_t s) { sections.push_back(s); }, [](int16_t s) { sections.push_back(-s); });
    Sprite* sprite = AddBlock(0, 6, 50, 50);
    SetWorldFrameRate(world, 25);
    RefreshWorld(world, true);
    Tick(40);
    EXPECT_TRUE(world->tickDue);
    EXPECT_EQ(sections, (std::vector<int16_t>{17, -17, 18, -18, 19, -19}));

    sections.clear();
    PlaceSpriteAt(sprite, 70, 50);
    MarkWindow();
    // 39 ms fall short of the 40 ms interval, so the move stays pending. The next 1 ms completes
    // the interval, and that render copies both places.
    Tick(39);
    EXPECT_FALSE(world->tickDue);
    ExpectCopiedExactly({});
    EXPECT_TRUE(sections.empty());
    Tick(1);
    EXPECT_TRUE(world->tickDue);
    ExpectCopiedExactly({Rect{50, 50, 56, 56}, Rect{50, 70, 56, 76}});
    // The hooks are set without naming a world, so they would outlive this one and go on recording
    // in later tests.
    SetWorldProfileHooks(nullptr, nullptr);
}

TEST_F(WorldTest, TimeStepAnimatesFramesAndWrapsTheRange)
{
    Sprite* sprite = Add(0, MakeSprite(6, 6, 3, scene::Solid(), scene::Flat(1)), 0, 0);
    sprite->frameInterval = 100;
    sprite->frameStep = -1;
    // With 0 as the last time the first pass steps at once, from 0 round to 2. After that every
    // second pass of 50 ms reaches the interval of 100.
    sprite->lastFrameTime = 0;
    std::vector<int32_t> shown;
    for (int32_t i = 0; i < 5; ++i) {
        scene::AdvanceClock(50);
        ProcessSpriteWorld(world);
        shown.push_back(sprite->frameIndex);
    }
    // Steps at least 100 ms apart, downwards, from frame 0 round to the last.
    EXPECT_EQ(shown, (std::vector<int32_t>{2, 2, 1, 1, 0}));
    EXPECT_EQ(sprite->currentFrame, sprite->frames[0]);
}

// A move procedure that takes the next sprite of the walk to another layer:
// the walk goes on with the sprite after it, and nothing is stepped twice.
TEST_F(WorldTest, MoveProcedureThatMovesTheNextSpriteKeepsTheWalk)
{
    static std::vector<Sprite*> moved;
    static SpriteLayer* target = nullptr;
    static Sprite* victim = nullptr;
    moved.clear();
    target = layers[1];
    Sprite* a = AddBlock(0, 4, 0, 0);
    victim = AddBlock(0, 4, 10, 0);
    Sprite* c = AddBlock(0, 4, 20, 0);
    Sprite* d = AddBlock(1, 4, 30, 0);
    for (Sprite* s : {a, victim, c, d}) {
        // The victim is moved once, by a, to the end of layer 1 behind d. The walk therefore meets
        // it there, after c and d, and must not step it at its old place.
        s->moveProc = [](Sprite* self) {
            moved.push_back(self);
            if (victim->layer != target && self != victim) {
                RemoveSpriteFromLayer(victim);
                AddSpriteToLayer(target, victim);
            }
        };
    }
    Tick();
    EXPECT_EQ(moved, (std::vector<Sprite*>{a, c, d, victim}));

    // Taking the next sprite out of every layer: the walk still reaches the rest.
    moved.clear();
    a->moveProc = [](Sprite* self) {
        moved.push_back(self);
        // Layer 0 now holds a and c, so c is the one removed, while d and the victim follow in
        // layer 1. Their earlier procedure stays in use and only records, since the victim is
        // already in its target layer.
        if (self->next != nullptr && self->next->layer != nullptr) RemoveSpriteFromLayer(self->next);
    };
    Tick();
    EXPECT_EQ(moved, (std::vector<Sprite*>{a, d, victim}));
}

TEST_F(WorldTest, ScreenFrameFollowsTheWindowPixels)
{
    GrafPort* other = scene::NewPort(kWidth + 40, kHeight + 30);
    uint8_t* original = window->pixMap.baseAddr;
    window->pixMap.baseAddr = other->pixMap.baseAddr;
    // The call takes no world, yet it must find this one's screen frame and leave it locked at the
    // new address.
    RunScreenFrameRefresh();  // what presenting does after a page flip
    EXPECT_EQ(world->screenFrame->baseAddr, other->pixMap.baseAddr);
    EXPECT_TRUE(world->screenFrame->locked);
    // The window needs its own address back before other is disposed, or it would point at
    // released pixels.
    window->pixMap.baseAddr = original;
    RefreshScreenFrame(world);
    EXPECT_EQ(world->screenFrame->baseAddr, original);
    DisposeGWorld(other);
}

TEST_F(WorldTest, DirtyRectanglesAreWidenedToWordsAndDroppedByARefresh)
{
    struct Case {
        Rect in;
        int16_t left;
        int16_t right;
    };
    // Words are two pixels wide: left edges go down to even and right edges up, so 3 to 7 becomes
    // 2 to 8. Negative edges follow the same rule: -3 goes to -4, not towards zero, which would
    // lose a column.
    for (const Case& c :
         {Case{Rect{0, 3, 5, 8}, 2, 8}, Case{Rect{0, 3, 5, 7}, 2, 8}, Case{Rect{0, -3, 5, -1}, -4, 0}}) {
        Rect r = c.in;
        EXPECT_EQ(AddDirtyRect(world, &r), kSpriteNoError);
        EXPECT_EQ(r.left, c.left);
        EXPECT_EQ(r.right, c.right);
    }
    ASSERT_NE(world->pendingRects, nullptr);
    // Rectangles are queued in the order they were added, so the third holds the last case.
    EXPECT_EQ(world->pendingRects->next->next->rect.left, -4);
    RefreshWorld(world, false);
    EXPECT_EQ(world->pendingRects, nullptr);
}

// The hooks run at their places in both renders: after the erase, after
// each layer's sprites, and after the last layer, before the copy.
TEST_F(WorldTest, HooksRunBetweenThePasses)
{
    static std::vector<std::string> events;
    static SpriteLayer* const* layerList = nullptr;
    events.clear();
    layerList = layers;
    const SpriteBlitter drawn = [](SpriteFrame* source, SpriteFrame* destination, const Rect* from, const Rect* to) {
        // The render has to set CurrentSprite before each draw call; the null check further down
        // makes sure that it is cleared again.
        events.push_back(CurrentSprite->layer == layerList[0] ? "draw 0" : "draw 2");
        DrawSpriteFramePlain(source, destination, from, to);
    };
    Sprite* low = AddBlock(0, 6, 5, 5);
    Sprite* high = AddBlock(2, 6, 50, 5);
    low->drawProc = drawn;
    high->drawProc = drawn;
    SetWorldPostEraseProc(world, [](SpriteWorld*) { events.push_back("erased"); });
    SetWorldPostDrawProc(world, [](SpriteWorld*) { events.push_back("drawn"); });
    // The function given here is called by the render once the layer's sprites are drawn.
    SetLayerUserData(layers[0], [](SpriteWorld*) { events.push_back("layer 0"); });
    SetLayerUserData(layers[2], [](SpriteWorld*) { events.push_back("layer 2"); });
    const std::vector<std::string> order = {"erased", "draw 0", "layer 0", "draw 2", "layer 2", "drawn"};

    RefreshWorld(world, true);
    EXPECT_EQ(events, order);
    EXPECT_EQ(CurrentSprite, nullptr);
    events.clear();
    // Both sprites move, so that the tick has a reason to draw each of them and the same order can
    // be expected.
    PlaceSpriteAt(low, 6, 5);
    PlaceSpriteAt(high, 51, 5);
    Tick();
    EXPECT_EQ(events, order);
    EXPECT_EQ(Mismatch(), "");
}

TEST_F(WorldTest, HideAllSpritesHidesEveryShownSprite)
{
    Sprite* a = AddBlock(0, 6, 5, 5);
    Sprite* b = AddBlock(2, 6, 50, 5);
    RefreshWorld(world, true);
    // The two sprites sit on either side of an empty layer, which the walk has to cross. Hiding
    // only sets flags; the tick then has to bring the window back to the bare background.
    HideAllSprites(world);
    for (Sprite* s : {a, b}) {
        EXPECT_FALSE(s->visible);
        EXPECT_TRUE(s->beingHidden);
    }
    Tick();
    EXPECT_EQ(Mismatch(), "");
}

}  // namespace
