// The dossier in the real program: opened from flight with the info key,
// its four panes stepped through with Tab and closed with the same key.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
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

// A new pilot in flight from about 12 s. The info key at 15 s, Tab three
// times a second apart, the info key again, the main screen and out.
constexpr char kDossierSession[] =
    "3000 text n\n4000 text Vega\n4500 down Return\n4550 up Return\n5500 down Return\n5550 up Return\n"
    "8000 text e\n10000 down Space\n10050 up Space\n11700 down Return\n11750 up Return\n"
    "15000 down P\n15100 up P\n16000 down Tab\n16050 up Tab\n17000 down Tab\n17050 up Tab\n"
    "18000 down Tab\n18050 up Tab\n19500 down P\n19600 up P\n"
    "21000 down Escape\n21050 up Escape\n24000 text q\n";

// The dossier (460 x 300) centred in the 1024 x 768 frame, framed by a light
// green rim on both sides; its pane from (296, 282) to (728, 484).
constexpr int32_t kLeft = 282;
constexpr int32_t kRight = 741;
constexpr int32_t kMiddle = 384;

uint32_t Channel(uint32_t pixel, int shift) { return (pixel >> shift) & 0xFF; }

bool IsRim(uint32_t pixel) { return Channel(pixel, 8) >= 0xC0 && Channel(pixel, 8) > Channel(pixel, 16); }

bool IsDossierFrame(const Frame& frame)
{
    return IsRim(frame.Pixel(kLeft, kMiddle)) && IsRim(frame.Pixel(kRight, kMiddle));
}

// The light pixels of the pane: its text.
std::vector<bool> PaneText(const Frame& frame)
{
    std::vector<bool> text;
    for (int32_t v = 282; v < 484; v += 2) {
        for (int32_t h = 296; h < 728; h += 2) text.push_back(Channel(frame.Pixel(h, v), 16) >= 0x80);
    }
    return text;
}

TEST(PlayerInfoGameRun, TheInfoKeyOpensTheDossierAndTabShowsEachPane)
{
    Options options;
    options.inputScript = kDossierSession;
    const ProgramFolder folder(options);
    const Result run = folder.Run();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(LinesInOrder(run.log, {"playing game", "showing main screen again", "clean exit"})) << run.log;

    int32_t dossierFrames = 0;
    bool closed = false;
    std::set<std::vector<bool>> panes;
    for (const auto& path : run.frames) {
        const Frame frame = gamerun::ReadFrame(path);
        if (IsDossierFrame(frame)) {
            EXPECT_FALSE(closed);
            ++dossierFrames;
            panes.insert(PaneText(frame));
        } else if (dossierFrames > 0) {
            closed = true;
        }
    }
    EXPECT_GT(dossierFrames, 0);
    EXPECT_TRUE(closed);
    // The status table and the three texts (or their empty-pane lines).
    EXPECT_GE(panes.size(), 4U);
}

}  // namespace
