/*
 * Appends every line to one string that StateDigestText owns and passes by reference to each
 * section's writer, so the order of the calls is the order of the lines and two records can be
 * compared line by line. The global tables are read and left unchanged. The label, the date and
 * the random seed need no ship table; the sections between them are written only when there is
 * one, because the player is its slot 0.
 */
#include "game/flow/StateDigest.h"

#include <cstdint>
#include <cstdio>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/missions/ActiveMissions.h"
#include "game/player/GameDate.h"
#include "game/player/Util.h"
#include "platform/Text.h"

#include "platform/Forbidden.h"

namespace {

void Line(std::string& out, const std::string& key, const std::string& value)
{
    out += key;
    out += ": ";
    out += value;
    out += '\n';
}

// Index fields as IDs, -1 staying -1.
std::string ID(int16_t index) { return std::to_string(index < 0 ? index : index + kFirstRecordID); }

// The platform's formatter has no fractions.
std::string Fixed(float value)
{
    // The largest float has 39 digits before the point; with a sign, the point, three decimals and
    // the closing zero that is 45 bytes, so the text is not cut.
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
    return text;
}

std::string Pair(float a, float b) { return Fixed(a) + " " + Fixed(b); }

std::string Date(const GameDate& date)
{
    char text[32];
    // Padding keeps the dates the same width: 5 June 1177 reads "1177-06-05".
    Platform_SNPrintf(text, sizeof text, "%04i-%02i-%02i", date.year, date.month, date.day);
    return text;
}

void WritePlayer(std::string& out)
{
    // Slot 0 is the player's ship. The caller has already checked that the table exists.
    const ShipObject& player = Ships[0];
    Line(out, "system", ID(player.systemIndex));
    Line(out, "position", Pair(player.x, player.y));
    Line(out, "velocity", Pair(player.vx, player.vy));
    Line(out, "heading", Fixed(player.heading));
    Line(out, "shield", Fixed(player.shield));
    Line(out, "armour", Fixed(player.armour));
    Line(out, "fuel", Fixed(player.fuel));
    Line(out, "money", std::to_string(player.credits));
    // The first amount starts the string, so the six numbers have one space between them and none
    // at the end.
    std::string cargo = std::to_string(player.cargo[0]);
    for (int i = 1; i < 6; ++i) cargo.append(" ").append(std::to_string(player.cargo[i]));
    Line(out, "cargo", cargo);
}

void WriteOutfits(std::string& out)
{
    for (int16_t i = 0; i < kOutfitCount; ++i) {
        // An outfit without a line is one the player has none of.
        if (PlayerOutfitCounts[i] != 0) Line(out, "outfit " + ID(i), std::to_string(PlayerOutfitCounts[i]));
    }
}

void WriteMissions(std::string& out)
{
    for (int16_t slot = 0; slot < kActiveMissionCount; ++slot) {
        if (!ActiveMissionInUse(slot)) continue;
        const ActiveMissionState& state = ActiveMissionStates[slot];
        // The key carries the slot number, while the value on its first line is the definition's
        // resource ID.
        const std::string key = "mission " + std::to_string(slot);
        char flags[16];
        Platform_SNPrintf(flags, sizeof flags, "0x%04X", static_cast<unsigned>(state.get(MissionState::flags)));
        Line(out, key, ID(ActiveMissions[slot].get(Mission::definition)));
        Line(out, key + " destination done", std::to_string(state.get(MissionState::destinationDone)));
        Line(out, key + " ship goal done", std::to_string(state.get(MissionState::shipGoalDone)));
        Line(out, key + " failed", std::to_string(state.get(MissionState::failed)));
        Line(out, key + " flags", flags);
        Line(out, key + " deadline", Date(state.get(MissionState::deadline)));
    }
}

void WriteShips(std::string& out)
{
    for (int16_t slot = 0; slot < kShipSlots; ++slot) {
        const ShipObject& ship = Ships[slot];
        // The loop starts at slot 0, so an active player's ship is listed here as well as in its
        // own section.
        if (ship.active == 0) continue;
        const std::string key = "ship " + std::to_string(slot);
        Line(out, key + " class", ID(ship.shipClass));
        Line(out, key + " government", ID(ship.government));
        Line(out, key + " position", Pair(ship.x, ship.y));
        Line(out, key + " goal", std::to_string(ship.aiGoal));
    }
}

}  // namespace

std::string StateDigestText(const char* label)
{
    std::string out;
    Line(out, "label", label);
    Line(out, "date", Date(CurrentGameDate));
    if (Ships != nullptr) {
        WritePlayer(out);
        WriteOutfits(out);
        WriteMissions(out);
        // The system index can be -1, and it subscripts the legal record table; outside the
        // table's range the line is left out.
        const int16_t here = Ships[0].systemIndex;
        if (here >= 0 && here < kSystemCount) Line(out, "legal record", std::to_string(PlayerLegalRecord[here]));
        WriteShips(out);
    }
    Line(out, "random", std::to_string(RandomSeed));
    return out;
}
