// The dossier's cargo pane: what the hold carries, in words, and the room
// left in it and in the escorts' holds.
#include <string>

#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/missions/ActiveMissions.h"
#include "game/player/Cargo.h"
#include "game/player/FlightText.h"
#include "game/player/Util.h"
#include "game/screens/PlayerInfoPanes.h"
#include "toolbox/Description.h"

#include "platform/Forbidden.h"

namespace {

// Covers mission cargo too; the types below kCommodityCount are the ones that also have an amount
// in the ship's own hold.
constexpr int kCargoTypes = 256;
constexpr int16_t kTonText = 1;
constexpr int16_t kTonsText = 2;
constexpr int16_t kCargoHeading = 362;
constexpr int16_t kFreeHoldText = 364;
constexpr int16_t kOwnShipText = 365;
constexpr int16_t kFleetText = 366;
constexpr int16_t kNoneText = 336;
constexpr int16_t kOwnHoldText = 369;
constexpr int16_t kOfText = 391;
constexpr int16_t kAndText = 392;
constexpr int32_t kCountTextSize = 32;

struct CargoItem {
    int64_t amount;
    std::string name;
    bool starred;  // a name beginning with "*" is written without an amount
};

std::string TonWord(int64_t tons) { return GameTextString(tons == 1 ? kTonText : kTonsText); }

std::string Amount(int64_t tons)
{
    char words[kCountTextSize] = {};
    // Cut to the 32-bit maximum before narrowing, so a huge sum cannot wrap to a negative count.
    const auto count = static_cast<int32_t>(std::min<int64_t>(tons, INT32_MAX));
    AppendCountWord(count, words, kCountTextSize, false);
    return std::string(words) + " " + TonWord(tons) + " " + GameTextString(kOfText) + " ";
}

// Adds the ship's own commodity and the cargo of the missions that hold this type: 10 tons of its
// own and 5 for a mission give 15. Returns -1 when the type is not carried, which differs from 0.
int64_t TonsOfType(int16_t type)
{
    // The type is compared first because cargo has no entry for higher types. A negative amount
    // counts as 0.
    int64_t tons = type < kCommodityCount && ShipSlotInTable(0) && Ships[0].cargo[type] > 0 ? Ships[0].cargo[type] : 0;
    bool carried = tons > 0;
    for (int16_t m = 0; m < kActiveMissionCount && ActiveMissions != nullptr; ++m) {
        if (!MissionCargoHeld(m, false) || ActiveMissions[m].get(Mission::cargoType) != type) continue;
        // Set even for a quantity of 0, so such mission cargo is still listed, by name alone.
        carried = true;
        tons += ActiveMissions[m].get(Mission::cargoQuantity);
    }
    return carried ? tons : -1;
}

std::vector<CargoItem> CargoItems()
{
    std::vector<CargoItem> items;
    for (int16_t type = 0; type < kCargoTypes; ++type) {
        const int64_t tons = TonsOfType(type);
        if (tons < 0) continue;
        std::string name(PascalField(CargoNames[type], sizeof CargoNames[type]));
        const bool starred = !name.empty() && name[0] == '*';
        // The star is a mark and must not be printed.
        if (starred) name.erase(0, 1);
        items.push_back({tons, name, starred});
    }
    for (int16_t j = 0; j < kJunkCount && JunkTypes != nullptr; ++j) {
        const JunkType& good = JunkTypes[j];
        if (good.held <= 0) continue;
        items.push_back({good.held, std::string(ZeroTerminatedField(good.messageName, 64)), false});
    }
    return items;
}

// Two items read "A and B", three read "A, B, and C", and a single one gets no separator.
std::string CargoList(const std::vector<CargoItem>& items)
{
    std::string list;
    const size_t n = items.size();
    for (size_t i = 0; i < n; ++i) {
        const CargoItem& item = items[i];
        if (item.amount > 0 && !item.starred) list += Amount(item.amount);
        list += item.name;
        // A starred item just before the last takes a plain comma and no "and", so three items
        // then read "A, B, C".
        if (i + 2 < n || (i + 2 == n && item.starred)) {
            list += ", ";
        } else if (i + 2 == n) {
            list += (n > 2 ? ", " : " ") + GameTextString(kAndText) + " ";
        }
    }
    // Done last, since the list may start with either a count word or a name.
    UpperFirst(list);
    return list;
}

// With 30 tons free in the fleet and 10 in the player's ship, the line gives 30 and adds the 10 in
// brackets. Equal figures drop the brackets. With no room in the fleet the result is empty.
std::string FreeHold(bool escortSpace)
{
    const int32_t fleetFree = GetFleetCargoSpace() - GetCargoUsed(0);
    if (fleetFree < 1) return {};
    const std::string fleet = std::to_string(fleetFree) + " " + TonWord(fleetFree);
    if (!escortSpace) return GameTextString(kFreeHoldText) + ": " + fleet;
    std::string text = GameTextString(kFreeHoldText) + " " + GameTextString(kFleetText) + ":  " + fleet;
    // An overfull hold would give a negative figure; it is treated as no room.
    const int32_t ownFree = std::max<int16_t>(GetFreeCargoSpace(), 0);
    if (ownFree == 0) {
        text += "(" + GameTextString(kNoneText) + " " + GameTextString(kOwnHoldText) + ")";
    } else if (ownFree != fleetFree) {
        text += "  (" + std::to_string(ownFree) + " " + TonWord(ownFree) + " " + GameTextString(kOwnHoldText) + ")";
    }
    return text;
}

}  // namespace

// Escort room exists when the fleet's space exceeds the ship's own; that picks both the heading
// and the form of the last line.
std::string CargoInfoText()
{
    const bool escortSpace = GetPlayerCargoSpace() < GetFleetCargoSpace();
    std::string text =
        GameTextString(kCargoHeading) + " " + GameTextString(escortSpace ? kFleetText : kOwnShipText) + ":\r\r";
    const std::vector<CargoItem> items = CargoItems();
    // With nothing carried the heading stands alone, without the line on free room.
    if (items.empty()) return text;
    return text + CargoList(items) + ".\r\r" + FreeHold(escortSpace);
}
