/*
 * Works out where each ship of a formation belongs behind its parent and moves it there.
 * ArrangeFormation counts the ships that name the parent in formationLeader, takes one spacing
 * from the largest sprite among them, and has AIFormationSlot store a point in each member's
 * formationPoint. AIMoveToFormationSlot only reads that stored point, so the formation must be
 * arranged before its members move. The wing link functions stand apart: they search or check the
 * lower slots for a leader and write wingLink alone, not formationLeader.
 */
#include "game/ai/Formations.h"

#include <algorithm>

#include "game/ai/AIGoals.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/flow/GameLoop.h"
#include "game/player/SpriteSizes.h"
#include "game/player/WeaponCharge.h"
#include "game/ships/Geometry.h"
#include "game/ships/ShipAttributes.h"
#include "platform/Truncate.h"

#include "platform/Forbidden.h"

namespace {

// Second class flags: the class flies in formation with warships of its side.
constexpr uint16_t kClassSideFormation = 0x0001;

constexpr int16_t kDefaultFormationSize = 64;
// Spacing is this share of the largest sprite, cut to a whole number and held to 24..60: size 64
// gives 38, size 30 gives 18 and so 24, size 120 ends at 60.
constexpr double kSpacingFactor = 0.6;
constexpr int32_t kMinSpacing = 24;
constexpr int32_t kMaxSpacing = 60;
constexpr double kLateralTurn = 90.0;
constexpr float kPullFactor = 10.0f;
// Within this of its point on an axis a member holds still, so it does not
// jitter around the point.
constexpr float kDeadZone = 8.0f;
// Caps the loss from charging, so a member keeps at least a fifth of its pull and still closes on
// its point.
constexpr float kMaxChargeSlowdown = 0.8f;

// Slot offsets (forward, lateral) in spacings for indexes 1..21, index 1 the
// parent itself. An even and an odd count differ only at indexes 4..8.
struct SlotOffset {
    int8_t forward;
    int8_t lateral;
};
constexpr int kFormationIndexes = 21;
constexpr SlotOffset kEvenOffsets[kFormationIndexes] = {
    {0, 0},   {-1, -1}, {-1, 1},  {-2, 0}, {-2, -2}, {-2, 2}, {-3, -1}, {-3, 1}, {-3, -3}, {-3, 3}, {-4, 0},
    {-4, -2}, {-4, 2},  {-4, -4}, {-4, 4}, {-5, -1}, {-5, 1}, {-5, -3}, {-5, 3}, {-5, -5}, {-5, 5},
};
constexpr SlotOffset kOddOffsets[kFormationIndexes] = {
    {0, 0},   {-1, -1}, {-1, 1},  {-2, -2}, {-2, 2},  {-3, -1}, {-3, 1},  {-2, 0}, {-3, -3}, {-3, 3}, {-4, 0},
    {-4, -2}, {-4, 2},  {-4, -4}, {-4, 4},  {-5, -1}, {-5, 1},  {-5, -3}, {-5, 3}, {-5, -5}, {-5, 5},
};

bool FliesSideFormation(int16_t shipClass)
{
    return ShipClassInTable(shipClass) && (ShipClasses[shipClass].flags2 & kClassSideFormation) != 0;
}

// Same government, or the same leader; "none" never matches.
bool SameSide(const ShipObject& a, const ShipObject& b)
{
    return (a.government != -1 && a.government == b.government) || (a.leader != -1 && a.leader == b.leader);
}

bool MayLeadSide(const ShipObject& ship, int16_t candidate)
{
    const ShipObject& other = Ships[candidate];
    // The targets need only be equal, so two ships that both hold -1 match as well.
    return other.active != 0 && FliesSideFormation(other.shipClass) && other.target == ship.target &&
           SameSide(ship, other);
}

bool IsMemberOf(int16_t slot, int16_t parent)
{
    return slot != parent && Ships[slot].active != 0 && Ships[slot].formationLeader == parent;
}

}  // namespace

bool AIFormationLinkHolds(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return false;
    const ShipObject& ship = Ships[slot];
    if (!FliesSideFormation(ship.shipClass)) return true;
    const int16_t link = ship.wingLink;
    // Slot 0 never leads, and a link must name a lower slot, so links cannot form a ring. The
    // leader is tested again because its target, side or activity may have changed since the link
    // was stored.
    return link > 0 && link < slot && MayLeadSide(ship, link);
}

int16_t AIFindFormationLeader(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return -1;
    ShipObject& ship = Ships[slot];
    // Cleared first, so that a search without a match leaves no stale link.
    ship.wingLink = -1;
    for (int16_t candidate = 1; candidate < slot; ++candidate) {
        if (MayLeadSide(ship, candidate)) {
            ship.wingLink = candidate;
            return candidate;
        }
    }
    return -1;
}

void ArrangeFormation(int16_t parent, bool snap)
{
    if (!ShipSlotInTable(parent)) return;
    const int16_t parentClass = Ships[parent].shipClass;
    // Stands in for the parent's size when its class or its sprite source is outside the table; a
    // larger member still raises it.
    int16_t size = kDefaultFormationSize;
    if (ShipClassInTable(parentClass) && ShipClassInTable(ShipClasses[parentClass].spriteSourceClass))
        size = GetShipClassSpriteSize(parentClass);
    int16_t count = 1;
    for (int16_t slot = 1; slot < kShipSlots; ++slot) {
        if (!IsMemberOf(slot, parent)) continue;
        ++count;
        size = std::max(size, GetShipClassSpriteSize(Ships[slot].shipClass));
    }
    if (count == 1) return;
    const auto spacing =
        static_cast<int16_t>(std::clamp(TruncToInt32(size * kSpacingFactor), kMinSpacing, kMaxSpacing));
    // Index 1 is the parent, so members take 2 and up in slot order. Both loops use the same test,
    // which makes the last index equal to count.
    int16_t index = 2;
    for (int16_t slot = 1; slot < kShipSlots; ++slot) {
        if (!IsMemberOf(slot, parent)) continue;
        AIFormationSlot(slot, parent, index++, count, spacing);
        // An emerging ship gets its point but is not put there, even with snap.
        if (snap && Ships[slot].aiGoal != kGoalEmerge) AIMoveToFormationSlot(slot, true);
    }
}

void AIFormationSlot(int16_t member, int16_t parent, int16_t index, int16_t count, int16_t spacing)
{
    if (!ShipSlotInTable(member) || !ShipSlotInTable(parent)) return;
    const ShipObject& p = Ships[parent];
    SlotOffset offset{0, 0};
    // With 4 ships index 4 sits straight behind the parent at (-2, 0); with 5 it moves out to (-2,
    // -2). An index past the table keeps offset 0, which is the parent's own position.
    if (index >= 1 && index <= kFormationIndexes) offset = (count % 2 == 0 ? kEvenOffsets : kOddOffsets)[index - 1];
    FloatPoint point{0.0f, 0.0f};
    MoveByAngle(static_cast<int16_t>(TruncToInt32(p.heading)), static_cast<float>(offset.forward * spacing), &point);
    // Wrapped back into one turn: heading 300 gives 390, then 30.
    const auto lateral = static_cast<int16_t>(TruncToInt32(p.heading + kLateralTurn) % 360);
    MoveByAngle(lateral, static_cast<float>(offset.lateral * spacing), &point);
    Ships[member].formationPoint[0] = point.x + p.x;
    Ships[member].formationPoint[1] = point.y + p.y;
}

void AIMoveToFormationSlot(int16_t slot, bool snap)
{
    if (!ShipSlotInTable(slot)) return;
    ShipObject& ship = Ships[slot];
    // A ship in its hyperspace run keeps its course.
    if (ship.jumpTimer > 0.0f && !snap) return;
    if (!ShipSlotInTable(ship.formationLeader)) return;
    if (snap) {
        ship.x = ship.formationPoint[0];
        ship.y = ship.formationPoint[1];
        return;
    }
    float pull = GetAcceleration(slot) * kPullFactor;
    if (ship.charge > 0.0f) pull *= 1.0f - std::min(GetChargeRatio(slot), kMaxChargeSlowdown);
    const auto step = static_cast<float>(pull * FrameStep);
    for (int axis = 0; axis < 2; ++axis) {
        float& at = axis == 0 ? ship.x : ship.y;
        const float point = ship.formationPoint[axis];
        // Each axis moves on its own. For a point at 100, a ship at 92 or less steps up, one at
        // 108 or more steps down, and one between them holds still.
        if (point - kDeadZone >= at)
            at += step;
        else if (point + kDeadZone <= at)
            at -= step;
    }
}
