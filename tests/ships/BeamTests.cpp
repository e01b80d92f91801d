// Beams in the sample universe's flight: firing into the pool, the mount
// points they take, where they reach and what they hit, their damage, tractor
// pull and point defence, the end of a beam whose owner is gone, and how
// they are drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "game/data/WeaponFlags.h"
#include "game/ships/Beams.h"
#include "game/ships/ShipDisplay.h"
#include "game/ships/Shots.h"
#include "game/ships/StellarAnimation.h"
#include "game/ships/StellarSprites.h"
#include "game/ships/ViewPlacement.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteWorld.h"
#include "tests/ships/FlightFixture.h"
#include "tests/ships/GoldenFrame.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kBeam = 200;  // free weapon indexes the tests shape
constexpr int16_t kMissile = 201;
// The ship slot that fires in these tests. Slot 0 is the player, from whose place the offsets
// given to PlaceBeside are counted.
constexpr int16_t kOwner = 7;
constexpr int16_t kNear = 8;  // ship slots placed in the beam's way
constexpr int16_t kFar = 9;
// Pixels hold five bits each of red, green and blue from the top down: 0x7FE0 has red and green
// full and no blue, 0x001F has blue alone.
constexpr uint16_t kYellow = 0x7FE0;
constexpr uint16_t kBlue = 0x001F;

// Sets up one ship that fires and one weapon record shaped so that a hit shows plainly. A test
// changes the record or places ships, creates beams with CreateBeam or FireAlone, then steps them
// with HandleBeams and reads the pool and the ships' shields. A beam's life tells its state: 0 or
// more is live, -1 has ended but still holds its slot, -2 is free.
class BeamTest : public FlightTest {
protected:
    void SetUp() override
    {
        FlightTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so it has to be
        // asked about here before the flight's data is touched.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(WeaponExists(0));
        Weapons[kBeam] = Shaped(0);
        Weapons[kMissile] = Shaped(-1);
        // A beam at no target follows the frame the hull is drawn with, not the heading, so frame
        // 0 is what makes the owner fire straight up.
        Owner().baseSprite->frameIndex = 0;
        PlaceOwner();
    }
    void TearDown() override
    {
        // DoubleSpeed is a global, so a test that sets it would otherwise change the damage seen
        // by the tests that run after it.
        DoubleSpeed = false;
        FlightTest::TearDown();
    }

    static ShipObject& Owner() { return Ships[kOwner]; }

    // Far above the player, out of every beam's way, facing up; half a pixel
    // off the grid, so that the trigonometry tables' rounding cannot move a
    // beam's ends by a pixel.
    static void PlaceOwner() { PlaceBeside(kOwner, 300.5f, -2000.5f); }

    // A beam of the guidance reaching 200, leaving from the owner's centre,
    // taking 3 off the shields of what it hits.
    static WeaponType Shaped(int16_t guidance)
    {
        WeaponType w = PlainWeapon();
        w.guidance = guidance;
        // Ten frames of life, so a beam outlasts the one or two frames most tests run, and one
        // handled frame leaves 9.
        w.lifetime = 10;
        w.beamLength = 200;
        w.beamWidth = 1;
        w.glowStep = 16;
        w.segmentDensity = 0;
        w.beamJitter = 0;
        w.colors[0] = kYellow;
        w.colors[1] = kBlue;
        // With no armour damage and no recoil, a hit shows in the shields and moves neither ship.
        // Tests of asteroids, shots and tractors set these fields themselves.
        w.armourDamage = 0;
        w.shieldDamage = 3;
        w.recoil = 0;
        w.hitSparkCount = 0;
        w.chargePerHit = 0;
        w.sound = -1;
        return w;
    }

    // A ship at (dx, dy) from the owner.
    static ShipObject& PlaceFromOwner(int16_t slot, float dx, float dy)
    {
        // PlaceBeside counts from the player, so the owner's own offset is added. With the owner
        // at (300.5, -2000.5) from the player, (0, -60) becomes (300.5, -2060.5), which is 60
        // ahead of the owner.
        return PlaceBeside(slot, Owner().x - Ships[0].x + dx, Owner().y - Ships[0].y + dy);
    }

    // The owner's one beam at the target ship (-1 none), in an empty pool.
    static void FireAlone(int16_t target)
    {
        // Emptying the pool first lets OnlyBeam find the new beam without meeting one left by an
        // earlier case.
        for (int i = 0; i < kBeamCount; ++i) Beams[i].life = -2;
        // The first -1 after the zero is the mount point: none is given, so the weapon's own rule
        // picks it.
        CreateBeam(kOwner, target, kBeam, 0, -1, -1);
    }

    // Gives the one beam that holds a slot, or null when there is none. Callers must test for null
    // before using it. The pointer goes into the pool itself, so it shows later changes to that
    // slot.
    static BeamObject* OnlyBeam()
    {
        BeamObject* found = nullptr;
        for (int i = 0; i < kBeamCount; ++i) {
            // A beam at -1 counts here, though LiveBeams leaves it out, because the tests of how
            // beams end need to look at it before its slot is freed.
            if (Beams[i].life >= -1) {
                EXPECT_EQ(found, nullptr) << "more than one beam";
                found = &Beams[i];
            }
        }
        return found;
    }

    // Counts the beams with life left. One that has ended and waits at -1 is left out.
    static int16_t LiveBeams()
    {
        return static_cast<int16_t>(
            std::count_if(Beams, Beams + kBeamCount, [](const BeamObject& b) { return b.life >= 0; }));
    }

    // Slots whose shields the beam took down.
    static std::vector<int16_t> Hit()
    {
        std::vector<int16_t> hit;
        // The slots are read in rising order, player and owner included, so the result compares
        // directly with a sorted list and also shows a beam that harms its own side.
        for (int16_t slot = 0; slot < kShipSlots; ++slot) {
            // This relies on ships starting with shields of 100, and on the weapon doing shield
            // damage. A hit that costs armour alone would not be listed.
            if (Ships[slot].active != 0 && Ships[slot].shield < 100.0f) hit.push_back(slot);
        }
        return hit;
    }
};

// Three beams are fired per case with the counter starting at 2. Taking turns gives points 2, 3, 0
// and leaves the counter at 1. The nearest rule picks point 1, the one at +20 to the right, three
// times, yet still turns the counter. A given point or a set out of range leaves it at 2.
TEST_F(BeamTest, MountPointsTakeTurnsUnlessGivenOrNearestTheTarget)
{
    // The owner's mount set 1 has its points at the four sides; the owner
    // faces up, and the target is to the right.
    const int16_t points[4][2] = {{-20, 0}, {20, 0}, {0, 20}, {0, -20}};
    ShipClass& c = ShipClasses[Owner().shipClass];
    std::memcpy(c.mountPoints[1], points, sizeof points);
    // Zero heights and scales of 1 leave the offsets above as written, so the sample class's own
    // values cannot change which point is nearest.
    std::fill(std::begin(c.mountHeights), std::end(c.mountHeights), int16_t{0});
    std::fill(std::begin(c.spinScales), std::end(c.spinScales), 1.0f);
    PlaceFromOwner(kNear, 300.0f, 0.0f);
    const struct {
        const char* name;
        int16_t mountSet;
        uint16_t flags4;
        int16_t given;
        int16_t expected[3];
        int16_t counterAfter;
    } cases[] = {
        {"in turn from the counter", 1, 0, -1, {2, 3, 0}, 1},
        {"a given point, counter left", 1, 0, 3, {3, 3, 3}, 2},
        {"nearest the target, counter turns", 1, kFromNearestMount, -1, {1, 1, 1}, 1},
        {"a mount set outside 0..3", 9, 0, -1, {-1, -1, -1}, 2},
    };
    for (const auto& t : cases) {
        Weapons[kBeam].mountKind = t.mountSet;
        Weapons[kBeam].flags4 = t.flags4;
        // The cases before may have turned the counter, and the expected points are counted from
        // 2.
        Owner().mountCursor[1] = 2;
        // New beams take the lowest free slots, so an empty pool puts the three in Beams[0] to
        // Beams[2], where the checks look for them.
        for (int i = 0; i < kBeamCount; ++i) Beams[i].life = -2;
        for (int i = 0; i < 3; ++i) CreateBeam(kOwner, kNear, kBeam, 0, t.given, -1);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Beams[i].mountPoint, t.expected[i]) << t.name << " beam " << i;
            EXPECT_EQ(Beams[i].mountSet, t.mountSet) << t.name;
        }
        EXPECT_EQ(Owner().mountCursor[1], t.counterAfter) << t.name;
    }
}

TEST_F(BeamTest, AFullPoolTakesNoMoreBeamsAndBadFiringsAreIgnored)
{
    // Two firings that must create nothing: one with no owner, and one with kWeaponCount, the
    // first index past the weapon table.
    CreateBeam(-1, -1, kBeam, 0, -1, -1);
    CreateBeam(kOwner, -1, kWeaponCount, 0, -1, -1);
    EXPECT_EQ(LiveBeams(), 0);
    for (int i = 0; i < kBeamCount; ++i) CreateBeam(kOwner, -1, kBeam, 0, -1, -1);
    EXPECT_EQ(LiveBeams(), kBeamCount);
    // The beams in the pool were made with a life of 10, so 99 marks the extra one. Finding no 99
    // shows that it neither got a slot nor replaced a beam already there.
    Weapons[kBeam].lifetime = 99;
    CreateBeam(kOwner, -1, kBeam, 0, -1, -1);
    EXPECT_EQ(std::count_if(Beams, Beams + kBeamCount, [](const BeamObject& b) { return b.life == 99; }), 0);
}

// With 36 frames to the turn a frame is 10 degrees, so frame 9 points right and the beam ends
// exactly 200 across. Had the heading of 93 been used, the end would lie about 10 pixels lower. A
// class with 0 frames is reckoned as having 36.
TEST_F(BeamTest, AtNothingTheBeamReachesItsLengthAlongTheDrawnFacing)
{
    const struct {
        const char* name;
        int16_t framesPerTurn;
        int32_t frame;
        float heading;  // differs from the frame's: the frame rules
        Point reach;    // end less start, (v, h)
    } cases[] = {
        {"frame 9 of 36", 36, 9, 93.0f, {0, 200}},
        {"frame 0 of 36", 36, 0, 5.0f, {-200, 0}},
        {"frame 27 of 36", 36, 27, 275.0f, {0, -200}},
        {"a class without frames counts 36", 0, 9, 93.0f, {0, 200}},
    };
    for (const auto& t : cases) {
        ShipClasses[Owner().shipClass].rotationFrames = t.framesPerTurn;
        Owner().baseSprite->frameIndex = t.frame;
        Owner().heading = t.heading;
        FireAlone(-1);
        // The ends are worked out when the beam is handled, so this frame must run before they are
        // read. It also takes the life from 10 to 9.
        HandleBeams(true);
        const BeamObject* beam = OnlyBeam();
        ASSERT_NE(beam, nullptr) << t.name;
        EXPECT_EQ(beam->end.v - beam->start.v, t.reach.v) << t.name;
        EXPECT_EQ(beam->end.h - beam->start.h, t.reach.h) << t.name;
        EXPECT_EQ(beam->life, 9) << t.name;
    }
    // The owner's slot is among those looked at, so this also shows that a beam does not hit the
    // ship it leaves.
    EXPECT_TRUE(Hit().empty());
}

TEST_F(BeamTest, TheNearestShipInTheConeTakesTheHitPastFriends)
{
    // The owner faces up; a negative dy is ahead of it.
    const struct {
        const char* name;
        // Places the ships for a case. It runs after the fixture has been set up afresh and before
        // the beam is fired.
        std::function<void()> arrange;
        // Guidance 0 fires along the owner's facing and 3 aims at the target slot, yet in both the
        // beam strikes the first ship it may hit on the way.
        int16_t guidance;
        int16_t target;
        std::vector<int16_t> hit;
    } cases[] = {
        {"the nearer of two",
         [] {
             PlaceFromOwner(kNear, 0.0f, -60.0f);
             PlaceFromOwner(kFar, 0.0f, -120.0f);
         },
         0,
         -1,
         {kNear}},
        {"the lower slot of two as near",
         [] {
             // The two ships lie 5 to either side at the same distance. The higher slot is placed
             // first, so the result comes from the slot order and not from the order of placing.
             PlaceFromOwner(kFar, 5.0f, -100.0f);
             PlaceFromOwner(kNear, -5.0f, -100.0f);
         },
         0,
         -1,
         {kNear}},
        {"through its escort to the ship behind",
         [] {
             PlaceFromOwner(kNear, 0.0f, -60.0f).leader = kOwner;
             PlaceFromOwner(kFar, 0.0f, -120.0f);
         },
         0,
         -1,
         {kFar}},
        {"through its leader to the ship behind",
         [] {
             PlaceFromOwner(kNear, 0.0f, -60.0f);
             Owner().leader = kNear;
             PlaceFromOwner(kFar, 0.0f, -120.0f);
         },
         0,
         -1,
         {kFar}},
        {"the player's escort through a ship of a dude at peace",
         [] {
             // A leader of 0 makes the owner an escort of the player, which is what the peace of
             // the other ship's dude applies to.
             Owner().leader = 0;
             ShipObject& peaceful = PlaceFromOwner(kNear, 0.0f, -60.0f);
             // Takes the first dude that exists, marks it as at peace and ties the near ship to
             // it. The flag is added with OR so that the dude's other flags stay as they are.
             for (int16_t d = 0; d < kDudeCount; ++d) {
                 if (Dudes[d].exists == 0) continue;
                 Dudes[d].bootyFlags |= 0x0100;
                 peaceful.dude = d;
                 break;
             }
             // With no dude of its own, the ship behind cannot be spared by the flag just set, so
             // it takes the hit.
             PlaceFromOwner(kFar, 0.0f, -120.0f).dude = -1;
         },
         0,
         -1,
         {kFar}},
        {"out of reach", [] { PlaceFromOwner(kNear, 0.0f, -260.0f); }, 0, -1, {}},
        {"outside the cone", [] { PlaceFromOwner(kNear, 60.0f, -100.0f); }, 0, -1, {}},
        // Aimed at 2 degrees, the beam meets a ship at 359 on its way.
        {"across 0 degrees",
         [] {
             // 5 across at 150 ahead is about 2 degrees, and -2 at 80 is about 359. The two are 3
             // degrees apart only if the difference wraps at 0; taken plainly it is 357 and the
             // near ship would be missed.
             PlaceFromOwner(kFar, 5.0f, -150.0f);
             PlaceFromOwner(kNear, -2.0f, -80.0f);
         },
         3,
         kFar,
         {kNear}},
        {"a class the weapon does not touch",
         [] {
             ShipObject& ship = PlaceFromOwner(kNear, 0.0f, -60.0f);
             ship.shipClass = kShipClassCount - 1;
             PlaceFromOwner(kFar, 0.0f, -120.0f);
         },
         0,
         -1,
         {kFar}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        // The cases change leaders, dudes and ship classes, so the fixture is taken down and set
        // up again between them. The last set-up is matched by the TearDown that gtest runs after
        // the test.
        TearDown();
        SetUp();
        ASSERT_FALSE(HasFatalFailure());
        t.arrange();
        Weapons[kBeam].guidance = t.guidance;
        CreateBeam(kOwner, t.target, kBeam, 0, -1, -1);
        HandleBeams(true);
        // Comparing the whole list also checks that the beam stops at the ship it hits and harms
        // none behind it.
        EXPECT_EQ(Hit(), t.hit);
    }
}

// The asteroid sits 100 ahead with 100 hit points and the beam does 5 armour damage. A plain hit
// leaves 95, a mining beam does 10 times 5 and leaves 50, and a beam that misses asteroids leaves
// 100 and runs on to its full 200.
TEST_F(BeamTest, WithNoShipInTheWayTheBeamWearsTheAsteroidItMeets)
{
    const struct {
        const char* name;
        uint16_t flags2;
        uint16_t flags3;
        int16_t hitPointsLeft;
    } cases[] = {
        {"its armour damage", 0, 0, 95},
        {"ten times for a mining beam", 0, kWeaponMinesAsteroids, 50},
        {"none for a beam that misses asteroids", kWeaponMissesAsteroids, 0, 100},
    };
    Weapons[kBeam].armourDamage = 5;
    for (const auto& t : cases) {
        // Clears the sample's asteroids, so that the one put in slot 3 is the only one the beam
        // can meet.
        for (int i = 0; i < kAsteroidCount; ++i) Asteroids[i].inUse = 0;
        AsteroidObject& a = Asteroids[3];
        a.inUse = 1;
        a.type = 0;
        a.x = Owner().x;
        a.y = Owner().y - 100.0f;
        a.dx = a.dy = 0.0f;
        a.hitPoints = 100;
        Weapons[kBeam].flags2 = t.flags2;
        Weapons[kBeam].flags3 = t.flags3;
        FireAlone(-1);
        HandleBeams(true);
        EXPECT_EQ(a.hitPoints, t.hitPointsLeft) << t.name;
        const BeamObject* beam = OnlyBeam();
        ASSERT_NE(beam, nullptr);
        // A hit stops the beam short of the asteroid's centre.
        const int reach = beam->start.v - beam->end.v;
        // Hit points still at 100 mean that the beam passed through, so the expected length
        // follows from the damage column. Up the screen v falls, hence start less end above.
        if (t.hitPointsLeft < 100)
            EXPECT_LT(reach, 100) << t.name;
        else
            EXPECT_EQ(reach, 200) << t.name;
    }
}

// Without a fade, a lifetime of 1 gives two frames: life goes to 0 and then to -1. With a fade,
// the steps from 13 to 16 add three frames to the first one, four in all.
TEST_F(BeamTest, AFadingWeaponsBeamLingersAfterItsLife)
{
    const struct {
        const char* name;
        int16_t period;
        int16_t glowStep;
        int fullFramesDrawn;
    } cases[] = {
        {"no fade", 0, 13, 2},
        {"fades until the step reaches 16", 1, 13, 4},
    };
    for (const auto& t : cases) {
        Weapons[kBeam].lifetime = 1;
        Weapons[kBeam].period = t.period;
        Weapons[kBeam].glowStep = t.glowStep;
        FireAlone(-1);
        const BeamObject* beam = OnlyBeam();
        ASSERT_NE(beam, nullptr);
        int drawn = 0;
        // The limit of 10 keeps the loop from running forever should the beam never end. The count
        // then differs from the expected one and the test fails.
        for (; drawn < 10 && beam->life >= 0; ++drawn) HandleBeams(true);
        EXPECT_EQ(drawn, t.fullFramesDrawn) << t.name;
        EXPECT_EQ(beam->life, -1) << t.name;
    }
}

// The weapon takes 3 off the shields. At normal speed one frame leaves 97; in double speed the
// drawing frame takes 6 and leaves 94, and the extra frame leaves 100, so the pair together does
// the damage of two frames.
TEST_F(BeamTest, InDoubleSpeedTheDrawingFrameDealsTwiceAndTheExtraFrameNothing)
{
    const struct {
        bool doubleSpeed;
        bool fullFrame;
        float shieldLeft;
    } cases[] = {{false, true, 97.0f}, {true, true, 94.0f}, {true, false, 100.0f}};
    for (const auto& t : cases) {
        // Placing the ship again restores its shields, which the expected figures need, as they
        // count from 100 in each case.
        ShipObject& target = PlaceFromOwner(kNear, 0.0f, -60.0f);
        DoubleSpeed = t.doubleSpeed;
        FireAlone(-1);
        HandleBeams(t.fullFrame);
        EXPECT_FLOAT_EQ(target.shield, t.shieldLeft) << t.doubleSpeed << t.fullFrame;
    }
}

TEST_F(BeamTest, ATractorTowsALightTargetAndIsPulledByAHeavyOne)
{
    // Two classes of the sample: the owner's, and another for the target.
    const int16_t ownerClass = Owner().shipClass;
    // The target needs a class other than the owner's, because mass belongs to the class and one
    // shared record could not hold both masses.
    const int16_t targetClass = ownerClass == 0 ? int16_t{1} : int16_t{0};
    ShipClasses[ownerClass].mass = 30;
    ShipClasses[ownerClass].flags &= static_cast<uint16_t>(~kClassHitByStellarWeapons);
    ShipClasses[targetClass].flags &= static_cast<uint16_t>(~kClassHitByStellarWeapons);
    // A negative recoil turns the beam into a tractor. The limit for towing is 4/3 of the owner's
    // mass, so 30 allows 40, and 41 is the first whole mass to pull the owner instead.
    Weapons[kBeam].recoil = -100;
    const struct {
        const char* name;
        int16_t targetMass;
        bool towed;
    } cases[] = {{"4/3 of the owner's mass is towed", 40, true}, {"heavier pulls the owner", 41, false}};
    for (const auto& t : cases) {
        ShipClasses[targetClass].mass = t.targetMass;
        PlaceOwner();
        // Both links are cleared before firing, or a tow left by the case before would pass for
        // the result of this one.
        Owner().attachedTo = -1;
        ShipObject& target = PlaceFromOwner(kNear, 0.0f, -150.0f);
        target.shipClass = targetClass;
        target.attachedTo = -1;
        FireAlone(-1);
        HandleBeams(true);
        // The link holds the slot that fired the beam, in either direction. A towed target holds
        // 7, and an owner that is pulled holds its own slot 7, not the target's 8.
        EXPECT_EQ(target.attachedTo, t.towed ? kOwner : int16_t{-1}) << t.name;
        EXPECT_EQ(Owner().attachedTo, t.towed ? int16_t{-1} : kOwner) << t.name;
        EXPECT_FLOAT_EQ(target.vx, 0.0f) << t.name;
        EXPECT_FLOAT_EQ(target.vy, 0.0f) << t.name;
        // Toward the target, straight up.
        EXPECT_NEAR(Owner().vx, 0.0f, 1e-3f) << t.name;
        // A negative vy is up the screen, toward the target. When the target is towed the owner's
        // speed does not change.
        if (t.towed)
            EXPECT_FLOAT_EQ(Owner().vy, 0.0f) << t.name;
        else
            EXPECT_LT(Owner().vy, 0.0f) << t.name;
    }
}

// For guidance 10 the target is a slot in the shot pool, not a ship. The shot has 3 hit points and
// the beam takes 4 of armour damage, while half of 1 shield damage rounds down to 0, so -1 is
// left.
TEST_F(BeamTest, APointDefenceBeamWearsAShotDownAndEndsItOnTheNextFrame)
{
    Weapons[kBeam] = Shaped(10);
    Weapons[kBeam].armourDamage = 4;
    Weapons[kBeam].shieldDamage = 1;  // halved to nothing
    const int16_t shot = FireWeapon(-1, -1, kMissile, true);
    ASSERT_GE(shot, 0);
    Shots[shot].x = Owner().x + 40.0f;
    Shots[shot].y = Owner().y - 40.0f;
    Shots[shot].hitPoints = 3;
    CreateBeam(kOwner, shot, kBeam, 0, -1, 1);

    HandleBeams(true);
    EXPECT_EQ(Shots[shot].hitPoints, -1);
    // The shot is worn below zero but still alive on this frame. Its life ends when the beam is
    // handled again.
    EXPECT_GT(Shots[shot].life, 0.0f);
    const BeamObject* beam = OnlyBeam();
    ASSERT_NE(beam, nullptr);
    // Beam ends are kept in view coordinates and shots in world ones, so the shot's place has to
    // be converted before the two are compared.
    const Point at = ViewPointOf(Shots[shot].x, Shots[shot].y);
    EXPECT_EQ(beam->end.h, at.h);
    EXPECT_EQ(beam->end.v, at.v);

    HandleBeams(true);
    EXPECT_EQ(Shots[shot].life, 0.0f);
    EXPECT_EQ(Shots[shot].sprite->visible, 0);
}

// A point-defence beam aimed at no shot slot (none, or one past the pool)
// ends on its first frame instead of wearing a shot it cannot find.
TEST_F(BeamTest, APointDefenceBeamWithoutAShotEnds)
{
    Weapons[kBeam] = Shaped(10);
    // The braced list needs elements of one type, hence the casts. kShotCount is the first slot
    // past the end of the pool.
    for (const int16_t target : {int16_t{-1}, static_cast<int16_t>(kShotCount)}) {
        for (int i = 0; i < kBeamCount; ++i) Beams[i].life = -2;
        CreateBeam(kOwner, target, kBeam, 0, -1, 1);
        HandleBeams(true);
        const BeamObject* beam = OnlyBeam();
        ASSERT_NE(beam, nullptr) << target;
        EXPECT_EQ(beam->life, -1) << target;
        EXPECT_EQ(beam->target, -1) << target;
    }
}

TEST_F(BeamTest, ABeamWhoseOwnerIsGoneEndsAndIsFreedAFrameLater)
{
    const struct {
        const char* name;
        std::function<void()> lose;
    } cases[] = {
        {"owner no longer in use", [] { Owner().active = 0; }},
        {"owner left the system", [] { Owner().systemIndex = static_cast<int16_t>(Owner().systemIndex + 1); }},
        {"target no longer in use", [] { Ships[kNear].active = 0; }},
    };
    for (const auto& t : cases) {
        // Placing both ships again undoes what the case before took away, so that the new beam
        // starts with an owner and a target in use.
        PlaceOwner();
        PlaceFromOwner(kNear, 0.0f, -60.0f);
        // The beam has to be aimed at kNear for the loss of that ship to end it.
        Weapons[kBeam].guidance = 3;
        FireAlone(kNear);
        HandleBeams(true);
        const BeamObject* beam = OnlyBeam();
        ASSERT_NE(beam, nullptr) << t.name;
        // A copy, because the beam pointer shows the slot as it is now and the next frame changes
        // its ends.
        const Point drawn = beam->end;
        t.lose();
        // The first frame took 3 off the shields. Back at 100, they would show any damage done by
        // the frame on which the beam ends.
        Ships[kNear].shield = 100.0f;
        HandleBeams(true);
        EXPECT_EQ(beam->life, -1) << t.name;
        // The last line drawn is the one to erase.
        EXPECT_EQ(beam->previousEnd.h, drawn.h) << t.name;
        EXPECT_EQ(beam->previousEnd.v, drawn.v) << t.name;
        EXPECT_FLOAT_EQ(Ships[kNear].shield, 100.0f) << t.name;
        // An extra frame in between does not free the slot. Only the next full frame moves the
        // life from -1 to -2 and clears the owner, which leaves time to erase the last line.
        HandleBeams(false);
        EXPECT_EQ(beam->life, -1) << t.name;
        HandleBeams(true);
        EXPECT_EQ(beam->life, -2) << t.name;
        EXPECT_EQ(beam->owner, -1) << t.name;
    }
}

// A line across the work frame over a background of another colour.
class BeamDrawingTest : public BeamTest {
protected:
    void SetUp() override
    {
        BeamTest::SetUp();
        if (HasFatalFailure()) return;
        // The pixels of both frames are written and read through their base addresses, so both
        // must be locked first.
        ASSERT_TRUE(GameWorld->workFrame->locked && GameWorld->backFrame->locked);
        Fill(GameWorld->workFrame, 0x0000);
        // The background differs from the black work frame and from the beam's yellow, so a single
        // pixel tells untouched, drawn and erased apart.
        Fill(GameWorld->backFrame, 0x1111);
        for (int i = 0; i < kBeamCount; ++i) Beams[i].life = -2;
        // The beam is written straight into the pool, not fired, so the drawing passes can be
        // tried on states such as an ownerless live beam.
        BeamObject& beam = Beams[0];
        beam.life = 5;
        beam.weapon = kBeam;
        beam.fadeStep = 0;
        // Points are (v, h), so the line runs along row 100 from 100 to 300. The previous ends are
        // the same, which makes drawing and erasing touch the same pixels.
        beam.start = beam.previousStart = Point{100, 100};
        beam.end = beam.previousEnd = Point{100, 300};
    }

    static void Fill(SpriteFrame* frame, uint16_t pixel)
    {
        const PixMap* pm = frame->pixMap;
        const int32_t width = frame->frameRect.right - frame->frameRect.left;
        for (int32_t v = 0; v < frame->frameRect.bottom - frame->frameRect.top; ++v) {
            // Rows are stepped by rowBytes, as a row may take more memory than its visible pixels.
            auto* row = reinterpret_cast<uint16_t*>(pm->baseAddr + static_cast<ptrdiff_t>(v) * pm->rowBytes);
            std::fill(row, row + width, pixel);
        }
    }

    // Reads one pixel at two bytes a column. The position is not checked, so callers must keep it
    // inside the frame.
    static uint16_t WorkPixel(int16_t v, int16_t h)
    {
        const PixMap* pm = GameWorld->workFrame->pixMap;
        uint16_t pixel = 0;
        std::memcpy(&pixel, pm->baseAddr + static_cast<ptrdiff_t>(v) * pm->rowBytes + h * 2, 2);
        return pixel;
    }
};

TEST_F(BeamDrawingTest, OnlyABeamWithAnOwnerIsDrawnAndErased)
{
    const struct {
        const char* name;
        int16_t owner;
        int16_t life;
        uint16_t flags3;
        void (*pass)(SpriteWorld*);
        uint16_t expected;
    } cases[] = {
        {"drawn on top", kOwner, 5, 0, DrawBeamsCallback, kYellow},
        {"not drawn without an owner", -1, 5, 0, DrawBeamsCallback, 0x0000},
        {"not drawn on top when below the ships", kOwner, 5, kBeamBelowShips, DrawBeamsCallback, 0x0000},
        {"drawn below the ships", kOwner, 5, kBeamBelowShips, DrawBeamGlowCallback, kYellow},
        {"not drawn below the ships unless asked", kOwner, 5, 0, DrawBeamGlowCallback, 0x0000},
        {"not drawn at life -1", kOwner, -1, 0, DrawBeamsCallback, 0x0000},
        {"erased at life -1", kOwner, -1, 0, EraseBeams, 0x1111},
        {"not erased without an owner", -1, -1, 0, EraseBeams, 0x0000},
        {"not erased when free", kOwner, -2, 0, EraseBeams, 0x0000},
    };
    for (const auto& t : cases) {
        // The work frame is blackened again for each case, or a line drawn by an earlier one would
        // be taken for this one's.
        Fill(GameWorld->workFrame, 0x0000);
        Beams[0].owner = t.owner;
        Beams[0].life = t.life;
        Weapons[kBeam].flags3 = t.flags3;
        t.pass(GameWorld);
        EXPECT_EQ(WorkPixel(100, 200), t.expected) << t.name;
    }
}

// Golden frames of a beam fired from beside the first stellar across it and
// under an escort of its owner: below the ships it shows above the stellar
// and under the escort's hull.
class BeamGoldenFrameTest : public BeamTest {
protected:
    void SetUp() override
    {
        BeamTest::SetUp();
        if (HasFatalFailure()) return;
        const int16_t stellar = FirstStellar();
        ASSERT_GE(stellar, 0);
        // The player is put 150 below the stellar, so an offset of -150 lies level with its
        // centre. The owner is then 120 to the left and the escort 60 to the right, and a beam of
        // 240 ends 120 past the centre, crossing both.
        const FloatPoint centre{static_cast<float>(StellarAt(stellar).x), static_cast<float>(StellarAt(stellar).y)};
        Ships[0].x = centre.x;
        Ships[0].y = centre.y + 150.0f;
        UpdateStellarStates();
        PlaceBeside(kOwner, -120.0f, -150.0f).heading = 90.0f;
        // Being led by the owner, this ship lets the beam through, so the beam runs on under or
        // over its hull instead of stopping there.
        PlaceBeside(kNear, 60.0f, -150.0f).leader = kOwner;
        Ships[kNear].heading = 180.0f;
        Weapons[kBeam].beamLength = 240;
        Weapons[kBeam].beamWidth = 3;
        Weapons[kBeam].glowStep = 4;
        Weapons[kBeam].lifetime = 30;
        stellar_ = stellar;
    }

    void RunFrames()
    {
        for (int i = 0; i < 3; ++i) {
            // The ships are handled before the beams, since a beam goes by the frame its owner is
            // drawn with.
            for (int16_t slot = 0; slot < kShipSlots; ++slot) HandleShipDisplay(slot);
            DrawStellars();
            HandleBeams(true);
            ProcessSpriteWorld(GameWorld);
            AnimateSpriteWorld(GameWorld);
        }
    }

    int16_t stellar_ = -1;
};

// The fixture is rebuilt for each picture, so that the three start from the same state and differ
// in the beam's segments and layer alone.
TEST_F(BeamGoldenFrameTest, StraightJaggedAndBelowTheShipsDrawTheStoredFrames)
{
    const struct {
        const char* name;
        int16_t segmentDensity;
        uint16_t flags3;
    } cases[] = {
        {"beam-straight", 0, 0},
        {"beam-jagged", 12, 0},
        {"beam-below-ships", 0, kBeamBelowShips},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        TearDown();
        SetUp();
        ASSERT_FALSE(HasFatalFailure());
        Weapons[kBeam].segmentDensity = t.segmentDensity;
        Weapons[kBeam].beamJitter = t.segmentDensity > 0 ? int16_t{4} : int16_t{0};
        Weapons[kBeam].flags3 = t.flags3;
        CreateBeam(kOwner, -1, kBeam, 0, -1, -1);
        RunFrames();
        // These checks come before the comparison to show that the scene holds what the picture is
        // about: a visible stellar, a visible escort, and a beam that struck nobody.
        EXPECT_EQ(StellarAt(stellar_).sprite->visible, 1);
        EXPECT_EQ(Ships[kNear].baseSprite->visible, 1);
        EXPECT_TRUE(Hit().empty());
        golden::ExpectWorkFrameMatches(t.name);
    }
}

}  // namespace
