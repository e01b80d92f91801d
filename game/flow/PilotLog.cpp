/*
 * Writes a plain-text dump of the loaded pilot, from names and cargo to missions, escorts, worlds
 * and running events. DumpPilotLog opens the file and calls the section writers in the order of
 * the log; they read the global game tables directly and share nothing but the output stream. A
 * list section prints a heading, a line for each entry that is held or active, and "none" when
 * there was no such entry. Where an ID is wanted, kFirstRecordID is added to the table index. The
 * tables must be filled before the dump, which ReadPilotFile makes its last step.
 */
#include "game/flow/PilotLog.h"

#include <cstring>

#include "game/data/AITypes.h"
#include "game/data/DataFiles.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/flow/PilotFile.h"
#include "game/missions/ActiveMissions.h"
#include "game/player/GameDate.h"
#include "game/player/LegalStatus.h"
#include "game/player/StellarStatus.h"
#include "platform/Files.h"
#include "toolbox/EventServices.h"
#include "platform/Forbidden.h"

namespace {

constexpr int16_t kFirstJunkID = kFirstRecordID;

// A length-prefixed text as plain text, in a local buffer.
struct Plain {
    // The length byte is at most 255, so the text and its closing 0 fit in 256 bytes. Used as a
    // temporary inside a call, the buffer lives until that call is done; a pointer to chars must
    // not be kept beyond it.
    explicit Plain(const uint8_t* text)
    {
        std::memcpy(chars, text + 1, text[0]);
        chars[text[0]] = 0;
    }
    char chars[256];
};

const char* YesNo(bool value) { return value ? "yes" : "no"; }

// Closes a list section; any tells whether the section printed an entry.
void WriteNone(std::FILE* out, bool any)
{
    if (!any) std::fputs("  none\n", out);
}

void WritePilot(std::FILE* out)
{
    const ShipObject& player = Ships[0];
    std::fprintf(out, "Pilot name:        %s\n", Plain(PilotName).chars);
    std::fprintf(out, "Pilot nickname:    %s\n", Plain(PilotNickname).chars);
    std::fprintf(out, "Pilot gender:      %s\n", PilotGender != 0 ? "male" : "female");
    std::fprintf(out, "Strict play:       %s\n", YesNo(StrictPlay != 0));
    std::fprintf(out, "Seen intro screen: %s\n", YesNo(IntroSeen != 0));
    std::fprintf(out, "Ship name:         %s\n", Plain(ShipName).chars);
    // The class and system index the tables below, so a value out of range falls back to 0. The
    // log then shows the first record: a class of -1 prints as the name and ID of class 0.
    const int16_t shipClass = player.shipClass >= 0 && player.shipClass < kShipClassCount ? player.shipClass : 0;
    const int16_t systemIndex = player.systemIndex >= 0 && player.systemIndex < kSystemCount ? player.systemIndex : 0;
    std::fprintf(out, "Ship type:         %s (%i)\n", Plain(ShipClasses[shipClass].name).chars,
                 shipClass + kFirstRecordID);
    std::fprintf(out, "Current system:    %s (%i)\n", Plain(SystemAt(systemIndex).name).chars,
                 systemIndex + kFirstRecordID);
    // The record is kept per system; this is the one for the system the player is in.
    std::fprintf(out, "Legal status:      %i (in system %i)\n", PlayerLegalRecord[systemIndex],
                 systemIndex + kFirstRecordID);
    std::fprintf(out, "Game date:         %i/%i/%i\n", CurrentGameDate.month, CurrentGameDate.day,
                 CurrentGameDate.year);
    std::fprintf(out, "Fuel:              %0.2f\n", static_cast<double>(player.fuel));
    std::fprintf(out, "Cash:              %i\n", player.credits);
    std::fprintf(out, "Kills:             %i\n", KillScore);
}

void WriteCargo(std::FILE* out)
{
    std::fputs("\nCurrent cargo:\n", out);
    bool any = false;
    // The six commodities print as plain numbers 0 to 5, while the junk types below print as
    // record IDs.
    for (int i = 0; i < 6; ++i) {
        if (Ships[0].cargo[i] <= 0) continue;
        std::fprintf(out, "  commodity %i: %i\n", i, Ships[0].cargo[i]);
        any = true;
    }
    for (int i = 0; i < kJunkCount; ++i) {
        if (JunkTypes[i].held <= 0) continue;
        std::fprintf(out, "  junk type %i: %i\n", i + kFirstJunkID, JunkTypes[i].held);
        any = true;
    }
    WriteNone(out, any);
}

// Index fields print as IDs, -1 staying -1.
int ID(int16_t index) { return index < 0 ? index : index + kFirstRecordID; }

// One printed line of a mission. The kind decides which value WriteMission passes, so the format
// must match it: %s for the two byte kinds, which print as yes or no, %04X for Hex and %i for the
// rest. The format is picked at run time, so a mismatch is not caught when compiling. The offset
// counts into the ActiveMissionState bytes for StateByte and into the ActiveMission bytes for the
// other kinds.
struct MissionLine {
    const char* format;
    int offset;
    enum Kind { Word, IdWord, Hex, StateByte, MissionByte, Long } kind;
};

// Printed from top to bottom, so the row order is the order in the log. A new field needs only a
// row here, as long as one of the kinds fits it. IdWord is for fields that hold a table index;
// Word prints the number as stored.
constexpr MissionLine kMissionLines[] = {
    {"    travelObjComplete:        %s\n", MissionState::destinationDone.offset, MissionLine::StateByte},
    {"    shipObjComplete:          %s\n", MissionState::shipGoalDone.offset, MissionLine::StateByte},
    {"    missionFailed:            %s\n", MissionState::failed.offset, MissionLine::StateByte},
    {"    flags:                    %04X\n", Mission::flags.offset, MissionLine::Hex},
    {"    flags2:                   %04X\n", Mission::flags2.offset, MissionLine::Hex},
    {"    canAbort:                 %s\n", Mission::canAbort.offset, MissionLine::MissionByte},
    {"    timeLeft:                 %i\n", Mission::daysLeft.offset, MissionLine::Word},
    {"    destStellar:              %i\n", Mission::destStellar.offset, MissionLine::IdWord},
    {"    returnStellar:            %i\n", Mission::returnStellar.offset, MissionLine::IdWord},
    {"    initialShipCount:         %i\n", Mission::shipsRequired.offset, MissionLine::Word},
    {"    specialShipCount:         %i\n", Mission::shipCount.offset, MissionLine::Word},
    {"    specialShipDude:          %i\n", Mission::shipDude.offset, MissionLine::IdWord},
    {"    specialShipGoal:          %i\n", Mission::shipGoal.offset, MissionLine::Word},
    {"    specialShipBehavior:      %i\n", Mission::shipCode.offset, MissionLine::Word},
    {"    specialShipStart:         %i\n", Mission::shipStart.offset, MissionLine::Word},
    {"    specialShipSyst:          %i\n", Mission::shipSystem.offset, MissionLine::Word},
    {"    specialShipsKilled:       %i\n", Mission::shipsDestroyed.offset, MissionLine::Word},
    {"    specialShipsBoarded:      %i\n", Mission::shipsBoarded.offset, MissionLine::Word},
    {"    specialShipsDisabled:     %i\n", Mission::shipsDisabled.offset, MissionLine::Word},
    {"    specialShipsJumpedIn:     %i\n", Mission::shipsAppeared.offset, MissionLine::Word},
    {"    specialShipsJumpedOut:    %i\n", Mission::shipsArrived.offset, MissionLine::Word},
    {"    specialShipNameIndex:     %i\n", Mission::shipNameIndex.offset, MissionLine::Word},
    {"    specialShipSubtitleIndex: %i\n", Mission::shipSubtitleIndex.offset, MissionLine::Word},
    {"    specialShipPreselectType: %i\n", Mission::shipClassPick.offset, MissionLine::Word},
    {"    auxShipCount:             %i\n", Mission::laterCount.offset, MissionLine::Word},
    {"    auxShipsLeft:             %i\n", Mission::laterRemaining.offset, MissionLine::Word},
    {"    auxShipDude:              %i\n", Mission::laterDude.offset, MissionLine::IdWord},
    {"    auxShipSyst:              %i\n", Mission::laterSystem.offset, MissionLine::Word},
    {"    cargoType:                %i\n", Mission::cargoType.offset, MissionLine::Word},
    {"    cargoQty:                 %i\n", Mission::cargoQuantity.offset, MissionLine::Word},
    {"    pickupMode:               %i\n", Mission::pickupMode.offset, MissionLine::Word},
    {"    dropoffMode:              %i\n", Mission::dropoffMode.offset, MissionLine::Word},
    {"    cargoLoaded:              %s\n", Mission::cargoAboard.offset, MissionLine::MissionByte},
    {"    scanMask:                 %04X\n", Mission::scanMask.offset, MissionLine::Hex},
    {"    compGovt:                 %i\n", Mission::missionGovt.offset, MissionLine::IdWord},
    {"    compReward:               %i\n", Mission::legalReward.offset, MissionLine::Word},
    {"    datePostIncrement:        %i\n", Mission::daysOnEnd.offset, MissionLine::Word},
    {"    pay:                      %i\n", Mission::payCode.offset, MissionLine::Long},
};

// Prints one slot, which the caller has found to be in use. The name and definition come first,
// then a line for each row of kMissionLines.
void WriteMission(std::FILE* out, int slot)
{
    const ActiveMission& m = ActiveMissions[slot];
    const ActiveMissionState& s = ActiveMissionStates[slot];
    uint8_t name[Mission::name.size];
    // The name field is copied out whole and then read as length-prefixed text, its first byte
    // being the length.
    std::memcpy(name, m.bytes + Mission::name.offset, sizeof name);
    std::fprintf(out, "  %s (%i):\n", Plain(name).chars, ID(m.get(Mission::definition)));
    for (const MissionLine& line : kMissionLines) {
        switch (line.kind) {
            // The typed accessors are rebuilt from the bare offset; the accessor's type, not the
            // table, sets how many bytes are read.
            case MissionLine::Word: std::fprintf(out, line.format, m.get(SlotWord{line.offset})); break;
            case MissionLine::IdWord: std::fprintf(out, line.format, ID(m.get(SlotWord{line.offset}))); break;
            case MissionLine::Hex:
                // %X takes an unsigned int, hence the cast.
                std::fprintf(out, line.format, static_cast<unsigned>(m.get(SlotFlags{line.offset})));
                break;
            case MissionLine::StateByte:
                // The one kind read from the state s; the others come from the mission m.
                std::fprintf(out, line.format, YesNo(s.get(SlotByte{line.offset}) != 0));
                break;
            case MissionLine::MissionByte:
                std::fprintf(out, line.format, YesNo(m.get(SlotByte{line.offset}) != 0));
                break;
            case MissionLine::Long: std::fprintf(out, line.format, m.get(SlotLong{line.offset})); break;
        }
    }
    std::fputs("\n", out);
}

void WriteMissionsAndBits(std::FILE* out)
{
    std::fputs("\nActive missions:\n", out);
    bool any = false;
    for (int slot = 0; slot < kActiveMissionCount; ++slot) {
        if (!MissionSlotInUse(ActiveMissionStates[slot])) continue;
        WriteMission(out, slot);
        any = true;
    }
    WriteNone(out, any);
    std::fputs("\nMission bits currently set:\n", out);
    // The flag serves both lists of this function, so it starts again for the second.
    any = false;
    for (int bit = 0; bit < kControlBitCount; ++bit) {
        if (ControlBits[bit] == 0) continue;
        std::fprintf(out, "  b%i\n", bit);
        any = true;
    }
    WriteNone(out, any);
}

// Slot 0 is the player, so the search starts at 1, and a leader of 0 marks a ship that follows the
// player.
void WriteEscorts(std::FILE* out)
{
    std::fputs("\nEscorts:\n", out);
    bool any = false;
    for (int slot = 1; slot < kShipSlots; ++slot) {
        const ShipObject& s = Ships[slot];
        // The class is range-checked here because it indexes ShipClasses below.
        if (s.active == 0 || s.leader != 0 || s.shipClass < 0 || s.shipClass >= kShipClassCount) continue;
        // The first match wins, so the order matters: a hired ship that also has a mission slot
        // prints as "mission escort", and a fighter is a fighter whatever its other fields say.
        // "captured" is what remains when no test matches.
        const char* kind = s.aiType == kAIFighter ? "fighter"
                           : s.missionSlot != -1  ? "mission escort"
                           : s.hiredEscort != 0   ? "hired"
                                                  : "captured";
        std::fprintf(out, "  %s (%i) - %s", Plain(ShipClasses[s.shipClass].name).chars, s.shipClass + kFirstRecordID,
                     kind);
        // The two marks that ReadEscort restores: index 0 for an upgrade, index 1 for a sale. Both
        // can show on one line.
        if (s.keptFlags[0] != 0) std::fputs(", marked for upgrade", out);
        if (s.keptFlags[1] != 0) std::fputs(", marked for sale", out);
        std::fputs("\n", out);
        any = true;
    }
    WriteNone(out, any);
}

// Three lists one after the other, each restarting the flag: outfits with a count above 0, then
// dominated and destroyed stellars. Table entries without a stellar are passed over.
void WriteWorld(std::FILE* out)
{
    std::fputs("\nItems currently owned:\n", out);
    bool any = false;
    for (int i = 0; i < kOutfitCount; ++i) {
        if (PlayerOutfitCounts[i] <= 0) continue;
        std::fprintf(out, "  %i %s (%i)\n", PlayerOutfitCounts[i], Plain(Outfits[i].name).chars, i + kFirstRecordID);
        any = true;
    }
    WriteNone(out, any);
    std::fputs("\nStellars currently dominated:\n", out);
    any = false;
    for (int i = 0; i < kStellarCount; ++i) {
        if (StellarAt(i).exists == 0 || StellarAt(i).dominated == 0) continue;
        std::fprintf(out, "  %s (%i)\n", Plain(StellarAt(i).name).chars, i + kFirstRecordID);
        any = true;
    }
    WriteNone(out, any);
    std::fputs("\nStellars currently destroyed:\n", out);
    any = false;
    for (int16_t i = 0; i < kStellarCount; ++i) {
        if (StellarAt(i).exists == 0 || !StellarIsDestroyed(i)) continue;
        std::fprintf(out, "  %s (%i)\n", Plain(StellarAt(i).name).chars, i + kFirstRecordID);
        any = true;
    }
    WriteNone(out, any);
}

void WriteEvents(std::FILE* out)
{
    std::fputs("\nActive ranks:\n", out);
    bool any = false;
    for (int i = 0; i < kRankCount; ++i) {
        if (Ranks[i].defined == 0 || Ranks[i].active == 0) continue;
        // Rank names are plain C text, unlike the length-prefixed names elsewhere in the log, so
        // they go to the format directly, cut at 255 characters.
        std::fprintf(out, "  %.255s (%i)\n", Ranks[i].name, i + kFirstRecordID);
        any = true;
    }
    WriteNone(out, any);
    std::fputs("\nActive disasters:\n", out);
    any = false;
    for (int i = 0; i < kDisasterCount; ++i) {
        const Disaster& d = Disasters[i];
        // The stellar indexes the table below. An active disaster with a stellar of -1, which
        // ReadWorldState can leave, is therefore not listed.
        if (d.active == 0 || d.stellar < 0 || d.stellar >= kStellarCount) continue;
        std::fprintf(out, "  %s (%i) on ", Plain(d.name).chars, i + kFirstRecordID);
        std::fprintf(out, "%s (%i) - %i days left\n", Plain(StellarAt(d.stellar).name).chars,
                     d.stellar + kFirstRecordID, d.remaining);
        any = true;
    }
    WriteNone(out, any);
    std::fputs("\nActive cron events:\n", out);
    any = false;
    for (int i = 0; i < kCronCount; ++i) {
        if (Crons[i].defined == 0 || Crons[i].active == 0) continue;
        // Both counters are printed because either one alone can keep an event active:
        // ReadWorldState sets active when at least one of them is 0 or more.
        std::fprintf(out, "  %i - durationCounter: %i\tholdoffCounter: %i\n", i + kFirstRecordID, Crons[i].daysLeft,
                     Crons[i].countdown);
        any = true;
    }
    WriteNone(out, any);
}

}  // namespace

void WritePilotLogTime(std::FILE* out, const DateTimeRec& now)
{
    std::fprintf(out, "Output on %i/%i/%i at ", now.month, now.day, now.year);
    // Minutes are padded to two digits and hours are not: 15:07 prints as "3:07 PM" and seven
    // minutes past midnight as "0:07 AM".
    if (now.hour < 12)
        std::fprintf(out, "%i:%02i AM", now.hour, now.minute);
    else
        std::fprintf(out, "%i:%02i PM", now.hour == 12 ? 12 : now.hour - 12, now.minute);
    std::fputs("\n\n", out);
}

void DumpPilotLog()
{
    constexpr const char* kFileName = "pilotlog.txt";
    // Opening for reading finds out whether the file is there without creating it; "w" alone would
    // create the log for everyone.
    std::FILE* existing = OpenPrefixedFile(kFileName, "r");
    if (existing == nullptr) return;
    std::fclose(existing);
    // "w" empties the file, so it holds the latest dump only.
    std::FILE* out = OpenPrefixedFile(kFileName, "w");
    if (out == nullptr) return;
    std::fputs("Halcyra pilot data dump\n\n", out);
    DateTimeRec now{};
    GetTime(&now);
    WritePilotLogTime(out, now);
    std::fprintf(out, "Game version:      %s", "1.0.A");
    std::fputs("\n\n", out);
    std::fputs("Plugins loaded:\n", out);
    // The open log is handed to the count as well; only a result of 0 needs a line from here.
    if (CountPlugInFiles(out) == 0) std::fputs("  none\n", out);
    std::fputs("\n", out);
    WritePilot(out);
    WriteCargo(out);
    WriteMissionsAndBits(out);
    WriteEscorts(out);
    WriteWorld(out);
    WriteEvents(out);
    std::fputs("\n\n- end of log -\n", out);
    std::fflush(out);
    std::fclose(out);
}
