// The settings dialogs and the quit question left from the keyboard in the
// real program: Return (or the keypad's Enter) presses the default button,
// Esc the cancel button, or the only way out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/GameRun.h"
#include "tests/e2e/ScriptSteps.h"

namespace {

using gamerun::Options;
using gamerun::ProgramFolder;
using gamerun::Result;
using scriptsteps::Click;
using scriptsteps::Press;
using scriptsteps::Script;

// Window points of the dialogs' buttons: each dialog is centred in the
// 1024 x 768 frame.
constexpr int32_t kFrameWidth = 1024;
constexpr int32_t kFrameHeight = 768;
struct DialogAt {
    int32_t width, height;
    std::string Click(int32_t h, int32_t v) const
    {
        return scriptsteps::Click((kFrameWidth - width) / 2 + h, (kFrameHeight - height) / 2 + v);
    }
};
constexpr DialogAt kPrefs{460, 400};
constexpr DialogAt kKeys{600, 430};
const std::string kFlightKeysButton = kPrefs.Click(80, 301);
const std::string kPrefsOK = kPrefs.Click(407, 376);
const std::string kKeysOK = kKeys.Click(542, 406);

// The first step once the main screen is up, and the start-up's fades (which
// drop a close request unasked) are over: the main screen is up at 3.3 s. On
// the test clock a dialog opens and closes within a frame of its key or
// click, and a click's button comes up 100 ms after its move; a step every
// 400 ms leaves each dialog up well before its input comes, as it must be:
// every dialog drops what was typed before it opened.
constexpr scriptsteps::Pace kPace{4000, 400};

// Only the main screen opens the pilot chooser ("o"), which logs it: seen,
// the dialogs before were left. Esc closes the chooser again.
const std::vector<std::string> kMainScreenProbe = {"text o", Press("Escape")};
// Whatever a key failed to close is closed by its button, or by Return for
// the question, so that every run ends with "q"; on the main screen these do
// nothing.
const std::vector<std::string> kCloseWhatIsLeft = {kKeysOK, kPrefsOK, Press("Return"), "text q"};

TEST(DialogKeysGameRun, ReturnAndEscapeLeaveTheSettingsAndAnswerTheQuitQuestion)
{
    const struct {
        const char* name;
        std::vector<std::string> steps;
        bool quits;  // before the probe
    } cases[] = {
        {"preferences, Return", {"text p", Press("Return")}, false},
        {"preferences, keypad Enter", {"text p", Press("Keypad Enter")}, false},
        {"preferences, Esc", {"text p", Press("Escape")}, false},
        {"flight keys, Return", {"text p", kFlightKeysButton, Press("Return"), kPrefsOK}, false},
        {"flight keys, Esc", {"text p", kFlightKeysButton, Press("Escape"), kPrefsOK}, false},
        {"quit question, Return", {"close", Press("Return")}, true},
        {"quit question, Esc", {"close", Press("Escape")}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> steps = c.steps;
        steps.insert(steps.end(), kMainScreenProbe.begin(), kMainScreenProbe.end());
        steps.insert(steps.end(), kCloseWhatIsLeft.begin(), kCloseWhatIsLeft.end());
        Options options;
        options.inputScript = Script(steps, kPace);
        const ProgramFolder folder(options);
        const Result run = folder.Run();
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_TRUE(gamerun::LinesInOrder(run.log, {"doing main screen", "main screen disposed", "clean exit"}))
            << run.log;
        EXPECT_EQ(run.log.find("opening pilot file") == std::string::npos, c.quits) << run.log;
    }
}

}  // namespace
