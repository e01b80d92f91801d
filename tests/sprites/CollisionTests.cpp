/*
 * Runs sprite collision code in a small world and checks two separate answers: which pairs a walk
 * over two layers hands to a procedure, and whether opaque pixels, a point or a distance really
 * meet. The fixture builds a window, a world and three layers, and its helper places sprites and
 * installs the recording procedure. A walk then appends to a global list, and an optional global
 * reaction may change the layers in the middle of that walk. Both globals outlive a test, so they
 * are reset before each one.
 */
#include "sprites/Collisions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/sprites/SpriteScene.h"

namespace {

using scene::MakeSprite;

// What a collision procedure saw.
struct Report {
    Sprite* a;
    Sprite* b;
    Rect overlap;
};

std::vector<Report> gReports;
// Each test may give the procedure something to do after reporting.
void (*gReaction)(Sprite* a, Sprite* b) = nullptr;

// Copies the rectangle, not its pointer, because the report is read after the walk has ended. The
// report is stored before the reaction runs, so a reaction that takes sprites out of their layers
// cannot lose the pair that triggered it.
void Record(Sprite* a, Sprite* b, Rect* overlap)
{
    gReports.push_back(Report{a, b, *overlap});
    if (gReaction != nullptr) gReaction(a, b);
}

class CollisionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene::StartMemory();
        window = scene::NewPort(200, 150);
        ASSERT_EQ(CreateSpriteWorld(&world, window, nullptr, nullptr, 16), kSpriteNoError);
        // The loop variable is a reference to the pointer, so each new layer lands in the array
        // itself. The array index is the layer number that Add takes.
        for (SpriteLayer*& layer : layers) {
            ASSERT_EQ(CreateSpriteLayer(&layer), kSpriteNoError);
            AddLayerToWorld(world, layer);
        }
        LockSpriteWorld(world);
        // A walk reports nothing while this is 0. It is set once here, and tests that walk
        // repeatedly rely on it staying set.
        world->tickDue = 1;
        gReports.clear();
        // The last case of the procedure test leaves its lambda here, which would otherwise run in
        // a later test.
        gReaction = nullptr;
    }

    // Takes things down from the inside out: sprites leave their layers before they are disposed,
    // then go the layers, the world and the window it was made on.
    void TearDown() override
    {
        for (Sprite*& sprite : sprites) {
            // Sprites added with layer -1, or already removed by a test or a reaction, have no
            // layer to leave.
            if (sprite->layer != nullptr) RemoveSpriteFromLayer(sprite);
            DisposeSprite(&sprite);
        }
        for (SpriteLayer*& layer : layers) DisposeSpriteLayer(&layer);
        DisposeSpriteWorld(&world);
        DisposeGWorld(window);
    }

    // Places the sprite, attaches it to a layer and hands its ownership to the fixture. A negative
    // layer leaves it unattached, which is enough for tests that call the pair and point functions
    // directly. The check is an EXPECT because a gtest ASSERT cannot be used in a function that
    // returns a value.
    Sprite* Add(int32_t layer, Sprite* sprite, int16_t h, int16_t v)
    {
        PlaceSpriteAt(sprite, h, v);
        if (layer >= 0) {
            EXPECT_EQ(AddSpriteToLayer(layers[layer], sprite), kSpriteNoError);
        }
        SetSpriteCollisionProc(sprite, Record);
        sprites.push_back(sprite);
        return sprite;
    }

    GrafPort* window = nullptr;
    SpriteWorld* world = nullptr;
    SpriteLayer* layers[3] = {};
    // Sprites in the order they were added, disposed in TearDown. The procedure test also uses
    // this order as its numbering.
    std::vector<Sprite*> sprites;
};

// Pairs placed side by side: whether the layer walk hands them to the
// procedure (rectangles overlap strictly) and whether their pixels meet.
TEST_F(CollisionTest, PairsAreReportedByRectangleAndDecidedByPixels)
{
    struct Case {
        const char* name;
        scene::Shape shapeA;
        scene::Shape shapeB;
        int16_t bh, bv;  // B's place; A lies at 40, 40
        // The two answers are independent: a block in a ring's hole overlaps A's rectangle, so it
        // is reported, yet shares no opaque pixel with it.
        bool reported;
        bool pixels;
        int16_t sizeA = 20;  // both are squares
        int16_t sizeB = 20;
    };
    const scene::Shape ring = scene::Ring(20, 6);
    const scene::Shape leftHalf = [](int32_t x, int32_t, int32_t) { return x < 10; };
    const scene::Shape rightHalf = [](int32_t x, int32_t, int32_t) { return x >= 10; };
    // With 20-pixel squares A covers columns 40 to 59. B at 60 starts on A's exclusive right edge
    // and is not reported, while B at 59 shares column 59 and is. Two left halves, with B at 55,
    // have opaque columns 40 to 49 and 55 to 64, so their rectangles overlap but their pixels do
    // not.
    const std::vector<Case> cases = {
        {"edges touch", scene::Solid(), scene::Solid(), 60, 40, false, false},
        {"corners touch", scene::Solid(), scene::Solid(), 60, 60, false, false},
        {"one column shared", scene::Solid(), scene::Solid(), 59, 45, true, true},
        {"a block inside a ring's hole", scene::Ring(30, 12), scene::Solid(), 51, 51, true, false, 30, 8},
        {"a block on the ring", scene::Ring(30, 12), scene::Solid(), 40, 51, true, true, 30, 8},
        {"rings crossing", ring, ring, 50, 40, true, true},
        {"B's opaque half clear of A's", leftHalf, leftHalf, 55, 40, true, false},
        {"halves meeting on one column", rightHalf, leftHalf, 49, 40, true, true},
        // The last opaque column of one next to the first of the other.
        {"halves side by side", leftHalf, rightHalf, 40, 40, true, false},
        {"B above and to the left", scene::Solid(), scene::Solid(), 25, 25, true, true},
        {"B hanging off the frame's corner", scene::Solid(), scene::Solid(), -10, -10, true, true, 20, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gReports.clear();
        Sprite* a = Add(0, MakeSprite(c.sizeA, c.sizeA, 1, c.shapeA, scene::Flat(1)), 40, 40);
        Sprite* b = Add(1, MakeSprite(c.sizeB, c.sizeB, 1, c.shapeB, scene::Flat(2)), c.bh, c.bv);
        CollideSpriteLayers(world, layers[0], layers[1]);
        // Fatal on a mismatch, because the lines below index the first report.
        ASSERT_EQ(gReports.size(), c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_EQ(gReports[0].a, a);
            EXPECT_EQ(gReports[0].b, b);
            // The reported rectangle must be the intersection. For "one column shared" its left is
            // 59, from B, and its bottom is 60, from A.
            Rect expected{};
            SectRect(&a->destRect, &b->destRect, &expected);
            EXPECT_EQ(gReports[0].overlap.left, expected.left);
            EXPECT_EQ(gReports[0].overlap.bottom, expected.bottom);
        }
        // Asked for unreported pairs too, and in both orders, since the answer must not depend on
        // which sprite comes first.
        EXPECT_EQ(SpriteIntersects(a, b), c.pixels);
        EXPECT_EQ(SpriteIntersects(b, a), c.pixels);
        // Takes the pair out of the walk for the next case. The sprites stay in the fixture's
        // list, so TearDown still disposes them.
        RemoveSpriteFromLayer(a);
        RemoveSpriteFromLayer(b);
    }
}

// The pixel test against the masks themselves, over every relative place of
// two shapes, including places where one sprite hangs off the work frame's
// edge (negative coordinates) and transparent trailing pixels of rows.
TEST_F(CollisionTest, PixelTestAgreesWithTheMasksEverywhere)
{
    const scene::Shape shapeA = [](int32_t x, int32_t y, int32_t) { return (x * 3 + y * 5) % 7 == 0 || x == y; };
    // Columns 5 to 7 are transparent in each row, and rows 1 and 4 have no opaque pixel at all.
    const scene::Shape shapeB = [](int32_t x, int32_t y, int32_t) { return x < 5 && (y % 3 != 1); };
    constexpr int16_t kWa = 9, kHa = 7, kWb = 8, kHb = 6;
    Sprite* a = Add(-1, MakeSprite(kWa, kHa, 1, shapeA, scene::Flat(1)), -3, -2);
    Sprite* b = Add(-1, MakeSprite(kWb, kHb, 1, shapeB, scene::Flat(2)), 0, 0);
    int32_t wrong = 0;
    std::string first;
    // Runs from one row of clear space above A to one below it: dv goes from -7 to 8 and dh from
    // -9 to 10, which makes 320 places including those where the edges just touch.
    for (int16_t dv = -kHb - 1; dv <= kHa + 1; ++dv) {
        for (int16_t dh = -kWb - 1; dh <= kWa + 1; ++dh) {
            PlaceSpriteAt(b, static_cast<int16_t>(-3 + dh), static_cast<int16_t>(-2 + dv));
            bool expected = false;
            for (int32_t y = 0; y < kHa; ++y) {
                for (int32_t x = 0; x < kWa; ++x) {
                    // Turns a pixel of A into B's own coordinates. With dh = 2, A's column 2 is
                    // B's column 0, and A's columns 0 and 1 lie left of B.
                    const int32_t bx = x - dh;
                    const int32_t by = y - dv;
                    if (bx >= 0 && bx < kWb && by >= 0 && by < kHb && shapeA(x, y, 0) && shapeB(bx, by, 0))
                        expected = true;
                }
            }
            // The counter goes up only on a mismatch, and the text is kept only for the first one,
            // so a broken test gives one message instead of hundreds.
            if (SpriteIntersects(a, b) != expected && wrong++ == 0) {
                first = std::to_string(dh) + "," + std::to_string(dv);
            }
        }
    }
    EXPECT_EQ(wrong, 0) << "first at " << first;
}

TEST_F(CollisionTest, PointTestFollowsTheMaskAndStopsAtTheEdges)
{
    // Opaque on the left, transparent on the right: the rows end with
    // transparent pixels that have no tokens.
    const scene::Shape shape = [](int32_t x, int32_t y, int32_t) { return x < 4 + y % 2 && x != 1; };
    Sprite* sprite = Add(-1, MakeSprite(8, 5, 1, shape, scene::Flat(3)), 10, 20);
    // The sprite covers columns 10 to 17 and rows 20 to 24, so the loops reach two pixels beyond
    // each side.
    for (int16_t v = 18; v <= 26; ++v) {
        for (int16_t h = 8; h <= 19; ++h) {
            const int32_t x = h - 10;
            const int32_t y = v - 20;
            const bool expected = x >= 0 && x < 8 && y >= 0 && y < 5 && shape(x, y, 0);
            // A Point holds its vertical coordinate first.
            EXPECT_EQ(SpriteHitsPoint(sprite, Point{v, h}), expected) << h << "," << v;
        }
    }
}

TEST_F(CollisionTest, RadiusTreatsSpritesAsSquaresOfTheirWidth)
{
    struct Case {
        int16_t bh, bv;
        bool within;
    };
    Sprite* a = Add(-1, MakeSprite(20, 20, 1, scene::Solid(), scene::Flat(1)), 100, 100);
    Sprite* b = Add(-1, MakeSprite(20, 20, 1, scene::Solid(), scene::Flat(1)), 0, 0);
    // The expected answers fit a straight-line distance below 20, the common width. At 114,114 the
    // squared distance is 14*14*2 = 392, under 400, and at 115,115 it is 450, although the two
    // squares still overlap there.
    for (const Case c : {Case{119, 100, true}, Case{120, 100, false}, Case{100, 81, true}, Case{100, 80, false},
                         Case{114, 114, true}, Case{115, 115, false}}) {
        PlaceSpriteAt(b, c.bh, c.bv);
        EXPECT_EQ(SpritesWithinRadius(a, b), c.within) << c.bh << "," << c.bv;
    }
    // Rect fields run top, left, bottom, right. A ends at the exclusive column 120, so a rectangle
    // starting there only touches it, while one starting at 119 shares a column.
    const Rect touching{100, 120, 110, 130};
    const Rect across{100, 119, 110, 130};
    EXPECT_FALSE(SpriteRectsTouch(a, &touching));
    EXPECT_TRUE(SpriteRectsTouch(a, &across));
}

TEST_F(CollisionTest, WalkSkipsHiddenExemptAndSelfAndWaitsForATick)
{
    Sprite* a = Add(0, MakeSprite(10, 10, 1, scene::Solid(), scene::Flat(1)), 0, 0);
    // All three sprites of layer 1 overlap A, so a missing report can only come from the flag set
    // on that sprite, not from its place.
    Sprite* hidden = Add(1, MakeSprite(10, 10, 1, scene::Solid(), scene::Flat(1)), 5, 0);
    Sprite* exempt = Add(1, MakeSprite(10, 10, 1, scene::Solid(), scene::Flat(1)), 0, 5);
    Sprite* hit = Add(1, MakeSprite(10, 10, 1, scene::Solid(), scene::Flat(1)), 5, 5);
    SetSpriteShown(hidden, false);
    exempt->collisionExempt = 1;
    CollideSpriteLayers(world, layers[0], layers[1]);
    ASSERT_EQ(gReports.size(), 1u);
    EXPECT_EQ(gReports[0].b, hit);

    // A layer against itself never pairs a sprite with itself.
    gReports.clear();
    CollideSpriteLayers(world, layers[0], layers[0]);
    EXPECT_TRUE(gReports.empty());

    gReports.clear();
    world->tickDue = 0;
    // The same layers gave one report above, so the silence here is due to the tick flag alone.
    CollideSpriteLayers(world, layers[0], layers[1]);
    EXPECT_TRUE(gReports.empty());
    (void)a;
}

// Procedures that take sprites out of their layers while the walk runs.
TEST_F(CollisionTest, ProceduresMayRemoveOrMoveThePairsSprites)
{
    struct Case {
        const char* name;
        void (*reaction)(Sprite* a, Sprite* b);
        std::vector<std::pair<int, int>> pairs;  // indexes: A0 A1 in layer 0, B0 B1 B2 in layer 1
    };
    // Static so that the lambdas can reach them without a capture; a capturing lambda would not
    // convert to the plain function pointer in Case.
    static std::vector<Sprite*> all;
    static SpriteLayer* otherLayer = nullptr;
    // The expected pairs fix how the walk recovers. When A0 leaves after meeting B0, its remaining
    // partners are skipped and A1 goes on. When B1 is removed during the pair A0, B0, the walk
    // must continue with B2, and must not follow B1 into the layer it was moved to.
    const std::vector<Case> cases = {
        {"nothing changes", nullptr, {{0, 2}, {0, 3}, {0, 4}, {1, 2}, {1, 3}, {1, 4}}},
        {"A leaves its layer", [](Sprite* a, Sprite*) { RemoveSpriteFromLayer(a); }, {{0, 2}, {1, 2}}},
        {"B leaves its layer", [](Sprite*, Sprite* b) { RemoveSpriteFromLayer(b); }, {{0, 2}, {0, 3}, {0, 4}}},
        {"the next B leaves",
         [](Sprite*, Sprite* b) {
             if (b->next != nullptr) RemoveSpriteFromLayer(b->next);
         },
         {{0, 2}, {0, 4}, {1, 2}}},
        {"the next B moves to another layer",
         [](Sprite*, Sprite* b) {
             if (b == all[2]) {
                 RemoveSpriteFromLayer(all[3]);
                 AddSpriteToLayer(otherLayer, all[3]);
             }
         },
         {{0, 2}, {0, 4}, {1, 2}, {1, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reactions leave sprites in various layers or in none, so each case starts with five new
        // ones. The list is cleared as well, which restarts the numbering at 0 and keeps TearDown
        // from disposing the old ones again.
        for (Sprite*& sprite : sprites) {
            if (sprite->layer != nullptr) RemoveSpriteFromLayer(sprite);
            DisposeSprite(&sprite);
        }
        sprites.clear();
        // The sprites share one place, so each A overlaps each B and only the reaction decides
        // which pairs are missing.
        for (int32_t i = 0; i < 5; ++i) Add(i < 2 ? 0 : 1, MakeSprite(10, 10, 1, scene::Solid(), scene::Flat(1)), 0, 0);
        all = sprites;
        otherLayer = layers[2];
        gReports.clear();
        gReaction = c.reaction;
        CollideSpriteLayers(world, layers[0], layers[1]);
        std::vector<std::pair<int, int>> pairs;
        for (const Report& r : gReports) {
            const auto index = [](Sprite* s) {
                // A sprite that is not in the list would give 5, which matches no expected pair.
                return static_cast<int>(std::find(all.begin(), all.end(), s) - all.begin());
            };
            pairs.emplace_back(index(r.a), index(r.b));
        }
        EXPECT_EQ(pairs, c.pairs);
    }
}

}  // namespace
