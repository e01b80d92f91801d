// A plug-in that turns the sample universe's start system into a guard post:
// its only traffic is a class that cannot move, flown by still guards, which
// wait 100 units off the first stellar. It paints the stellar, the hulls,
// their glow, shields, shots and blasts in colours that nothing else on the
// screen has, so that a dumped frame tells where each stands.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/Frames.h"
#include "tests/e2e/GameRun.h"
#include "toolbox/ResourceWriter.h"
#include "tools/rezbuild/RezBuild.h"

namespace guardpost {

// The start character of the sample universe, always starting in Halcyon.
constexpr char kStartCharacter[] = R"(chär 128 "Freelancer"
    startingMoney = 15000
    shipClassId = 128
    startSystemIds = 128 -1 -1 -1
    governmentIds = 128 -1 -1 -1
    standings = 10 0 0 0
    introPictureIds = 8201 -1 -1 -1
    introPictureSeconds = 12 0 0 0
    introTextId = 3900
    flags = 0x0001
    startDay = 12
    startMonth = 3
    startYear = 2251
    dateSuffix = " CE"
)";

// The guards' looks, the raiders, the batteries and the marker world that
// Aurelis takes as its graphic. The guards are weak, their shields flash cyan
// and they burn in yellow and blow up in white; the plug-in's batteries fire
// blue shots.
constexpr char kGuardPost[] = R"(shän 200 "Sentry"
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

wëap 151 "Light battery"
    reloadTime = 8
    lifetime = 40
    armourDamage = 1
    shieldDamage = 2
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

// Halcyon with the guards (or another düde) as its only traffic, the given
// count of its ships there from the start, and an asteroid field of the
// given count of the blue rocks (none: 0).
inline std::string Halcyon(int asteroids, int dude = 200, int ships = 8)
{
    std::string text = R"(sÿst 128 "Halcyon"
    links = 129 130 131
    stellars = 128 129 149
    dudes = )" + std::to_string(dude) +
                       R"(
    dudeWeights = 100
    initialShips = )" + std::to_string(ships) +
                       R"(
    government = 128
    arrivalMessage = -1
    backColor = 0x081020
    reinforcementFleet = -1
)";
    if (asteroids > 0) text += "    asteroids = " + std::to_string(asteroids) + "\n    asteroidTypes = 0x0004\n";
    return text;
}

// The guards' class, with a weapon of its own (none: 0).
inline std::string Sentry(int weapon)
{
    std::string text = R"(shïp 200 "Sentry"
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
)";
    if (weapon > 0) text += "    defaultWeapons = " + std::to_string(weapon) + "\n    defaultWeaponCounts = 1\n";
    return text;
}

// What the point-defence run adds: guards' masters who attack the player on
// sight, a missile for Aurelis (pink, with hit points, so that it can be shot
// down), a point-defence beam for the guards (light green) with the outfit
// that grants it, and a kind of asteroid (blue) for the field.
constexpr char kPointDefence[] = R"(gövt 151 "Sentinels"
    flags = 0x0004
    classes = 3 -1 -1 -1
    allyClasses = -1 -1 -1 -1
    enemyClasses = 1 -1 -1 -1
    initialRecord = -50
    speedFactor = 100
    hailName = "Sentinel"
    panelName = "Sentinels"
    color1 = 0xFFFFFF
    shipColor = 0xFFFFFF

wëap 152 "Battery missile"
    reloadTime = 30
    lifetime = 120
    armourDamage = 1
    shieldDamage = 2
    guidance = 1
    speed = 400
    ammoType = -1
    graphic = 11
    sound = -1
    explosionType = -1
    turnRate = 60
    durability = 5

spïn 3011 "Battery missile"
    spriteId = 3111
    frameWidth = 12
    frameHeight = 12
    tilesAcross = 6
    tilesDown = 6

rlëD 3111 "Battery missile"
    Sprite = shot
    Frame = 12 12
    Tiles = 6 6
    Turn = 36
    Colors = 0xFF80C0 0xFF80C0

wëap 153 "Guard flicker"
    reloadTime = 10
    lifetime = 4
    armourDamage = 2
    shieldDamage = 2
    guidance = 10
    ammoType = -1
    sound = -1
    explosionType = -1
    beamLength = 140
    beamWidth = 1
    glowStep = 16
    beamColor = 0x40FF60
    glowColor = 0x40FF60

oütf 200 "Guard flicker"
    modifierType1 = 1
    modifierValue1 = 153
    maximum = 1
    singularName = "guard flicker"
    pluralName = "guard flickers"

röid 130 "Blue rock"
    strength = 40
    spinFactor = 60
    fragmentKinds = -1 -1
    explosionType = -1
    mass = 200

spïn 802 "Blue rock"
    spriteId = 2802
    frameWidth = 32
    frameHeight = 32
    tilesAcross = 6
    tilesDown = 6

rlëD 2802 "Blue rock"
    Sprite = asteroid
    Frame = 32 32
    Tiles = 6 6
    Turn = 36
    Colors = 0x6060FF 0x6060FF
)";

// The player's class, the sample's first, as the sample has it but for its
// default weapons (IDs and counts, as the record writes them) and outfit.
inline std::string Wren(const char* weapons, const char* counts, int outfit)
{
    return std::string(R"(shïp 128 "Wren"
    cargoSpace = 10
    maxShield = 120
    acceleration = 300
    topSpeed = 280
    turnRate = 30
    fuel = 300
    outfitSpace = 10
    maxArmour = 80
    shieldRecharge = 100
    defaultWeapons = )") +
           weapons + "\n    defaultWeaponCounts = " + counts + R"(
    slotLimit1 = 2
    slotLimit2 = 0
    techLevel = 1
    price = 40000
    deathDelay = 30
    armourRecharge = 10
    smallExplosion = 0
    finalExplosion = 1
    sortKey = 50
    mass = 40
    displayedSize = 18
    aiType = 1
    crew = 2
    strength = 10
    deathExplosions = 2
    scaleSpread = 5
    shipyardAvailability = 100
    hireAvailability = 0
    shipyardLabel = "Wren"
    hailName = "Wren"
    longName = "Wren courier"
    subtitle = "Wren"
    escortGroup = 0
    defaultOutfits = )" +
           std::to_string(outfit) + "\n    defaultOutfitCounts = 1\n";
}

constexpr int kCargoScoop = 155;  // the sample's outfit

// The guards and the government they serve.
inline std::string Guards(int government)
{
    return R"(düde 200 "Guards"
    aiType = 3
    government = )" +
           std::to_string(government) + R"(
    shipClasses = 200
    classWeights = 100
)";
}

// Aurelis as the sample universe has it, but for its graphic, its weapon
// (none: 0) and its landing fee (none: 0).
inline std::string Aurelis(int graphic, int weapon, int landingFee = 0)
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
           std::to_string(weapon) + "\n    landingFee = " + std::to_string(landingFee) +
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
// Enemies of Aurelis too, who go for the player on sight (point defence
// only).
constexpr int kSentinels = 151;
constexpr int kBattery = 150;
constexpr int kLightBattery = 151;  // the same shots, too weak to kill in a run
constexpr int kMissile = 152;
constexpr int kGuardBeam = 153;
constexpr int kAsteroids = 6;

struct GuardPost {
    int stellarGraphic = kMarkerGraphic;
    int guardGovernment = kConcord;
    int stellarWeapon = 0;
    // Aurelis fires missiles, the guards shoot them down with their beam, and
    // the system has an asteroid field.
    bool pointDefence = false;
};

// Builds records written as the sample universe's sources into the plug-in
// file of that name in the program's plug-ins folder. The sprite sheets are
// encoded through the memory manager, which must be running.
inline void WritePlugInSource(const gamerun::ProgramFolder& folder, const std::string& source, const char* fileName)
{
    ResourceWriter writer;
    std::vector<std::string> errors;
    ASSERT_TRUE(RezBuild_AddText(&writer, source, "PlugIn.txt", &errors)) << errors.front();
    const std::filesystem::path folderPath = folder.Root() / "Halcyra Plug-Ins";
    std::filesystem::create_directories(folderPath);
    std::vector<uint8_t> image;
    ASSERT_EQ(ResourceWriter_Build(&writer, &image), 0);
    std::ofstream(folderPath / fileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
}

inline void WritePlugIn(const gamerun::ProgramFolder& folder, const GuardPost& post)
{
    std::string source = std::string(kStartCharacter) + "\n" + Halcyon(post.pointDefence ? kAsteroids : 0) + "\n" +
                         Sentry(post.pointDefence ? kGuardBeam : 0) + "\n" + kGuardPost + "\n" +
                         Guards(post.guardGovernment) + "\n" +
                         Aurelis(post.stellarGraphic, post.pointDefence ? kMissile : post.stellarWeapon);
    // The player's class also carries the tow beam and the cargo scoop.
    if (post.pointDefence) source += std::string("\n") + kPointDefence + "\n" + Wren("128 142", "1 1", kCargoScoop);
    WritePlugInSource(folder, source, "Guard Post.rez");
}

// A new pilot enters the game; the intro ends at 11.5 s, and the flight
// fades in to show in full from 12.6 s.
constexpr char kNewPilotEnters[] =
    "3000 text n\n4000 text Vega\n4500 down Return\n4550 up Return\n5500 down Return\n5550 up Return\n"
    "8000 text e\n10000 down Space\n10050 up Space\n11500 down Return\n11550 up Return\n";
constexpr int kFlightShows = 12600;
constexpr int kLongFlightEnds = 23500;

// A new pilot, then twelve seconds in flight with the script's lines (in the
// order of their times, all before the flight's end), then back and out.
inline std::string NewPilotFliesLong(const std::string& inFlight = {})
{
    return kNewPilotEnters + inFlight + std::to_string(kLongFlightEnds) + " down Escape\n" +
           std::to_string(kLongFlightEnds + 50) + " up Escape\n26500 text q\n";
}

// Script lines that take a frame every step from one time to another, named
// by their times.
inline std::string FramesEvery(int step, int from, int to)
{
    std::string lines;
    for (int t = from; t <= to; t += step) lines += std::to_string(t) + " frame " + std::to_string(t) + "\n";
    return lines;
}

// The flight view's width: the status bar takes the window's right.
constexpr int32_t kViewWidth = 1024 - 194;

// The plug-in's colours as the sprites shade them.
inline uint32_t Red(uint32_t c) { return c >> 16; }
inline uint32_t Green(uint32_t c) { return (c >> 8) & 0xFF; }
inline uint32_t Blue(uint32_t c) { return c & 0xFF; }
inline bool IsMagenta(uint32_t c) { return Red(c) > 100 && Blue(c) > 100 && Green(c) < 40; }
inline bool IsHull(uint32_t c) { return Green(c) > 60 && Red(c) < 40 && Blue(c) < 40; }
inline bool IsGlow(uint32_t c) { return Red(c) > 100 && Green(c) < 40 && Blue(c) < 40; }
inline bool IsWhite(uint32_t c) { return Red(c) > 200 && Green(c) > 200 && Blue(c) > 200; }
inline bool IsShot(uint32_t c) { return Blue(c) > 200 && Red(c) < 60 && Green(c) < 60; }
inline bool IsShield(uint32_t c) { return Green(c) > 120 && Blue(c) > 120 && Red(c) < 60; }
inline bool IsBurning(uint32_t c) { return Red(c) > 200 && Green(c) > 200 && Blue(c) < 60; }
inline bool IsMissile(uint32_t c) { return Red(c) > 200 && Green(c) > 80 && Green(c) < 180 && Blue(c) > 150; }
inline bool IsGuardBeam(uint32_t c)
{
    return Green(c) > 200 && Red(c) > 40 && Red(c) < 110 && Blue(c) > 60 && Blue(c) < 140;
}
// The blue rocks, lit and shaded: red and green equal, well below blue.
inline bool IsRock(uint32_t c)
{
    const int32_t r = static_cast<int32_t>(Red(c)), g = static_cast<int32_t>(Green(c)),
                  b = static_cast<int32_t>(Blue(c));
    return b > 60 && std::abs(r - g) <= 12 && r * 10 >= b * 2 && r * 10 <= b * 6;
}

// The view's pixels that match.
inline int32_t CountInView(const gamerun::Frame& frame, bool (*matches)(uint32_t))
{
    int32_t count = 0;
    for (int32_t v = 0; v < frame.height; ++v) {
        for (int32_t h = 0; h < kViewWidth; ++h) count += matches(frame.Pixel(h, v)) ? 1 : 0;
    }
    return count;
}

// The flight at full brightness shows the whole marker world (64 x 64,
// round).
inline bool ShowsStellar(const gamerun::Frame& frame) { return CountInView(frame, IsMagenta) >= 2000; }

struct Blob {
    int32_t count = 0;
    int32_t left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
    double h = 0.0, v = 0.0;  // the centre of its pixels
    int32_t glow = 0;         // glow pixels touching it
};

// The pixels of the view that match, gathered into blobs of touching pixels;
// glow pixels next to a blob are counted with it.
inline std::vector<Blob> BlobsOf(const gamerun::Frame& frame, bool (*matches)(uint32_t))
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

}  // namespace guardpost
