// A dialog end to end: the game window opened through the platform layer, a
// dialog read from a resource file written here, and ModalDialog run by the
// screen's loop until a script of timed input, fed through the host's real
// input path, ends it. The presented frames come back as PNG files.
//
// Runs on SDL's display-less driver; under xvfb-run with SDL_VIDEODRIVER=x11 it
// runs the same in a real X window.
#include "toolbox/Dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Ticks.h"
#include "tests/e2e/Frames.h"
#include "tests/e2e/ScriptSteps.h"
#include "tests/toolbox/DialogFixture.h"
#include "toolbox/DialogResources.h"

namespace {

using gamerun::Frame;
using gamerun::ReadFrame;
using scriptsteps::CloseScriptedWindow;
using scriptsteps::OpenScriptedWindow;
using scriptsteps::Press;
using scriptsteps::ScriptTimeMs;

constexpr int16_t kDialogID = 128;
enum Item : int16_t { kOK = 1, kCancel, kLabel, kName, kSound };

// 300 x 160, centred in the 640 x 480 window.
constexpr Rect kBounds{0, 0, 160, 300};
constexpr int32_t kLeft = 320 - 150;
constexpr int32_t kTop = 240 - 80;

constexpr Rect kOKRect{120, 210, 145, 285};
constexpr Rect kNameRect{15, 95, 35, 285};
constexpr Rect kSoundRect{50, 15, 70, 200};

// Window pixels of a point of the dialog, as the script gives them.
std::string ClickInDialog(int32_t h, int32_t v) { return scriptsteps::Click(kLeft + h, kTop + v); }
// A key that types a character.
std::string Type(const char* key, const char* character)
{
    return std::string("down ") + key + "\ntext " + character + "\n+30 up " + key + "\n";
}

// What a person does: put the caret after "Nova pilot" with a click, mend the
// last letter and add an "s", go to the start and replace the "N" with a
// capital typed under Shift, tick the check box and click OK. A pass that
// takes a click drops the key taken with it, so keys keep to steps of their
// own.
const std::vector<std::string> kSteps{
    ClickInDialog(kNameRect.right - 5, 25),
    Press("Backspace"),
    Type("T", "t"),
    Type("S", "s"),
    Press("Up"),
    Press("Delete"),
    "down Left Shift\n+50 down N\n+50 text N\n+100 up N\n+150 up Left Shift",
    ClickInDialog(kSoundRect.left + 5, kSoundRect.top + 8),
    ClickInDialog(kOKRect.left + 37, kOKRect.top + 12),
};

// Bevel greys of 16-bit channels, as they come back after the trip through
// 5 bits per channel.
constexpr int32_t kFaceGrey = 35000;
constexpr int32_t kPressedGrey = 25000;
bool IsGrey(uint32_t pixel, int32_t grey)
{
    const int32_t expected = grey >> 8;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int32_t channel = static_cast<int32_t>((pixel >> shift) & 0xFF);
        if (channel < expected - 12 || channel > expected + 12) return false;
    }
    return true;
}

class DialogScript : public ResourceTest {
protected:
    static void SetUpTestSuite()
    {
        ResourceTest::SetUpTestSuite();
        InitFonts();
    }
    void SetUp() override
    {
        ResourceTest::SetUp();
        ResourceWriter writer;
        Add(&writer, kResTypeDlog, kDialogID, DlogResource(kBounds, kDialogID));
        Add(&writer, kResTypeDitl, kDialogID,
            DitlResource({
                {kButtonItem, kOKRect, "OK"},
                {kButtonItem, {120, 115, 145, 195}, "Cancel"},
                {kStaticTextItem, {15, 15, 35, 85}, "Name:"},
                {kEditTextItem, kNameRect, "Nova pilot"},
                {kCheckBoxItem, kSoundRect, "Sound"},
            }));
        OpenFile("Dialog.rez", writer);

        // The host reads both variables when the window opens.
        frames_ = folder_ / "frames";
        std::filesystem::create_directories(frames_);
        setenv("HALCYRA_FRAME_DUMP", frames_.c_str(), 1);
        setenv("HALCYRA_FRAME_DUMP_ALL", "1", 1);
        OpenScriptedWindow(folder_, kSteps);
    }
    void TearDown() override
    {
        while (CurrentDialog() != nullptr) DisposeDialog(CurrentDialog());
        CloseScriptedWindow();
        unsetenv("HALCYRA_FRAME_DUMP");
        unsetenv("HALCYRA_FRAME_DUMP_ALL");
        ResourceTest::TearDown();
    }

    std::vector<std::filesystem::path> DumpedFrames() const
    {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(frames_)) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        return files;
    }

    std::filesystem::path frames_;
};

TEST_F(DialogScript, TypingTickingAndOKEndTheDialog)
{
    DialogRecord* dialog = GetNewDialog(kDialogID, nullptr, nullptr);
    ASSERT_NE(dialog, nullptr);
    SetDialogDefaultItem(dialog, kOK);
    SetDialogCancelItem(dialog, kCancel);
    ASSERT_LT(ScriptTimeMs(), static_cast<uint64_t>(scriptsteps::kInProcess.leadInMs))
        << "the script began before the dialog was up";
    EXPECT_EQ(dialog->windowRect.left, kLeft);
    EXPECT_EQ(dialog->windowRect.top, kTop);

    // The screen's loop: one pass a frame until OK, or give up after 20 s of
    // the game's time.
    std::vector<int16_t> hits;
    const uint32_t start = GetMilliseconds();
    while (hits.empty() || hits.back() != kOK) {
        ASSERT_LT(GetMilliseconds() - start, 20000u) << "the script never ended the dialog";
        int16_t hit = 0;
        ModalDialog(nullptr, &hit);
        if (hit != 0) hits.push_back(hit);
        WaitFrameTicks(1);
    }

    // The click into the name, five keys and a typed capital, the check box, OK.
    EXPECT_EQ(hits, (std::vector<int16_t>{kName, kName, kName, kName, kName, kName, kName, kSound, kOK}));
    uint8_t name[256];
    GetDialogItemText(&dialog->items[kName - 1], name);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(name + 1), name[0]), "Nova pilots");
    EXPECT_EQ(GetControlValue(&dialog->items[kSound - 1]), 1);
    EXPECT_EQ(GetControlValue(&dialog->items[kOK - 1]), 0) << "the button came up again";

    const std::vector<std::filesystem::path> files = DumpedFrames();
    ASSERT_FALSE(files.empty());
    const Frame last = ReadFrame(files.back());
    ASSERT_EQ(last.width, 640);
    ASSERT_EQ(last.height, 480);
    const auto at = [&](const Frame& frame, int32_t h, int32_t v) { return frame.Pixel(kLeft + h, kTop + v); };
    // The dialog's black frame on its white ground.
    EXPECT_EQ(at(last, 0, 0), 0x000000u);
    EXPECT_EQ(at(last, 299, 159), 0x000000u);
    EXPECT_EQ(at(last, 150, 100), 0xFFFFFFu);
    // OK is up again: its face is the grey of a released button.
    EXPECT_TRUE(IsGrey(at(last, kOKRect.left + 5, kOKRect.bottom - 5), kFaceGrey));
    // The check box is ticked: a white cross on the grey face, the cross's
    // centre in the middle of the 17-pixel box.
    EXPECT_EQ(at(last, kSoundRect.left + 8, kSoundRect.top + 8), 0xFFFFFFu);
    EXPECT_TRUE(IsGrey(at(last, kSoundRect.left + 8, kSoundRect.top + 4), kFaceGrey));
    // The name is drawn: dark text on the field's white.
    int32_t dark = 0;
    for (int32_t v = kNameRect.top + 2; v < kNameRect.bottom - 2; ++v) {
        for (int32_t h = kNameRect.left + 3; h < kNameRect.left + 80; ++h) dark += at(last, h, v) == 0 ? 1 : 0;
    }
    EXPECT_GT(dark, 40);

    // Frames follow the input: the first shows the box still empty, and one
    // shows OK held down while the mouse was on it.
    const Frame first = ReadFrame(files.front());
    EXPECT_TRUE(IsGrey(at(first, kSoundRect.left + 8, kSoundRect.top + 8), kFaceGrey));
    const bool okPressed = std::any_of(files.begin(), files.end(), [&](const std::filesystem::path& file) {
        return IsGrey(at(ReadFrame(file), kOKRect.left + 5, kOKRect.bottom - 5), kPressedGrey);
    });
    EXPECT_TRUE(okPressed);
}

}  // namespace
