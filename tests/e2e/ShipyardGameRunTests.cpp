// The shipyard in the real program: a new pilot lands at Aurelis, opens the
// shipyard, double-clicks the Sparrow Runabout for its information sheet,
// closes it, watches the Kestrel's movie play in the picture's place, buys
// the Sparrow under a name typed into the question, then hires a Sparrow in
// the bar and takes off. The log holds the retirement and the
// purchase; the saved pilot flies the new ship under its new name with the
// escort beside it; frames show the sheet and the preview's pictures. A
// pilot reopened there watches the preview: no frame while it plays falls
// back to the class's picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>

#include "game/data/RecordTables.h"
#include "game/data/ShipObject.h"
#include "game/flow/PilotFile.h"
#include "tests/e2e/Frames.h"
#include "tests/e2e/GameRun.h"
#include "tests/e2e/NamedFrame.h"
#include "tests/e2e/SampleMovie.h"
#include "tests/e2e/SampleUniverseRun.h"

#include "platform/Forbidden.h"

namespace {

using gamerun::Frame;
using gamerun::LinesInOrder;
using gamerun::ProgramFolder;
using gamerun::Result;

// The class index of the Sparrow Runabout (shïp 141).
constexpr int16_t kSparrow = 13;

// A new pilot lands at Aurelis at 15.5 s (F5, L, L). "s" opens the shipyard,
// whose grid lists the Tern Trader first, the Sparrow Runabout second and the
// Kestrel fourth (by display order); two clicks 100 ms apart on the second
// cell open the sheet, Return closes it. A click on the Kestrel starts its
// preview, a click on the Sparrow three seconds later selects it again. "b"
// asks for the name: "Dawn" replaces the selected default, Return buys. In
// the spaceport "b" opens the bar, "d" declines its mission offer (Return
// closes the refusal), "h" its escorts for hire, Down selects the first (the
// Sparrow) and "h" hires it; Return leaves the bar, Escape the spaceport. In
// flight a new Escape goes to the main screen, and out. The frame "sheet" is
// taken before Return closes it, the "preview" ones while the Kestrel's
// preview plays (from 22 s for about two and a half seconds).
constexpr char kShipyardVisit[] =
    "3000 text n\n4000 text Vega\n4500 down Return\n4550 up Return\n5500 down Return\n5550 up Return\n"
    "8000 text e\n10000 down Space\n10050 up Space\n11500 down Return\n11550 up Return\n"
    "13500 down F5\n13550 up F5\n14000 down L\n14050 up L\n15500 down L\n15550 up L\n"
    "17500 text s\n"
    "19000 move 337 221\n19050 press left 337 221\n19100 release left 337 221\n"
    "19150 press left 337 221\n19200 release left 337 221\n"
    "21400 frame sheet\n21500 down Return\n21550 up Return\n"
    "22000 move 502 221\n22050 press left 502 221\n22100 release left 502 221\n"
    "22300 frame preview-1\n22700 frame preview-2\n23100 frame preview-3\n23500 frame preview-4\n"
    "23900 frame preview-5\n25000 move 337 221\n25050 press left 337 221\n25100 release left 337 221\n"
    "26000 text b\n27500 text Dawn\n28500 down Return\n28550 up Return\n"
    "31000 text b\n32000 text d\n33000 down Return\n33050 up Return\n34500 text h\n36000 down Down\n36050 up "
    "Down\n37000 text h\n"
    "39000 down Return\n39050 up Return\n41000 down Escape\n41050 up Escape\n42500 down Escape\n42550 up "
    "Escape\n45500 text q\n";

// A pilot reopened over Aurelis lands (F5, L, L) and opens the shipyard
// ("s"); a click on the Kestrel starts its preview (at 10 s), a click on the
// Sparrow three seconds later selects it again; the program is told to end.
constexpr char kPreviewVisit[] =
    "3000 text e\n5000 down F5\n5050 up F5\n5500 down L\n5550 up L\n7000 down L\n7050 up L\n"
    "8500 text s\n10000 move 502 221\n10050 press left 502 221\n10100 release left 502 221\n"
    "13000 move 337 221\n13050 press left 337 221\n13100 release left 337 221\n14000 signal TERM\n";

// The shipyard (620 x 400) centred in the 1024 x 768 frame: its picture item
// (240 x 180) shows the 320 x 240 movie at three quarters.
constexpr gamerun::MovieView kPreview{562, 194, 0.75};

// The sheet with the Sparrow's picture (DLOG 1019, 620 x 320) centred in the
// 1024 x 768 frame.
constexpr int32_t kSheetLeft = 202;
constexpr int32_t kSheetTop = 224;
constexpr uint32_t kBlack = 0x000000;

uint32_t At(const Frame& frame, int32_t h, int32_t v) { return frame.Pixel(kSheetLeft + h, kSheetTop + v); }

// The figures' black panel (clear of text) where the shipyard shows its grid,
// the Done button where the shipyard's description is black, and the
// picture beside them.
bool IsSheetFrame(const Frame& frame)
{
    return At(frame, 340, 50) == kBlack && At(frame, 340, 130) == kBlack && At(frame, 200, 130) == kBlack &&
           At(frame, 550, 296) != kBlack && At(frame, 480, 130) != kBlack;
}

class ShipyardGameRun : public SampleUniverseRun {};

TEST_F(ShipyardGameRun, ANewPilotViewsBuysAndNamesAShipThenHiresAnEscort)
{
    gamerun::Options options;
    options.inputScript = kShipyardVisit;
    ProgramFolder program(options);
    const Result run = program.Run();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.log.find("warning"), std::string::npos) << run.log;
    EXPECT_TRUE(LinesInOrder(run.log, {"playing game", "landing on spob 128 (Aurelis)"})) << run.log;
    const size_t retiring = run.log.find("retiring ship Wren");
    const size_t purchasing = run.log.find("purchasing ship Sparrow Runabout");
    EXPECT_NE(retiring, std::string::npos) << run.log;
    EXPECT_NE(purchasing, std::string::npos) << run.log;
    EXPECT_LT(retiring, purchasing);

    // The sheet, then the preview running: its pictures change in the item.
    EXPECT_TRUE(IsSheetFrame(gamerun::NamedFrame(run, "sheet")));
    std::set<std::string> previewPictures;
    for (const char* name : {"preview-1", "preview-2", "preview-3", "preview-4", "preview-5"}) {
        const Frame frame = gamerun::NamedFrame(run, name);
        EXPECT_TRUE(gamerun::ShowsSampleMovie(frame, kPreview)) << name;
        previewPictures.insert(gamerun::SampleMovieShipColumn(frame, kPreview));
    }
    EXPECT_EQ(previewPictures.size(), 5u);

    ReadProgramPilot(program, "Vega.plt");
    const ShipObject& player = Ships[0];
    EXPECT_EQ(player.shipClass, kSparrow);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(ShipName + 1), ShipName[0]), "Dawn");
    int32_t escorts = 0;
    for (int16_t slot = 1; slot < kShipSlots; ++slot) {
        const ShipObject& s = Ships[slot];
        if (s.active != 0 && s.leader == 0 && s.shipClass == kSparrow) ++escorts;
    }
    EXPECT_EQ(escorts, 1);
}

// While the preview plays, no frame between two of its pictures falls back to
// the class's picture.
TEST_F(ShipyardGameRun, ThePreviewPlaysWithoutTheClassPictureBetweenItsPictures)
{
    gamerun::Options options;
    // Every frame: the class's picture was once drawn and presented between
    // two of the movie's pictures, both in one instant of the test clock, so
    // no frame the script names could show it.
    options.allFrames = true;
    options.inputScript = kPreviewVisit;
    ProgramFolder program(options);
    IntroSeen = 1;
    SavePilotFor(program);
    const Result run = program.Run();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(LinesInOrder(run.log, {"landing on spob 128 (Aurelis)", "clean exit"})) << run.log;

    size_t firstPreview = run.frames.size();
    size_t lastPreview = 0;
    for (size_t i = 0; i < run.frames.size(); ++i) {
        if (!gamerun::ShowsSampleMovie(gamerun::ReadFrame(run.frames[i]), kPreview)) continue;
        firstPreview = std::min(firstPreview, i);
        lastPreview = i;
    }
    ASSERT_LT(firstPreview, lastPreview) << "no preview among " << run.frames.size() << " frames";
    for (size_t i = firstPreview; i < lastPreview; ++i)
        EXPECT_TRUE(gamerun::ShowsSampleMovie(gamerun::ReadFrame(run.frames[i]), kPreview)) << run.frames[i];
}

}  // namespace
