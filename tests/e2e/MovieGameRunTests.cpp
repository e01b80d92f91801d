// The landing movie in the real program: a new pilot flies to the start
// system's second stellar, Halcyon Gate Station, and lands. Its
// landing description names the sample movie, played doubled: the dumped
// frames show the movie's pictures changing in the middle of the screen until
// Space skips it, and then the spaceport.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "tests/e2e/Frames.h"
#include "tests/e2e/GameRun.h"
#include "tests/e2e/SampleMovie.h"
#include "tests/e2e/SampleUniverseRun.h"

#include "platform/Forbidden.h"

namespace {

using gamerun::Frame;
using gamerun::LinesInOrder;
using gamerun::ProgramFolder;
using gamerun::Result;

// The station lies up and to the right of the new pilot's ship: a click on it
// makes it the navigation target (13.5 s), L asks for clearance, A held turns
// the ship towards it and a short burst of thrust sets it drifting there
// slowly enough to land; L is pressed every half second until the landing
// takes (24.5 s). After the movie Escape leaves the spaceport, a new Escape
// the flight, and "q" the program.
constexpr char kLandOnTheStation[] =
    "3000 text n\n4000 text Vega\n4500 down Return\n4550 up Return\n5500 down Return\n5550 up Return\n"
    "8000 text e\n10000 down Space\n10050 up Space\n11500 down Return\n11550 up Return\n"
    "13500 move 515 224\n13550 press left 515 224\n13650 release left 515 224\n"
    "14000 down L\n14050 up L\n14200 down A\n15500 down Up\n15700 up Up\n"
    "17000 down L\n17050 up L\n"
    "17500 down L\n17550 up L\n"
    "18000 down L\n18050 up L\n"
    "18500 down L\n18550 up L\n"
    "19000 down L\n19050 up L\n"
    "19500 down L\n19550 up L\n"
    "20000 down L\n20050 up L\n"
    "20500 down L\n20550 up L\n"
    "21000 down L\n21050 up L\n"
    "21500 down L\n21550 up L\n"
    "22000 down L\n22050 up L\n"
    "22500 down L\n22550 up L\n"
    "23000 down L\n23050 up L\n"
    "23500 down L\n23550 up L\n"
    "24000 down L\n24050 up L\n"
    "24500 down L\n24550 up L\n"
    "24600 up A\n"
    "SKIP down Space\nSKIPUP up Space\n"
    "END down Escape\nENDUP up Escape\nLEAVE down Escape\nLEAVEUP up Escape\nQUIT text q\n";

// The 320 x 240 movie doubled is 641 x 481, centred in the 1024 x 768 frame.
constexpr gamerun::MovieView kDoubled{191, 143, 2.0};

std::string Script(const std::string& skipMs)
{
    std::string script = kLandOnTheStation;
    const auto put = [&](const std::string& key, int offsetMs) {
        script.replace(script.find(key + " "), key.size(), std::to_string(std::stoi(skipMs) + offsetMs));
    };
    put("SKIPUP", 50);
    put("SKIP", 0);
    put("ENDUP", 4050);
    put("END", 4000);
    put("LEAVEUP", 5550);
    put("LEAVE", 5500);
    put("QUIT", 8500);
    return script;
}

class MovieGameRun : public SampleUniverseRun {};

TEST_F(MovieGameRun, LandingOnTheStationPlaysItsMovieUntilSpaceSkipsIt)
{
    gamerun::Options options;
    options.allFrames = true;
    options.inputScript = Script("26000");
    ProgramFolder program(options);
    const Result run = program.Run();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(LinesInOrder(run.log, {"playing game", "landing on spob 129 (Halcyon Gate Station)", "clean exit"}))
        << run.log;

    std::set<std::string> pictures;
    size_t firstMovie = run.frames.size();
    size_t lastMovie = 0;
    for (size_t i = 0; i < run.frames.size(); ++i) {
        const Frame frame = gamerun::ReadFrame(run.frames[i]);
        if (!gamerun::ShowsSampleMovie(frame, kDoubled)) continue;
        firstMovie = std::min(firstMovie, i);
        lastMovie = i;
        pictures.insert(gamerun::SampleMovieShipColumn(frame, kDoubled));
    }
    ASSERT_LT(firstMovie, run.frames.size()) << "no movie frame among " << run.frames.size();
    // The ship moves from picture to picture; Space ends the movie before its
    // 48 pictures have all been shown.
    EXPECT_GE(pictures.size(), 5u);
    EXPECT_LT(lastMovie - firstMovie, 40u);
    // After the movie, the spaceport: a frame that is no longer the movie.
    ASSERT_LT(lastMovie + 1, run.frames.size());
    EXPECT_FALSE(gamerun::ShowsSampleMovie(gamerun::ReadFrame(run.frames.back()), kDoubled));
}

}  // namespace
