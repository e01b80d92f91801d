#include "game/player/StellarHostility.h"

#include "game/ai/AIRelations.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/player/Approach.h"
#include "game/player/Governments.h"

#include "platform/Forbidden.h"

namespace {

// A stellar with this second flag fires only once it has turned on the player.
constexpr uint16_t kStellarFiresWhenProvoked = 0x200;

// The stellar's government, or that of the system the player is in when it
// has none.
int16_t JudgingGovernment(const Stellar& s, int16_t playerSystem)
{
    if (s.government >= 0) return s.government;
    return playerSystem >= 0 && playerSystem < kSystemCount ? SystemAt(playerSystem).government : int16_t{-1};
}

bool PlayerIsWanted(const Stellar& s)
{
    const ShipObject& player = Ships[0];
    const int16_t systemIndex = player.systemIndex;
    const int16_t g = JudgingGovernment(s, systemIndex);
    if (!GovernmentInTable(g)) return false;
    const Government& govt = Governments[g];
    const int record = systemIndex >= 0 && systemIndex < kSystemCount ? PlayerLegalRecord[systemIndex] : 0;
    bool hostile = record < -static_cast<int>(govt.tolerance);
    if (!hostile) {
        if ((govt.flags & kGovtFlagAttacksAll) != 0) {
            hostile = record < 0;
        } else {
            const int16_t cls = player.shipClass;
            const int16_t classGovt = cls >= 0 && cls < kShipClassCount ? ShipClasses[cls].government : int16_t{-1};
            hostile = GovtsEnemies(classGovt, s.government);
        }
    }
    // A rank privilege with the stellar's own government, or an outfit that
    // befriends the judging one, pardons the record.
    if (hostile && (GetGovtClassFlag(s.government, 0) || govt.outfitFriendly != 0)) hostile = false;
    return hostile;
}

}  // namespace

bool IsStellarHostile(int16_t slot, int16_t stellar)
{
    if (slot < 0 || slot >= kShipSlots || stellar < 0 || stellar >= kStellarCount) return false;
    const Stellar& s = StellarAt(stellar);
    if (s.dominated != 0) return false;
    const bool isPlayer = slot == 0;
    if (!isPlayer && AIIsJumpingIn(slot)) return false;
    const bool playerSide = isPlayer || Ships[slot].leader == 0;
    if ((s.flags2 & kStellarFiresWhenProvoked) != 0) return s.hostile != 0 && playerSide;
    if (!playerSide) return GovtsEnemies(s.government, Ships[slot].government);
    // The stellar the player is cleared to land on holds its fire.
    return stellar != ApproachStellar && PlayerIsWanted(s);
}
