// Hired escorts take their places behind the player as soon as the system is
// populated: a pilot saved here with two of them is reopened by the program,
// and the first frame of the flight at full brightness shows each escort at
// its point of the formation, worked out here from the escorts' order and the
// sizes of the three ships' sprites. After a run straight ahead and a
// coast, the escorts still keep their points, give or take their pull.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "game/data/RecordTables.h"
#include "game/flow/PilotFile.h"
#include "game/ships/Geometry.h"
#include "tests/e2e/Frames.h"
#include "tests/e2e/GameRun.h"
#include "tests/e2e/GuardPost.h"
#include "tests/e2e/SampleUniverseRun.h"

#include "platform/Forbidden.h"

namespace {

using gamerun::Frame;
using gamerun::ProgramFolder;
using gamerun::Result;
using guardpost::Blob;
using guardpost::Blue;
using guardpost::Green;
using guardpost::Red;

// The sample's classes flying as escorts, and the frame sizes of the three
// sprites (the player flies the Wren, class 0).
constexpr int16_t kKestrel = 1;
constexpr int16_t kCaravel = 3;
constexpr int32_t kPlayerSize = 32;
constexpr int32_t kKestrelSize = 32;
constexpr int32_t kCaravelSize = 48;

// The sprites as single colours, so that a frame tells the three ships apart
// from the world under them and from each other: the escorts as discs (their
// box centred on the ship whatever its heading), the player's ship as a lone
// mark behind its centre, which shows its heading. The frame sizes are the
// sample's.
constexpr char kMarkedShips[] = R"(rlëD 2900 "Player's mark"
    Sprite = glow
    Frame = 32 32
    Tiles = 6 6
    Turn = 36
    Colors = 0xFF0000 0xFF0000

rlëD 2901 "Kestrel disc"
    Sprite = planet
    Frame = 32 32
    Tiles = 6 6
    Turn = 36
    Colors = 0x00FF00 0x00FF00

rlëD 2903 "Caravel disc"
    Sprite = planet
    Frame = 48 48
    Tiles = 6 6
    Turn = 36
    Colors = 0x0000FF 0x0000FF

shän 128 "Wren"
    baseSpriteId = 2900
    baseSetCount = 1
    baseFrameWidth = 32
    baseFrameHeight = 32
    framesPerSet = 36
    spinEllipseScales = 100 100 100 100

shän 129 "Kestrel"
    baseSpriteId = 2901
    baseSetCount = 1
    baseFrameWidth = 32
    baseFrameHeight = 32
    framesPerSet = 36
    spinEllipseScales = 100 100 100 100

shän 131 "Caravel Hauler"
    baseSpriteId = 2903
    baseSetCount = 1
    baseFrameWidth = 48
    baseFrameHeight = 48
    framesPerSet = 36
    spinEllipseScales = 100 100 100 100
)";

bool IsMark(uint32_t c) { return Red(c) > 60 && Green(c) == 0 && Blue(c) == 0; }
bool IsKestrel(uint32_t c) { return Green(c) > 60 && Red(c) == 0 && Blue(c) == 0; }
bool IsCaravel(uint32_t c) { return Blue(c) > 60 && Red(c) == 0 && Green(c) == 0; }

// The flight view (the status bar stands right of it), the player's ship
// drawn in its middle, and Halcyon's background, where the pilot was saved.
constexpr int32_t kViewWidth = 1024 - 194;
constexpr int32_t kViewHeight = 768;
constexpr int32_t kCentreH = kViewWidth / 2;
constexpr int32_t kCentreV = kViewHeight / 2;
constexpr uint32_t kHalcyon = 0x081021;

// Into the flight once the main screen is up, a moment at rest, then 300
// frames of thrust straight ahead and 300 of coasting; back and out.
constexpr char kReopenAndFly[] =
    "3000 text e\n4000 down Up\n14000 up Up\n24000 down Escape\n24050 up Escape\n27000 text q\n";
// The frames at the end of the coast whose escorts are checked.
constexpr size_t kCoastFrames = 100;

// A sprite of the given size is placed with its left at the ship's whole
// offset from the player plus the view's middle less half its size; the
// centre of its box lies half a pixel short of the next whole pixel.
double BoxCentre(float offset, int32_t middle, int32_t size)
{
    return static_cast<int32_t>(offset) + middle - size / 2 + (size - 1) / 2.0;
}

// The centre of a blob's box.
double BoxH(const Blob& blob) { return (blob.left + blob.right) / 2.0; }
double BoxV(const Blob& blob) { return (blob.top + blob.bottom) / 2.0; }

// The blob nearest the player's ship within reach of it; none: count 0.
Blob NearestBlob(const Frame& frame, bool (*matches)(uint32_t), double reach)
{
    Blob nearest;
    double best = reach;
    for (const Blob& blob : guardpost::BlobsOf(frame, matches)) {
        const double distance = std::hypot(BoxH(blob) - kCentreH, BoxV(blob) - kCentreV);
        if (distance < best) {
            best = distance;
            nearest = blob;
        }
    }
    return nearest;
}

// The heading the player's mark shows, in degrees clockwise from up: the
// mark lies behind the middle of the ship's sprite.
double MarkHeading(const Frame& frame)
{
    const double middleH = kCentreH - kPlayerSize / 2 + (kPlayerSize - 1) / 2.0;
    const double middleV = kCentreV - kPlayerSize / 2 + (kPlayerSize - 1) / 2.0;
    double h = 0.0, v = 0.0;
    int32_t count = 0;
    for (int32_t y = kCentreV - kPlayerSize / 2; y < kCentreV + kPlayerSize / 2; ++y) {
        for (int32_t x = kCentreH - kPlayerSize / 2; x < kCentreH + kPlayerSize / 2; ++x) {
            if (!IsMark(frame.Pixel(x, y))) continue;
            h += x - middleH;
            v += y - middleV;
            ++count;
        }
    }
    if (count == 0) return -1.0;
    const double behind = std::atan2(-h / count, v / count) * 180.0 / std::numbers::pi;
    return behind < 0.0 ? behind + 360.0 : behind;
}

double AngleApart(double a, double b)
{
    const double apart = std::fmod(std::abs(a - b), 360.0);
    return std::min(apart, 360.0 - apart);
}

class EscortFormationGameRun : public SampleUniverseRun {};

TEST_F(EscortFormationGameRun, HiredEscortsStartAtTheirFormationPoints)
{
    // Two hired escorts, as hiring leaves them: the Kestrel in the lower
    // slot, so it is the formation's second ship and the Caravel its third.
    for (const auto& [slot, shipClass] : {std::pair{int16_t{1}, kKestrel}, std::pair{int16_t{2}, kCaravel}}) {
        ShipObject& ship = Ships[slot];
        ship.active = 1;
        ship.leader = 0;
        ship.missionSlot = -1;
        ship.shipClass = shipClass;
        ship.aiType = 6;
        ship.hiredEscort = 1;
    }
    IntroSeen = 1;
    MakeTrigTables();
    gamerun::Options options;
    options.inputScript = kReopenAndFly;
    const ProgramFolder program(options);
    SavePilotFor(program);
    guardpost::WritePlugInSource(program, kMarkedShips, "Marked Ships.rez");
    const Result run = program.Run();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(gamerun::LinesInOrder(run.log, {"opening last pilot file", "playing game", "clean exit"})) << run.log;
    EXPECT_EQ(run.log.find("warning"), std::string::npos) << run.log;

    // The first frame of the flight at full brightness, looked for four
    // frames at a time (the main screen's frames before it are many).
    const auto inFlight = [&](size_t i) {
        return gamerun::ShowsBackground(gamerun::ReadFrame(run.frames[i]), kHalcyon, kViewWidth, kViewHeight);
    };
    size_t found = 0;
    while (found < run.frames.size() && !inFlight(found)) found += 4;
    ASSERT_LT(found, run.frames.size()) << "no frame shows Halcyon, of " << run.frames.size();
    while (found > 0 && inFlight(found - 1)) --found;
    const auto first = run.frames.begin() + static_cast<ptrdiff_t>(found);
    const Frame frame = gamerun::ReadFrame(*first);
    const double markHeading = MarkHeading(frame);
    ASSERT_GE(markHeading, 0.0) << "the player's ship is not in the middle of " << *first;

    // The formation: the player and two members (an odd count), its spacing
    // from the largest of the three sprites, the members in slot order at
    // one spacing behind and one to the left, then to the right.
    const int32_t largest = std::max({kPlayerSize, kKestrelSize, kCaravelSize});
    const int16_t spacing = static_cast<int16_t>(std::clamp(static_cast<int32_t>(largest * 0.6), 24, 60));
    const struct {
        const char* name;
        bool (*matches)(uint32_t);
        int32_t size;
        float forward, lateral;
    } members[] = {
        {"Kestrel", IsKestrel, kKestrelSize, -1.0f, -1.0f},
        {"Caravel", IsCaravel, kCaravelSize, -1.0f, 1.0f},
    };
    // The formation's worst miss in a frame, at the one whole heading whose
    // points the escorts stand on best (the player's heading comes from the
    // pilot's load at random); the escorts not near the player: -1.
    const auto fit = [&](const Frame& f, int16_t* heading, std::string* where) {
        std::vector<Blob> shown;
        for (const auto& member : members) {
            shown.push_back(NearestBlob(f, member.matches, 4.0 * spacing));
            if (shown.back().count == 0) return -1.0;
        }
        const auto worstMiss = [&](int16_t h) {
            double worst = 0.0;
            for (size_t i = 0; i < shown.size(); ++i) {
                FloatPoint offset{0.0f, 0.0f};
                MoveByAngle(h, members[i].forward * spacing, &offset);
                MoveByAngle(static_cast<int16_t>((h + 90) % 360), members[i].lateral * spacing, &offset);
                const double ph = BoxCentre(offset.x, kCentreH, members[i].size);
                const double pv = BoxCentre(offset.y, kCentreV, members[i].size);
                worst = std::max({worst, std::abs(BoxH(shown[i]) - ph), std::abs(BoxV(shown[i]) - pv)});
            }
            return worst;
        };
        *heading = 0;
        for (int16_t h = 1; h < 360; ++h)
            if (worstMiss(h) < worstMiss(*heading)) *heading = h;
        where->clear();
        for (size_t i = 0; i < shown.size(); ++i)
            *where += std::string(members[i].name) + " at " + std::to_string(BoxH(shown[i])) + "," +
                      std::to_string(BoxV(shown[i])) + " ";
        return worstMiss(*heading);
    };
    int16_t heading = 0;
    std::string where;
    const double miss = fit(frame, &heading, &where);
    ASSERT_GE(miss, 0.0) << "the escorts are not near the player in " << *first;
    EXPECT_LE(miss, 1.0) << "nearest fit: heading " << heading << "; " << where;
    EXPECT_LE(AngleApart(heading, markHeading), 20.0) << "the player's ship shows heading " << markHeading
                                                      << ", the escorts fit heading " << heading << "; " << where;

    // The last frames of the flight, at the end of the coast: each escort
    // within 8 of its point plus one pull of the slowest (acceleration x 10
    // per frame step of 1.0, the sample's acceleration in ten-thousandths).
    size_t last = found;
    while (last + 1 < run.frames.size() && inFlight(last + 1)) ++last;
    ASSERT_GE(last - found, kCoastFrames) << "the flight ended after " << last - found << " frames";
    const double pull = std::max(ShipClasses[kKestrel].acceleration, ShipClasses[kCaravel].acceleration) * 10.0;
    for (size_t i = last + 1 - kCoastFrames; i <= last; ++i) {
        SCOPED_TRACE(run.frames[i].string());
        const double coastMiss = fit(gamerun::ReadFrame(run.frames[i]), &heading, &where);
        ASSERT_GE(coastMiss, 0.0) << "the escorts are not near the player";
        EXPECT_LE(coastMiss, 8.0 + pull) << "nearest fit: heading " << heading << "; " << where;
    }
}

}  // namespace
