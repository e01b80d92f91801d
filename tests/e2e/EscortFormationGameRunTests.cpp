// Hired escorts take their places behind the player as soon as the system is
// populated: a pilot saved here with two of them is reopened by the program,
// and the state recorded in flight, while the player still rests, has each
// escort at its point of the formation, worked out here from the escorts'
// order, the sizes of the three ships' sprites and the player's heading.
// After a run straight ahead and a coast, the escorts still keep their
// points, give or take their pull.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/e2e/EscortScene.h"
#include "tests/e2e/Frames.h"
#include "tests/e2e/GameRun.h"
#include "tests/e2e/NamedFrame.h"
#include "tests/e2e/SampleUniverseRun.h"

#include "platform/Forbidden.h"

namespace {

using escortscene::kMembers;
using gamerun::ProgramFolder;
using gamerun::Result;

// The coast's last two seconds, before the Escape at 25 s, recorded every
// tenth of a second.
constexpr int kCoastFrom = 22900;
constexpr int kCoastTo = 24900;
constexpr int kCoastStep = 100;

// Into the flight once the main screen is up (the flight fades in from about
// 4.1 s and shows in full from 4.7 s), a moment at rest, recorded and shown,
// then ten seconds of thrust straight ahead and ten of coasting; back and
// out.
std::string ReopenAndFly()
{
    std::string script = "3000 text e\n4900 digest rest\n4900 frame rest\n5000 down Up\n15000 up Up\n";
    for (int t = kCoastFrom; t <= kCoastTo; t += kCoastStep)
        script += std::to_string(t) + " digest coast " + std::to_string(t) + "\n";
    return script + "25000 down Escape\n25050 up Escape\n28000 text q\n";
}

class EscortFormationGameRun : public SampleUniverseRun {};

TEST_F(EscortFormationGameRun, HiredEscortsStartAtTheirFormationPoints)
{
    escortscene::HireTwoEscorts();
    gamerun::Options options;
    options.digest = true;
    options.inputScript = ReopenAndFly();
    const ProgramFolder program(options);
    SavePilotFor(program);
    const Result run = program.Run();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(gamerun::LinesInOrder(run.log, {"opening last pilot file", "playing game", "clean exit"})) << run.log;
    EXPECT_EQ(run.log.find("warning"), std::string::npos) << run.log;

    // At rest the escorts stand on their points, where the system's
    // population put them.
    ASSERT_TRUE(escortscene::InFlight(gamerun::NamedFrame(run, "rest")))
        << "not in flight at the first record";
    const gamerun::DigestBlock& rest = run.digest["rest"];
    EXPECT_EQ(rest.Number("velocity", 0), 0.0);
    EXPECT_EQ(rest.Number("velocity", 1), 0.0);
    for (const escortscene::Member& member : kMembers) {
        SCOPED_TRACE(member.name);
        EXPECT_LE(escortscene::Miss(rest, member), 1.0);
    }

    // At the end of the coast the ship has gone far, and each escort is
    // within its pull of its point.
    const gamerun::DigestBlock& end = run.digest["coast " + std::to_string(kCoastTo)];
    EXPECT_GT(std::hypot(end.Number("position", 0) - rest.Number("position", 0),
                         end.Number("position", 1) - rest.Number("position", 1)),
              1000.0);
    for (int t = kCoastFrom; t <= kCoastTo; t += kCoastStep) {
        const gamerun::DigestBlock& coast = run.digest["coast " + std::to_string(t)];
        for (const escortscene::Member& member : kMembers) {
            SCOPED_TRACE(coast.Label() + ", " + member.name);
            EXPECT_LE(escortscene::Miss(coast, member), escortscene::FormationPull());
        }
    }
}

}  // namespace
