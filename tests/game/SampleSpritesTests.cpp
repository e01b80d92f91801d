// The sample universe's sprites as the game finds them: every sheet a spïn or
// shän names exists in the size its frames and tiles say, and the ship hulls
// face their headings.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/Files.h"
#include "platform/MMMemoryManager.h"
#include "tests/support/RunLengthFrames.h"
#include "toolbox/Pictures.h"
#include "toolbox/RecordFields.h"
#include "toolbox/RecordFieldsOther.h"
#include "toolbox/RecordFieldsStellar.h"
#include "toolbox/Resources.h"

#include "platform/Forbidden.h"

namespace {

// A field's offset by a name built at run time.
template <size_t N>
uint16_t OffsetOf(const RecordField (&fields)[N], const std::string& name)
{
    // The search is linear and compares text. A name built at run time, such as "base" +
    // "SpriteId", matches by its letters.
    for (const RecordField& f : fields) {
        if (name == f.name) return f.offset;
    }
    // ADD_FAILURE marks the test failed but does not stop it, so the caller goes on reading at
    // offset 0.
    ADD_FAILURE() << "no field " << name;
    return 0;
}

// The memory manager starts once for the suite, but Universe.rez is opened before each test and
// closed after it. No handle may outlive the test that got it.
class SampleSpritesTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        MM_SetBudget(256u << 20);
        MM_Start();
    }
    void SetUp() override
    {
        // The returned path belongs to the caller and has to be freed with DisposePtr. A fatal
        // failure in SetUp skips the test body, yet TearDown still runs.
        char* mac = WindowsPathToMac(HALCYRA_BINARY_DIR "/Halcyra Files");
        ASSERT_NE(mac, nullptr);
        // Prefix 9 must stand for the folder before the open below, whose path begins with "9:".
        ASSERT_EQ(SetPathPrefix(9, mac), 0);
        DisposePtr(mac);
        ASSERT_EQ(OpenResFile("9:Universe.rez"), 0);
    }
    void TearDown() override { CloseAllResFiles(); }

    // Returns an empty set of frames when the resource is missing, so callers see zero frames
    // instead of a null pointer. The handle is released only after decoding, which reads straight
    // from its bytes.
    static RunLengthFrames Sheet(int16_t id)
    {
        Handle h = GetResource(kResTypeRleD, id);
        if (h == nullptr) return {};
        RunLengthFrames frames = DrawRunLengthBlock(reinterpret_cast<const uint8_t*>(*h), GetHandleSize(h));
        ReleaseResource(h);
        return frames;
    }

    // The sheet a record names holds frames of the given size, count of them:
    // a run-length sheet when there is one (the game prefers it), else a
    // picture of across x down frames.
    static void ExpectSheet(int16_t id, int32_t width, int32_t height, int32_t across, int32_t down)
    {
        SCOPED_TRACE("sheet " + std::to_string(id));
        if (HasResource(kResTypeRleD, id)) {
            const RunLengthFrames frames = Sheet(id);
            EXPECT_TRUE(frames.wellFormed);
            EXPECT_EQ(frames.width, width);
            EXPECT_EQ(frames.height, height);
            EXPECT_EQ(frames.depth, 16);
            EXPECT_EQ(static_cast<int32_t>(frames.frames.size()), across * down);
            return;
        }
        DecodedImage* picture = GetPictureRaw(id);
        ASSERT_NE(picture, nullptr) << "neither a run-length sheet nor a picture";
        EXPECT_EQ(picture->width, width * across);
        EXPECT_EQ(picture->height, height * down);
        KillPicture(picture);
    }

    // Copies the bytes out so that the handle can be released here. A missing resource gives an
    // empty vector, which the caller must test before reading fields.
    static std::vector<uint8_t> Record(ResType type, int16_t id)
    {
        Handle h = GetResource(type, id);
        if (h == nullptr) return {};
        std::vector<uint8_t> bytes(reinterpret_cast<uint8_t*>(*h), reinterpret_cast<uint8_t*>(*h) + GetHandleSize(h));
        ReleaseResource(h);
        return bytes;
    }
};

TEST_F(SampleSpritesTest, EveryGraphicTheGameLoadsExists)
{
    // Both ends are inclusive, so a single ID is written with first equal to last.
    struct Range {
        ResType type;
        int16_t first, last;
    };
    const Range ranges[] = {
        {kResTypeSpin, 3000, 3002},   {kResTypeSpin, 400, 402},     {kResTypeSpin, 500, 504},
        {kResTypeSpin, 800, 801},     {kResTypeSpin, 700, 700},     {kResTypeSpin, 650, 650},
        {kResTypeSpin, 1000, 1010},   {kResTypeShan, 128, 138},     {kResTypeShan, 895, 895},
        {kResTypePict, 5767, 5767},   {kResTypeCicn, 10000, 10023}, {kResTypeCicn, 1000, 1015},
        {kResTypeCicn, 18000, 18001}, {kResTypeCicn, 20000, 20000}, {kResTypeCicn, 15000, 15001},
        {kResTypePpat, 128, 137},     {kResTypeSpin, 600, 610},     {kResTypePict, 8000, 8000},
        {kResTypeSnd, 600, 603},      {kResTypeSnd, 300, 302},
    };
    for (const Range& r : ranges) {
        // EXPECT keeps the loop going, so one run lists every absent ID.
        for (int16_t id = r.first; id <= r.last; ++id) EXPECT_TRUE(HasResource(r.type, id)) << r.type << " " << id;
    }
    // Existing is not enough here: each colour icon present in this span must also decode. IDs
    // that hold no icon are skipped, because the span is far wider than the ranges above.
    for (int16_t id = 10000; id <= 20000; ++id) {
        if (!HasResource(kResTypeCicn, id)) continue;
        DecodedImage* icon = GetCIcon(id);
        EXPECT_NE(icon, nullptr) << id;
        DisposeCIcon(icon);
    }
    // The ten patterns from the table above are decoded as well.
    for (int16_t id = 128; id <= 137; ++id) {
        DecodedImage* pattern = GetPixPat(id);
        EXPECT_NE(pattern, nullptr) << id;
        DisposePixPat(pattern);
    }
}

// Every stellar graphic type a stellar uses has its sheet.
TEST_F(SampleSpritesTest, EveryStellarGraphicHasItsSheet)
{
    const uint16_t graphic = FieldOffset(kStellarFields, "graphic");
    // Resource indexes count from 1, so the loop runs up to and including the count.
    for (int32_t i = 1; i <= CountResources(kResTypeSpob); ++i) {
        Handle h = GetIndResource(kResTypeSpob, i);
        ASSERT_NE(h, nullptr);
        const int16_t type = RecordS16(reinterpret_cast<const uint8_t*>(*h), graphic);
        ReleaseResource(h);
        // A stellar's graphic type is an offset from spin ID 1000: type 0 needs 1000 and type 10
        // needs 1010.
        EXPECT_TRUE(HasResource(kResTypeSpin, static_cast<int16_t>(1000 + type))) << "graphic type " << type;
    }
}

TEST_F(SampleSpritesTest, EverySpinNamesASheetOfItsFramesAndTiles)
{
    // Without this check an empty file would pass, since the loop would never run.
    ASSERT_GT(CountResources(kResTypeSpin), 0);
    for (int32_t i = 1; i <= CountResources(kResTypeSpin); ++i) {
        Handle h = GetIndResource(kResTypeSpin, i);
        ASSERT_NE(h, nullptr);
        int16_t id = 0;
        GetResInfo(h, &id, nullptr, nullptr);
        const auto* data = reinterpret_cast<const uint8_t*>(*h);
        // The lambda reads through a pointer into the resource, so it may be called only before
        // ReleaseResource. That is why all five fields are fetched first.
        const auto field = [data](const char* name) { return RecordS16(data, OffsetOf(kSpinFields, name)); };
        const int16_t sheet = field("spriteId"), width = field("frameWidth"), height = field("frameHeight");
        const int16_t across = field("tilesAcross"), down = field("tilesDown");
        ReleaseResource(h);
        SCOPED_TRACE("sp\xC3\xAFn " + std::to_string(id));
        ExpectSheet(sheet, width, height, across, down);
    }
}

// Banking, folding, the bay set and cycling.
constexpr int16_t kSetPickingFlags = 0x000F;

// Each master a shän names: sets x frames per set of the named size. The
// glow, light and weapon glow show the base's frame index, so a class whose
// animation flags pick a base set other than 0 needs them in every set.
TEST_F(SampleSpritesTest, EveryShipAnimationNamesSheetsOfItsSets)
{
    ASSERT_GT(CountResources(kResTypeShan), 0);
    for (int32_t i = 1; i <= CountResources(kResTypeShan); ++i) {
        Handle h = GetIndResource(kResTypeShan, i);
        ASSERT_NE(h, nullptr);
        int16_t id = 0;
        GetResInfo(h, &id, nullptr, nullptr);
        // The fields are read throughout the loop over masters, long after the release, so this
        // test works on its own copy of the record.
        const std::vector<uint8_t> bytes(reinterpret_cast<uint8_t*>(*h),
                                         reinterpret_cast<uint8_t*>(*h) + GetHandleSize(h));
        ReleaseResource(h);
        SCOPED_TRACE("sh\xC3\xA4n " + std::to_string(id));
        const auto field = [&bytes](const std::string& name) {
            return RecordS16(bytes.data(), OffsetOf(kShipAnimFields, name));
        };
        // A count of zero or less means 36 frames to a set.
        const int16_t framesPerSet = field("framesPerSet") > 0 ? field("framesPerSet") : 36;
        for (const char* master : {"base", "alternate", "glow", "light", "weaponGlow", "shield"}) {
            const std::string m = master;
            const int16_t sheet = field(m + "SpriteId");
            // An ID of zero or less means the ship has no such master. The base has no such way
            // out: it is always checked.
            if (sheet <= 0 && m != "base") continue;
            SCOPED_TRACE(m);
            // Only these three follow the base's sets. The shield keeps a single set whatever the
            // flags say.
            const bool overlay = m == "glow" || m == "light" || m == "weaponGlow";
            int32_t sets = 1;
            if (m == "base" || m == "alternate") sets = std::max<int16_t>(field(m + "SetCount"), 1);
            // With flags 0x0010 the mask leaves 0, so an overlay needs one set. With 0x0001, a
            // base of 3 sets and 36 frames per set, the overlay needs 108 frames.
            if (overlay && (field("animationFlags") & kSetPickingFlags) != 0) {
                sets = std::max<int16_t>(field("baseSetCount"), 1);
            }
            // Frames per set go in as the count across and sets as the count down, so each set is
            // one row when the sheet is a picture.
            ExpectSheet(sheet, field(m + "FrameWidth"), field(m + "FrameHeight"), framesPerSet, sets);
        }
    }
}

// A hull is longer than it is wide: nose up at frame 0, nose right at frame 9.
TEST_F(SampleSpritesTest, ShipHullsLieAlongYAtFrame0AndAlongXAtFrame9)
{
    const uint16_t base = FieldOffset(kShipAnimFields, "baseSpriteId");
    for (int16_t id : {128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 895}) {
        SCOPED_TRACE(id);
        const std::vector<uint8_t> record = Record(kResTypeShan, id);
        ASSERT_FALSE(record.empty());
        // Sheet reads run-length resources only, so a hull held just as a picture fails the size
        // check below.
        const RunLengthFrames hull = Sheet(RecordS16(record.data(), base));
        // Frame 9 is indexed below, so at least ten frames must exist.
        ASSERT_GE(hull.frames.size(), 10u);
        for (int32_t frame : {0, 9}) {
            // The box starts inside out, so the first drawn pixel sets all four sides. If nothing
            // is drawn in a 64 by 64 frame, both extents come to -65 and the strict comparison
            // fails.
            int32_t left = hull.width, right = -1, top = hull.height, bottom = -1;
            for (int32_t y = 0; y < hull.height; ++y) {
                for (int32_t x = 0; x < hull.width; ++x) {
                    if (hull.At(frame, x, y) == kUndrawn) continue;
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
            }
            // Both differences are one less than the true extent, which leaves the comparison
            // unchanged. At 36 frames to a full turn, each step is 10 degrees and frame 9 is a
            // quarter turn.
            if (frame == 0)
                EXPECT_GT(bottom - top, right - left);
            else
                EXPECT_GT(right - left, bottom - top);
        }
    }
}

}  // namespace
