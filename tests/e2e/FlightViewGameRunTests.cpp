// The flight view of the real program on a plug-in that turns the start
// system into a guard post: its only traffic is a class that cannot move,
// flown by still guards, which wait 100 units off the first stellar. The
// plug-in paints the stellar, the hulls and their glow (the engine's, and the
// running lights, which burn steadily) in colours that nothing else on the
// screen has, so that a dumped frame tells where each stands.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/MMMemoryManager.h"
#include "tests/e2e/Frames.h"
#include "tests/e2e/GameRun.h"
#include "toolbox/ResourceWriter.h"
#include "tools/rezbuild/RezBuild.h"

#include "platform/Forbidden.h"

namespace {

using gamerun::Frame;
using gamerun::LinesInOrder;
using gamerun::ProgramFolder;
using gamerun::Result;

// The start character of the sample universe, always starting in Halcyon.
constexpr char kStartCharacter[] = R"(chär 128 "Freelancer"
    startingMoney = 15000
    shipClassId = 128
    startSystemIds = 128 -1 -1 -1
    governmentIds = 128 -1 -1 -1
    standings = 10 0 0 0
    introPictureIds = 8201 -1 -1 -1
    introPictureSeconds = 12 0 0 0
    introTextId = 4000
    flags = 0x0001
    startDay = 12
    startMonth = 3
    startYear = 2251
    dateSuffix = " CE"
)";

// Halcyon with the guards as its only traffic; its first stellar, Aurelis,
// takes the plug-in's graphic. The guards are weak, their shields flash cyan
// and they burn in yellow and blow up in white; the plug-in's battery fires
// blue shots.
constexpr char kGuardPost[] = R"(sÿst 128 "Halcyon"
    links = 129 130 131
    stellars = 128 129
    dudes = 200
    dudeWeights = 100
    initialShips = 8
    government = 128
    arrivalMessage = -1
    backColor = 0x081020
    reinforcementFleet = -1

shïp 200 "Sentry"
    maxShield = 60
    maxArmour = 20
    mass = 50
    displayedSize = 20
    aiType = 3
    crew = 1
    price = 1000
    deathDelay = 30
    strength = 10
    smallExplosion = 12
    finalExplosion = 13
    deathExplosions = 2

shän 200 "Sentry"
    baseSpriteId = 2200
    baseSetCount = 1
    baseFrameWidth = 32
    baseFrameHeight = 32
    glowSpriteId = 2201
    glowFrameWidth = 32
    glowFrameHeight = 32
    lightSpriteId = 2201
    lightFrameWidth = 32
    lightFrameHeight = 32
    shieldSpriteId = 2202
    shieldFrameWidth = 32
    shieldFrameHeight = 32
    framesPerSet = 36
    spinEllipseScales = 100 100 100 100

rlëD 2200 "Sentry hull"
    Sprite = hull
    Frame = 32 32
    Tiles = 6 6
    Turn = 36
    Colors = 0x00FF00 0x00FF00

rlëD 2201 "Sentry glow and lights"
    Sprite = glow
    Frame = 32 32
    Tiles = 6 6
    Turn = 36
    Colors = 0xFF0000 0xFF0000

rlëD 2202 "Sentry shield"
    Sprite = shield
    Frame = 32 32
    Tiles = 6 6
    Turn = 36
    Colors = 0x00FFFF 0x00FFFF

bööm 140 "Yellow blast"
    frameAdvance = 25
    sound = -1
    graphic = 10

spïn 410 "Yellow blast"
    spriteId = 2410
    frameWidth = 32
    frameHeight = 32
    tilesAcross = 4
    tilesDown = 2

rlëD 2410 "Yellow blast"
    Sprite = explosion
    Frame = 32 32
    Tiles = 4 2
    Colors = 0xFFFF00 0xFFFF00

bööm 141 "White blast"
    frameAdvance = 25
    sound = -1
    graphic = 11

spïn 411 "White blast"
    spriteId = 2411
    frameWidth = 48
    frameHeight = 48
    tilesAcross = 4
    tilesDown = 2

rlëD 2411 "White blast"
    Sprite = explosion
    Frame = 48 48
    Tiles = 4 2
    Colors = 0xFFFFFF 0xFFFFFF

gövt 150 "Raiders"
    classes = 3 -1 -1 -1
    allyClasses = -1 -1 -1 -1
    enemyClasses = 1 -1 -1 -1
    initialRecord = -50
    speedFactor = 100
    hailName = "Raider"
    panelName = "Raiders"
    color1 = 0xFFFFFF
    shipColor = 0xFFFFFF

wëap 150 "Battery"
    reloadTime = 8
    lifetime = 40
    armourDamage = 20
    shieldDamage = 20
    guidance = -1
    speed = 1100
    ammoType = -1
    graphic = 10
    sound = 0
    explosionType = -1

spïn 3010 "Battery bolt"
    spriteId = 3110
    frameWidth = 12
    frameHeight = 12
    tilesAcross = 6
    tilesDown = 6

rlëD 3110 "Battery bolt"
    Sprite = shot
    Frame = 12 12
    Tiles = 6 6
    Turn = 36
    Colors = 0x0000FF 0x0000FF

PICT 3072 "Target: Sentry"
    Art = ship
    Size = 120 90
    Colors = 0x00FF00 0x00FF00

spïn 1060 "Marker world"
    spriteId = 2060
    frameWidth = 64
    frameHeight = 64
    tilesAcross = 1
    tilesDown = 1

rlëD 2060 "Marker world"
    Sprite = planet
    Frame = 64 64
    Tiles = 1 1
    Colors = 0xFF00FF 0xFF00FF
)";

// The guards and the government they serve.
std::string Guards(int government)
{
    return R"(düde 200 "Guards"
    aiType = 3
    government = )" +
           std::to_string(government) + R"(
    shipClasses = 200
    classWeights = 100
)";
}

// Aurelis as the sample universe has it, but for its graphic and its weapon
// (none: 0).
std::string Aurelis(int graphic, int weapon)
{
    return R"(spöb 128 "Aurelis"
    x = -60
    y = 40
    graphic = )" +
           std::to_string(graphic) + R"(
    flags = 0x2242124F
    tribute = 3000
    techLevel = 6
    government = 128
    minLegal = -32767
    launchAngle = 90
    defenceDude = 128
    defenceSetting = 1042
    maxStrength = 4000
    explosionType = -1
    weapon = )" +
           std::to_string(weapon) +
           R"(

PICT )" + std::to_string(10000 + graphic) +
           R"( "Landing: marker world"
    Art = landscape
    Size = 320 200
    Colors = 0x806040 0x304050
)";
}

constexpr int kMarkerGraphic = 60;
constexpr int kMissingGraphic = 61;  // no sprite sheet anywhere
constexpr int kConcord = 128;        // Aurelis's government
constexpr int kRaiders = 150;        // its enemies
constexpr int kBattery = 150;

struct GuardPost {
    int stellarGraphic = kMarkerGraphic;
    int guardGovernment = kConcord;
    int stellarWeapon = 0;
};

void WritePlugIn(const ProgramFolder& folder, const GuardPost& post)
{
    ResourceWriter writer;
    std::vector<std::string> errors;
    const std::string source = std::string(kStartCharacter) + "\n" + kGuardPost + "\n" + Guards(post.guardGovernment) +
                               "\n" + Aurelis(post.stellarGraphic, post.stellarWeapon);
    ASSERT_TRUE(RezBuild_AddText(&writer, source, "GuardPost.txt", &errors)) << errors.front();
    const std::filesystem::path folderPath = folder.Root() / "Halcyra Plug-Ins";
    std::filesystem::create_directories(folderPath);
    std::vector<uint8_t> image;
    ASSERT_EQ(ResourceWriter_Build(&writer, &image), 0);
    std::ofstream(folderPath / "Guard Post.rez", std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
}

// A new pilot, then three seconds in flight, then back and out.
constexpr char kNewPilotFlies[] =
    "3000 text n\n4000 text Vega\n4500 down Return\n4550 up Return\n5500 down Return\n5550 up Return\n"
    "8000 text e\n10000 down Space\n10050 up Space\n13000 down Escape\n13050 up Escape\n16000 text q\n";

// The flight view's width: the status bar takes the window's right.
constexpr int32_t kViewWidth = 1024 - 194;

// The plug-in's colours as the sprites shade them.
uint32_t Red(uint32_t c) { return c >> 16; }
uint32_t Green(uint32_t c) { return (c >> 8) & 0xFF; }
uint32_t Blue(uint32_t c) { return c & 0xFF; }
bool IsMagenta(uint32_t c) { return Red(c) > 100 && Blue(c) > 100 && Green(c) < 40; }
bool IsHull(uint32_t c) { return Green(c) > 60 && Red(c) < 40 && Blue(c) < 40; }
bool IsGlow(uint32_t c) { return Red(c) > 100 && Green(c) < 40 && Blue(c) < 40; }
bool IsWhite(uint32_t c) { return Red(c) > 200 && Green(c) > 200 && Blue(c) > 200; }
bool IsShot(uint32_t c) { return Blue(c) > 200 && Red(c) < 60 && Green(c) < 60; }
bool IsShield(uint32_t c) { return Green(c) > 120 && Blue(c) > 120 && Red(c) < 60; }
bool IsBurning(uint32_t c) { return Red(c) > 200 && Green(c) > 200 && Blue(c) < 60; }

struct Blob {
    int32_t count = 0;
    int32_t left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
    double h = 0.0, v = 0.0;  // the centre of its pixels
    int32_t glow = 0;         // glow pixels touching it
};

// The pixels of the view that match, gathered into blobs of touching pixels;
// glow pixels next to a blob are counted with it.
std::vector<Blob> BlobsOf(const Frame& frame, bool (*matches)(uint32_t))
{
    std::vector<uint8_t> seen(static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height));
    std::vector<Blob> blobs;
    for (int32_t v0 = 0; v0 < frame.height; ++v0) {
        for (int32_t h0 = 0; h0 < kViewWidth; ++h0) {
            if (seen[static_cast<size_t>(v0 * frame.width + h0)] != 0 || !matches(frame.Pixel(h0, v0))) continue;
            Blob blob;
            std::vector<std::pair<int32_t, int32_t>> open{{h0, v0}};
            seen[static_cast<size_t>(v0 * frame.width + h0)] = 1;
            while (!open.empty()) {
                const auto [h, v] = open.back();
                open.pop_back();
                ++blob.count;
                blob.h += h;
                blob.v += v;
                blob.left = std::min(blob.left, h);
                blob.right = std::max(blob.right, h);
                blob.top = std::min(blob.top, v);
                blob.bottom = std::max(blob.bottom, v);
                for (int32_t dv = -1; dv <= 1; ++dv) {
                    for (int32_t dh = -1; dh <= 1; ++dh) {
                        const int32_t nh = h + dh, nv = v + dv;
                        if (nh < 0 || nv < 0 || nh >= kViewWidth || nv >= frame.height) continue;
                        const uint32_t pixel = frame.Pixel(nh, nv);
                        if (IsGlow(pixel) && !matches(pixel)) ++blob.glow;
                        uint8_t& mark = seen[static_cast<size_t>(nv * frame.width + nh)];
                        if (mark != 0 || !matches(pixel)) continue;
                        mark = 1;
                        open.emplace_back(nh, nv);
                    }
                }
            }
            blob.h /= blob.count;
            blob.v /= blob.count;
            blobs.push_back(blob);
        }
    }
    return blobs;
}

// The frame with the most pixels that match (the latest of equals): the
// flight at full brightness, before the fade on leaving dims it.
Frame BrightestFrameShowing(const Result& run, bool (*matches)(uint32_t))
{
    size_t best = run.frames.size();
    int32_t most = 0;
    for (size_t i = 0; i < run.frames.size(); ++i) {
        const Frame frame = gamerun::ReadFrame(run.frames[i]);
        int32_t count = 0;
        for (int32_t v = 0; v < frame.height; v += 2) {
            for (int32_t h = 0; h < kViewWidth; h += 2) count += matches(frame.Pixel(h, v)) ? 1 : 0;
        }
        if (count > 0 && count >= most) {
            most = count;
            best = i;
        }
    }
    return best < run.frames.size() ? gamerun::ReadFrame(run.frames[best]) : Frame{};
}

class FlightViewGameRun : public ::testing::Test {
protected:
    // The sprite sheets are encoded through the memory manager.
    static void SetUpTestSuite()
    {
        MM_SetBudget(64u << 20);
        MM_Start();
    }
};

TEST_F(FlightViewGameRun, TheStellarItsGuardsAndTheStarsStandWhereTheyAre)
{
    gamerun::Options options;
    options.inputScript = kNewPilotFlies;
    const ProgramFolder folder(options);
    WritePlugIn(folder, {});
    const Result run = folder.Run();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(
        LinesInOrder(run.log, {"opening files in Halcyra Plug-Ins folder:", "  Guard Post.rez", "playing game"}))
        << run.log;
    EXPECT_EQ(run.log.find("warning"), std::string::npos) << run.log;

    const Frame frame = BrightestFrameShowing(run, IsMagenta);
    ASSERT_GT(frame.width, 0) << "no frame shows the stellar, of " << run.frames.size();
    const std::vector<Blob> stellars = BlobsOf(frame, IsMagenta);
    ASSERT_EQ(stellars.size(), 1u);
    const Blob& stellar = stellars.front();
    EXPECT_NEAR(stellar.right - stellar.left + 1, 64, 4);
    EXPECT_NEAR(stellar.bottom - stellar.top + 1, 64, 4);

    // Each guard waits 100 units off the stellar; guards that overlap make
    // one blob whose centre lies a little nearer.
    const std::vector<Blob> hulls = BlobsOf(frame, IsHull);
    ASSERT_FALSE(hulls.empty());
    // The player's ship may cover a guard's lights: most guards show theirs.
    int32_t hullPixels = 0, shown = 0, glowing = 0;
    for (const Blob& hull : hulls) {
        if (hull.count < 8) continue;  // a sliver beside the player's ship
        hullPixels += hull.count;
        ++shown;
        glowing += hull.glow > 0 ? 1 : 0;
        const double distance = std::hypot(hull.h - stellar.h, hull.v - stellar.v);
        EXPECT_NEAR(distance, 100.0, 22.0) << "hull at " << hull.h << "," << hull.v;
    }
    EXPECT_GT(hullPixels, 4 * 40);
    EXPECT_GE(glowing * 2, shown) << glowing << " of " << shown << " guards show their glow";

    // Stars: lone white points across the view.
    int32_t stars = 0;
    for (const Blob& star : BlobsOf(frame, IsWhite)) stars += star.count <= 4 ? 1 : 0;
    EXPECT_GE(stars, 8);
}

// A stellar whose graphic no file holds is warned of and drawn with graphic 0
// where the marker stood.
TEST_F(FlightViewGameRun, AStellarWithoutItsGraphicIsWarnedOfAndShownWithTheFirst)
{
    gamerun::Options options;
    options.inputScript = kNewPilotFlies;
    const ProgramFolder marked(options);
    WritePlugIn(marked, {});
    const Frame withMarker = BrightestFrameShowing(marked.Run(), IsMagenta);
    ASSERT_GT(withMarker.width, 0);
    const Blob marker = BlobsOf(withMarker, IsMagenta).front();

    const ProgramFolder folder(options);
    WritePlugIn(folder, {.stellarGraphic = kMissingGraphic});
    const Result run = folder.Run();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string warning = "warning: stellar sprite 0 (spob ID 128) had no data\n";
    ASSERT_NE(run.log.find(warning), std::string::npos) << run.log;

    // The same flight on the same seed: graphic 0 stands where the marker
    // stood, and no magenta is left.
    const Frame frame = BrightestFrameShowing(run, IsHull);
    ASSERT_GT(frame.width, 0);
    EXPECT_TRUE(BlobsOf(frame, IsMagenta).empty());
    const uint32_t background = frame.Pixel(2, 2);
    int32_t covered = 0, looked = 0;
    for (int32_t v = static_cast<int32_t>(marker.v) - 20; v <= static_cast<int32_t>(marker.v) + 20; ++v) {
        for (int32_t h = static_cast<int32_t>(marker.h) - 20; h <= static_cast<int32_t>(marker.h) + 20; ++h) {
            ++looked;
            covered += frame.Pixel(h, v) != background ? 1 : 0;
        }
    }
    EXPECT_GT(covered, looked * 9 / 10) << covered << " of " << looked;
}

// The guards serve the raiders, enemies of Aurelis's government, and Aurelis
// carries the battery: it shoots the nearest guard, whose shield flashes and
// fails; the guard burns and blows up, and the next one is shot, until none
// is left.
TEST_F(FlightViewGameRun, AnArmedStellarShootsItsEnemiesOneByOne)
{
    gamerun::Options options;
    options.inputScript =
        "3000 text n\n4000 text Vega\n4500 down Return\n4550 up Return\n5500 down Return\n5550 up Return\n"
        "8000 text e\n10000 down Space\n10050 up Space\n22000 down Escape\n22050 up Escape\n25000 text q\n";
    const ProgramFolder folder(options);
    WritePlugIn(folder, {.guardGovernment = kRaiders, .stellarWeapon = kBattery});
    const Result run = folder.Run();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.log.find("warning"), std::string::npos) << run.log;

    // The flight's frames at full brightness, where the stellar shows whole
    // (every third: a shot or a flash lasts longer).
    bool shot = false, flash = false, burning = false, blast = false;
    std::vector<size_t> guards;  // the guards the frames show, as they change
    size_t flight = 0;
    for (size_t i = 0; i < run.frames.size(); i += 3) {
        const Frame frame = gamerun::ReadFrame(run.frames[i]);
        int32_t magenta = 0, white = 0;
        bool shotHere = false, flashHere = false, burningHere = false;
        for (int32_t v = 0; v < frame.height; ++v) {
            for (int32_t h = 0; h < kViewWidth; ++h) {
                const uint32_t c = frame.Pixel(h, v);
                magenta += IsMagenta(c) ? 1 : 0;
                white += IsWhite(c) ? 1 : 0;
                shotHere = shotHere || IsShot(c);
                flashHere = flashHere || IsShield(c);
                burningHere = burningHere || IsBurning(c);
            }
        }
        if (magenta < 2000) continue;
        ++flight;
        shot = shot || shotHere;
        flash = flash || flashHere;
        burning = burning || burningHere;
        blast = blast || white > 300;  // the stars are a few lone points
        size_t shown = 0;
        for (const Blob& hull : BlobsOf(frame, IsHull)) shown += hull.count >= 8 ? 1 : 0;
        if (guards.empty() || guards.back() != shown) guards.push_back(shown);
    }
    ASSERT_GT(flight, 30u) << "of " << run.frames.size() << " frames";
    EXPECT_TRUE(shot) << "no shot of the stellar's";
    EXPECT_TRUE(flash) << "no shield flashed";
    EXPECT_TRUE(burning) << "no guard burned";
    EXPECT_TRUE(blast) << "no guard blew up";
    std::string counts;
    for (const size_t n : guards) counts += std::to_string(n) + " ";
    ASSERT_GE(guards.size(), 4u) << counts;
    EXPECT_GE(guards.front(), 4u) << counts;
    EXPECT_EQ(guards.back(), 0u) << counts;
    EXPECT_LT(guards.back(), guards.front()) << counts;
}

}  // namespace
