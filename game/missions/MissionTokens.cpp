/*
 * Turns game state into the short texts that the tokens print. Every value starts as "[Error]" or
 * is set without condition, and the setters leave a value alone when their index is outside its
 * table, so whatever cannot be found keeps that mark. Mission values come first, from either the
 * offer or the running mission; then a missing destination borrows the return place, and the
 * player's own values are filled in last.
 */
#include "game/missions/MissionTokens.h"

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/flow/PilotFile.h"
#include "game/missions/ActiveMissions.h"
#include "game/missions/MissionRecords.h"
#include "game/missions/MissionRolls.h"
#include "game/player/FlightText.h"
#include "game/player/GameDate.h"
#include "game/player/Ranks.h"
#include "game/player/Systems.h"
#include "game/player/Util.h"
#include "platform/Truncate.h"
#include "toolbox/Description.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

namespace {

// This is both the printed text and the mark that Resolved tests for, so a value must be set to
// exactly this before its setter runs.
constexpr char kUnresolved[] = "[Error]";
constexpr int16_t kNoRankText = 341;  // game text: the player holds no rank
constexpr int32_t kPercentPayFirst = -40099;
constexpr int32_t kPercentPayLast = -40001;
constexpr int32_t kPercentPayBase = 40000;
constexpr int32_t kFixedPayBelow = -50000;
constexpr int32_t kFixedPayBase = 50000;

// Cuts the text to 62 bytes and adds the terminator, so an 80-byte name keeps its first 62.
void SetValue(TokenValue& value, std::string_view text)
{
    const size_t n = std::min(text.size(), static_cast<size_t>(kTokenValueSize - 1));
    std::memcpy(value, text.data(), n);
    value[n] = 0;
}

bool Resolved(const TokenValue& value) { return std::strcmp(value, kUnresolved) != 0; }

void SetStellarName(TokenValue& value, int16_t stellar)
{
    if (StellarInTable(stellar)) SetValue(value, PascalField(StellarAt(stellar).name, sizeof StellarAt(stellar).name));
}

void SetSystemName(TokenValue& value, int16_t systemIndex)
{
    if (SystemInTable(systemIndex))
        SetValue(value, PascalField(SystemAt(systemIndex).name, sizeof SystemAt(systemIndex).name));
}

// The variant of the system's chain in use now, else the chain's first.
int16_t ShownSystem(int16_t systemIndex)
{
    // A chain of system variants counts as one place, so the name shown is that of the variant in
    // use.
    const int16_t active = GetActiveEquivalentSystem(systemIndex);
    return active != -1 ? active : GetBaseSystem(systemIndex);
}

// A running mission names only the stellar: its system is found from there.
int16_t SystemOfStellar(int16_t stellar)
{
    // The stellar's own system entry is tried first; the search by stellar runs only when that
    // entry is outside the table or leads to no system.
    if (!StellarInTable(stellar) || Systems == nullptr) return -1;
    const int16_t listed = StellarAt(stellar).systemIndex;
    const int16_t shown = SystemInTable(listed) ? ShownSystem(listed) : int16_t{-1};
    return shown != -1 ? shown : FindSystemOfStellar(stellar);
}

void SetCargo(MissionTextValues& v, int16_t cargoType, int16_t cargoQuantity)
{
    // A type outside 0 to 255 leaves both the cargo and the quantity unresolved, whatever the
    // quantity is.
    if (cargoType < 0 || cargoType > 255) return;
    std::string_view name = PascalField(CargoNames[cargoType], sizeof CargoNames[cargoType]);
    // One leading '*' is a mark in the table and not part of the printed name: "*Ore" prints as
    // "Ore".
    if (!name.empty() && name.front() == '*') name.remove_prefix(1);
    SetValue(v.cargo, name);
    uint8_t digits[kStringSize] = {};
    // The digits come back with a length byte in front, which is why they are read through
    // PascalField.
    NumToString(cargoQuantity, digits);
    SetValue(v.quantity, PascalField(digits, sizeof digits));
}

void SetDeadline(TokenValue& value, const GameDate& date)
{
    const GameDate& today = CurrentGameDate;
    // A deadline that equals the current date leaves the value as it was.
    if (date.year == today.year && date.month == today.month && date.day == today.day) return;
    char text[kStringSize] = {};
    FormatDate(date, text, kStringSize);
    SetValue(value, text);
}

int32_t PlayerCredits() { return ShipSlotInTable(0) ? Ships[0].credits : 0; }

// Decodes a pay code into credits. Positive codes are the amount itself, -40099 to -40001 are a
// percentage of the player's credits, and codes below -50000 are a fixed sum: -52000 gives 2000.
int32_t PayAmount(int32_t payCode)
{
    if (payCode >= 1) return payCode;
    if (payCode >= kPercentPayFirst && payCode <= kPercentPayLast) {
        const int32_t percent = -payCode - kPercentPayBase;
        // With 10000 credits, code -40025 gives 25 percent, or 2500. The product is formed as a
        // double because credits times percent may not fit 32 bits.
        return TruncToInt32(static_cast<double>(PlayerCredits()) * percent * 0.01);
    }
    // Held wider: the magnitude of the lowest code does not fit 32 bits.
    if (payCode < kFixedPayBelow) return static_cast<int32_t>(-static_cast<int64_t>(payCode) - kFixedPayBase);
    // Reached by 0 down to -40000 and by -40100 down to -50000, both ends included.
    return 0;
}

void SetPay(TokenValue& value, int32_t payCode)
{
    // AppendNumber adds to the text already there, so the "[Error]" mark must be emptied first.
    value[0] = 0;
    AppendNumber(PayAmount(payCode), value, kTokenValueSize);
}

void ResolveOffer(MissionTextValues& v, int16_t definition)
{
    if (definition < 0 || definition >= kMissionCount) return;
    const MissionOfferRecord& offer = MissionOffer[definition];
    SetStellarName(v.destStellar, offer.destStellar);
    // An offer carries its systems as well as its stellars, so unlike a running mission it needs
    // no search from the stellar.
    SetSystemName(v.destSystem, ShownSystem(offer.destSystem));
    SetStellarName(v.returnStellar, offer.returnStellar);
    SetSystemName(v.returnSystem, ShownSystem(offer.returnSystem));
    SetCargo(v, offer.cargoType, offer.cargoQuantity);
    SetDeadline(v.deadline, offer.deadline);
    SetPay(v.pay, offer.payCode);
}

void ResolveRunningMission(MissionTextValues& v, int16_t slot)
{
    // A slot whose mission is ending still counts, so texts expanded during the ending can name
    // its places.
    if (!ActiveMissionInUse(slot) && !(MissionSlotInTable(slot) && MissionSlotEnding[slot])) return;
    const ActiveMission& m = ActiveMissions[slot];
    const int16_t dest = m.get(Mission::destStellar);
    const int16_t ret = m.get(Mission::returnStellar);
    SetStellarName(v.destStellar, dest);
    SetSystemName(v.destSystem, SystemOfStellar(dest));
    SetStellarName(v.returnStellar, ret);
    SetSystemName(v.returnSystem, SystemOfStellar(ret));
    SetCargo(v, m.get(Mission::cargoType), m.get(Mission::cargoQuantity));
    SetDeadline(v.deadline, ActiveMissionStates[slot].get(MissionState::deadline));
    SetPay(v.pay, m.get(Mission::payCode));
    // Only a running mission sets this value; for an offer it stays "[Error]".
    SetValue(v.specialShip, m.get(Mission::shipName));
}

// A mission without a destination of its own sends the player back.
void FallBackToReturn(TokenValue& dest, const TokenValue& ret)
{
    // Stellar and system are each tested on their own, so one may fall back while the other keeps
    // its own name.
    if (!Resolved(dest) && Resolved(ret)) SetValue(dest, ret);
}

using RankText = char (Rank::*)[kRecordNameSize];

// The held rank of most weight (the first of equals) whose text is not empty,
// among all ranks or those of one government; its text, else the no-rank text.
void SetRankText(TokenValue& value, RankText text, std::optional<int16_t> government)
{
    int best = -1;
    for (int r = 0; Ranks != nullptr && r < kRankCount; ++r) {
        const Rank& rank = Ranks[r];
        // Ranks without this text are passed over, so a heavy rank with no short title does not
        // hide a lighter one that has one.
        if (rank.active == 0 || rank.defined == 0 || (rank.*text)[0] == 0) continue;
        if (government.has_value() && rank.government != *government) continue;
        // The strict comparison keeps the first of equals: weights 5, 9, 9 choose the second rank.
        if (best == -1 || rank.weight > Ranks[best].weight) best = r;
    }
    if (best == -1) {
        SetValue(value, GameTextString(kNoRankText));
        return;
    }
    SetValue(value, ZeroTerminatedField(Ranks[best].*text, kRecordNameSize));
}

void ResolvePlayer(MissionTextValues& v)
{
    SetValue(v.pilotName, PascalField(PilotName, kPilotNameSize));
    // An empty nickname falls back to the pilot name set just above, so that line must stay first.
    SetValue(v.nickname,
             PilotNickname[0] != 0 ? PascalField(PilotNickname, kPilotTextSize) : std::string_view(v.pilotName));
    SetValue(v.shipName, PascalField(ShipName, kPilotTextSize));
    if (ShipSlotInTable(0) && ShipClassInTable(Ships[0].shipClass)) {
        const ShipClass& own = ShipClasses[Ships[0].shipClass];
        SetValue(v.shipClass, PascalField(own.name, sizeof own.name));
    }
    if (ShipSlotInTable(OfferingShipSlot) && PersonInTable(Ships[OfferingShipSlot].person)) {
        const Person& person = PersonAt(Ships[OfferingShipSlot].person);
        SetValue(v.otherShip, PascalField(person.name, sizeof person.name));
    }
    SetRankText(v.rankTitle, &Rank::title, std::nullopt);
    SetRankText(v.shortRankTitle, &Rank::shortTitle, std::nullopt);
    // -1 prints the no-rank text, while another index outside the table leaves "[Error]".
    if (CurrentRank == -1) {
        SetValue(v.rankName, GameTextString(kNoRankText));
    } else if (Ranks != nullptr && CurrentRank >= 0 && CurrentRank < kRankCount) {
        SetValue(v.rankName, ZeroTerminatedField(Ranks[CurrentRank].name, kRecordNameSize));
    }
    if (RankTokenGovt != -1) SetRankText(v.govtRankTitle, &Rank::title, RankTokenGovt);
    if (ShortRankTokenGovt != -1) SetRankText(v.govtShortRankTitle, &Rank::shortTitle, ShortRankTokenGovt);
}

}  // namespace

void ResolveMissionTextValues(bool fromOffer, int16_t index, MissionTextValues& values)
{
    // The pilot name, nickname and ship name are absent because ResolvePlayer sets them without
    // condition.
    for (TokenValue* value : {&values.destStellar, &values.destSystem, &values.returnStellar, &values.returnSystem,
                              &values.cargo, &values.quantity, &values.specialShip, &values.deadline, &values.pay,
                              &values.shipClass, &values.otherShip, &values.rankTitle, &values.shortRankTitle,
                              &values.rankName, &values.govtRankTitle, &values.govtShortRankTitle})
        SetValue(*value, kUnresolved);
    if (fromOffer) {
        ResolveOffer(values, index);
    } else {
        ResolveRunningMission(values, index);
    }
    // The fallback needs both places resolved, so it must come after the mission branch.
    FallBackToReturn(values.destStellar, values.returnStellar);
    FallBackToReturn(values.destSystem, values.returnSystem);
    ResolvePlayer(values);
}
