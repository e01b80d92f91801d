// The whole game is a function of its seed and its input, whatever the
// machine's load: the real program on the sample universe, a new pilot flying
// in the start system among its traffic (which trades, mines, patrols and
// inspects on its own), firing, turning, then jumping once the jump's sound
// has spooled up, run alone and then beside busy loops on every core, writes
// the same log, the same records of its state and the same frames, byte for
// byte. On the test clock the load only makes the run take longer.
#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/Frames.h"
#include "tests/e2e/GameRun.h"

#include "platform/Forbidden.h"

namespace {

using gamerun::ProgramFolder;
using gamerun::Result;

// A new pilot enters the game (its introduction closed at 11.5 s) over
// Aurelis, chooses Meridian (\), thrusts out past the jump distance, fires and
// turns on the way, and jumps (J); a few seconds in Meridian, then back and
// out.
constexpr char kNewPilotJumps[] =
    "3000 text n\n4000 text Vega\n4500 down Return\n4550 up Return\n5500 down Return\n5550 up Return\n"
    "8000 text e\n10000 down Space\n10050 up Space\n11500 down Return\n11550 up Return\n"
    "13000 down \\\n13050 up \\\n13500 down Up\n13500 down Space\n15000 up Space\n16000 down Left\n16700 up Left\n"
    "17000 down Space\n18000 up Space\n30500 up Up\n31000 down J\n31050 up J\n"
    "40000 down Escape\n40050 up Escape\n43000 text q\n";

// Named flight frames in Halcyon, every second and a half from 14 s, before
// the jump; two in Meridian after it.
constexpr int kFirstFlightFrameMs = 14000;
constexpr int kLastFlightFrameMs = 30500;
constexpr int kFlightFrameStepMs = 1500;
constexpr int kMeridianFrameMs[] = {37000, 39000};
// A record of the state every second.
constexpr int kLastDigestMs = 42000;


std::string FlightFrameName(int ms) { return "flight-" + std::to_string(ms); }

// The script with a record every second and the named frames, in the order
// of their times: the script's lines are taken in the file's order.
std::string Script()
{
    std::multimap<int, std::string> lines;
    std::istringstream steps(kNewPilotJumps);
    for (std::string line; std::getline(steps, line);) lines.emplace(std::stoi(line), line);
    for (int ms = 1000; ms <= kLastDigestMs; ms += 1000)
        lines.emplace(ms, std::to_string(ms) + " digest " + std::to_string(ms));
    for (int ms = kFirstFlightFrameMs; ms <= kLastFlightFrameMs; ms += kFlightFrameStepMs)
        lines.emplace(ms, std::to_string(ms) + " frame " + FlightFrameName(ms));
    for (const int ms : kMeridianFrameMs)
        lines.emplace(ms, std::to_string(ms) + " frame meridian-" + std::to_string(ms));
    std::string script;
    for (const auto& [ms, line] : lines) script += line + "\n";
    return script;
}

// The cores this process may run on: a container or taskset can allow fewer
// than the machine has, and loops for the machine's every core would then
// pile onto the few allowed and starve every test run beside this one.
unsigned AllowedCores()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return std::max(1u, std::thread::hardware_concurrency());
    return static_cast<unsigned>(std::max(1, CPU_COUNT(&allowed)));
}

// Busy loops on every core the run may use, for as long as the object lives:
// four a core, so that the game runs several times slower than alone and
// anything timed by the real clock (a sound's real length, say) would cover
// another stretch of the game's time.
class BusyLoops {
public:
    BusyLoops()
    {
        constexpr unsigned kLoopsPerCore = 4;
        const unsigned loops = kLoopsPerCore * AllowedCores();
        for (unsigned i = 0; i < loops; ++i) {
            threads_.emplace_back([this] {
                while (!stop_.load(std::memory_order_relaxed)) {}
            });
        }
    }
    ~BusyLoops()
    {
        stop_ = true;
        for (std::thread& thread : threads_) thread.join();
    }
    BusyLoops(const BusyLoops&) = delete;
    BusyLoops& operator=(const BusyLoops&) = delete;

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

// The first line where two texts differ, under the last record label before
// it.
std::string WhereTheyPart(const std::string& a, const std::string& b)
{
    std::istringstream first(a);
    std::istringstream second(b);
    std::string label = "no label";
    for (int number = 1;; ++number) {
        std::string lineA;
        std::string lineB;
        const bool moreA = static_cast<bool>(std::getline(first, lineA));
        const bool moreB = static_cast<bool>(std::getline(second, lineB));
        if (!moreA && !moreB) return "nowhere";
        if (moreA != moreB || lineA != lineB) {
            return "line " + std::to_string(number) + " (" + label + "): \"" + lineA + "\" against \"" + lineB + "\"";
        }
        if (lineA.rfind("label: ", 0) == 0) label = lineA;
    }
}

TEST(DeterminismGameRun, ARunAloneAndARunBesideBusyLoopsWriteTheSameLogRecordsAndFrames)
{
    gamerun::Options options;
    options.inputScript = Script();
    options.digest = true;
    const ProgramFolder aloneFolder(options);
    const ProgramFolder loadedFolder(options);
    const Result alone = aloneFolder.Run();
    const Result loaded = [&] {
        const BusyLoops busy;
        return loadedFolder.Run();
    }();
    ASSERT_EQ(alone.exitCode, 0) << alone.err;
    ASSERT_EQ(loaded.exitCode, 0) << loaded.err;

    EXPECT_TRUE(alone.log == loaded.log) << "the logs part at " << WhereTheyPart(alone.log, loaded.log);
    const std::string aloneDigest = gamerun::ReadAll(aloneFolder.Root() / "digest.txt");
    const std::string loadedDigest = gamerun::ReadAll(loadedFolder.Root() / "digest.txt");
    EXPECT_TRUE(aloneDigest == loadedDigest) << "the records part at " << WhereTheyPart(aloneDigest, loadedDigest);
    // The jump came: what happened after the spool's sound is compared too.
    EXPECT_EQ(alone.digest["20000"].Text("system"), "128");
    EXPECT_EQ(alone.digest[std::to_string(kLastDigestMs)].Text("system"), "129");

    const size_t named =
        (kLastFlightFrameMs - kFirstFlightFrameMs) / kFlightFrameStepMs + 1 + std::size(kMeridianFrameMs);
    ASSERT_EQ(alone.namedFrames.size(), named);
    ASSERT_EQ(loaded.namedFrames.size(), named);
    for (const auto& [name, path] : alone.namedFrames) {
        const auto other = loaded.namedFrames.find(name);
        ASSERT_NE(other, loaded.namedFrames.end()) << name;
        EXPECT_TRUE(gamerun::ReadAll(path) == gamerun::ReadAll(other->second)) << "the runs part at " << name;
    }
    for (int ms = kFirstFlightFrameMs; ms <= kLastFlightFrameMs; ms += kFlightFrameStepMs) {
        const gamerun::Frame frame = gamerun::ReadFrame(alone.namedFrames.at(FlightFrameName(ms)));
        EXPECT_TRUE(gamerun::ShowsBackground(frame, gamerun::kHalcyonBackground, gamerun::kFlightViewWidth,
                                             gamerun::kFlightViewHeight)) << FlightFrameName(ms);
    }
}

}  // namespace
