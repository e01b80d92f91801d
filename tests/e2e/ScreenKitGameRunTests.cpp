// The screens' common pieces in the real program: the long-text dialog of a
// new pilot's introduction, scrolled by keys, with its button art; and a
// message on the flight view's message line, gone once its frames are over.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/Frames.h"
#include "tests/e2e/GameRun.h"
#include "tests/e2e/NamedFrame.h"

#include "platform/Forbidden.h"

namespace {

using gamerun::Frame;
using gamerun::LinesInOrder;
using gamerun::Options;
using gamerun::ProgramFolder;
using gamerun::Result;

// A new pilot; the introduction's text (up from about 11.4 s, once it has
// faded in) sent to its end (End) and back to its start (Home), then closed,
// a frame named before each key; in flight (from about 14 s) the escort key
// (E) with no escorts, the main screen at 21.3 s, and out. Keys typed while
// the text fades in wait until it has, and are then all taken at once.
constexpr char kIntroAndMessage[] =
    "3000 text n\n4000 text Vega\n4500 down Return\n4550 up Return\n5500 down Return\n5550 up Return\n"
    "8000 text e\n10000 down Space\n10050 up Space\n"
    "11900 frame top\n12000 down End\n12050 up End\n12400 frame end\n12500 down Home\n12550 up Home\n"
    "12900 frame home\n13000 down Return\n13050 up Return\n"
    "14300 down E\n14400 up E\nMESSAGE frame message\nWIPED frame wiped\n"
    "21300 down Escape\n21350 up Escape\n24300 text q\n";

// The escort key's refusal stays for 250 frames of the flight, each lasting
// the frame floor's 21 ms on the test clock: a frame is named about 204
// frames after the key, and one about 257 after.
constexpr int32_t kEscortKeyMs = 14300;
constexpr int32_t kFlightFrameMs = 21;
constexpr int32_t kMessageShownMs = kEscortKeyMs + 204 * kFlightFrameMs;
constexpr int32_t kMessageGoneMs = kEscortKeyMs + 257 * kFlightFrameMs;

std::string Script()
{
    std::string script = kIntroAndMessage;
    script.replace(script.find("MESSAGE"), 7, std::to_string(kMessageShownMs));
    script.replace(script.find("WIPED"), 5, std::to_string(kMessageGoneMs));
    return script;
}

// The long-text dialog (420 x 320) centred in the 1024 x 768 frame: its
// border, and the button art's faces of the up and down arrows and of OK,
// once the dialog has faded in.
constexpr uint32_t kDialogBorder = 0x739CC6;
constexpr uint32_t kButtonFace = 0x4A6394;
constexpr uint32_t kDisabledFace = 0x424A4A;

struct Scroll {
    bool canScrollUp;
    bool canScrollDown;
    bool operator==(const Scroll&) const = default;
};

// The arrows' look of the dialog at full brightness; none without it.
std::optional<Scroll> Arrows(const Frame& frame)
{
    if (frame.Pixel(303, 225) != kDialogBorder || frame.Pixel(640, 512) != kButtonFace) return std::nullopt;
    const uint32_t up = frame.Pixel(540, 512);
    const uint32_t down = frame.Pixel(585, 512);
    for (const uint32_t face : {up, down}) {
        if (face != kButtonFace && face != kDisabledFace) return std::nullopt;
    }
    return Scroll{up == kButtonFace, down == kButtonFace};
}

// The text's first rows.
std::vector<uint32_t> TopOfText(const Frame& frame)
{
    std::vector<uint32_t> text;
    for (int32_t v = 244; v < 260; ++v) {
        for (int32_t h = 322; h < 700; ++h) text.push_back(frame.Pixel(h, v));
    }
    return text;
}

// The flight view in the start system's colour.
bool InFlight(const Frame& frame) { return frame.Pixel(4, 4) == 0x081021; }

// The message line's white text in the flight view's lower left.
bool ShowsMessage(const Frame& frame)
{
    int32_t count = 0;
    for (int32_t v = 720; v < 745; ++v) {
        for (int32_t h = 25; h < 400; ++h) count += (frame.Pixel(h, v) & 0xC0C000) == 0xC0C000 ? 1 : 0;
    }
    return count > 100;
}

TEST(ScreenKitGameRun, IntroTextScrollsByKeysAndAFlightMessageIsErasedAfterItsFrames)
{
    Options options;
    options.inputScript = Script();
    const ProgramFolder folder(options);
    const Result run = folder.Run();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(
        LinesInOrder(run.log, {"showing intro screen", "playing game", "showing main screen again", "clean exit"}))
        << run.log;

    // At the start only down is lit; End lights up and greys down, with other
    // text at the top; Home brings back the first look and the first text.
    const Frame top = gamerun::NamedFrame(run, "top");
    const Frame end = gamerun::NamedFrame(run, "end");
    const Frame home = gamerun::NamedFrame(run, "home");
    EXPECT_EQ(Arrows(top), (Scroll{false, true}));
    EXPECT_EQ(Arrows(end), (Scroll{true, false}));
    EXPECT_EQ(Arrows(home), (Scroll{false, true}));
    EXPECT_NE(TopOfText(top), TopOfText(end));
    EXPECT_EQ(TopOfText(top), TopOfText(home));

    // The escort key's refusal stays for its 250 frames, then the line is
    // wiped while the flight goes on.
    const Frame message = gamerun::NamedFrame(run, "message");
    const Frame wiped = gamerun::NamedFrame(run, "wiped");
    EXPECT_TRUE(InFlight(message));
    EXPECT_TRUE(ShowsMessage(message));
    EXPECT_TRUE(InFlight(wiped));
    EXPECT_FALSE(ShowsMessage(wiped));
}

}  // namespace
