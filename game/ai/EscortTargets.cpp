// Which enemy of its leader's side an escort takes on: the nearest to itself,
// or with a range the nearest to both itself and its leader, weighted by
// escort group.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "game/ai/AIRelations.h"
#include "game/ai/EscortAI.h"
#include "game/ai/EscortRules.h"
#include "game/data/RecordTables.h"
#include "game/data/ShipObject.h"
#include "game/player/ShipState.h"
#include "game/ships/Geometry.h"
#include "game/ships/ShipCloak.h"

#include "platform/Forbidden.h"

namespace {

// Far beyond any squared distance in play, yet a sum of two stays in range.
constexpr double kLargestSquare = 1e18;

// Whole squared distance between two ships. Ships left behind by re-centring
// lie tens of thousands apart: the sum of two no longer fits 32 bits.
int64_t WholeSquare(const ShipObject& a, const ShipObject& b)
{
    const double d = DistanceSquared({a.x, a.y}, {b.x, b.y});
    if (!(d < kLargestSquare)) return static_cast<int64_t>(kLargestSquare);
    return static_cast<int64_t>(std::trunc(d));
}

// Escorts go first for ships of another group; group 2 for group 0 above all.
int64_t WeightByGroup(int64_t score, int16_t candidateGroup, int16_t escortGroup)
{
    if (candidateGroup == escortGroup) return score;
    return candidateGroup == 0 && escortGroup == 2 ? score / 4 : score / 2;
}

}  // namespace

int32_t AIEscortTargetScore(int16_t candidate, int16_t escort, int32_t range)
{
    if (!ShipSlotInTable(candidate) || !ShipSlotInTable(escort)) return 0;
    const ShipObject& c = Ships[candidate];
    const ShipObject& e = Ships[escort];
    const int16_t leader = e.leader;
    if (candidate == escort || c.leader == candidate || candidate == leader || c.leader == leader || c.active == 0)
        return 0;
    if (!IsShipVisibleTo(candidate, escort)) return 0;
    if (IsShipDisabled(candidate) && c.formationLink != kOrderAttackAny) return 0;
    if (!ShipSlotInTable(leader)) return 0;
    if (leader == 0 ? !AIIsHostileToPlayer(candidate) : !AIIsAttackingShipSide(leader, candidate)) return 0;

    const int64_t fromLeader = WholeSquare(Ships[leader], c);
    int64_t score = WholeSquare(e, c);
    if (range > 0) {
        if (int64_t{range} * range < fromLeader) return 0;
        score += fromLeader;
    }
    score = WeightByGroup(score, EscortGroupOf(c), EscortGroupOf(e));
    return static_cast<int32_t>(std::clamp<int64_t>(score, 1, INT32_MAX));
}

int16_t AIPickEscortTarget(int16_t escort, int32_t range)
{
    int16_t best = -1;
    int32_t bestScore = 0;
    for (int16_t candidate = 0; candidate < kShipSlots; ++candidate) {
        const int32_t score = AIEscortTargetScore(candidate, escort, range);
        if (score > 0 && (best == -1 || score < bestScore)) {
            best = candidate;
            bestScore = score;
        }
    }
    return best;
}
