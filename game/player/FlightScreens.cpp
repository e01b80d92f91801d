// The screens that open from flight: the star map, the player's information
// and the mission information. The flight stands still while one is open.
#include "game/data/ShipObject.h"
#include "game/flow/GameLoop.h"
#include "game/missions/ActiveMissions.h"
#include "game/player/Contact.h"
#include "game/player/FlightCommands.h"
#include "game/player/FlightKeys.h"
#include "game/player/FlightModel.h"
#include "game/player/FlightSounds.h"
#include "game/player/KeyLatches.h"
#include "game/player/ShipState.h"
#include "game/player/StatusBar.h"
#include "game/missions/ActiveMissionsDialog.h"
#include "game/screens/PlayerInfo.h"
#include "game/screens/StarMap.h"
#include "game/screens/StatusMessage.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kNoMissionsText = 354;
constexpr int16_t kNoMissionsFrames = 240;
constexpr uint16_t kRefusalPriority = 5;

bool PodCountdown(const ShipObject& ship) { return ship.podCountdown > 0; }

// The time spent in the screen is not flown, and keys still held when it
// closes do not act again.
void RunScreen(void (*screen)())
{
    RunContactScreen(true, screen);
    FrameStep = 0.0;
    DrawStatusBar(true);
    RedrawStatusMessage(true);
}

void StarMapScreen()
{
    PlayFlightSound(kSelectSound, 1);
    DoStarMap();
    PlayFlightSound(kClickSound, 1);
}

}  // namespace

void HandleStarMapKey(const ShipObject& ship)
{
    if (!LatchedPress(FlightLatch::StarMap, FlightKeyDown(kStarMapKey))) return;
    if (IsJumping(ship) || ship.deathTimer > 0.0f) return;
    FlightKeyUsed = true;
    RunScreen(StarMapScreen);
}

void HandlePlayerInfoKey(const ShipObject& ship)
{
    if (!LatchedPress(FlightLatch::PlayerInfo, FlightKeyDown(kPlayerInfoKey))) return;
    FlightKeyUsed = true;
    if (IsJumping(ship) || PodCountdown(ship) || IsShipDestroyed(0) || FrameCounter < 0) {
        PlayFlightSound(kRefusalSound, kRefusalPriority);
        return;
    }
    RunScreen(DoPlayerInfo);
}

void HandleMissionInfoKey(const ShipObject& ship)
{
    if (!LatchedPress(FlightLatch::MissionInfo, FlightKeyDown(kMissionInfoKey))) return;
    if (IsJumping(ship) || PodCountdown(ship) || IsShipDestroyed(0) || ship.deathTimer > 0.0f) return;
    FlightKeyUsed = true;
    if (!AnyMissionShown()) {
        PlayFlightSound(kRefusalSound, 1);
        ShowGameText(kNoMissionsText, kNoMissionsFrames);
        return;
    }
    RunScreen(DoMissionInfoDialog);
}
