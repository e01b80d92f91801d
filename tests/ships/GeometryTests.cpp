#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "game/data/RecordTables.h"
#include "game/ships/Geometry.h"

#include "platform/Forbidden.h"

namespace {

class GeometryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { MakeTrigTables(); }
};

// The factors as written, not from pi: the tables keep the small errors they
// give, and arctangent 100 is 44.99999999 truncated (45 in single precision).
TEST_F(GeometryTest, TablesComeFromTheWrittenFactors)
{
    struct Case {
        int index;
        int16_t arctangent;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{50, 26}, Case{100, 44}, Case{1023, 84}}) {
        EXPECT_EQ(ArctangentTable[c.index], c.arctangent) << "entry " << c.index;
    }
    // 180 x 0.01745329 falls 4.536e-7 short of pi; from pi the sine would be 1.2e-16.
    EXPECT_NEAR(SineTable[180], 4.536e-7, 1e-9);
    EXPECT_NEAR(CosineTable[90], 2.268e-7, 1e-9);
    EXPECT_FLOAT_EQ(SineTable[90], 1.0f);
    EXPECT_FLOAT_EQ(CosineTable[0], 1.0f);
    EXPECT_FLOAT_EQ(TangentTable[45], static_cast<float>(std::tan(45 * 0.01745329)));
}

TEST_F(GeometryTest, AnyAngleReadsTheTableOfItsTurn)
{
    struct Case {
        int16_t angle, same;
    };
    for (const Case& c : {Case{-90, 270}, Case{725, 5}, Case{360, 0}, Case{-360, 0}, Case{-1, 359}, Case{32767, 7},
                          Case{-32768, 352}}) {
        EXPECT_EQ(SineOf(c.angle), SineOf(c.same)) << c.angle;
        EXPECT_EQ(CosineOf(c.angle), CosineOf(c.same)) << c.angle;
    }
}

TEST_F(GeometryTest, AngleBetweenPoints)
{
    struct Case {
        FloatPoint from, to;
        int16_t angle;
    };
    const Case cases[] = {
        {{0, 0}, {0, -10}, 0},   {{0, 0}, {10, 0}, 90},     {{0, 0}, {0, 10}, 180},      {{0, 0}, {-10, 0}, 270},
        {{0, 0}, {10, -10}, 46}, {{0, 0}, {-10, -10}, 314}, {{0, 0}, {10, 10}, 134},     {{0, 0}, {-10, 10}, 226},
        {{0, 0}, {0, 0}, 0},     {{5, -7}, {5, -7}, 0},     {{100, 100}, {110, 90}, 46}, {{0, 0}, {2, -100}, 1},
        {{0, 0}, {100, -1}, 90}, {{0, 0}, {50, -100}, 26},  {{0, 0}, {-2, -100}, 359},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AngleBetween(c.from, c.to), c.angle)
            << "(" << c.from.x << "," << c.from.y << ") to (" << c.to.x << "," << c.to.y << ")";
    }
}

// Points far out of play (a shot's aim from bad data) still give a direction.
TEST_F(GeometryTest, DeltaToAngleOfNonFiniteDeltasIsADirection)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float dx, dy;
    };
    for (const Case& c :
         {Case{inf, inf}, Case{-inf, inf}, Case{nan, 0}, Case{0, nan}, Case{nan, nan}, Case{inf, 3}, Case{3, -inf}}) {
        const int16_t a = DeltaToAngle(c.dx, c.dy);
        EXPECT_GE(a, 0) << c.dx << "," << c.dy;
        EXPECT_LE(a, 359) << c.dx << "," << c.dy;
    }
    EXPECT_EQ(DeltaToAngle(0, inf), 0);
    EXPECT_EQ(DeltaToAngle(-inf, 0), 90);
}

TEST_F(GeometryTest, MoveByAngle)
{
    struct Case {
        int16_t angle;
        float distance;
        FloatPoint start, end;
    };
    const Case cases[] = {
        {90, 10, {0, 0}, {10, 0}},  {0, 10, {0, 0}, {0, -10}},  {180, 10, {0, 0}, {0, 10}},
        {270, 10, {3, 4}, {-7, 4}}, {450, 10, {0, 0}, {10, 0}}, {0, -5, {1, 1}, {1, 6}},
    };
    for (const Case& c : cases) {
        FloatPoint p = c.start;
        MoveByAngle(c.angle, c.distance, &p);
        EXPECT_NEAR(p.x, c.end.x, 1e-4) << c.angle;
        EXPECT_NEAR(p.y, c.end.y, 1e-4) << c.angle;
    }
}

// Each component grows only while short of the limit's component of the same
// sign, and one step may carry it past: there is no clamp.
TEST_F(GeometryTest, AddThrustAddsWhileShortOfTheLimit)
{
    struct Case {
        int16_t angle;
        float step, limit;
        FloatPoint v;
        float x;
    };
    const Case cases[] = {
        {90, 0.5f, 5, {4.9f, 0}, 5.4f},     // passes the limit
        {90, 0.5f, 5, {5.0f, 0}, 5.0f},     // at the limit: nothing
        {90, 0.5f, 5, {-8, 0}, -7.5f},      // far below it
        {270, 0.5f, 5, {-4.9f, 0}, -5.4f},  // leftward limit
        {270, 0.5f, 5, {-6, 0}, -6},        // beyond the leftward limit
        {90, -0.5f, 5, {6, 0}, 5.5f},       // signs differ: always adds
    };
    for (const Case& c : cases) {
        FloatPoint v = c.v;
        AddThrust(c.angle, c.step, &v, c.limit);
        EXPECT_FLOAT_EQ(v.x, c.x) << c.angle << " from " << c.v.x;
    }
    // Straight up, the x component of both step and limit is 0: it adds 0.
    FloatPoint v{3, -2};
    AddThrust(0, 1, &v, 10);
    EXPECT_FLOAT_EQ(v.x, 3);
    EXPECT_FLOAT_EQ(v.y, -3);
}

TEST_F(GeometryTest, ClampVectorAndDistanceSquared)
{
    struct Case {
        FloatPoint v;
        float limit;
        FloatPoint clamped;
    };
    for (const Case& c : {Case{{7, -7}, 5, {5, -5}}, Case{{-2, 3}, 5, {-2, 3}}, Case{{-9, 1}, 0.5f, {-0.5f, 0.5f}}}) {
        FloatPoint v = c.v;
        ClampVector(&v, c.limit);
        EXPECT_EQ(v.x, c.clamped.x);
        EXPECT_EQ(v.y, c.clamped.y);
    }
    EXPECT_EQ(DistanceSquared({1, 2}, {4, 6}), 25.0);
    // 4097^2 = 16785409 needs 25 bits: exact only above single precision.
    EXPECT_EQ(DistanceSquared({4097, 0}, {0, 0}), 16785409.0);
    EXPECT_EQ(DistanceSquared({-30000, 30000}, {30000, -30000}), 7.2e9);
}

TEST_F(GeometryTest, ShotFlightTime)
{
    struct Case {
        int16_t guidance;
        float speed;
        double distance, frames;
    };
    const Case cases[] = {
        {-1, 10, 1000, 100},
        {8, 2.5f, 50, 20},
        {6, 10, 1000, (1000 - 195.9) / 10 + 2.0666667},  // beyond 19.59 frames at full speed
        {6, 10, 100, 100 / 3.16},                        // within them
    };
    for (const Case& c : cases) {
        WeaponType w{};
        w.guidance = c.guidance;
        w.speed = c.speed;
        EXPECT_NEAR(ShotFlightTime(w, c.distance), c.frames, 1e-9) << c.guidance << " " << c.distance;
    }
}

// A weapon table and ships of its own; the shooter sits at the origin and
// the target 1000 above it, moving right at 10 unless a case says otherwise.
class LeadAngleTest : public GeometryTest {
protected:
    void SetUp() override
    {
        saved_ = Weapons;
        weapons_.assign(kWeaponCount, WeaponType{});
        Weapons = weapons_.data();
        target_.y = -1000;
        target_.vx = 10;
    }
    void TearDown() override { Weapons = saved_; }

    int16_t Weapon(int16_t index, int16_t guidance, float speed)
    {
        weapons_[index].guidance = guidance;
        weapons_[index].speed = speed;
        return index;
    }

    ShipObject shooter_{};
    ShipObject target_{};

private:
    WeaponType* saved_ = nullptr;
    std::vector<WeaponType> weapons_;
};

// Led: the flight time 100 puts the aim point at (1000, -1000), 46 degrees;
// the drifting shot's 82.48 frames put it at (824.8, -1000), 39. Not led: 0.
// A weapon of speed 0 has no flight time and aims straight at the target.
TEST_F(LeadAngleTest, ToShipByGuidanceAndSpeed)
{
    struct Case {
        int16_t guidance;
        float speed;
        int16_t angle;
    };
    const Case cases[] = {
        {-1, 10, 46}, {4, 10, 46}, {7, 10, 46}, {8, 10, 46}, {9, 10, 46}, {6, 10, 39}, {0, 10, 0},
        {1, 10, 0},   {3, 10, 0},  {5, 10, 0},  {99, 10, 0}, {-1, 0, 0},  {4, 0, 0},   {6, 0, 0},
    };
    for (const Case& c : cases) {
        const int16_t w = Weapon(5, c.guidance, c.speed);
        EXPECT_EQ(LeadAngleToShip(shooter_, target_, w), c.angle) << "guidance " << c.guidance << " speed " << c.speed;
    }
}

TEST_F(LeadAngleTest, ToShipWithoutAWeaponOrRelativeMotion)
{
    Weapon(5, -1, 10);
    EXPECT_EQ(LeadAngleToShip(shooter_, target_, -1), 0);
    EXPECT_EQ(LeadAngleToShip(shooter_, target_, 300), 0);
    EXPECT_EQ(LeadAngleToShip(shooter_, target_, -7), 0);
    // Flying alongside, the target stays where it is seen.
    shooter_.vx = 10;
    EXPECT_EQ(LeadAngleToShip(shooter_, target_, 5), 0);
    // At rest with the shooter moving left, it draws away to the right.
    target_.vx = 0;
    shooter_.vx = -10;
    EXPECT_EQ(LeadAngleToShip(shooter_, target_, 5), 46);
}

// From (0, -500) the flight is 50 frames: aim (500, -1000), again 46.
TEST_F(LeadAngleTest, ToShipFromAGivenOrigin)
{
    const int16_t w = Weapon(5, -1, 10);
    const FloatPoint origin{0, -500};
    EXPECT_EQ(LeadAngleToShip(shooter_, target_, w, &origin), 46);
    EXPECT_EQ(LeadAngleToShip(shooter_, target_, -1, &origin), 0);
}

// A drifting shot within 19.59 frames' reach: 100 / 3.16 frames at 1 unit a
// frame put the aim at (31.6, -100), 17 degrees (the plain d / v would give 5).
TEST_F(LeadAngleTest, DriftingShotAtShortRange)
{
    const int16_t w = Weapon(5, 6, 10);
    target_.y = -100;
    target_.vx = 1;
    EXPECT_EQ(LeadAngleToShip(shooter_, target_, w), 17);
}

TEST_F(LeadAngleTest, ToPoint)
{
    struct Case {
        int16_t guidance;
        float speed;
        int16_t angle;
    };
    for (const Case& c : {Case{8, 10, 46}, Case{6, 10, 39}, Case{1, 10, 0}, Case{8, 0, 0}}) {
        const int16_t w = Weapon(5, c.guidance, c.speed);
        EXPECT_EQ(LeadAngleToPoint(shooter_, {0, -1000}, {10, 0}, w), c.angle) << "guidance " << c.guidance;
    }
    const int16_t w = Weapon(5, -1, 10);
    shooter_.x = 500;
    EXPECT_EQ(LeadAngleToPoint(shooter_, {500, -1000}, {10, 0}, w), 46);
    EXPECT_EQ(LeadAngleToPoint(shooter_, {500, -1000}, {10, 0}, -1), 0);
}

// A stellar at (100, 100) fires at a ship 1000 above it; it leads with any
// guidance (a homing defence weapon too) and never moves.
TEST_F(LeadAngleTest, FromStellar)
{
    Stellar stellar{};
    stellar.x = 100;
    stellar.y = 100;
    target_.x = 100;
    target_.y = -900;
    struct Case {
        int16_t weapon;
        int16_t guidance;
        float speed;
        int16_t angle;
    };
    const Case cases[] = {
        {5, -1, 10, 46}, {5, 1, 10, 46}, {5, 6, 10, 39}, {5, 6, 0, 0}, {5, 1, 0, 0}, {-1, 0, 0, 0}, {400, 0, 0, 0},
    };
    for (const Case& c : cases) {
        stellar.weapon = c.weapon;
        if (c.weapon == 5) Weapon(5, c.guidance, c.speed);
        EXPECT_EQ(LeadAngleFromStellar(stellar, target_), c.angle)
            << "weapon " << c.weapon << " guidance " << c.guidance << " speed " << c.speed;
    }
}

}  // namespace
