// No display is opened in this program: the alert box prints to standard
// error instead of waiting for a click.
#include "toolbox/Alerts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// A length-prefixed copy of text.
std::string Pascal(const std::string& text) { return std::string(1, static_cast<char>(text.size())) + text; }

// The pointer reaches into s, so the string must outlive its use; the tests keep each text in a
// named local for that.
const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

std::string Message(int16_t id)
{
    // The longest message tested is 14 + 255 + 7 + 255 + 1 + 255 = 787 characters, so nothing is
    // cut here.
    char out[1024];
    BuildAlertMessage(id, out, sizeof out);
    return out;
}

TEST(Alerts, MessagesAreBuiltFromTheFirstThreeTexts)
{
    const std::string id = Pascal("128");
    const std::string code = Pascal("-192");
    const std::string what = Pascal("PICT missing");
    const std::string unused = Pascal("N/A");
    ParamText(Bytes(id), Bytes(code), Bytes(what), Bytes(unused));
    EXPECT_EQ(Message(kResourceAlertID), "Resource ID:  128\nCode: -192\nPICT missing");
    EXPECT_EQ(Message(128), "128 -192 PICT missing");
    EXPECT_STREQ(GetParamText(3), "N/A") << "stored, never shown";

    // An empty text and a null one both read as empty: the two separating spaces stay, and the
    // earlier "N/A" is gone.
    const std::string empty = Pascal("");
    ParamText(Bytes(what), nullptr, Bytes(empty), nullptr);
    EXPECT_EQ(Message(128), "PICT missing  ");
    EXPECT_STREQ(GetParamText(3), "");

    // 255 is the most a length byte can hold.
    const std::string longest = Pascal(std::string(255, 'x'));
    ParamText(Bytes(longest), Bytes(longest), Bytes(longest), Bytes(longest));
    EXPECT_EQ(Message(131), "Resource ID:  " + std::string(255, 'x') + "\nCode: " + std::string(255, 'x') + "\n" +
                                std::string(255, 'x'));
    // Eight bytes take seven characters and the terminator.
    char small[8];
    BuildAlertMessage(128, small, sizeof small);
    EXPECT_STREQ(small, "xxxxxxx") << "cut to the buffer";
}

TEST(Alerts, AlertShowsTheMessageAsUtf8AndGivesOne)
{
    const std::string name = Pascal("Caf\x8E");  // MacRoman e acute
    const std::string code = Pascal("1");
    // The percent sign must come out as written: the text is not to be read as a format string.
    const std::string what = Pascal("100%s");
    ParamText(Bytes(name), Bytes(code), Bytes(what), nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Alert(kResourceAlertID, nullptr), 1);
    const std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_NE(shown.find("Resource ID:  Caf\xC3\xA9\nCode: 1\n100%s"), std::string::npos) << shown;
}

void SayCleanupRan() { std::fputs("exit callback ran\n", stderr); }

// The callback is registered inside the statement, which runs in the death test's child process,
// so the test program itself never gets it. Its line on standard error shows that the callbacks
// ran, which the exit code alone would not.
TEST(AlertsDeathTest, ExitToShellEndsWithCodeZeroThroughTheExitCallbacks)
{
    EXPECT_EXIT(
        {
            std::atexit(SayCleanupRan);
            ExitToShell();
        },
        testing::ExitedWithCode(0), "exit callback ran");
}

}  // namespace
