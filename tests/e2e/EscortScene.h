// The scene of the escort runs: a pilot saved in Halcyon with two hired
// escorts, a Kestrel and a Caravel, and a plug-in that paints the three ships
// in single colours, so that a dumped frame tells where each stands and how
// far each escort is from its point of the formation behind the player.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "game/data/RecordTables.h"
#include "game/flow/PilotFile.h"
#include "game/ships/Geometry.h"
#include "tests/e2e/Frames.h"
#include "tests/e2e/GuardPost.h"

namespace escortscene {

using gamerun::Frame;
using guardpost::Blob;
using guardpost::Blue;
using guardpost::Green;
using guardpost::Red;

// The sample's classes flying as escorts, and the frame sizes of the three
// sprites (the player flies the Wren, class 0).
constexpr int16_t kKestrel = 1;
constexpr int16_t kCaravel = 3;
constexpr int32_t kPlayerSize = 32;
constexpr int32_t kKestrelSize = 32;
constexpr int32_t kCaravelSize = 48;

// The sprites as single colours, so that a frame tells the three ships apart
// from the world under them and from each other: the escorts as discs (their
// box centred on the ship whatever its heading), the player's ship as a lone
// mark behind its centre, which shows its heading. The frame sizes are the
// sample's.
constexpr char kMarkedShips[] = R"(rlëD 2900 "Player's mark"
    Sprite = glow
    Frame = 32 32
    Tiles = 6 6
    Turn = 36
    Colors = 0xFF0000 0xFF0000

rlëD 2901 "Kestrel disc"
    Sprite = planet
    Frame = 32 32
    Tiles = 6 6
    Turn = 36
    Colors = 0x00FF00 0x00FF00

rlëD 2903 "Caravel disc"
    Sprite = planet
    Frame = 48 48
    Tiles = 6 6
    Turn = 36
    Colors = 0x0000FF 0x0000FF

shän 128 "Wren"
    baseSpriteId = 2900
    baseSetCount = 1
    baseFrameWidth = 32
    baseFrameHeight = 32
    framesPerSet = 36
    spinEllipseScales = 100 100 100 100

shän 129 "Kestrel"
    baseSpriteId = 2901
    baseSetCount = 1
    baseFrameWidth = 32
    baseFrameHeight = 32
    framesPerSet = 36
    spinEllipseScales = 100 100 100 100

shän 131 "Caravel Hauler"
    baseSpriteId = 2903
    baseSetCount = 1
    baseFrameWidth = 48
    baseFrameHeight = 48
    framesPerSet = 36
    spinEllipseScales = 100 100 100 100
)";

inline bool IsMark(uint32_t c) { return Red(c) > 60 && Green(c) == 0 && Blue(c) == 0; }
inline bool IsKestrel(uint32_t c) { return Green(c) > 60 && Red(c) == 0 && Blue(c) == 0; }
inline bool IsCaravel(uint32_t c) { return Blue(c) > 60 && Red(c) == 0 && Green(c) == 0; }

// The flight view (the status bar stands right of it), the player's ship
// drawn in its middle, and Halcyon's background, where the pilot was saved.
constexpr int32_t kViewWidth = 1024 - 194;
constexpr int32_t kViewHeight = 768;
constexpr int32_t kCentreH = kViewWidth / 2;
constexpr int32_t kCentreV = kViewHeight / 2;
constexpr uint32_t kHalcyon = 0x081021;

// Two hired escorts, as hiring leaves them: the Kestrel in the lower slot,
// so it is the formation's second ship and the Caravel its third. The game
// state is the one the fixture saves as the pilot.
inline void HireTwoEscorts()
{
    for (const auto& [slot, shipClass] : {std::pair{int16_t{1}, kKestrel}, std::pair{int16_t{2}, kCaravel}}) {
        ShipObject& ship = Ships[slot];
        ship.active = 1;
        ship.leader = 0;
        ship.missionSlot = -1;
        ship.shipClass = shipClass;
        ship.aiType = 6;
        ship.hiredEscort = 1;
    }
    IntroSeen = 1;
    MakeTrigTables();
}

inline bool InFlight(const Frame& frame) { return gamerun::ShowsBackground(frame, kHalcyon, kViewWidth, kViewHeight); }

// A sprite of the given size is placed with its left at the ship's whole
// offset from the player plus the view's middle less half its size; the
// centre of its box lies half a pixel short of the next whole pixel.
inline double BoxCentre(float offset, int32_t middle, int32_t size)
{
    return static_cast<int32_t>(offset) + middle - size / 2 + (size - 1) / 2.0;
}

// The centre of a blob's box.
inline double BoxH(const Blob& blob) { return (blob.left + blob.right) / 2.0; }
inline double BoxV(const Blob& blob) { return (blob.top + blob.bottom) / 2.0; }

inline double Apart(const Blob& a, const Blob& b) { return std::hypot(BoxH(a) - BoxH(b), BoxV(a) - BoxV(b)); }

// The blob nearest the player's ship within reach of it; none: count 0.
inline Blob NearestBlob(const Frame& frame, bool (*matches)(uint32_t), double reach)
{
    Blob nearest;
    double best = reach;
    for (const Blob& blob : guardpost::BlobsOf(frame, matches)) {
        const double distance = std::hypot(BoxH(blob) - kCentreH, BoxV(blob) - kCentreV);
        if (distance < best) {
            best = distance;
            nearest = blob;
        }
    }
    return nearest;
}

// The formation of the player and two members (an odd count): its spacing
// from the largest of the three sprites, the members in slot order at one
// spacing behind and one to the left, then to the right.
struct Member {
    const char* name;
    bool (*matches)(uint32_t);
    int32_t size;
    float forward, lateral;
};
inline constexpr Member kMembers[] = {
    {"Kestrel", IsKestrel, kKestrelSize, -1.0f, -1.0f},
    {"Caravel", IsCaravel, kCaravelSize, -1.0f, 1.0f},
};

inline int16_t FormationSpacing()
{
    const int32_t largest = std::max({kPlayerSize, kKestrelSize, kCaravelSize});
    return static_cast<int16_t>(std::clamp(static_cast<int32_t>(largest * 0.6), 24, 60));
}

// The most an escort may stray from its point while it keeps it: 8 plus one
// pull of the slowest (acceleration x 10 per frame step of 1.0, the sample's
// acceleration in ten-thousandths).
inline double FormationPull()
{
    return 8.0 + std::max(ShipClasses[kKestrel].acceleration, ShipClasses[kCaravel].acceleration) * 10.0;
}

// The formation's worst miss in a frame, at the one whole heading whose
// points the escorts stand on best (the player's heading comes from the
// pilot's load at random); the escorts not within reach of the player: -1.
// Gives the heading and where the escorts stand.
inline double FormationMiss(const Frame& f, double reach, int16_t* heading, std::string* where)
{
    const int16_t spacing = FormationSpacing();
    std::vector<Blob> shown;
    for (const Member& member : kMembers) {
        shown.push_back(NearestBlob(f, member.matches, reach));
        if (shown.back().count == 0) return -1.0;
    }
    const auto worstMiss = [&](int16_t h) {
        double worst = 0.0;
        for (size_t i = 0; i < shown.size(); ++i) {
            FloatPoint offset{0.0f, 0.0f};
            MoveByAngle(h, kMembers[i].forward * spacing, &offset);
            MoveByAngle(static_cast<int16_t>((h + 90) % 360), kMembers[i].lateral * spacing, &offset);
            const double ph = BoxCentre(offset.x, kCentreH, kMembers[i].size);
            const double pv = BoxCentre(offset.y, kCentreV, kMembers[i].size);
            worst = std::max({worst, std::abs(BoxH(shown[i]) - ph), std::abs(BoxV(shown[i]) - pv)});
        }
        return worst;
    };
    *heading = 0;
    for (int16_t h = 1; h < 360; ++h)
        if (worstMiss(h) < worstMiss(*heading)) *heading = h;
    where->clear();
    for (size_t i = 0; i < shown.size(); ++i)
        *where += std::string(kMembers[i].name) + " at " + std::to_string(BoxH(shown[i])) + "," +
                  std::to_string(BoxV(shown[i])) + " ";
    return worstMiss(*heading);
}

// The index of the first frame in flight, looked for four frames at a time
// (the main screen's frames before it are many); the count when none.
inline size_t FirstInFlight(const std::vector<std::filesystem::path>& frames)
{
    const auto inFlight = [&](size_t i) { return InFlight(gamerun::ReadFrame(frames[i])); };
    size_t found = 0;
    while (found < frames.size() && !inFlight(found)) found += 4;
    if (found >= frames.size()) return frames.size();
    while (found > 0 && inFlight(found - 1)) --found;
    return found;
}

}  // namespace escortscene
