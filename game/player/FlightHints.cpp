/*
 * Shows a new pilot up to three hints in flight, each moving HintStage onward so that it is not
 * repeated: landing from -1 to 0, then far away to 1, then farther to 2, where the hints end.
 * Distance is measured from the system's origin. A hint whose text entry is empty is passed over
 * without changing the stage.
 */
#include "game/player/FlightHints.h"

#include "game/data/Setup.h"
#include "game/data/ShipObject.h"
#include "game/player/FlightKeys.h"
#include "game/player/FlightSounds.h"
#include "game/player/KeyBindings.h"
#include "game/player/KeyTests.h"
#include "game/player/TargetSelection.h"
#include "game/player/ShipState.h"
#include "game/player/StatusPanels.h"
#include "game/screens/StatusMessage.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

// Starting at 0 leaves the landing hint out; it appears only after the stage has been set to -1.
int16_t HintStage = 0;

namespace {

constexpr int16_t kLandingHint = 26;  // then #27 and #28 around the two key names
constexpr int16_t kFarHint = 30;
constexpr int16_t kFartherHint = 31;
constexpr int16_t kJumpKey = 8;
constexpr int16_t kHintFrames = 512;
// Both limits are squared distances, which saves a square root: about 1,414 and 3,162 units.
constexpr double kFarDistance = 2000000.0;
constexpr double kFartherDistance = 10000000.0;
constexpr int16_t kLastHintStage = 2;

void AppendEntry(uint8_t* text, int16_t index)
{
    uint8_t entry[256] = {};
    GetIndString(entry, kStatusStrings, index);
    AppendStatusText(text, entry);
}

void AppendKeyName(uint8_t* text, int16_t slot)
{
    char name[64];
    GetKeyCodeName(name, sizeof name, GameKeys[slot]);
    AppendStatusText(text, name);
}

bool EntryEmpty(int16_t index)
{
    uint8_t entry[256] = {};
    GetIndString(entry, kStatusStrings, index);
    // The first byte is the string's length, so 0 means there is no text.
    return entry[0] == 0;
}

void ShowHint(const uint8_t* text)
{
    PlayFlightSound(kNoticeSound, 1);
    ShowStatusMessage(text, kHintFrames, 0, 12, White, false, false);
}

void ShowLandingHint()
{
    // With nothing landable no hint appears, yet the caller still moves on to stage 0, so it is
    // not tried again later.
    if (FindNearestLandable(0) == -1) return;
    uint8_t text[256] = {};
    AppendEntry(text, kLandingHint);
    AppendKeyName(text, kStarMapKey);
    AppendEntry(text, kLandingHint + 1);
    AppendKeyName(text, kJumpKey);
    AppendEntry(text, kLandingHint + 2);
    ShowHint(text);
}

void ShowEntry(int16_t index)
{
    uint8_t text[256] = {};
    GetIndString(text, kStatusStrings, index);
    ShowHint(text);
}

}  // namespace

void ShowFlightHints(const ShipObject& ship)
{
    if (HintStage >= kLastHintStage) return;
    if (HintStage == -1 && !EntryEmpty(kLandingHint)) {
        ShowLandingHint();
        HintStage = 0;
    }
    const double d = static_cast<double>(ship.x) * ship.x + static_cast<double>(ship.y) * ship.y;
    const bool disabled = IsShipDisabled(0);
    // One call shows at most one distance hint. A ship already 4,000 units out gets the far hint
    // now and the farther one on a later call. While the ship is disabled both wait.
    if (d > kFarDistance && HintStage < 1) {
        if (!disabled && !EntryEmpty(kFarHint)) {
            ShowEntry(kFarHint);
            HintStage = 1;
        }
    } else if (d > kFartherDistance && HintStage == 1 && !disabled && !EntryEmpty(kFartherHint)) {
        ShowEntry(kFartherHint);
        HintStage = 2;
    }
}
