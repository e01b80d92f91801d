// The note, the question and the text entry on the program's own dialogs
// (the built Halcyra.rez), answered by a script of timed input through the
// host's real input path.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/screens/AlertDialogs.h"
#include "tests/e2e/Frames.h"
#include "tests/e2e/ScriptSteps.h"
#include "tests/toolbox/DialogFixture.h"
#include "toolbox/Dialogs.h"
#include "toolbox/Ports.h"

namespace {

using scriptsteps::Click;
using scriptsteps::CloseScriptedWindow;
using scriptsteps::Made;
using scriptsteps::OpenScriptedWindow;
using scriptsteps::Press;

// The question's "No" (item 5) in window pixels: the 360 x 130 dialog is
// centred in the 640 x 480 window.
constexpr int32_t kNoH = 320 - 180 + 217;
constexpr int32_t kNoV = 240 - 65 + 106;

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
    void Start(const std::vector<std::string>& steps, Made made = Made::WindowPort)
    {
        OpenScriptedWindow(folder_, steps, made);
    }
    void TearDown() override
    {
        EXPECT_EQ(CurrentDialog(), nullptr) << "an alert stayed open";
        CloseScriptedWindow();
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

// Esc closes the note, answers no and cancels the entry; a Return left for
// an alert that Esc did not close would answer it the other way.
TEST_F(AlertScript, EscClosesTheNoteAnswersNoAndCancelsTheEntry)
{
    Start({Press("Escape"), Press("Escape"), Press("Escape"), Press("Return"), Press("Return"), Press("Return")});
    ShowNoteAlert(0, ToPascal("Done.").data());
    EXPECT_FALSE(AskYesNo(ToPascal("Sure?").data()));
    EXPECT_FALSE(AskForText(ToPascal("Name:").data(), ToPascal("Old").data(), 15));
}

// Start-up failures come before the game has made its window port, some
// before the display: the note must still reach the player, drawn on the
// display when there is one, else on standard error, never waiting unseen.
TEST_F(AlertScript, ANoteBeforeTheWindowPortIsDrawnOnTheDisplay)
{
    const std::filesystem::path frames = folder_ / "frames";
    std::filesystem::create_directories(frames);
    Start({Press("Return")}, Made::Display);
    setenv("HALCYRA_FRAME_DUMP", frames.c_str(), 1);
    setenv("HALCYRA_FRAME_DUMP_ALL", "1", 1);
    ShowNoteAlert(0, ToPascal("Cannot go on.").data());
    unsetenv("HALCYRA_FRAME_DUMP");
    unsetenv("HALCYRA_FRAME_DUMP_ALL");

    std::vector<std::filesystem::path> dumped;
    for (const auto& entry : std::filesystem::directory_iterator(frames)) dumped.push_back(entry.path());
    EXPECT_GT(gamerun::MostWhitePixels(dumped), 20000) << "no frame showed the note's white face";
}

TEST_F(AlertScript, ANoteBeforeTheDisplayGoesToStandardError)
{
    Start({Press("Return")}, Made::Window);  // would answer a note drawn where nobody sees it
    testing::internal::CaptureStderr();
    ShowNoteAlert(0, ToPascal("Cannot go on.").data());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Cannot go on."), std::string::npos);
}

}  // namespace
