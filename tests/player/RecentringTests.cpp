// The player's neighbourhood moved back towards the system's centre once he
// has flown more than 15,000 units out on an axis.
#include <gtest/gtest.h>

#include <cstdint>

#include "game/data/RecordTables.h"
#include "game/player/Recentring.h"
#include "tests/ships/FlightFixture.h"

#include "platform/Forbidden.h"

namespace {

class Recentring : public FlightTest {
protected:
    // The frame's start is set 3 to the left of the player and 2 below, so a test can tell whether
    // it was shifted by the same amount as he was.
    static void PutPlayer(float x, float y)
    {
        Ships[0].x = x;
        Ships[0].y = y;
        FrameStartPosition = {x - 3.0f, y + 2.0f};
    }
};

TEST_F(Recentring, PlayerPastTheLimitMovesBack)
{
    struct Case {
        const char* name;
        float x, y;
        float wantX, wantY;
    };
    // The limit itself does not trigger a move. Past it, an axis shifts by 25,000 towards the
    // centre, so 15000.5 becomes -9999.5, well inside the limit again. The axes are judged
    // separately, and 20 on y stays as it is.
    const Case cases[] = {
        {"exactly at the limit", 15000.0f, -15000.0f, 15000.0f, -15000.0f},
        {"half a unit past it", 15000.5f, 0.0f, -9999.5f, 0.0f},
        {"past it the other way", -15000.5f, 20.0f, 9999.5f, 20.0f},
        {"past a corner", 15001.0f, -15001.0f, -9999.0f, 9999.0f},
    };
    for (const Case& c : cases) {
        PutPlayer(c.x, c.y);
        RecenterCoordinates();
        EXPECT_FLOAT_EQ(Ships[0].x, c.wantX) << c.name;
        EXPECT_FLOAT_EQ(Ships[0].y, c.wantY) << c.name;
        EXPECT_FLOAT_EQ(FrameStartPosition.x - Ships[0].x, -3.0f) << c.name << ": the background does not scroll";
        EXPECT_FLOAT_EQ(FrameStartPosition.y - Ships[0].y, 2.0f) << c.name;
    }
}

TEST_F(Recentring, OnlyWhatIsNearThePlayerMoves)
{
    struct Case {
        const char* name;
        float dx, dy;  // from the player before the move
        bool moves;
    };
    // An object must be less than 15,000 away on both axes. The fourth row shares the player's x
    // and still stays, because y alone is too far. A distance of 14,999.9 must not be rounded up
    // to 15,000.
    const Case cases[] = {
        {"14,999 behind", -14999.0f, 0.0f, true},
        {"15,000 behind", -15000.0f, 0.0f, false},
        {"14,999 aside", 0.0f, 14999.0f, true},
        {"15,000 aside", 0.0f, -15000.0f, false},
        {"14,999.9 behind, whole units", -14999.9f, 0.0f, true},
    };
    // Past the limit on x only, so each case shifts x by -25,000 and leaves y alone.
    constexpr float kPlayerX = 16000.0f;
    for (const Case& c : cases) {
        PutPlayer(kPlayerX, 0.0f);
        ShipObject& ship = Ships[5];
        ship.x = kPlayerX + c.dx;
        ship.y = c.dy;
        Shots[7].x = kPlayerX + c.dx;
        Shots[7].y = c.dy;
        CargoBoxes[3].x = kPlayerX + c.dx;
        CargoBoxes[3].y = c.dy;
        Explosions[1].x = SmokeEntries[2].x = Pods[4].x = kPlayerX + c.dx;
        Explosions[1].y = SmokeEntries[2].y = Pods[4].y = c.dy;
        RecenterCoordinates();
        // In the first case the object stands at 16000 - 14999 = 1001 and ends at -23999. One that
        // is too far away keeps its place although the player moves.
        const float want = kPlayerX + c.dx + (c.moves ? -25000.0f : 0.0f);
        EXPECT_FLOAT_EQ(ship.x, want) << c.name;
        EXPECT_FLOAT_EQ(ship.y, c.dy) << c.name;
        EXPECT_FLOAT_EQ(Shots[7].x, want) << c.name;
        EXPECT_FLOAT_EQ(CargoBoxes[3].x, want) << c.name;
        EXPECT_FLOAT_EQ(Explosions[1].x, want) << c.name;
        EXPECT_FLOAT_EQ(SmokeEntries[2].x, want) << c.name;
        EXPECT_FLOAT_EQ(Pods[4].x, want) << c.name;
    }
}

// Beam ends shift at whatever distance from the player, but they are 16-bit. -14000 - 25000 =
// -39000 does not fit and is held at -32768, and 39000 is held at 32767, where a plain conversion
// would wrap to the other side. -32000 still fits.
TEST_F(Recentring, BeamsMoveWherever)
{
    struct Case {
        const char* name;
        int16_t h, v;
        int16_t wantH, wantV;
    };
    // The player passes x 15,000 and y -15,000: x shifts by -25,000, y by
    // +25,000.
    const Case cases[] = {
        {"near the player", 15100, -15100, -9900, 9900},
        {"far behind, held at the edge", -14000, 14000, -32768, 32767},
        {"far behind on one axis", -7000, 0, -32000, 25000},
    };
    for (const Case& c : cases) {
        PutPlayer(15001.0f, -15001.0f);
        // Point takes v before h, the reverse of the order in Case.
        Beams[9].start = Point{c.v, c.h};
        Beams[9].end = Point{c.v, c.h};
        RecenterCoordinates();
        for (const Point& p : {Beams[9].start, Beams[9].end}) {
            EXPECT_EQ(p.h, c.wantH) << c.name;
            EXPECT_EQ(p.v, c.wantV) << c.name;
        }
    }
}

TEST_F(Recentring, NothingMovesInsideTheLimit)
{
    PutPlayer(14999.0f, -14999.0f);
    Ships[5].x = 14000.0f;
    Beams[2].start = Point{-14000, 14000};
    RecenterCoordinates();
    // A call that moves nothing has to leave the offset at zero.
    EXPECT_FLOAT_EQ(ShiftOffset.x, 0.0f);
    EXPECT_FLOAT_EQ(ShiftOffset.y, 0.0f);
    EXPECT_FLOAT_EQ(Ships[5].x, 14000.0f);
    EXPECT_EQ(Beams[2].start.h, 14000);
    EXPECT_FLOAT_EQ(FrameStartPosition.x, 14996.0f);
}

}  // namespace
