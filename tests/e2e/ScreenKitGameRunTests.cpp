// The screens' common pieces in the real program: the long-text dialog of a
// new pilot's introduction, scrolled by keys, with its button art; and a
// message on the flight view's message line, gone once its frames are over.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/e2e/Frames.h"
#include "tests/e2e/GameRun.h"

#include "platform/Forbidden.h"

namespace {

using gamerun::Frame;
using gamerun::LinesInOrder;
using gamerun::Options;
using gamerun::ProgramFolder;
using gamerun::Result;

// A new pilot; the introduction's text (open from about 10.1 s) sent to its
// end (End) and back to its start (Home), then closed; in flight the escort
// key (E) with no escorts, the main screen at 20 s, and out.
constexpr char kIntroAndMessage[] =
    "3000 text n\n4000 text Vega\n4500 down Return\n4550 up Return\n5500 down Return\n5550 up Return\n"
    "8000 text e\n10000 down Space\n10050 up Space\n"
    "11000 down End\n11050 up End\n11300 down Home\n11350 up Home\n11700 down Return\n11750 up Return\n"
    "13000 down E\n13100 up E\n20000 down Escape\n20050 up Escape\n23000 text q\n";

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

// What the frames showed of the dialog (at full brightness) and of the
// message line.
struct Seen {
    // The arrows' looks in order, with repeats of one look dropped, and the
    // text's first rows at each.
    std::vector<Scroll> looks;
    std::vector<std::vector<uint32_t>> texts;
    // Flight frames with the message, and whether a flight frame came
    // without it afterwards.
    int32_t messageFrames = 0;
    bool wipedInFlight = false;
};

// Pixels of the message line's white text in the flight view's lower left.
int32_t MessageLinePixels(const Frame& frame)
{
    int32_t count = 0;
    for (int32_t v = 720; v < 745; ++v) {
        for (int32_t h = 25; h < 400; ++h) count += (frame.Pixel(h, v) & 0xC0C000) == 0xC0C000 ? 1 : 0;
    }
    return count;
}

void SeeDialog(const Frame& frame, Seen* seen)
{
    if (frame.Pixel(303, 225) != kDialogBorder || frame.Pixel(640, 512) != kButtonFace) return;
    const uint32_t up = frame.Pixel(540, 512);
    const uint32_t down = frame.Pixel(585, 512);
    for (const uint32_t face : {up, down}) {
        if (face != kButtonFace && face != kDisabledFace) return;
    }
    const Scroll look{up == kButtonFace, down == kButtonFace};
    if (!seen->looks.empty() && seen->looks.back() == look) return;
    seen->looks.push_back(look);
    std::vector<uint32_t> text;
    for (int32_t v = 244; v < 260; ++v) {
        for (int32_t h = 322; h < 700; ++h) text.push_back(frame.Pixel(h, v));
    }
    seen->texts.push_back(text);
}

// The flight view in the start system's colour: the message line.
void SeeFlight(const Frame& frame, Seen* seen)
{
    if (frame.Pixel(4, 4) != 0x081021 || seen->wipedInFlight) return;
    if (MessageLinePixels(frame) > 100) {
        ++seen->messageFrames;
    } else if (seen->messageFrames > 0) {
        seen->wipedInFlight = true;
    }
}

TEST(ScreenKitGameRun, IntroTextScrollsByKeysAndAFlightMessageIsErasedAfterItsFrames)
{
    Options options;
    options.allFrames = true;
    options.inputScript = kIntroAndMessage;
    const ProgramFolder folder(options);
    const Result run = folder.Run();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(
        LinesInOrder(run.log, {"showing intro screen", "playing game", "showing main screen again", "clean exit"}))
        << run.log;

    Seen seen;
    for (const auto& path : run.frames) {
        const Frame frame = gamerun::ReadFrame(path);
        SeeDialog(frame, &seen);
        SeeFlight(frame, &seen);
    }

    // At the start only down is lit; End lights up and greys down, with other
    // text at the top; Home brings back the first look and the first text.
    const std::vector<Scroll> expected{{false, true}, {true, false}, {false, true}};
    EXPECT_EQ(seen.looks, expected) << seen.looks.size() << " looks";
    if (seen.texts.size() == 3) {
        EXPECT_NE(seen.texts[0], seen.texts[1]);
        EXPECT_EQ(seen.texts[0], seen.texts[2]);
    }

    // The escort key's refusal stays for its 250 frames, then the line is
    // wiped while the flight goes on. The flight's frames all differ (the
    // ships move), so each of its frames is dumped.
    EXPECT_GT(seen.messageFrames, 200);
    EXPECT_LE(seen.messageFrames, 250);
    EXPECT_TRUE(seen.wipedInFlight);
}

}  // namespace
