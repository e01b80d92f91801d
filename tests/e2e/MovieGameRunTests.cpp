// The landing movie in the real program: a new pilot flies to the start
// system's second stellar, Halcyon Gate Station, and lands. Its
// landing description names the sample movie, played doubled: frames taken
// in the last second before Space show the movie's pictures changing in the
// middle of the screen, and one taken half a second after it the movie gone.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "tests/e2e/Frames.h"
#include "tests/e2e/GameRun.h"
#include "tests/e2e/NamedFrame.h"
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
// the flight, and "q" the program. The movie's 48 pictures would take about
// four seconds.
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
    "MOVIE1 frame movie-1\nMOVIE2 frame movie-2\nMOVIE3 frame movie-3\nMOVIE4 frame movie-4\nMOVIE5 frame movie-5\n"
    "SKIP down Space\nSKIPUP up Space\nSKIPPED frame skipped\n"
    "END down Escape\nENDUP up Escape\nLEAVE down Escape\nLEAVEUP up Escape\nQUIT text q\n";

// The 320 x 240 movie doubled is 641 x 481, centred in the 1024 x 768 frame.
constexpr gamerun::MovieView kDoubled{191, 143, 2.0};

std::string Script(const std::string& skipMs)
{
    std::string script = kLandOnTheStation;
    const auto put = [&](const std::string& key, int offsetMs) {
        script.replace(script.find(key + " "), key.size(), std::to_string(std::stoi(skipMs) + offsetMs));
    };
    for (int picture = 1; picture <= 5; ++picture) put("MOVIE" + std::to_string(picture), -1100 + 200 * picture);
    put("SKIPUP", 50);
    put("SKIPPED", 500);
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
    options.inputScript = Script("26000");
    ProgramFolder program(options);
    const Result run = program.Run();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(LinesInOrder(run.log, {"playing game", "landing on spob 129 (Halcyon Gate Station)", "clean exit"}))
        << run.log;

    // The ship moves from picture to picture; Space ends the movie before its
    // 48 pictures have all been shown.
    std::set<std::string> pictures;
    for (const char* name : {"movie-1", "movie-2", "movie-3", "movie-4", "movie-5"}) {
        const Frame frame = gamerun::NamedFrame(run, name);
        EXPECT_TRUE(gamerun::ShowsSampleMovie(frame, kDoubled)) << name;
        pictures.insert(gamerun::SampleMovieShipColumn(frame, kDoubled));
    }
    EXPECT_EQ(pictures.size(), 5u);
    EXPECT_FALSE(gamerun::ShowsSampleMovie(gamerun::NamedFrame(run, "skipped"), kDoubled));
}

}  // namespace
