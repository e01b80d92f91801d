/*
 * Decides whether one patrol ship scans the player this call, and carries out what follows when
 * something illegal turns up. AIInspectPlayer runs the gates from ship record to random draw, then
 * looks at mission cargo, and after that at trade goods or outfits, depending on two flags in
 * PlayerAttributes. A find builds one comm line, makes the inspector hostile, takes the fine and
 * sends the line; mission cargo may fail its mission instead. The government's scanMask decides
 * what is illegal and its scanFine what it costs.
 */
#include "game/ai/Customs.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/ai/AIGoals.h"
#include "game/ai/CommText.h"
#include "game/data/AITypes.h"
#include "game/data/RecordTables.h"
#include "game/data/RecordTexts.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/missions/ActiveMissions.h"
#include "game/missions/MissionLifeCycle.h"
#include "game/player/Credits.h"
#include "game/player/Crime.h"
#include "game/player/FlightSounds.h"
#include "game/player/FlightText.h"
#include "game/player/Hyperspace.h"
#include "game/player/OutfitEffects.h"
#include "game/player/ShipState.h"
#include "game/player/StatusBar.h"
#include "game/player/Util.h"
#include "game/ships/ShipCloak.h"
#include "platform/Truncate.h"
#include "toolbox/Description.h"

#include "platform/Forbidden.h"

namespace {

constexpr float kScanReach = 100.0f;  // on both axes
constexpr int16_t kScanDraw = 100;
// Draws of 0 to 75 pass, so a patrol in reach scans on 76 of 100 calls.
constexpr int16_t kScanPasses = 75;  // draws up to this one scan
constexpr int16_t kSmugglingCrime = 0;
constexpr int16_t kMessageFrames = 400;
// Tested in the mission record's flags, while the next bit is tested in the running mission's
// state.
constexpr uint16_t kMissionCargoFailsScan = 0x0020;
constexpr uint16_t kMissionFailsQuietly = 0x0400;  // the state's flags

constexpr int16_t kOutfitFoundText = 375;
constexpr int16_t kFoundText = 376;
constexpr int16_t kSmuggledText = 377;
constexpr int16_t kInHoldText = 378;
constexpr int16_t kAgainstLawText = 379;
constexpr int16_t kFinedText = 380;
constexpr int16_t kCargoFailedText = 286;
constexpr int16_t kArticleText = 393;
constexpr int16_t kVowelArticleText = 394;

bool Inspects(const ShipObject& ship)
{
    // The table check comes before the index, and AIInspectPlayer relies on it when it takes its
    // own reference into Governments. A government with no smuggling penalty does not inspect.
    if (ship.aiType != kAIWarship && ship.aiType != kAIInterceptor) return false;
    return GovernmentInTable(ship.government) && Governments[ship.government].crimePenalty[kSmugglingCrime] != 0;
}

bool NearPlayer(const ShipObject& ship)
{
    // The reach is a square: a ship 100 off on both axes, about 141 away, still scans.
    return std::fabs(ship.x - Ships[0].x) <= kScanReach && std::fabs(ship.y - Ships[0].y) <= kScanReach;
}

// Once the player's ship is streaking out there is nobody left to scan.
bool JumpTooFarAlong()
{
    const ShipObject& player = Ships[0];
    // A disabled ship can be scanned even with its jump timer running.
    return player.jumpTimer > 0.0f && !IsShipDisabled(0) && JumpProgress(player) > 0.0f;
}

std::string SpeakerName(const ShipObject& ship)
{
    return PersonInTable(ship.person) ? PascalText(PersonAt(ship.person).name) : ClassHailName(ship);
}

void TurnOnPlayer(ShipObject& ship)
{
    ship.target = 0;
    ship.navTarget = -1;
    ship.aiGoal = kGoalFightSh;
}

// A negative fine is a share of the player's money in ten-thousandths, taken
// in whole hundreds.
int32_t FineAmount(int16_t scanFine)
{
    // A positive fine is a flat sum. With 12345 credits and a scanFine of -5, the product 6.17
    // truncates to 6 and the fine is 600. With 1000 credits it truncates to 0, and the floor makes
    // it 1.
    if (scanFine > 0) return scanFine;
    const double hundreds = TruncToInt32(Ships[0].credits * -static_cast<double>(scanFine) * 0.0001);
    return std::max(TruncToInt32(hundreds * 100.0), int32_t{1});
}

// Takes the fine and says so; nothing for a fine of 0.
std::string LevyFine(int16_t scanFine)
{
    // The fine sentence otherwise starts with its own space, so callers can append either result
    // directly to a finished sentence.
    if (scanFine == 0) return {};
    const int32_t amount = FineAmount(scanFine);
    // The fine takes at most what the player holds.
    ChangePlayerCredits(-std::min<int64_t>(amount, Ships[0].credits));
    CargoPanelDirty = true;
    // The line names the full amount, even when the player held less and paid less.
    return " " + GameTextString(kFinedText) + " " + NumberText(amount) + " " +
           (amount < 2 ? CreditLabelText : CreditsLabelText) + ".";
}

void Accuse(const std::string& text) { SendComm(text, kMessageFrames); }

// Unlike the goods and outfit scans, this one records no crime and clears no flag.
void ScanMissionCargo(ShipObject& inspector, const Government& g)
{
    const int16_t slot = ContrabandMission(g.scanMask);
    if (slot < 0) return;
    const ActiveMission& m = ActiveMissions[slot];
    ActiveMissionState& state = ActiveMissionStates[slot];
    const auto flags = m.get(Mission::flags);
    // Cargo that doesn't fail its mission, or whose mission has already failed, brings a fine. The
    // branch below fails the mission and takes no money.
    if ((flags & kMissionCargoFailsScan) == 0 || state.get(MissionState::failed) != 0) {
        std::string text = Address(MissionSpeaker(m, inspector)) + GameTextString(kFoundText) + " " +
                           GameTextString(kSmuggledText) + " " + GameTextString(kInHoldText) + " " +
                           GameTextString(kAgainstLawText) + ".";
        TurnOnPlayer(inspector);
        text += LevyFine(g.scanFine);
        Accuse(text);
        return;
    }
    // Marked before the mission is wound up; if the cargo is found again under this state, the
    // scan takes the fining branch above.
    state.set(MissionState::failed, 1);
    if ((state.get(MissionState::flags) & kMissionFailsQuietly) == 0) {
        PlayFlightSound(kCancelSound, 1);
        ShowFlightText(GameTextString(kCargoFailedText), kMessageFrames);
    }
    QuickFailMission(slot);
    TurnOnPlayer(inspector);
}

bool StartsWithVowel(const uint8_t* name)
{
    // Names are Pascal strings: byte 0 is the length, so an empty name has no first letter to
    // read.
    if (name[0] == 0) return false;
    const char c = static_cast<char>(name[1] >= 'A' && name[1] <= 'Z' ? name[1] - 'A' + 'a' : name[1]);
    return std::string("aeiou").find(c) != std::string::npos;
}

std::string OutfitWords(int16_t outfit)
{
    // Several of one outfit take the plural name without an article.
    if (PlayerOutfitCounts[outfit] > 1) return PascalText(OutfitPluralNames[outfit]);
    const uint8_t* singular = OutfitSingularNames[outfit];
    return GameTextString(StartsWithVowel(singular) ? kVowelArticleText : kArticleText) + " " + PascalText(singular);
}

void ScanOutfits(ShipObject& inspector, const Government& g)
{
    for (int16_t o = 0; o < kOutfitCount; ++o) {
        // The first match ends the scan, so one scan accuses the player of one outfit at most.
        if (PlayerOutfitCounts[o] <= 0 || (Outfits[o].contraband & g.scanMask) == 0) continue;
        CommitCrime(GetCurrentSystem(), inspector.government, kSmugglingCrime, -1);
        std::string text = Address(SpeakerName(inspector)) + GameTextString(kOutfitFoundText) + " " + OutfitWords(o) +
                           " " + GameTextString(kAgainstLawText) + ".";
        TurnOnPlayer(inspector);
        // A share of the player's money is for smuggled goods only.
        text += LevyFine(g.scanFine > 0 ? g.scanFine : int16_t{0});
        Accuse(text);
        // Stops AIInspectPlayer from scanning outfits again until the flag is set anew.
        PlayerAttributes.contrabandOutfit = false;
        return;
    }
}

void ScanJunk(ShipObject& inspector, const Government& g)
{
    for (int j = 0; j < kJunkCount; ++j) {
        const JunkType& junk = JunkTypes[j];
        if (junk.held <= 0 || (junk.contraband & g.scanMask) == 0) continue;
        CommitCrime(GetCurrentSystem(), inspector.government, kSmugglingCrime, -1);
        std::string text = Address(SpeakerName(inspector)) + GameTextString(kFoundText) + " " + PascalText(junk.name) +
                           " " + GameTextString(kInHoldText) + " " + GameTextString(kAgainstLawText) + ".";
        TurnOnPlayer(inspector);
        text += LevyFine(g.scanFine);
        Accuse(text);
        PlayerAttributes.contrabandGoods = false;
        return;
    }
}

}  // namespace

void AIInspectPlayer(int16_t inspector)
{
    if (!ShipSlotInUse(inspector)) return;
    ShipObject& ship = Ships[inspector];
    if (!Inspects(ship)) return;
    // The draw comes last, so it is made only for a patrol that is near and can see the player.
    if (!NearPlayer(ship) || !IsShipVisibleTo(0, inspector) || RandomInt(kScanDraw) > kScanPasses) return;
    if (JumpTooFarAlong()) return;
    const Government& g = Governments[ship.government];
    ScanMissionCargo(ship, g);
    // The mission step leaves both ships where they were, so the inspector
    // is still close enough for the goods.
    if (PlayerAttributes.contrabandGoods) {
        // Goods go first: while their flag is set, outfits are not looked at, even if no goods
        // match this government's mask.
        ScanJunk(ship, g);
    } else if (PlayerAttributes.contrabandOutfit) {
        ScanOutfits(ship, g);
    }
}
