/*
 * Runs the landing clearance frame by frame and words the stellar's greeting. ApproachUpdate drops
 * a clearance whose stellar is no longer in the player's system, holds a low count until the ship
 * comes near, then jumps it to 750, greets once and counts up until the clearance lapses.
 * ApproachStellar and ApproachCount belong together: both return to -1 when it ends. The greeting
 * joins an opening, a welcome and, where one is due, the landing fee.
 */
#include "game/player/Approach.h"

#include <cmath>
#include <string>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/flow/PilotFile.h"
#include "game/player/FlightSounds.h"
#include "game/player/FlightText.h"
#include "game/player/KeyLatches.h"
#include "game/player/Landing.h"
#include "game/player/ShipState.h"
#include "game/player/Systems.h"
#include "game/player/Util.h"

#include "platform/Forbidden.h"

int16_t ApproachStellar = -1;
int16_t ApproachCount = -1;
int16_t LastLandedStellar = -1;
int16_t CurrentStellar = -1;
bool StationFlag = false;
bool LandedAtStellar = false;
bool KeepPositionOnTakeOff = false;

namespace {

constexpr int16_t kGreetingCount = 750;
constexpr int16_t kCountingFrom = 748;
constexpr int16_t kLastCount = 2047;
constexpr int16_t kGreetingFrames = 250;
constexpr int16_t kNoClearanceFrames = 240;

std::string Pilot() { return LandingName(ShipName, kShipNameChars); }

// The greeting's opening: a hello with the ship's name, the name with a
// hello, or a hello alone, in the stellar's own words.
std::string GreetingOpening(const Stellar& st)
{
    const int16_t first = LandingTextFor(st, 91, -1, 94, 97);
    const int16_t pick = RandomInt(3);
    const auto text = [&](int16_t n) { return GameTextString(static_cast<int16_t>(first + n)); };
    const bool gate = (st.flags2 & kHypergateStellar) != 0;
    if (pick == 0) return text(0) + ", " + Pilot() + ". ";
    // A hypergate gets no trailing space because Greeting adds no welcome sentence after its
    // opening; the fee text brings its own spaces.
    if (pick == 1) return Pilot() + ", " + text(1) + (gate ? "" : " ");
    return text(2) + (gate ? "" : " ");
}

std::string Greeting(const Stellar& st)
{
    std::string text = GreetingOpening(st);
    if ((st.flags2 & kHypergateStellar) == 0) {
        text += RandomInt(2) == 0 ? GameTextString(100)
                                  : GameTextString(101) + " " + LandingName(st.name, kStellarNameChars) + ". ";
    }
    if (st.landingFee > 0 && st.dominated == 0) {
        text += "  " + GameTextString(LandingTextFor(st, 102, -1, 103, 104)) + " " + std::to_string(st.landingFee) +
                " " + GameTextString(33) + GameTextString(105);
    }
    return text;
}

}  // namespace

void ApproachUpdate()
{
    const int16_t s = ApproachStellar;
    if (!StellarInTable(s) || StellarAt(s).systemIndex != GetCurrentSystem()) {
        ApproachStellar = -1;
        ApproachCount = -1;
        return;
    }
    // While landing is not allowed the count stands still, so the clearance neither advances nor
    // lapses.
    if (ApproachCount < 0 || !LandingAllowed(s, false)) return;
    const Stellar& st = StellarAt(s);
    const ShipObject& ship = Ships[0];
    if (ApproachCount > kCountingFrom) ++ApproachCount;
    // Measured to the stellar of the clearance: the navigation target may
    // have become a hyperspace link or none since.
    const bool near = std::fabs(ship.x - st.x) <= kGreetingReach && std::fabs(ship.y - st.y) <= kGreetingReach;
    // A count from 0 to 748 waits here for the ship to come near; once past 750, leaving and
    // returning changes nothing.
    if (near && ApproachCount < kGreetingCount) ApproachCount = kGreetingCount;
    // The increment runs before this test, so the next counted frame is already at 751 and the
    // greeting is not repeated.
    if (ApproachCount == kGreetingCount) {
        if ((st.flags & kNoClearanceStellar) == 0) {
            PlayFlightSound(kCancelSound, 1);
            ShowFlightText(Greeting(st), kGreetingFrames);
        } else if (KeyLatchState(FlightLatch::Land)) {
            PlayFlightSound(kClickSound, 1);
            ShowFlightText(GameTextString(53), kNoClearanceFrames);
        }
    }
    // The increment from 2047 to 2048 ends the clearance.
    if (ApproachCount > kLastCount) {
        ApproachStellar = -1;
        ApproachCount = -1;
    }
}
