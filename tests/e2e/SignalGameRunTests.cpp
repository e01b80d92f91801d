// The signals a desktop or a terminal sends to end the program (SIGTERM,
// SIGINT, SIGHUP) in the real program: each quits the game as a confirmed
// close of the window would, wherever the player is, and the program ends
// through its own clean-up. A second one while it quits ends it at once.
#include <csignal>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/PilotFile.h"
#include "tests/e2e/GameRun.h"
#include "tests/e2e/SampleUniverseRun.h"

#include "platform/Forbidden.h"

namespace {

using gamerun::LinesInOrder;
using gamerun::ProgramFolder;
using gamerun::Result;

// The pilot saved for the run enters the game ("e") at 3 s and lands at
// Aurelis (F5, L, L) at 12 s; the spaceport is up 1.5 s later. The main
// screen is up, its fades over, at 5 s.
constexpr char kEnterGame[] = "3000 down E\n3000 text e\n3050 up E\n";
constexpr char kLand[] = "10000 down F5\n10050 up F5\n10500 down L\n10550 up L\n12000 down L\n12050 up L\n";

std::string SignalAt(int32_t ms, const char* name) { return std::to_string(ms) + " signal " + name + "\n"; }

// Whether the program's error output shows a sanitizer's report.
bool SanitizerReported(const std::string& err)
{
    return err.find("Sanitizer") != std::string::npos || err.find("runtime error") != std::string::npos;
}

class SignalGameRun : public SampleUniverseRun {
protected:
    Result RunWith(const std::string& script)
    {
        gamerun::Options options;
        options.inputScript = script;
        const ProgramFolder program(options);
        IntroSeen = 1;
        SavePilotFor(program);
        return program.Run();
    }
};

TEST_F(SignalGameRun, EachSignalQuitsTheGameWhereverThePlayerIsAndTheProgramCleansUp)
{
    const struct {
        const char* place;
        std::string script;
        // Lines that show where the signal came, before the clean-up's.
        std::vector<std::string> before;
        bool inFlight;
    } cases[] = {
        // The start-up keeps the request until the main screen can take it.
        {"start-up, SIGINT", SignalAt(0, "INT"), {"---"}, false},
        {"main screen, SIGTERM", SignalAt(5000, "TERM"), {"doing main screen"}, false},
        {"preferences dialog, SIGHUP", "5000 text p\n" + SignalAt(6800, "HUP"), {"doing main screen"}, false},
        {"flight, SIGINT", kEnterGame + SignalAt(6000, "INT"), {"playing game"}, true},
        {"spaceport, SIGTERM",
         kEnterGame + std::string(kLand) + SignalAt(13500, "TERM"),
         {"playing game", "landing on spob 128 (Aurelis)"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        const Result run = RunWith(c.script);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.signal, 0);
        EXPECT_FALSE(SanitizerReported(run.err)) << run.err;
        std::vector<std::string> lines = c.before;
        lines.insert(lines.end(), {"main screen disposed", "doing cleanup", "clean exit"});
        EXPECT_TRUE(LinesInOrder(run.log, lines)) << run.log;
        const std::string ending = "\nclean exit\n\n\n- end of log -";
        EXPECT_EQ(run.log.size() >= ending.size() ? run.log.substr(run.log.size() - ending.size()) : run.log, ending);
        // A flight left for the main screen would show it again first.
        if (c.inFlight) EXPECT_EQ(run.log.find("showing main screen again"), std::string::npos) << run.log;
    }
}

TEST_F(SignalGameRun, ASecondSignalWhileTheGameQuitsEndsTheProgramAtOnce)
{
    // The second comes during the clean-up's fade.
    const Result run = RunWith(SignalAt(5000, "INT") + SignalAt(5100, "INT"));
    EXPECT_EQ(run.signal, SIGINT) << "exit code " << run.exitCode << "\n" << run.err;
    EXPECT_TRUE(LinesInOrder(run.log, {"main screen disposed"})) << run.log;
    EXPECT_EQ(run.log.find("clean exit"), std::string::npos) << run.log;
}

}  // namespace
