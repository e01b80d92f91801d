#include "sprites/Particles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/sprites/SpriteScene.h"

namespace particles {

constexpr uint16_t kSpark = 0x7FFF;

uint16_t Backdrop(int32_t h, int32_t v) { return static_cast<uint16_t>((h * 11 + v * 7) & 0x3DEF); }

// Fixed point with 8 fraction bits.
int32_t Fixed(int32_t pixels) { return pixels * 256; }

class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene::StartMemory();
        window = scene::NewPort(80, 60);
        ASSERT_EQ(CreateSpriteWorld(&world, window, nullptr, nullptr, 16), kSpriteNoError);
        scene::FillPort(world->backFrame->port, Backdrop);
        scene::FillPort(world->workFrame->port, Backdrop);
        LockSpriteWorld(world);
        ASSERT_EQ(CreateParticlePool(8, 0), kSpriteNoError);
    }

    void TearDown() override
    {
        DisposeParticlePool();
        DisposeSpriteWorld(&world);
        DisposeGWorld(window);
    }

    // One rendered tick as the game runs it: erase after the world's erase
    // pass, draw after its draw pass, then show and advance.
    void RenderTick()
    {
        EraseParticles(world);
        DrawParticles(world);
        UpdateParticlesOnScreen(world);
    }

    uint16_t Work(int32_t h, int32_t v) { return scene::Pixel(world->workFrame, h, v); }

    // The pool's counts agree with its slots.
    void ExpectConsistent()
    {
        int32_t live = 0;
        int32_t highest = 0;
        for (int32_t i = 0; i < 8; ++i) {
            if (ParticleSlot(i)->life > 0) {
                ++live;
                highest = i;
            }
        }
        EXPECT_EQ(LiveParticleCount(), live);
        EXPECT_GE(HighestParticleSlot(), highest);
    }

    GrafPort* window = nullptr;
    SpriteWorld* world = nullptr;
};

TEST_F(ParticleTest, ASparkShinesThenFadesOverItsLife)
{
    EmitParticle(kSpark, Fixed(20), Fixed(30), 0, 0, 32, 40);
    std::vector<int32_t> levels;
    for (int32_t tick = 0; tick < 41; ++tick) {
        EraseParticles(world);
        EXPECT_EQ(Work(20, 30), Backdrop(20, 30)) << tick;
        DrawParticles(world);
        const uint16_t shown = Work(20, 30);
        int32_t level = 0;
        for (int32_t l = 1; l <= 32 && shown != Backdrop(20, 30); ++l) {
            if (BlendPixel555(Backdrop(20, 30), kSpark, l) == shown) level = l;
        }
        if (shown == kSpark) level = 32;  // the plain colour, as level 32 gives it
        levels.push_back(level);
        UpdateParticlesOnScreen(world);
        EXPECT_EQ(scene::PortPixel(window, 20, 30), shown);
    }
    // 8 ticks plain (life 40..33), then levels 32..2, then nothing.
    std::vector<int32_t> expected(9, 32);
    for (int32_t l = 31; l >= 2; --l) expected.push_back(l);
    expected.push_back(0);
    expected.push_back(0);
    EXPECT_EQ(levels, expected);
    EXPECT_EQ(LiveParticleCount(), 0);
}

TEST_F(ParticleTest, SparksMoveAndFallWithGravity)
{
    DisposeParticlePool();
    ASSERT_EQ(CreateParticlePool(4, 256), kSpriteNoError);
    EmitParticle(kSpark, Fixed(10), Fixed(5), Fixed(2), 0, 32, 100);
    std::vector<int32_t> hs;
    std::vector<int32_t> vs;
    for (int32_t tick = 0; tick < 5; ++tick) {
        hs.push_back(ParticleSlot(0)->x >> 8);
        vs.push_back(ParticleSlot(0)->y >> 8);
        AdvanceParticles();
    }
    EXPECT_EQ(hs, (std::vector<int32_t>{10, 12, 14, 16, 18}));
    EXPECT_EQ(vs, (std::vector<int32_t>{5, 5, 6, 8, 11}));

    // The view offset moves where a spark is drawn, not where it is.
    SetParticleViewOffset(5, 3);
    RenderTick();
    EXPECT_EQ(ParticleSlot(0)->drawnH, 20 - 5);
    EXPECT_EQ(ParticleSlot(0)->drawnV, 15 - 3);
    SetParticleViewOffset(0, 0);
}

TEST_F(ParticleTest, EdgesAndShortLivesAreNotDrawn)
{
    EmitParticle(kSpark, Fixed(0), Fixed(20), 0, 0, 32, 50);   // on the left column
    EmitParticle(kSpark, Fixed(30), Fixed(0), 0, 0, 32, 50);   // on the top row
    EmitParticle(kSpark, Fixed(79), Fixed(20), 0, 0, 32, 50);  // on the last column
    EmitParticle(kSpark, Fixed(40), Fixed(40), 0, 0, 32, 1);   // dies at the next advance
    RenderTick();
    EXPECT_EQ(Work(0, 20), Backdrop(0, 20));
    EXPECT_EQ(Work(30, 0), Backdrop(30, 0));
    EXPECT_EQ(Work(79, 20), kSpark);
    EXPECT_EQ(Work(40, 40), Backdrop(40, 40));
    EXPECT_EQ(LiveParticleCount(), 3);
    EXPECT_EQ(ParticleSlot(3)->life, 0);
    ExpectConsistent();
}

TEST_F(ParticleTest, AFullPoolTakesNoMoreAndReusesFreedSlotsFirst)
{
    for (int16_t i = 0; i < 9; ++i) EmitParticle(kSpark, Fixed(i), 0, 0, 0, 32, static_cast<int16_t>(i + 1));
    EXPECT_EQ(LiveParticleCount(), 8);
    EXPECT_EQ(HighestParticleSlot(), 7);
    AdvanceParticles();  // the spark of life 1 in slot 0 dies
    AdvanceParticles();  // and the one in slot 1
    EXPECT_EQ(LiveParticleCount(), 6);
    EmitParticle(kSpark, Fixed(50), 0, 0, 0, 32, 10);
    EXPECT_EQ(ParticleSlot(0)->life, 10);
    EXPECT_EQ(ParticleSlot(0)->x, Fixed(50));
    // A spark born dead would hold its slot for ever.
    EmitParticle(kSpark, Fixed(60), 0, 0, 0, 32, 0);
    EmitParticle(kSpark, Fixed(60), 0, 0, 0, 32, -3);
    EXPECT_EQ(ParticleSlot(1)->life, 0);
    ExpectConsistent();
    for (int32_t i = 0; i < 10; ++i) AdvanceParticles();
    EXPECT_EQ(LiveParticleCount(), 0);
    EXPECT_EQ(HighestParticleSlot(), 0);
}

// Clearing with keep-fading lets every particle live one tick more: it is
// still erased and advanced, then frees its slot; the counts never go wrong.
TEST_F(ParticleTest, ClearingWithFadeFreesEverySlotAtTheNextAdvance)
{
    for (int32_t i = 0; i < 5; ++i) EmitParticle(kSpark, Fixed(10 + 5 * i), Fixed(10), 0, 0, 32, 50);
    RenderTick();
    EXPECT_EQ(scene::PortPixel(window, 30, 10), kSpark);

    ClearParticles(true);
    EXPECT_EQ(LiveParticleCount(), 5);
    ExpectConsistent();
    // The game's clearing step: erase under the sparks and show it.
    EraseParticles(world);
    DrawParticles(world);
    UpdateParticlesOnScreen(world);
    EXPECT_EQ(scene::PortPixel(window, 30, 10), Backdrop(30, 10));
    EXPECT_EQ(LiveParticleCount(), 0);
    EXPECT_EQ(HighestParticleSlot(), 0);
    ExpectConsistent();
    for (int32_t i = 0; i < 8; ++i) EXPECT_LE(ParticleSlot(i)->life, 0) << i;

    // Fresh sparks start again from the first slot, counted once each.
    EmitParticle(kSpark, Fixed(5), Fixed(5), 0, 0, 32, 3);
    EmitParticle(kSpark, Fixed(6), Fixed(5), 0, 0, 32, 3);
    EXPECT_EQ(LiveParticleCount(), 2);
    for (int32_t i = 0; i < 3; ++i) AdvanceParticles();
    EXPECT_EQ(LiveParticleCount(), 0);
    ExpectConsistent();

    // Clearing without fade empties the pool at once.
    EmitParticle(kSpark, Fixed(5), Fixed(5), 0, 0, 32, 3);
    ClearParticles(false);
    EXPECT_EQ(LiveParticleCount(), 0);
    ExpectConsistent();
}

TEST_F(ParticleTest, NothingReachesTheWindowWhileCopiesAreOff)
{
    EmitParticle(kSpark, Fixed(30), Fixed(30), 0, 0, 32, 50);
    world->screenCopyEnabled = 0;
    RenderTick();
    EXPECT_EQ(Work(30, 30), kSpark);
    EXPECT_NE(scene::PortPixel(window, 30, 30), kSpark);
    world->screenCopyEnabled = 1;
    RenderTick();
    EXPECT_EQ(scene::PortPixel(window, 30, 30), kSpark);
}

TEST(ParticlePoolTest, PoolIsUnusedUntilCreated)
{
    scene::StartMemory();
    EmitParticle(kSpark, 0, 0, 0, 0, 32, 10);
    AdvanceParticles();
    EXPECT_EQ(LiveParticleCount(), 0);
    EXPECT_EQ(ParticleSlot(0), nullptr);
}

}  // namespace particles
