// The 16-bit work frame of a fixed flight scene, compared pixel for pixel
// with the stored frame in tests/fixtures/ships/flight-frame.raw16.z: three
// ships of the fixture classes at fixed places and headings beside the
// player, the first stellar of the start system, and the starfield scattered
// by the seeded random sequence, run through the frame update's display
// passes and the sprite world for a dozen frames while the group drifts
// (so that stars scroll and wrap) and the ships turn.
//
// The stored frame: width and height, then every pixel, each a little-endian
// 16-bit value, the whole compressed with zlib. HALCYRA_UPDATE_GOLDEN=1 writes
// the frame the test makes over it. On a mismatch the frame made is written
// into the build folder, in the same form and as a PPM picture, for a look.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/data/ShipObject.h"
#include "game/player/ShipState.h"
#include "game/player/Starfield.h"
#include "game/player/Util.h"
#include "game/ships/Effects.h"
#include "game/ships/FlightBackground.h"
#include "game/ships/ShipDisplay.h"
#include "game/ships/StellarAnimation.h"
#include "game/ships/StellarSprites.h"
#include "game/ships/TargetBrackets.h"
#include "platform/Process.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteWorld.h"
#include "tests/ships/FlightFixture.h"

#include "platform/Forbidden.h"

namespace {

constexpr int kFrames = 12;
constexpr float kDrift = 35.0f;  // units per frame: the stars leave the view within the run
const std::filesystem::path kGolden =
    std::filesystem::path(HALCYRA_SOURCE_DIR) / "tests/fixtures/ships/flight-frame.raw16.z";
const std::filesystem::path kActual = std::filesystem::path(HALCYRA_BINARY_DIR) / "flight-frame.actual.raw16.z";
const std::filesystem::path kActualPicture = std::filesystem::path(HALCYRA_BINARY_DIR) / "flight-frame.actual.ppm";

struct Frame16 {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint16_t> pixels;
};

Frame16 ReadWorkFrame()
{
    const SpriteFrame* work = GameWorld->workFrame;
    const PixMap* pm = work->pixMap;
    Frame16 frame;
    frame.width = work->frameRect.right - work->frameRect.left;
    frame.height = work->frameRect.bottom - work->frameRect.top;
    for (int32_t v = 0; v < frame.height; ++v) {
        for (int32_t h = 0; h < frame.width; ++h) {
            uint16_t pixel = 0;
            std::memcpy(&pixel, pm->baseAddr + static_cast<ptrdiff_t>(v) * pm->rowBytes + h * 2, 2);
            frame.pixels.push_back(pixel);
        }
    }
    return frame;
}

void PutLittle16(std::vector<uint8_t>& bytes, uint32_t value)
{
    bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

uint16_t Little16(const std::vector<uint8_t>& bytes, size_t at)
{
    return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

std::vector<uint8_t> Pack(const Frame16& frame)
{
    std::vector<uint8_t> raw;
    PutLittle16(raw, static_cast<uint32_t>(frame.width));
    PutLittle16(raw, static_cast<uint32_t>(frame.height));
    for (uint16_t pixel : frame.pixels) PutLittle16(raw, pixel);
    uLongf size = compressBound(raw.size());
    std::vector<uint8_t> packed(size);
    if (compress2(packed.data(), &size, raw.data(), raw.size(), Z_BEST_COMPRESSION) != Z_OK) return {};
    packed.resize(size);
    return packed;
}

// An empty frame when the file is missing or not a frame.
Frame16 Unpack(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> packed((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> head(4);
    uLongf headSize = head.size();
    // A partial inflate reports a short buffer; the size read is all it needs.
    const int headResult = uncompress(head.data(), &headSize, packed.data(), packed.size());
    if (packed.empty() || headSize != head.size() || (headResult != Z_OK && headResult != Z_BUF_ERROR)) return {};
    Frame16 frame;
    frame.width = Little16(head, 0);
    frame.height = Little16(head, 2);
    std::vector<uint8_t> raw(4 + static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height) * 2);
    uLongf size = raw.size();
    if (uncompress(raw.data(), &size, packed.data(), packed.size()) != Z_OK || size != raw.size()) return {};
    for (size_t at = 4; at < raw.size(); at += 2) frame.pixels.push_back(Little16(raw, at));
    return frame;
}

void Write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The frame as 8-bit RGB from its 5:5:5 pixels.
std::vector<uint8_t> Picture(const Frame16& frame)
{
    const std::string head = "P6\n" + std::to_string(frame.width) + " " + std::to_string(frame.height) + "\n255\n";
    std::vector<uint8_t> bytes(head.begin(), head.end());
    for (uint16_t pixel : frame.pixels) {
        for (int shift : {10, 5, 0}) bytes.push_back(static_cast<uint8_t>(((pixel >> shift) & 0x1F) * 255 / 31));
    }
    return bytes;
}

class GoldenFrameTest : public FlightTest {
protected:
    static constexpr int16_t kWren = 0;
    static constexpr int16_t kKestrel = 1;
    static constexpr int16_t kBroodship = 6;

    struct Placing {
        int16_t slot;
        int16_t shipClass;
        float dx;
        float dy;
        float heading;
        float shieldFlash;
    };

    void SetUp() override
    {
        FlightTest::SetUp();
        if (HasFatalFailure()) return;
        RandomSeed = kSeed;
        DisplayOnlyPass = false;
        Ships[0].heading = 90.0f;
        PutPlayerBesideTheFirstStellar();
        const Placing placings[] = {
            {1, kWren, 120.0f, -80.0f, 30.0f, 0.0f},
            {2, kKestrel, -160.0f, 60.0f, 200.0f, 10.0f},
            {3, kBroodship, 60.0f, 150.0f, 315.0f, 0.0f},
        };
        for (const Placing& p : placings) Place(p);
        Ships[0].target = 2;
        InitStarfield();
    }

    void PutPlayerBesideTheFirstStellar()
    {
        for (int16_t i : Systems[GetCurrentSystem()].stellars) {
            if (i < 0) continue;
            Ships[0].x = static_cast<float>(Stellars[i].x) - 150.0f;
            Ships[0].y = static_cast<float>(Stellars[i].y) + 40.0f;
            stellar_ = i;
            break;
        }
        UpdateStellarStates();
    }

    static void Place(const Placing& p)
    {
        ShipObject& ship = Ships[p.slot];
        ship.active = 1;
        ship.shipClass = p.shipClass;
        ship.systemIndex = Ships[0].systemIndex;
        ship.x = Ships[0].x + p.dx;
        ship.y = Ships[0].y + p.dy;
        ship.heading = p.heading;
        ship.leader = -1;
        ship.armour = static_cast<float>(ShipClasses[p.shipClass].maxArmour);
        ship.shield = static_cast<float>(ShipClasses[p.shipClass].maxShield);
        ship.engineGlow = 32;
        ship.shieldFlash = p.shieldFlash;
    }

    // One frame: the group drifts on, the ships turn, and the display
    // passes draw them into the sprite world.
    static void RunFrame()
    {
        for (int16_t slot = 0; slot < 4; ++slot) {
            Ships[slot].x += kDrift;
            if (slot > 0) Ships[slot].heading = static_cast<float>(static_cast<int>(Ships[slot].heading + 10.0f) % 360);
        }
        for (int16_t slot = 0; slot < kShipSlots; ++slot) HandleShipDisplay(slot);
        DrawStellars();
        DrawExplosions();
        DrawStarfield();
        DrawSparks();
        DrawCargoBoxes();
        DrawAsteroids();
        DrawStellarTargetBracket();
        DrawShipTargetBracket();
        DrawTrails();
        ProcessSpriteWorld(GameWorld);
        AnimateSpriteWorld(GameWorld);
    }

    int16_t stellar_ = -1;
};

TEST_F(GoldenFrameTest, TheFixedSceneDrawsTheStoredFrame)
{
    ASSERT_GE(stellar_, 0) << "the start system lists no stellar";
    ASSERT_NE(Stellars[stellar_].sprite, nullptr);
    for (int i = 0; i < kFrames; ++i) RunFrame();
    // The scene is on the view: a frame of stars alone would pass unnoticed.
    EXPECT_EQ(Stellars[stellar_].sprite->visible, 1);
    for (int16_t slot = 1; slot < 4; ++slot) EXPECT_EQ(Ships[slot].baseSprite->visible, 1) << slot;

    const Frame16 actual = ReadWorkFrame();
    const char* update = Platform_GetEnvironment("HALCYRA_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") Write(kGolden, Pack(actual));

    const Frame16 golden = Unpack(kGolden);
    ASSERT_EQ(golden.width, actual.width) << kGolden << " is missing or not a frame";
    ASSERT_EQ(golden.height, actual.height);
    size_t differing = 0;
    for (size_t i = 0; i < actual.pixels.size(); ++i) differing += golden.pixels[i] != actual.pixels[i] ? 1 : 0;
    if (differing != 0) {
        Write(kActual, Pack(actual));
        Write(kActualPicture, Picture(actual));
    }
    EXPECT_EQ(differing, 0u) << "pixels differ; the frame made is in " << kActual << " and " << kActualPicture;
}

}  // namespace
