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

#include "tests/e2e/EscortScene.h"
#include "tests/e2e/Frames.h"
#include "tests/e2e/GameRun.h"
#include "tests/e2e/GuardPost.h"
#include "tests/e2e/SampleUniverseRun.h"

#include "platform/Forbidden.h"

namespace {

using escortscene::IsMark;
using escortscene::kCentreH;
using escortscene::kCentreV;
using escortscene::kPlayerSize;
using gamerun::Frame;
using gamerun::ProgramFolder;
using gamerun::Result;

// Into the flight once the main screen is up, a moment at rest, then 300
// frames of thrust straight ahead and 300 of coasting; back and out.
constexpr char kReopenAndFly[] =
    "3000 text e\n4000 down Up\n14000 up Up\n24000 down Escape\n24050 up Escape\n27000 text q\n";
// The frames at the end of the coast whose escorts are checked.
constexpr size_t kCoastFrames = 100;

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
    escortscene::HireTwoEscorts();
    gamerun::Options options;
    options.allFrames = true;
    options.inputScript = kReopenAndFly;
    const ProgramFolder program(options);
    SavePilotFor(program);
    guardpost::WritePlugInSource(program, escortscene::kMarkedShips, "Marked Ships.rez");
    const Result run = program.Run();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(gamerun::LinesInOrder(run.log, {"opening last pilot file", "playing game", "clean exit"})) << run.log;
    EXPECT_EQ(run.log.find("warning"), std::string::npos) << run.log;

    // The first frame of the flight at full brightness.
    const size_t found = escortscene::FirstInFlight(run.frames);
    ASSERT_LT(found, run.frames.size()) << "no frame shows Halcyon, of " << run.frames.size();
    const auto first = run.frames.begin() + static_cast<ptrdiff_t>(found);
    const Frame frame = gamerun::ReadFrame(*first);
    const double markHeading = MarkHeading(frame);
    ASSERT_GE(markHeading, 0.0) << "the player's ship is not in the middle of " << *first;

    const double reach = 4.0 * escortscene::FormationSpacing();
    int16_t heading = 0;
    std::string where;
    const double miss = escortscene::FormationMiss(frame, reach, &heading, &where);
    ASSERT_GE(miss, 0.0) << "the escorts are not near the player in " << *first;
    EXPECT_LE(miss, 1.0) << "nearest fit: heading " << heading << "; " << where;
    EXPECT_LE(AngleApart(heading, markHeading), 20.0) << "the player's ship shows heading " << markHeading
                                                      << ", the escorts fit heading " << heading << "; " << where;

    // The last frames of the flight, at the end of the coast: each escort
    // within its pull of its point.
    size_t last = found;
    while (last + 1 < run.frames.size() && escortscene::InFlight(gamerun::ReadFrame(run.frames[last + 1]))) ++last;
    ASSERT_GE(last - found, kCoastFrames) << "the flight ended after " << last - found << " frames";
    for (size_t i = last + 1 - kCoastFrames; i <= last; ++i) {
        SCOPED_TRACE(run.frames[i].string());
        const double coastMiss = escortscene::FormationMiss(gamerun::ReadFrame(run.frames[i]), reach, &heading, &where);
        ASSERT_GE(coastMiss, 0.0) << "the escorts are not near the player";
        EXPECT_LE(coastMiss, escortscene::FormationPull()) << "nearest fit: heading " << heading << "; " << where;
    }
}

}  // namespace
