/*
 * Decides what a press of the land key does and what the player is told. RequestLanding goes
 * through the refusals first, then either lands on a clearance already in use or asks for one.
 * ApproachStellar names the stellar the clearance is for, and ApproachCount how far it has run: -1
 * for none, 0 when just granted, 750 or more when the ship may touch down. The two are shared
 * state and are cleared together.
 */
#include "game/player/Landing.h"

#include <algorithm>
#include <cmath>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/flow/PilotFile.h"
#include "game/missions/ActiveMissions.h"
#include "game/player/Approach.h"
#include "game/player/Cloaking.h"
#include "game/player/Crons.h"
#include "game/player/FlightSounds.h"
#include "game/player/FlightText.h"
#include "game/player/ShipState.h"
#include "game/player/SpriteSizes.h"
#include "game/player/Systems.h"
#include "game/player/Util.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kAnyoneLands = -32767;
constexpr int16_t kNobodyLands = 32767;
constexpr int16_t kClearedCount = 750;
// One short of kClearedCount, so a near ship still needs one more count before it can touch down.
constexpr int16_t kNearCount = 749;
constexpr double kBoxScale = 1.75;
constexpr double kSpritelessBox = 75.0;
constexpr float kLandingSpeed = 0.75f;
constexpr int16_t kShortFrames = 250;
constexpr int16_t kLongFrames = 360;

constexpr int16_t kCreditsWord = 33;
constexpr int16_t kNoClearanceNeeded = 53;

// Both ends of a mission count, however far the mission has got.
bool BoundForByMission(int16_t stellar)
{
    for (int16_t slot = 0; slot < kActiveMissionCount; ++slot) {
        if (!MissionSlotInUse(ActiveMissionStates[slot])) continue;
        const ActiveMission& m = ActiveMissions[slot];
        if (m.get(Mission::destStellar) == stellar || m.get(Mission::returnStellar) == stellar) return true;
    }
    return false;
}

void ClearApproach()
{
    ApproachStellar = -1;
    ApproachCount = -1;
}

// The stellar is not there to land on (not shown, elsewhere or gone).
void RefuseAbsent(const Stellar& st)
{
    std::string text = GameTextString(84) + " " + GameTextString(LandingTextFor(st, 85, 86, 87, 88));
    if (!IsGateOrWormhole(st))
        text +=
            " " + LandingName(st.name, kStellarNameChars) + ". " + GameTextString(LandingTextFor(st, -1, -1, 89, 90));
    ShowFlightText(text, kShortFrames);
    PlayFlightSound(kRefusalSound, 1);
}

void RefuseFee(const Stellar& st)
{
    ShowFlightText(GameTextString(61) + " " + GameTextString(kCreditsWord) + " " +
                       GameTextString(LandingTextFor(st, 62, -1, 63, 64)),
                   kShortFrames);
    // A clearance in use is dropped as well, so after finding the credits the player has to ask
    // again.
    ClearApproach();
}

// The landing with the clearance in use: over the stellar, slow and free to
// act it touches down; otherwise it says which of the two is missing.
void LandWithClearance(int16_t s, const ShipObject& ship)
{
    const Stellar& st = StellarAt(s);
    // Measured from the centre to each side: a sprite size of 100 gives 175, and an offset of
    // exactly 175 is already outside.
    const double half = st.sprite != nullptr ? std::round(GetStellarSpriteSize(s) * kBoxScale) : kSpritelessBox;
    const double dx = std::round(static_cast<double>(ship.x) - st.x);
    const double dy = std::round(static_cast<double>(ship.y) - st.y);
    const bool over = std::fabs(dx) < half && std::fabs(dy) < half;
    // Speed is tested per axis, so 0.75 on both, about 1.06 along the diagonal, still passes.
    const bool ready = ApproachCount >= kClearedCount && ship.waitTimer <= 0.0f &&
                       std::fabs(ship.vx) <= kLandingSpeed && std::fabs(ship.vy) <= kLandingSpeed;
    if (ready && over) {
        TouchDown(s);
        return;
    }
    PlayFlightSound(kRefusalSound, 1);
    // Over the stellar with a full count, only the speed or a running waitTimer can have failed,
    // and both get the texts from 69 on. A count below 750 gets the texts from 65 on, even when
    // the ship is over the stellar.
    const bool tooFast = !ready && over && ApproachCount >= kClearedCount;
    ShowFlightText(GameTextString(tooFast ? LandingTextFor(st, 69, 70, 71, 72) : LandingTextFor(st, 65, 66, 67, 68)),
                   kLongFrames);
}

std::string ClearanceText(const Stellar& st)
{
    std::string text;
    if ((st.flags2 & kHypergateStellar) != 0) {
        text = GameTextString(static_cast<int16_t>(74 + RandomInt(2)));
    } else if (RandomInt(3) != 0) {
        // Reads StationFlag rather than the stellar's own flags, so RequestLanding has to set it
        // before asking.
        text = GameTextString(StationFlag ? 77 : 79);
    } else {
        text = LandingName(st.name, kStellarNameChars) + " " + GameTextString(StationFlag ? 76 : 78);
    }
    if (RandomInt(2) == 0) text += ", " + LandingName(ShipName, kShipNameChars);
    return text + ". " + GameTextString(80);
}

void AskClearance(int16_t s, const ShipObject& ship)
{
    const Stellar& st = StellarAt(s);
    // Set before the tests, so each refusal below has to clear it; otherwise the next press would
    // take the clearance as granted.
    ApproachStellar = s;
    if (!LandingAllowed(s, true)) {
        PlayFlightSound(kCancelSound, 1);
        ShowFlightText(GameTextString(LandingTextFor(st, 81, -1, 82, 83)), kShortFrames);
        ClearApproach();
        return;
    }
    // Within reach on both axes the wait is cut to its last count, and no text or sound is given
    // here.
    if (std::fabs(ship.x - st.x) <= kGreetingReach && std::fabs(ship.y - st.y) <= kGreetingReach) {
        ApproachCount = kNearCount;  // greeted on the next frame
        return;
    }
    ApproachCount = 0;
    PlayFlightSound(kCancelSound, 1);
    ShowFlightText(ClearanceText(st), kShortFrames);
}

}  // namespace

// A negative text skips its test: with 62, -1, 63, 64 a wormhole falls through to 63 or 64. The
// hypergate test comes first and wins if both flags are set.
int16_t LandingTextFor(const Stellar& st, int16_t hypergate, int16_t wormhole, int16_t station, int16_t planet)
{
    if (hypergate >= 0 && (st.flags2 & kHypergateStellar) != 0) return hypergate;
    if (wormhole >= 0 && (st.flags2 & kWormholeStellar) != 0) return wormhole;
    return (st.flags & kStationStellar) != 0 ? station : planet;
}

// The first byte is the length and the text follows it, so no terminator is needed; a length of 40
// with a max of 31 yields 31 characters.
std::string LandingName(const uint8_t* name, size_t max)
{
    return std::string(reinterpret_cast<const char*>(name + 1), std::min<size_t>(name[0], max));
}

bool LandingAllowed(int16_t stellar, bool withRequirements)
{
    const Stellar& st = StellarAt(stellar);
    const bool hasGovernment = GovernmentInTable(st.government);
    const int16_t current = GetCurrentSystem();
    const int16_t legal = SystemInTable(current) ? PlayerLegalRecord[current] : int16_t{0};
    // The two extremes need tests of their own: a record of -32768 would fail against -32767, and
    // one of 32767 would pass against 32767.
    bool allowed =
        !hasGovernment || ((legal >= st.minLegal || st.minLegal == kAnyoneLands) && st.minLegal != kNobodyLands);
    allowed = allowed || st.dominated != 0 || ApproachCount > kNearCount;
    if (withRequirements && hasGovernment) {
        const Government& g = Governments[st.government];
        // Order matters from here on: unmet requirements take back what the record, domination or
        // the count allowed, while the mission and the privilege come later and can still grant
        // the landing.
        if (!RequirementsMet(g.requireBits[0], g.requireBits[1])) allowed = false;
    }
    if (!allowed) allowed = BoundForByMission(stellar);
    if (!allowed && hasGovernment) allowed = Governments[st.government].rankPrivilege[1] != 0;
    return allowed;
}

void RequestLanding()
{
    ShipObject& ship = Ships[0];
    const int16_t s = ship.navTarget;
    if (!StellarInTable(s)) return;
    const Stellar& st = StellarAt(s);
    if (!StellarIsVisible(s) || st.systemIndex != GetCurrentSystem() || st.active == 0) {
        RefuseAbsent(st);
        return;
    }
    // Checked on every press, before any clearance is looked at; a dominated stellar skips it.
    if (st.landingFee > 0 && st.dominated == 0 && ship.credits < st.landingFee) {
        RefuseFee(st);
        return;
    }
    // Unlike the fee refusal, this one leaves a clearance in use untouched.
    if (IsShipCloaked(0)) {
        ShowFlightText(GameTextString(73), kShortFrames);
        PlayFlightSound(kRefusalSound, 1);
        return;
    }
    if (IsShipDisabled(0) || IsShipDestroyed(0)) return;
    StationFlag = (st.flags & kStationStellar) != 0;
    if ((st.flags & kNoClearanceStellar) != 0) {
        // A full count and a zero waitTimer leave only position and speed to test. With
        // ApproachStellar set as well, the same press goes on to LandWithClearance and
        // LandingAllowed is not asked here.
        ApproachCount = kClearedCount;
        ship.waitTimer = 0.0f;
        ApproachStellar = s;
        ShowFlightText(GameTextString(kNoClearanceNeeded), kShortFrames);
    }
    // The first press asks and a later one on the same target lands; with another target chosen,
    // the press asks again and the clearance moves there.
    if (ApproachStellar == s) {
        LandWithClearance(s, ship);
        return;
    }
    AskClearance(s, ship);
}
