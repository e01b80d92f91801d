// The scene of the escort runs: a pilot saved in Halcyon with two hired
// escorts, a Kestrel and a Caravel. A run's state digest tells where the
// player and each escort stand and how the player heads, and from that how
// far each escort is from its point of the formation behind the player.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "game/data/RecordTables.h"
#include "game/flow/PilotFile.h"
#include "game/ships/Geometry.h"
#include "tests/e2e/Frames.h"
#include "tests/e2e/StateDigest.h"

namespace escortscene {

using gamerun::DigestBlock;

// The sample's classes flying as escorts, and the frame sizes of the three
// sprites (the player flies the Wren, class 0).
constexpr int16_t kKestrel = 1;
constexpr int16_t kCaravel = 3;
constexpr int32_t kPlayerSize = 32;
constexpr int32_t kKestrelSize = 32;
constexpr int32_t kCaravelSize = 48;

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

// The flight view (the status bar stands right of it) in Halcyon's
// background, where the pilot was saved.
inline bool InFlight(const gamerun::Frame& frame)
{
    return gamerun::ShowsBackground(frame, gamerun::kHalcyonBackground, gamerun::kFlightViewWidth,
                                    gamerun::kFlightViewHeight);
}

struct Point {
    double h = 0.0, v = 0.0;
};

inline double Apart(const Point& a, const Point& b) { return std::hypot(a.h - b.h, a.v - b.v); }

// The slot of the first ship the record lists with that government (or
// class: "government" or "class"), by resource ID; -1 when there is none.
inline int16_t SlotWith(const DigestBlock& block, const std::string& field, int16_t id)
{
    for (int16_t slot = 0; slot < kShipSlots; ++slot) {
        const std::string key = "ship " + std::to_string(slot) + " " + field;
        if (block.Has(key) && block.Text(key) == std::to_string(id)) return slot;
    }
    return -1;
}

inline Point ShipAt(const DigestBlock& block, int16_t slot)
{
    const std::string key = "ship " + std::to_string(slot) + " position";
    return {block.Number(key, 0), block.Number(key, 1)};
}

// The formation of the player and two members (an odd count): its spacing
// from the largest of the three sprites, the members in slot order at one
// spacing behind and one to the left, then to the right.
struct Member {
    const char* name;
    int16_t shipClass;
    float forward, lateral;
};
inline constexpr Member kMembers[] = {
    {"Kestrel", kKestrel, -1.0f, -1.0f},
    {"Caravel", kCaravel, -1.0f, 1.0f},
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

// Where the record shows the member: its slot is the one its class holds.
inline Point MemberAt(const DigestBlock& block, const Member& member)
{
    const int16_t slot = SlotWith(block, "class", static_cast<int16_t>(member.shipClass + kFirstRecordID));
    if (slot < 0) {
        ADD_FAILURE() << "no " << member.name << " in the record labelled \"" << block.Label() << "\"";
        return {};
    }
    return ShipAt(block, slot);
}

// The member's point of the formation, from the player's position and its
// heading in whole degrees.
inline Point FormationPoint(const DigestBlock& block, const Member& member)
{
    const auto heading = static_cast<int16_t>(block.Number("heading"));
    FloatPoint offset{0.0f, 0.0f};
    MoveByAngle(heading, member.forward * FormationSpacing(), &offset);
    MoveByAngle(static_cast<int16_t>((heading + 90) % 360), member.lateral * FormationSpacing(), &offset);
    return {block.Number("position", 0) + offset.x, block.Number("position", 1) + offset.y};
}

// The member's miss of its point on the worse axis.
inline double Miss(const DigestBlock& block, const Member& member)
{
    const Point at = MemberAt(block, member);
    const Point point = FormationPoint(block, member);
    return std::max(std::abs(at.h - point.h), std::abs(at.v - point.v));
}

}  // namespace escortscene
