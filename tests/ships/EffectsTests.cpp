// Explosions, smoke, debris and pods on the sample universe's flight: which
// entries are taken, how long each effect shows and what it looks like.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/data/GameSounds.h"
#include "game/data/ShipObject.h"
#include "game/data/SpriteTables.h"
#include "game/player/SoundPlay.h"
#include "game/ships/Effects.h"
#include "sprites/Particles.h"
#include "sprites/Sprite.h"
#include "tests/ships/FlightFixture.h"
#include "tests/sound/SoundTestSamples.h"

#include "platform/Forbidden.h"

namespace {

// The slot of ExplosionSounds that SetUp fills with the hand-made sample; each explosion row
// points at it until a test case changes the row.
constexpr int16_t kSoundIndex = 3;
// Differs from rows 0 and 1, which the cluster blasts use, so a test can tell the main explosion
// from its blasts by kind alone.
constexpr int16_t kExplosionRow = 5;

// Every explosion row draws graphic 0 (loaded by the sample universe) and
// plays one hand-made sound through a mixer without a device.
class EffectsTest : public FlightTest {
protected:
    void SetUp() override
    {
        FlightTest::SetUp();
        ASSERT_NE(ExplosionGraphics[0], nullptr);
        // With a single frame, the test of the frame sequence could not tell a moving explosion
        // from one that stands still.
        ASSERT_GT(ExplosionGraphics[0]->frameCount, 1);
        ASSERT_EQ(Sound_OpenWithoutDevice(8, 22050u << 16), 0);
        sample_ = MakeTestSample(std::vector<uint8_t>(4096, 3), 11025);
        // Kept before the slot is overwritten, because the table is global and TearDown has to put
        // the old pointer back.
        savedSound_ = ExplosionSounds[kSoundIndex];
        ExplosionSounds[kSoundIndex] = sample_;
        EffectsVolume = 256;
        // The zero is the graphic and 0.25 the advance per drawing step, so one frame lasts 1 /
        // 0.25 = 4 steps. The expected step counts in the tests below rest on this value.
        for (int row = 0; row < kExplosionTypeCount; ++row)
            ExplosionTypes[row] = ExplosionType{1, 0, kSoundIndex, 0.25f};
        FreeAll();
    }
    void TearDown() override
    {
        // The mixer closes before the sample is disposed, since a voice may still be reading from
        // it.
        Sound_Close();
        ExplosionSounds[kSoundIndex] = savedSound_;
        Platform_DisposePtr(sample_);
        // The hold flags and DisplayOnlyPass are globals. A flag left set would end the effects of
        // the next test on their first drawing pass.
        for (bool& hold : HoldFlags) hold = false;
        DisplayOnlyPass = false;
        FlightTest::TearDown();
    }

    // Marks the entries of all three pools as free through the field that each pool uses for it: a
    // negative framePosition for explosions and smoke, a negative life for pods. Sprites are not
    // touched, so one that was visible stays so until the next drawing pass.
    static void FreeAll()
    {
        for (int i = 0; i < kExplosionEntries; ++i) Explosions[i].framePosition = -1.0f;
        for (int i = 0; i < kSmokeEntries; ++i) SmokeEntries[i].framePosition = -1.0f;
        for (int i = 0; i < kPodEntries; ++i) Pods[i].life = -1.0f;
    }
    // Counts delayed explosions too: a waiting entry already has framePosition 0, and only a
    // negative value means free.
    static int TakenExplosions()
    {
        int taken = 0;
        for (int i = 0; i < kExplosionEntries; ++i) taken += Explosions[i].framePosition >= 0.0f ? 1 : 0;
        return taken;
    }
    // Looks for voices playing this very sample, so another sound in the mixer would not count.
    bool SoundPlays() const { return Sound_CountPlaying(sample_) > 0; }

    SoundSample* sample_ = nullptr;
    SoundSample* savedSound_ = nullptr;
};

// Kinds 0 to 63 name a row directly, and adding 1000 asks for a cluster around that row, so 1063
// is the last cluster and 1064 is refused. Kinds in the gap, such as 64 and 999, take no entry and
// make no sound.
TEST_F(EffectsTest, ExplosionKindsAndSizesTakeEntriesAndSound)
{
    const struct {
        const char* what;
        int16_t kind, size;
        bool sound;
        int16_t rowSound;
        // The total includes the main explosion. The cluster sizes used in these tests fit size /
        // 25 inner and 4 * size / 25 outer blasts, rounded down: 24 gives 0 + 3 + 1 = 4 and 100
        // gives 4 + 16 + 1 = 21.
        int entries;
        bool plays;
    } cases[] = {
        {"one explosion", kExplosionRow, 0, true, kSoundIndex, 1, true},
        {"a single one ignores the size", 63, 100, true, kSoundIndex, 1, true},
        {"kind 64", 64, 0, true, kSoundIndex, 0, false},
        {"kind 999", 999, 100, true, kSoundIndex, 0, false},
        {"kind 1064", 1064, 100, true, kSoundIndex, 0, false},
        {"a negative kind", -1, 0, true, kSoundIndex, 0, false},
        {"a cluster of size 0", 1000 + kExplosionRow, 0, true, kSoundIndex, 1, true},
        {"a cluster of size 24: three outer blasts", 1063, 24, true, kSoundIndex, 4, true},
        {"a cluster of size 100: 4 inner, 16 outer", 1000 + kExplosionRow, 100, true, kSoundIndex, 21, true},
        {"without sound", kExplosionRow, 0, false, kSoundIndex, 1, false},
        {"a row without sound", kExplosionRow, 0, true, -1, 1, false},
        {"a row's sound past the table", kExplosionRow, 0, true, kExplosionSoundCount, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreeAll();
        // A voice left over from the case before would still be counted and would spoil the cases
        // that expect silence.
        Sound_Stop(kSoundAllVoices);
        // All rows get the sound under test, because the cases use different main rows and the
        // cluster blasts use rows of their own.
        for (int row = 0; row < kExplosionTypeCount; ++row) ExplosionTypes[row].sound = c.rowSound;
        CreateExplosion(Ships[0].x, Ships[0].y, c.kind, c.size, c.sound);
        EXPECT_EQ(TakenExplosions(), c.entries);
        EXPECT_EQ(SoundPlays(), c.plays);
    }
}

// Entries go first-free: with three left, the cluster's first blasts take
// them and its main explosion is dropped, but it is still heard.
TEST_F(EffectsTest, FullPoolDropsTheMainExplosionButStillSounds)
{
    // Framing position 0 is enough to make an entry count as taken; the last three stay free.
    for (int i = 0; i < kExplosionEntries - 3; ++i) Explosions[i].framePosition = 0.0f;
    CreateExplosion(0.0f, 0.0f, 1000 + kExplosionRow, 100, true);
    EXPECT_EQ(TakenExplosions(), kExplosionEntries);
    // Size 100 asks for four inner blasts of row 1 before anything else. Three of them fill the
    // pool, so the fourth, the outer blasts and the main explosion find no entry.
    for (int i = kExplosionEntries - 3; i < kExplosionEntries; ++i) EXPECT_EQ(Explosions[i].kind, 1) << "entry " << i;
    EXPECT_TRUE(SoundPlays());

    // Silences the cluster's sound first, so that the last check can only be met by the plain
    // explosion, which finds no free entry at all.
    Sound_Stop(kSoundAllVoices);
    CreateExplosion(0.0f, 0.0f, kExplosionRow, 0, true);
    EXPECT_EQ(TakenExplosions(), kExplosionEntries);
    EXPECT_TRUE(SoundPlays());
}

TEST_F(EffectsTest, RowWithoutALoadedGraphicShowsNothing)
{
    int16_t unloaded = -1;
    // Searches from the top of the table and stops at the first empty slot, which gives a graphic
    // number that is in range but has nothing loaded.
    for (int16_t g = kExplosionGraphicCount - 1; g >= 0 && unloaded < 0; --g)
        if (ExplosionGraphics[g] == nullptr) unloaded = g;
    ASSERT_GE(unloaded, 0) << "the sample universe loads every explosion graphic";
    // Covers a number below the table, the first one past it, one far past it, and one inside it
    // whose pointer is null.
    for (const int16_t graphic : {int16_t{-1}, int16_t{kExplosionGraphicCount}, int16_t{1000}, unloaded}) {
        SCOPED_TRACE(graphic);
        FreeAll();
        ExplosionTypes[kExplosionRow].graphic = graphic;
        CreateExplosion(0.0f, 0.0f, kExplosionRow, 0, true);
        // Adding the effect directly must refuse the graphic as well, not just the call through
        // CreateExplosion.
        AddExplosionEffect(0.0f, 0.0f, -1, kExplosionRow, 0);
        EXPECT_EQ(TakenExplosions(), 0);
        DrawExplosions();
        EXPECT_EQ(Explosions[0].sprite->visible, 0);
    }
}

// Inner blasts of row 1 within a quarter of the size, delayed 4..11, then
// outer blasts of row 0 within half of it, delayed 8..23; each blast draws
// x, y, delay in that order; the main explosion comes last, undelayed.
TEST_F(EffectsTest, ClusterBlastsDrawXThenYThenDelay)
{
    constexpr float x = 1000.0f, y = -2000.0f;
    RandomSeed = 777;
    // Size 50 yields 2 inner and 8 outer blasts. The sound is off, as this test is about places
    // and delays.
    CreateExplosion(x, y, 1000 + kExplosionRow, 50, false);

    // Going back to the same seed lets the test replay the draws that CreateExplosion just made
    // and compute each expected value from them.
    RandomSeed = 777;
    int entry = 0;
    // Draws x, y and delay in separate statements, because C++ does not fix the order of calls
    // within one expression and the replay depends on that order. With range 25 and offset 12.5, x
    // lies between 1000 - 12.5 = 987.5 and 1000 + 24 - 12.5 = 1011.5.
    const auto expectBlast = [&](int16_t row, int16_t range, float offset, int16_t delayBase, int16_t delayRange) {
        const float bx = x + RandomInt(range) - offset;
        const float by = y + RandomInt(range) - offset;
        const float delay = delayBase + RandomInt(delayRange);
        const EffectEntry& e = Explosions[entry++];
        EXPECT_EQ(e.kind, row);
        // Exact comparison works here: the coordinates are small multiples of one half, which a
        // float holds without rounding.
        EXPECT_EQ(e.x, bx);
        EXPECT_EQ(e.y, by);
        EXPECT_EQ(e.delay, delay);
        EXPECT_EQ(e.framePosition, 0.0f);
    };
    for (int i = 0; i < 2; ++i) expectBlast(1, 25, 12.5f, 4, 8);
    for (int i = 0; i < 8; ++i) expectBlast(0, 50, 25.0f, 8, 16);
    // After ten blasts, entry is 10, the slot where the main explosion must be.
    EXPECT_EQ(Explosions[entry].kind, kExplosionRow);
    EXPECT_EQ(Explosions[entry].x, x);
    EXPECT_EQ(Explosions[entry].delay, 0.0f);
    EXPECT_EQ(TakenExplosions(), 11);
}

// Advance 0.25: a delay of 2 hides the explosion for 8 steps, then each frame
// shows for 4 steps, additively and centred on its point; a pass with
// DisplayOnlyPass draws without advancing.
TEST_F(EffectsTest, ExplosionWaitsRunsItsFramesAndEnds)
{
    const int32_t frames = ExplosionGraphics[0]->frameCount;
    // The view follows the player's ship, so an explosion at 530, 480 is drawn 30 to the right of
    // and 20 above the view centre. The position checks below use these offsets.
    Ships[0].x = 500.0f;
    Ships[0].y = 500.0f;
    AddExplosionEffect(530.0f, 480.0f, -1, kExplosionRow, 2);
    const EffectEntry& e = Explosions[0];
    Sprite* sprite = e.sprite;

    int hidden = 0;
    // The limit of 100 keeps the test from hanging if the delay stops counting down. Each pass
    // takes 0.25 off the delay, so 2 / 0.25 = 8 passes are hidden, including the one that brings
    // it to zero.
    while (e.delay > 0.0f && hidden < 100) {
        DrawExplosions();
        EXPECT_EQ(sprite->visible, 0);
        ++hidden;
    }
    EXPECT_EQ(hidden, 8);

    std::vector<int32_t> shown;
    while (e.framePosition >= 0.0f && shown.size() < 200) {
        // Five passes have moved the position to 5 * 0.25 = 1.25. The extra pass must leave it
        // there; an advance would make it 1.5 and would also shorten the run counted below.
        if (shown.size() == 5) {
            DisplayOnlyPass = true;
            DrawExplosions();
            DisplayOnlyPass = false;
            EXPECT_EQ(e.framePosition, 1.25f);
        }
        // The frame is drawn before the position moves on. The pass that shows the last frame
        // therefore also frees the entry, which ends the loop while the sprite is still visible.
        DrawExplosions();
        ASSERT_NE(sprite->visible, 0);
        shown.push_back(sprite->frameIndex);
        EXPECT_EQ(sprite->blendLevel, 32);
        EXPECT_EQ(sprite->redLevel, 32);
        // The halves are whole-number divisions, so an odd width of 15 is shifted by 7.
        const int16_t width = RectWidth(sprite->destRect), height = RectHeight(sprite->destRect);
        EXPECT_EQ(sprite->destRect.left, 30 + ViewCenter.h - width / 2);
        EXPECT_EQ(sprite->destRect.top, -20 + ViewCenter.v - height / 2);
    }
    ASSERT_EQ(static_cast<int32_t>(shown.size()), frames * 4);
    // Passes 0 to 3 show frame 0, passes 4 to 7 frame 1, and so on.
    for (size_t pass = 0; pass < shown.size(); ++pass) EXPECT_EQ(shown[pass], static_cast<int32_t>(pass / 4));
    // One more pass is needed to hide the sprite, since the entry was freed while its last frame
    // was on screen.
    DrawExplosions();
    EXPECT_EQ(sprite->visible, 0);
    EXPECT_EQ(e.framePosition, -1.0f);
}

// HoldFlags[2] ends running explosions on the next pass: the sprite is hidden and the entry freed
// at once, whatever frame it had reached. The explosion is first shown to be visible, so the later
// check proves a change.
TEST_F(EffectsTest, HoldFlagEndsExplosions)
{
    AddExplosionEffect(Ships[0].x, Ships[0].y, -1, kExplosionRow, 0);
    DrawExplosions();
    ASSERT_NE(Explosions[0].sprite->visible, 0);
    HoldFlags[2] = true;
    DrawExplosions();
    EXPECT_EQ(Explosions[0].sprite->visible, 0);
    EXPECT_EQ(Explosions[0].framePosition, -1.0f);
}

// The smoke pool borrows an explosion entry's sprite and graphic 0 as its
// master when the sample universe has no smoke graphic of its own.
class SmokeTest : public EffectsTest {
protected:
    void SetUp() override
    {
        // The base SetUp comes first: it provides the explosion graphic and sprites borrowed
        // below, and it frees the smoke entries.
        EffectsTest::SetUp();
        savedGraphic_ = SmokeGraphics[0];
        savedSprite_ = SmokeEntries[0].sprite;
        if (SmokeEntries[0].sprite == nullptr) {
            SmokeGraphics[0] = ExplosionGraphics[0];
            // Takes the last explosion entry's sprite, the one reached last when explosions take
            // the first free entry. The sprite is shared, not copied.
            SmokeEntries[0].sprite = Explosions[kExplosionEntries - 1].sprite;
        }
        ASSERT_NE(SmokeGraphics[0], nullptr);
    }
    void TearDown() override
    {
        // The borrowed pointers are taken out before the base TearDown runs, so it finds the smoke
        // pool as it was.
        SmokeGraphics[0] = savedGraphic_;
        SmokeEntries[0].sprite = savedSprite_;
        Prefs.effectsOff = 0;
        EffectsTest::TearDown();
    }
    Sprite* savedGraphic_ = nullptr;
    Sprite* savedSprite_ = nullptr;
};

// Kinds 1 and 3 rise and fall over three frames, the others run through
// eight; kinds 2 and 3 at half speed. The entry is free on the step its
// sequence ends.
TEST_F(SmokeTest, SmokeKindsRunTheirSequences)
{
    // At normal speed eight frames take 32 steps, or 4 each; kind 2 needs 64, or 8 each. Kind 7 is
    // not among the special kinds and must behave like kind 0.
    const struct {
        int16_t kind;
        int steps;
        std::vector<int32_t> frames;  // runs of one frame merged
    } cases[] = {
        {1, 24, {0, 1, 2, 1, 0}},          {3, 48, {0, 1, 2, 1, 0}},          {2, 64, {0, 1, 2, 3, 4, 5, 6, 7}},
        {0, 32, {0, 1, 2, 3, 4, 5, 6, 7}}, {7, 32, {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        FreeAll();
        AddSmokeEffect(Ships[0].x, Ships[0].y, c.kind, 0);
        const EffectEntry& e = SmokeEntries[0];
        ASSERT_EQ(e.framePosition, 0.0f);
        Sprite* sprite = e.sprite;
        std::vector<int32_t> frames;
        int steps = 0;
        while (e.framePosition >= 0.0f && steps < 200) {
            DrawSparks();
            ++steps;
            // The pass that ends the sequence hides the sprite in the same step. It counts as a
            // step but shows no frame, and unlike an explosion the smoke needs no further pass to
            // vanish.
            if (sprite->visible == 0) continue;
            EXPECT_EQ(sprite->blendLevel, 32);
            // Stores a frame only when it differs from the one before, so the rise and fall stays
            // visible as 0, 1, 2, 1, 0.
            if (frames.empty() || frames.back() != sprite->frameIndex) frames.push_back(sprite->frameIndex);
        }
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(sprite->visible, 0);
    }
}

TEST_F(SmokeTest, NoSmokeWithEffectsOffOrWithoutItsGraphic)
{
    const struct {
        const char* what;
        bool effectsOff;
        int16_t graphic;
        bool made;
    } cases[] = {
        {"the graphic", false, 0, true},
        {"effects off", true, 0, false},
        {"a graphic past the table", false, kSmokeGraphicCount, false},
        {"a negative graphic", false, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreeAll();
        Prefs.effectsOff = c.effectsOff ? 1 : 0;
        AddSmokeEffect(0.0f, 0.0f, 1, c.graphic);
        // After FreeAll the first free entry is 0, so this one entry tells whether smoke was made.
        EXPECT_EQ(SmokeEntries[0].framePosition >= 0.0f, c.made);
    }
}

// DrawSparks handles smoke and particles together, and HoldFlags[4] clears both in a single pass.
// The debris has a life of 50, so it could not have died of age by then.
TEST_F(SmokeTest, HoldFlagEndsSmokeAndParticles)
{
    AddSmokeEffect(Ships[0].x, Ships[0].y, 1, 0);
    SpawnDebris(0, 0, 1.0f, 0, 50, 50, 0x7FFF, 32, 10, 0);
    ASSERT_GT(LiveParticleCount(), 0);
    HoldFlags[4] = true;
    DrawSparks();
    EXPECT_EQ(SmokeEntries[0].framePosition, -1.0f);
    EXPECT_EQ(SmokeEntries[0].sprite->visible, 0);
    EXPECT_EQ(LiveParticleCount(), 0);
}

// A pod of life 150 is opaque for 118 steps, fades over its last 32 and then
// hides; it drifts by its motion on every pass, DisplayOnlyPass or not.
TEST_F(EffectsTest, PodDriftsOpaqueThenFadesOut)
{
    Ships[0].vx = 2.0f;
    Ships[0].vy = -1.0f;
    AddPodEffect(Ships[0]);
    EffectEntry& e = Pods[0];
    ASSERT_GE(e.life, 150.0f);
    ASSERT_LT(e.life, 250.0f);
    // Taking away the ship's own motion of 2, -1 leaves the push that the pod was given on top of
    // it.
    const float push = std::hypot(e.dx - 2.0f, e.dy + 1.0f);
    EXPECT_GE(push, 0.99f);
    EXPECT_LE(push, 1.91f);
    const int16_t frames = ShipClasses[kShipClassCount - 1].rotationFrames;
    // The pod's picture follows its direction of motion. With 36 rotation frames, for example, a
    // direction of 90 degrees selects frame 90 * 36 / 360 = 9.
    const int16_t d = AngleBetween(FloatPoint{0.0f, 0.0f}, FloatPoint{e.dx * 100.0f, e.dy * 100.0f});
    if (frames > 0) {
        EXPECT_EQ(e.sprite->frameIndex, d * frames / 360);
    }

    // The starting life varies from pod to pod, so it is set to a fixed value to make the step
    // counts below exact.
    e.life = 150.0f;
    int opaque = 0;
    std::vector<int16_t> fading;
    for (int pass = 0; pass < 160 && e.sprite->visible != 0; ++pass) {
        const float x = e.x, y = e.y;
        // The fourth pass is display-only, yet both motion and ageing go on. If life stood still
        // on it, one more opaque pass would be counted.
        DisplayOnlyPass = pass == 3;
        DrawTrails();
        EXPECT_FLOAT_EQ(e.x, x + e.dx);
        EXPECT_FLOAT_EQ(e.y, y + e.dy);
        // The pass that hides the pod still moves it, so the position is checked before leaving
        // the loop.
        if (e.sprite->visible == 0) break;
        if (e.sprite->blendLevel == 0)
            ++opaque;
        else
            fading.push_back(e.sprite->blendLevel);
    }
    EXPECT_EQ(opaque, 118);
    // The blend level equals 32 minus the remaining life: life 32 still gives 0, which is opaque,
    // life 31 gives 1 and life 1 gives 31. At life 0 the pod is hidden, so 118 + 31 + 1 = 150
    // passes.
    ASSERT_EQ(fading.size(), 31u);
    for (size_t i = 0; i < fading.size(); ++i) EXPECT_EQ(fading[i], static_cast<int16_t>(i + 1));
    EXPECT_LE(e.life, 0.0f);
}

TEST_F(EffectsTest, PodsTakeFreeEntriesAndEndOnTheShotsHold)
{
    for (int i = 0; i < kPodEntries; ++i) AddPodEffect(Ships[0]);
    for (int i = 0; i < kPodEntries; ++i) EXPECT_GE(Pods[i].life, 150.0f) << "pod " << i;
    // A copy of the first pod, used to show that a pod added to a full pool is dropped and does
    // not replace an existing one.
    const EffectEntry before = Pods[0];
    AddPodEffect(Ships[0]);
    EXPECT_EQ(Pods[0].life, before.life);
    EXPECT_EQ(Pods[0].dx, before.dx);

    HoldFlags[0] = true;
    DrawTrails();
    for (int i = 0; i < kPodEntries; ++i) {
        EXPECT_LT(Pods[i].life, 0.0f) << "pod " << i;
        EXPECT_EQ(Pods[i].sprite->visible, 0) << "pod " << i;
    }
}

// Every particle starts within the scatter radius of the point at a speed
// the spread allows and lives within the two bounds; a radius whose
// hundredfold passes the generator's 16-bit bound still takes one plain
// draw (the seed never restarts from the clock).
TEST_F(EffectsTest, DebrisScattersWithinItsBounds)
{
    const struct {
        const char* what;
        float speed;
        int16_t spread, lifeMin, lifeMax, count, radius;
        // One draw is the base cost. An effective spread adds one, a proper life range adds one
        // and a scatter radius adds two. The last two rows cover large bounds: 400 * 100 = 40000
        // exceeds 32767, and 16384 * 100 = 1638400 is 25 * 65536, whose low 16 bits are zero.
        int draws;  // per particle
    } cases[] = {
        {"plain", 2.0f, 0, 60, 60, 20, 0, 1},
        {"spread 40", 2.0f, 40, 60, 60, 20, 0, 2},
        {"spread 100 is plain", 2.0f, 100, 60, 60, 20, 0, 1},
        {"a life range", 1.0f, 0, 30, 90, 20, 0, 2},
        {"a reversed life range takes the minimum", 1.0f, 0, 90, 30, 20, 0, 1},
        {"scattered", 1.0f, 0, 60, 60, 20, 40, 3},
        {"scattered past the 16-bit bound", 1.0f, 0, 60, 60, 20, 400, 3},
        {"scattered by a multiple of 65536", 1.0f, 0, 60, 60, 20, 16384, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearParticles(false);
        RandomSeed = 4242;
        SpawnDebris(1000, -300, c.speed, c.spread, c.lifeMin, c.lifeMax, 0x7C00, 32, c.count, c.radius);
        const uint32_t after = RandomSeed;
        RandomSeed = 4242;
        // Repeats the expected number of draws from the same seed. The bound of 2 is arbitrary:
        // the comparison relies on a draw moving the seed alike for any bound.
        for (int i = 0; i < c.count * c.draws; ++i) RandomInt(2);
        EXPECT_EQ(after, RandomSeed);

        ASSERT_EQ(LiveParticleCount(), c.count);
        // Spread is a percentage either way: speed 2 with spread 40 gives 2 * 60 / 100 = 1.2 up to
        // 2.8. At 0 or 100 the speed is used unchanged.
        const float lowSpeed = c.spread > 0 && c.spread < 100 ? c.speed * (100 - c.spread) / 100 : c.speed;
        const float highSpeed = c.spread > 0 && c.spread < 100 ? c.speed * (100 + c.spread) / 100 : c.speed;
        // With a reversed range of 90 and 30 both limits become 90, so each particle must have
        // exactly the minimum.
        const int16_t lowLife = c.lifeMin, highLife = std::max(c.lifeMin, c.lifeMax);
        for (int32_t i = 0; i <= HighestParticleSlot(); ++i) {
            const Particle* p = ParticleSlot(i);
            // Slots up to the highest one may be empty or hold dead particles, which say nothing
            // about this spawn.
            if (p == nullptr || p->life <= 0) continue;
            EXPECT_GE(p->life, lowLife);
            EXPECT_LE(p->life, highLife);
            // Velocity and position are stored in units of 1/256. The tolerance of 0.02 is about
            // five such units.
            const double speed = std::hypot(p->vx / 256.0, p->vy / 256.0);
            EXPECT_GE(speed, lowSpeed - 0.02);
            EXPECT_LE(speed, highSpeed + 0.02);
            const double off = std::hypot(p->x / 256.0 - 1000.0, p->y / 256.0 + 300.0);
            EXPECT_LE(off, c.radius + 1.5);
            EXPECT_EQ(p->color, 0x7C00);
        }
    }
}

}  // namespace
