// The pilot's last resort: Alt and "-" held through a countdown of 150
// frames blow the ship up, and anything docked with it.
#include <cmath>
#include <string>

#include "game/ai/AIRelations.h"
#include "game/data/RecordTables.h"
#include "game/data/ShipObject.h"
#include "game/flow/GameLoop.h"
#include "game/player/FlightKeys.h"
#include "game/player/FlightSounds.h"
#include "game/player/FlightText.h"
#include "game/player/KeyBindings.h"
#include "game/player/KeyTests.h"
#include "game/player/PlayerDamage.h"
#include "game/player/ShipState.h"
#include "game/player/StatusBar.h"
#include "game/screens/StatusMessage.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kSelfDestructKeySlot = 28;
constexpr float kCountdown = 150.0f;
// The countdown ends at 1 rather than 0, so the last frame before the explosion still counts as
// running.
constexpr float kCountdownEnd = 1.0f;
constexpr float kWarningsFrom = 120.0f;
constexpr long kFramesPerWarning = 30;
constexpr uint16_t kSoundPriority = 15;
constexpr int16_t kStartSound = 153;
constexpr int16_t kWarningSound = 152;
constexpr int16_t kEndSound = 151;
constexpr int16_t kShortFrames = 40;
constexpr int16_t kWarningFrames = 70;
constexpr int16_t kSelfDestructWord = 385;
constexpr int16_t kStartedText = 386;
constexpr int16_t kCancelledText = 387;
constexpr int16_t kSecondsWord = 389;
constexpr int16_t kDestroyedText = 390;
constexpr int16_t kInWord = 395;

std::string Lead() { return GameTextString(kSelfDestructWord) + " "; }

// Only arms the timer and announces it; HandleSelfDestruct goes on to CountDown in the same call,
// so the first step is taken at once.
void Start()
{
    FlightKeyUsed = true;
    PlayFlightSound(kStartSound, kSoundPriority);
    ShowFlightText(Lead() + GameTextString(kStartedText), kShortFrames);
    SelfDestructTimer = kCountdown;
}

void CountDown()
{
    if (SelfDestructTimer >= kCountdownEnd) SelfDestructTimer -= static_cast<float>(FrameStep);
    const long whole = std::lround(SelfDestructTimer);
    // With a FrameStep of 1 this passes at 120, 90, 60 and 30, which the division below turns into
    // 4, 3, 2 and 1. The second test keeps the multiple at 150 silent.
    if (whole % kFramesPerWarning != 0 || SelfDestructTimer > kWarningsFrom) return;
    const long seconds = std::lround(SelfDestructTimer / static_cast<float>(kFramesPerWarning));
    ShowFlightText(
        Lead() + GameTextString(kInWord) + " " + std::to_string(seconds) + " " + GameTextString(kSecondsWord) + ".",
        kWarningFrames);
    PlayFlightSound(kWarningSound, kSoundPriority);
}

void Cancel()
{
    PlayFlightSound(kEndSound, kSoundPriority);
    ShowFlightText(Lead() + GameTextString(kCancelledText), kShortFrames);
    // Any negative value means idle, so holding the keys again starts over from the full 150.
    SelfDestructTimer = -1.0f;
}

void Explode(ShipObject& ship)
{
    PlayFlightSound(kEndSound, kSoundPriority);
    ShowGameText(kDestroyedText, kShortFrames);
    ship.shield = 0.0f;
    // Armour below 0 makes IsShipDestroyed true for the player's slot, so keys still held on the
    // next frame cannot start a second countdown.
    ship.armour = -1.0f;
    ship.target = -1;
    WeaponPanelDirty = true;
    // Slot 0 is the player's own ship, so the search for docked ships starts at 1.
    for (int16_t slot = 1; slot < kShipSlots; ++slot) {
        if (Ships[slot].active != 0 && AIIsDockingWith(slot, 0)) Ships[slot].armour = -1.0f;
    }
    SelfDestructTimer = -1.0f;
}

}  // namespace

// SelfDestructTimer is the whole state: negative is idle, above 0 is running. This has to run once
// per frame, since each call takes one FrameStep off the timer.
void HandleSelfDestruct(ShipObject& ship)
{
    const bool held = AltHeld() && IsGameKeyDown(GameKeys[kSelfDestructKeySlot]);
    if (held && SelfDestructTimer < 0.0f && !IsShipDestroyed(0)) Start();
    if (SelfDestructTimer <= 0.0f) return;
    // Letting go of either key ends the countdown, and this is tested before the step so that the
    // release frame cannot explode the ship.
    if (!held) {
        Cancel();
        return;
    }
    CountDown();
    if (SelfDestructTimer <= kCountdownEnd) Explode(ship);
}
