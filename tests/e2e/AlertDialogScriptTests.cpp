// The note, the question and the text entry on the program's own dialogs
// (the built Halcyra.rez), answered by a script of timed input through the
// host's real input path.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/screens/AlertDialogs.h"
#include "host/HostWindow.h"
#include "platform/Display.h"
#include "platform/GameWindow.h"
#include "tests/toolbox/DialogFixture.h"
#include "toolbox/Dialogs.h"

namespace {

// The script's clock starts when the window opens; the first alert is up
// long before the lead-in ends.
constexpr int32_t kLeadInMs = 1500;
// Steps far apart, so that each alert is up before its input comes even on a
// loaded machine: every alert drops what was typed before it opened.
constexpr int32_t kStepMs = 1800;

// The question's "No" (item 5) in window pixels: the 360 x 130 dialog is
// centred in the 640 x 480 window.
constexpr int32_t kNoH = 320 - 180 + 217;
constexpr int32_t kNoV = 240 - 65 + 106;

std::string Press(const char* key) { return std::string("down ") + key + "\n+30 up " + key + "\n"; }
std::string Click(int32_t h, int32_t v)
{
    const std::string at = std::to_string(h) + " " + std::to_string(v);
    return "move " + at + "\n+50 press left " + at + "\n+100 release left " + at + "\n";
}

// Each step's lines at its time; "+n" lines n milliseconds after it.
std::string Script(const std::vector<std::string>& steps)
{
    std::string script;
    for (size_t i = 0; i < steps.size(); ++i) {
        const int32_t at = kLeadInMs + static_cast<int32_t>(i) * kStepMs;
        const std::string step = steps[i].back() == '\n' ? steps[i] : steps[i] + "\n";
        size_t start = 0;
        while (start < step.size()) {
            const size_t end = step.find('\n', start);
            std::string line = step.substr(start, end - start);
            start = end + 1;
            int32_t ms = at;
            if (line[0] == '+') {
                const size_t space = line.find(' ');
                ms += std::stoi(line.substr(1, space - 1));
                line = line.substr(space + 1);
            }
            script += std::to_string(ms) + " " + line + "\n";
        }
    }
    return script;
}

std::vector<uint8_t> ToPascal(const std::string& text)
{
    std::vector<uint8_t> out{static_cast<uint8_t>(text.size())};
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

std::string Pascal(const uint8_t* text) { return std::string(reinterpret_cast<const char*>(text + 1), text[0]); }

class AlertScript : public ResourceTest {
protected:
    static void SetUpTestSuite()
    {
        ResourceTest::SetUpTestSuite();
        InitFonts();
    }
    void SetUp() override
    {
        ResourceTest::SetUp();
        std::filesystem::copy_file(HALCYRA_BINARY_DIR "/Halcyra.rez", folder_ / "Halcyra.rez");
        ASSERT_EQ(OpenResFile("9:Halcyra.rez"), 0);
    }
    void Start(const std::vector<std::string>& steps)
    {
        std::ofstream(folder_ / "input.txt") << Script(steps);
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("HALCYRA_INPUT_SCRIPT", (folder_ / "input.txt").c_str(), 1);
        HostWindow_Close();
        CreateGameWindow();
        ASSERT_TRUE(HostWindow_Exists()) << HostWindow_Error();
        ASSERT_EQ(SetDisplayMode(640, 480, 16, kDisplayNotStored), 0);
        const Rect window{0, 0, 480, 640};
        NewCWindow(&window);
    }
    void TearDown() override
    {
        EXPECT_EQ(CurrentDialog(), nullptr) << "an alert stayed open";
        SetPort(nullptr);
        CloseDisplay();
        HostWindow_Close();
        unsetenv("HALCYRA_INPUT_SCRIPT");
        ResourceTest::TearDown();
    }
};

TEST_F(AlertScript, NoteQuestionAndTextEntryTakeTheirAnswers)
{
    Start({
        Press("Return"),    // the note's OK
        Click(kNoH, kNoV),  // no
        Press("Return"),    // yes
        "text abcdefghijklmnopqrst",
        Press("Return"),  // 20 characters refused: the first 15 selected
        "text X",         // replace the selection
        Press("Return"),
    });
    ShowNoteAlert(0, ToPascal("Done.").data());
    EXPECT_FALSE(AskYesNo(ToPascal("Sure?").data()));
    EXPECT_TRUE(AskYesNo(ToPascal("Sure?").data()));
    EXPECT_TRUE(AskForText(ToPascal("Name:").data(), ToPascal("Old").data(), 15));
    EXPECT_EQ(Pascal(EnteredText), "Xpqrst");
}

}  // namespace
