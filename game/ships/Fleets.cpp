/*
 * Brings fleets into a system: a leader, up to four groups of escorts and, if asked, a spoken
 * line. CreateRandomFleet picks a fleet that suits the system and hands it to CreateFleet, which
 * sets up and places the leader first, since CreateEscort copies position, heading and motion from
 * it. The gate picked for the leader is passed on, so the escorts arrive the same way. The
 * formation is arranged last, when all the ships exist. Without a slot for the leader there is no
 * fleet; an escort without one is left out.
 */
#include "game/ships/Fleets.h"

#include <algorithm>

#include "game/ai/AIGoals.h"
#include "game/ai/Formations.h"
#include "game/data/AITypes.h"
#include "game/data/GameSounds.h"
#include "game/data/RecordPresence.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/Setup.h"
#include "game/data/ShipObject.h"
#include "game/player/Governments.h"
#include "game/player/OutfitEffects.h"
#include "game/player/ShipPicks.h"
#include "game/player/SoundPlay.h"
#include "game/player/Systems.h"
#include "game/player/Util.h"
#include "game/screens/StatusMessage.h"
#include "game/ships/ShipCreation.h"
#include "game/ships/ShipSlots.h"
#include "platform/Ticks.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

namespace {

constexpr uint16_t kFleetCarriesCargo = 0x0001;
constexpr int16_t kCommodityKinds = 6;
constexpr int16_t kEscortGroups = 4;
constexpr int16_t kEscortSpread = 300;
// Sound 154 of the effect sounds, which begin at 150.
constexpr int kQuoteSound = 4;
constexpr uint16_t kQuoteSoundPriority = 1;
constexpr int16_t kQuoteFrames = 360;
constexpr int16_t kQuoteFont = 0;
constexpr int16_t kQuoteSize = 12;

bool MayAppear(const Fleet& f) { return f.leaderClass != -1 && f.active != 0 && ShipClassLoaded(f.leaderClass); }

// A ship of a trading class in a fleet that carries cargo gets some of one
// commodity; a hold of no size gets none.
void GiveTraderCargo(int16_t slot, const Fleet& fleet)
{
    ShipObject& s = Ships[slot];
    const ShipClass& c = ShipClasses[s.shipClass];
    // The class's AI type is tested, not the ship's, because an escort of a trading class has
    // already been given the escort type. The test for space also keeps a zero bound from
    // RandomInt.
    if ((fleet.flags & kFleetCarriesCargo) == 0 || !IsTraderAIType(c.aiType) || c.cargoSpace < 1) return;
    const int16_t commodity = RandomInt(kCommodityKinds);
    // A hold of 20 gets 1 to 20.
    s.cargo[commodity] = static_cast<int16_t>(RandomInt(c.cargoSpace) + 1);
}

// How many ships of the escort group come: none for a class that is not
// loaded or may not appear now; a maximum below the minimum counts as the
// minimum.
int16_t EscortCount(const Fleet& fleet, int group)
{
    const int16_t c = fleet.escortClasses[group];
    if (!ShipClassLoaded(c) || ShipClasses[c].available == 0) return 0;
    const int32_t low = fleet.escortMin[group];
    const int32_t high = std::max<int32_t>(fleet.escortMax[group], low);
    // A minimum of 2 and a maximum of 5 give a spread of 4, so 2 to 5 ships; 3 and 1 give exactly
    // 3. The cap keeps the bound within the 16 bits RandomInt takes.
    const auto spread = static_cast<int16_t>(std::min<int32_t>(high - low + 1, INT16_MAX));
    return static_cast<int16_t>(RandomInt(spread) + low);
}

void CreateEscort(int16_t systemIndex, int16_t lead, int16_t shipClass, const Fleet& fleet, int16_t gate)
{
    const int16_t slot = AllocShipSlot(systemIndex, kTrafficSlotsFree);
    if (slot < 0) return;
    ShipObject& s = Ships[slot];
    const ShipObject& leader = Ships[lead];
    TakeShipClass(slot, shipClass);
    s.aiType = kAIEscort;
    s.leader = lead;
    s.government = fleet.government;
    FitShipFromClass(slot);
    ResetShipAI(slot);
    s.heading = leader.heading;
    s.vx = leader.vx;
    s.vy = leader.vy;
    s.speed = leader.speed;
    // Scatters the escort -150 to 149 from the leader on each axis.
    s.x = leader.x + static_cast<float>(RandomInt(kEscortSpread) - kEscortSpread / 2);
    s.y = leader.y + static_cast<float>(RandomInt(kEscortSpread) - kEscortSpread / 2);
    s.lastStellar = s.previousSystem = -2;
    s.wingLink = -1;
    s.formationLeader = lead;
    Ships[lead].formationDirty = 1;
    GiveTraderCargo(slot, fleet);
    if (gate < 0) {
        // The timer and start tick are set before AIJumpIn, so the ship already counts as arriving
        // when that runs.
        s.jumpTimer = kHyperspaceArriving;
        s.jumpStartTick = TickCount();
        AIJumpIn(slot);
    } else {
        AIEmerge(slot, gate);
        // At a gate the scattered position is replaced by the gate's own. The extra wait of 5 to
        // 19 is added to what AIEmerge left, so the escorts do not all come out together.
        s.x = StellarAt(gate).x;
        s.y = StellarAt(gate).y;
        s.waitTimer += static_cast<float>(RandomInt(15) + 5);
        s.lastStellar = -2;
    }
}

void ShowFleetQuote(int16_t list)
{
    uint8_t text[256] = {};
    GetRandomIndString(text, list);
    // A list that yields no text ends here, before any sound is played.
    if (text[0] == 0) return;
    ExpandQuoteDigits(text);
    PlayGameSound(EffectSounds[kQuoteSound], kQuoteSoundPriority, EffectsVolume, EffectsVolume);
    ShowStatusMessage(text, kQuoteFrames, kQuoteFont, kQuoteSize, White, false, false);
}

}  // namespace

// Reads a code as a choice of systems. -1 is any system; a code below kFirstRecordID is a system
// index, and one from there to 9999 a system's record ID. Above that, the thousands pick the
// relation and the remainder the government: 15003 means systems whose government is allied with
// government 3. A system without a government matches none of these, not even the "other than"
// codes from 20000 to 24999.
bool SystemCodeMatches(int16_t code, int16_t systemIndex)
{
    if (code == -1) return true;
    if (systemIndex < 0 || systemIndex >= kSystemCount || code < 0) return false;
    if (code < kFirstRecordID) return code == systemIndex;
    if (code < 10000) return code - kFirstRecordID == systemIndex;
    const int16_t govt = SystemAt(systemIndex).government;
    if (govt < 0) return false;
    const auto other = static_cast<int16_t>(code % 5000);
    switch (code / 5000) {
        case 2: return other == govt;
        case 3: return GovtsAllied(other, govt);
        case 4: return other != govt;
        case 5: return GovtsEnemies(other, govt);
        default: return false;
    }
}

int16_t CreateFleet(int16_t systemIndex, int16_t fleet, int16_t aiType, bool showQuote)
{
    if (fleet < 0 || fleet >= kFleetCount || !MayAppear(Fleets[fleet])) return -1;
    const Fleet& f = Fleets[fleet];
    const int16_t lead = AllocShipSlot(systemIndex, kTrafficSlotsFree);
    if (lead < 0) return -1;

    ShipObject& s = Ships[lead];
    TakeShipClass(lead, f.leaderClass);
    s.government = f.government;
    // An aiType of -1 means the leader class's own type.
    s.aiType = aiType != -1 ? aiType : ShipClasses[f.leaderClass].aiType;
    FitShipFromClass(lead);
    s.trait = DecideShipTrait(lead) ? 1 : 0;
    s.scoopEnabled = HasCargoScoop(lead) ? 1 : 0;
    ResetShipAI(lead);
    GiveTraderCargo(lead, f);
    s.lastStellar = -2;
    s.previousSystem = -1;
    s.vx = s.vy = s.speed = 0.0f;

    // A negative result means no gate: the leader then arrives by hyperspace.
    const int16_t gate = PickRandomGate(lead);
    if (gate < 0) {
        AIJumpIn(lead);
        PlaceHyperspaceArrival(lead);
    } else {
        AIEmerge(lead, gate);
        s.x = StellarAt(gate).x;
        s.y = StellarAt(gate).y;
    }

    for (int group = 0; group < kEscortGroups; ++group) {
        const int16_t count = EscortCount(f, group);
        for (int16_t i = 0; i < count; ++i) CreateEscort(systemIndex, lead, f.escortClasses[group], f, gate);
    }
    // Runs after the loop, since each escort has by then been linked to the leader.
    ArrangeFormation(lead, true);
    if (showQuote && f.quoteList > 0) ShowFleetQuote(f.quoteList);
    return lead;
}

void CreateRandomFleet(int16_t systemIndex, bool showQuote)
{
    const auto eligible = [systemIndex](int16_t i) {
        return MayAppear(Fleets[i]) && SystemCodeMatches(Fleets[i].linkSystem, systemIndex);
    };
    bool any = false;
    for (int16_t i = 0; i < kFleetCount && !any; ++i) any = eligible(i);
    if (!any) return;
    // One draw is made over the whole table, and an unsuitable result creates nothing. With 3
    // suitable fleets the chance is 3 in kFleetCount, so fewer suitable fleets mean quieter
    // systems. The scan above spares the draw when none could succeed.
    const int16_t drawn = RandomInt(kFleetCount);
    if (eligible(drawn)) CreateFleet(systemIndex, drawn, -1, showQuote);
}

// The text is a Pascal string with its length in byte 0. The first # of a run becomes 1 to 9 and
// the rest 0 to 9, so "###" gives 100 to 999 without a leading zero. Any other character ends the
// run: in "#,###" the digit after the comma is not zero either.
void ExpandQuoteDigits(uint8_t* text)
{
    bool inRun = false;
    for (int i = 1; i <= text[0]; ++i) {
        if (text[i] != '#') {
            inRun = false;
            continue;
        }
        text[i] = static_cast<uint8_t>(inRun ? '0' + RandomInt(10) : '1' + RandomInt(9));
        inRun = true;
    }
}
