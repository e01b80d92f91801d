// What a hailed stellar answers: the landing request with its bribe, and the
// tribute demand that dominates an undefended stellar, launches its
// defenders, or releases a dominated one.
#include <algorithm>
#include <string>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/flow/DebugLog.h"
#include "game/flow/PilotFile.h"
#include "game/missions/Parser.h"
#include "game/player/Approach.h"
#include "game/player/Credits.h"
#include "game/player/Crime.h"
#include "game/player/FlightText.h"
#include "game/player/LegalStatus.h"
#include "game/player/ShipState.h"
#include "game/player/StatusBar.h"
#include "game/screens/HailPlanet.h"
#include "game/screens/HailState.h"
#include "game/screens/Payment.h"
#include "game/ships/Escorts.h"
#include "game/ships/Persons.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

namespace {

// Tested in the stellar's flags to choose between the two wordings of a message.
constexpr uint32_t kStation = 0x10;
constexpr int16_t kClearedLanding = 751;
constexpr int16_t kTributeCrime = 3;
constexpr int16_t kMoreCrimes = 5;
constexpr int16_t kStellarMessages = 3002;
constexpr int16_t kClearanceFrames = 250;

bool IsStation(const Stellar& st) { return (st.flags & kStation) != 0; }

// Both halves of the landing clearance are dropped together, whichever stellar it was for.
void ClearClearance()
{
    ApproachCount = 0;
    ApproachStellar = -1;
}

// A record that meets the stellar's requirement drops to just below it.
void LowerLegalRecord(const Stellar& st)
{
    const int16_t here = GetCurrentSystem();
    if (!SystemInTable(here)) return;
    // The range test keeps the subtraction within 16 bits. With a minimum of 50, a record of 80
    // drops to 49, while one of 30 is already below and stays.
    if (PlayerLegalRecord[here] >= st.minLegal && st.minLegal >= -32766 && st.minLegal <= 32766)
        PlayerLegalRecord[here] = static_cast<int16_t>(st.minLegal - 1);
}

void Crimes(const Stellar& st, int n)
{
    for (int i = 0; i < n; ++i) CommitCrime(GetCurrentSystem(), st.government, kTributeCrime, -1);
}

int16_t RestoredDefenceCount(int16_t setting)
{
    // Turns the packed setting back into a full count of defenders. Up to 1000 the setting is the
    // count itself; above that its last digit is the wave size and is divided away with the
    // offset: 1505 gives 150 - 100 = 50, and 12345 gives 1234 - 1000 = 234.
    if (setting <= 1000) return setting;
    if (setting <= 10000) return static_cast<int16_t>(setting / 10 - 100);
    return static_cast<int16_t>(setting / 10 - 1000);
}

void Release(int16_t stellar)
{
    Stellar& st = StellarAt(stellar);
    GetIndString(HailState.commText, kStellarMessages, IsStation(st) ? 37 : 36);
    ClearClearance();
    st.dominated = 0;
    st.defenceCount = RestoredDefenceCount(st.defenceSetting);
    LowerLegalRecord(st);
    // The log gets the record ID, which is the table index plus kFirstRecordID.
    DebugLogControlBitTest("releasing stellar", st.name, 1, stellar + kFirstRecordID, st.onRelease);
    // The release bits are applied last, when the stellar's fields and the player's record have
    // already changed.
    SetControlBits(st.onRelease);
}

void Dominate(int16_t stellar)
{
    Stellar& st = StellarAt(stellar);
    // These come on top of the one crime that Demand has already committed, six in total for a
    // successful demand.
    Crimes(st, kMoreCrimes);
    GetIndString(HailState.commText, kStellarMessages, IsStation(st) ? 27 : 26);
    ClearClearance();
    if (PersonInTable(kDominationPerson)) PersonAt(kDominationPerson).available = 1;
    st.dominated = 1;
    st.dominatedDays = 0;
    DebugLogControlBitTest("dominating stellar", st.name, 1, stellar + kFirstRecordID, st.onDominate);
    SetControlBits(st.onDominate);
}

// Up to 1000 the setting sends every defender left at once; above, its last
// digit is the size of a wave.
void LaunchWave(int16_t stellar)
{
    Stellar& st = StellarAt(stellar);
    // With setting 1505 and 50 defenders left, 5 are launched and 45 remain; with 3 left, those 3
    // go. A setting of 800 sends whatever is left. A negative count is treated as no defenders.
    int16_t wave = st.defenceCount;
    if (st.defenceSetting > 1000)
        wave = std::min<int16_t>(static_cast<int16_t>(st.defenceSetting % 10), st.defenceCount);
    wave = std::max<int16_t>(wave, 0);
    st.defenceCount = static_cast<int16_t>(std::max(st.defenceCount - wave, 0));
    // Marked hostile even when the wave is empty, so Demand does not launch another wave while
    // that mark stands.
    st.hostile = 1;
    for (int16_t i = 0; i < wave; ++i) LaunchStellarDefender(stellar);
}

void Demand(int16_t stellar)
{
    Stellar& st = StellarAt(stellar);
    // Landing is refused from here on and the record suffers whatever the outcome, even when the
    // demand is turned down for too low a rating.
    HailState.landingRefused = 1;
    LowerLegalRecord(st);
    Crimes(st, 1);
    if (KillScore < kTributeRating) {
        SetStellarCommText(1);
    } else if (HailState.tributeDemanded == 0 && st.defenceCount < 1 && st.hostile == 0) {
        Dominate(stellar);
    } else {
        SetStellarCommText(2);
        // The extra crimes and the wave come with the outbreak of hostility; while the stellar
        // stays hostile, another demand costs one crime and gets the same refusal.
        if (st.hostile == 0) {
            Crimes(st, kMoreCrimes);
            LaunchWave(stellar);
        }
    }
    HailState.tributeDemanded = 1;
}

void GrantByBribe(int16_t stellar)
{
    const Stellar& st = StellarAt(stellar);
    ApproachCount = kClearedLanding;
    ApproachStellar = stellar;
    ShipObject& player = Ships[0];
    player.waitTimer = 0.0f;
    ShowFlightText(PascalText(ShipName) + ", " + GameTextString(IsStation(st) ? 95 : 98) + " " + GameTextString(100),
                   kClearanceFrames);
    // The price is widened to 64 bits before it is negated. The caller has already checked that
    // the player can pay it.
    ChangePlayerCredits(-int64_t{HailState.askedPrice});
    StatusBarDirty = true;
    // One bribe is enough: the offer is closed for the rest of the hail.
    HailState.canBeBribed = 0;
}

}  // namespace

bool AnswerLanding(int16_t stellar)
{
    // A first text that the later branches replace with the actual answer. The result is true only
    // after a bribe has been paid; the other paths just set a text and return false.
    SetCommText(1);
    PlayHailSound(kHailButtonSound);
    const Stellar& st = StellarAt(stellar);
    if (HailState.landingRefused == 0) {
        SetCommText(9);
        return false;
    }
    if (st.dominated != 0) {
        SetStellarCommText(4);
        return false;
    }
    if (HailState.canBeBribed == 0) {
        SetStellarCommText(9);
        return false;
    }
    SetStellarCommText(8);
    // The demand has to be on screen before AskPayment puts its question.
    RedrawDialogs(false);
    HailState.askedPrice = HailState.bribePrice;
    const int16_t answer = AskPayment(kHaggleChance);
    PlayHailSound(kHailButtonSound);
    // Checked before the answer is looked at, so a player who cannot pay gets text 4 even after
    // declining, and the price is not raised.
    if (Ships[0].credits < HailState.askedPrice) {
        SetStellarCommText(4);
        return false;
    }
    if (answer != 1) {
        // Declining ends the bargaining and raises the stored price by 1000, so 5000 becomes 6000.
        HailState.canBeBribed = 0;
        StellarBribeRoll = 0;
        HailState.bribePrice += 1000;
        SetStellarCommText(6);
        return false;
    }
    GrantByBribe(stellar);
    return true;
}

void AnswerTribute(int16_t stellar)
{
    SetCommText(1);
    PlayHailSound(kHailButtonSound);
    if (StellarUndominatable(stellar)) {
        SetStellarCommText(1);
        return;
    }
    // The same request works both ways: a dominated stellar is let go, another one is asked for
    // tribute.
    if (StellarAt(stellar).dominated != 0)
        Release(stellar);
    else
        Demand(stellar);
}
