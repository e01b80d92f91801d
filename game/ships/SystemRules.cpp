/*
 * Applies three per-step rules to the stellars and ships of the player's current system. A
 * countdown kept in the system record first warns of a fleet and then creates it. The other two
 * rules walk the system's stellar slots and test each one against the ship table, changing
 * velocities or destroying ships on contact. All three look the system up afresh and do nothing
 * when there is none.
 */
#include "game/ships/Effects.h"
#include "game/ships/SystemRules.h"

#include <algorithm>
#include <cstring>

#include "game/data/AITypes.h"
#include "game/data/GameSounds.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/Setup.h"
#include "game/data/ShipObject.h"
#include "game/flow/GameLoop.h"
#include "game/player/Gravity.h"
#include "game/player/OutfitEffects.h"
#include "game/player/ShipState.h"
#include "game/player/SoundPlay.h"
#include "game/player/StatusBar.h"
#include "game/screens/StatusMessage.h"
#include "game/ships/Fleets.h"
#include "game/ships/Geometry.h"
#include "sprites/Collisions.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

bool GravityApplied = false;

namespace {

constexpr int16_t kMessageList = 2002;
constexpr int16_t kWarningBefore = 306;
constexpr int16_t kWarningAfter = 307;
constexpr int16_t kWarningFrames = 240;
constexpr int16_t kWarningFont = 0;
constexpr int16_t kWarningSize = 12;
constexpr int kWarningSound = 4;  // snd 154 of the effect sounds from 150
constexpr uint16_t kWarningPriority = 1;
// The deadly bit lives in the second flags: the first flags word carries the
// price levels, where the same bit marks a trading stellar.
constexpr uint16_t kStellarDeadly = 0x0100;
// Far below zero, so a ship destroyed outright is left with no armour whatever it had before.
constexpr float kDestroyedArmour = -1000.0f;

// Null when the index is out of range or the table is not loaded; callers treat that as nothing to
// do.
StarSystem* CurrentSystem()
{
    const int16_t current = GetCurrentSystem();
    return current >= 0 && current < kSystemCount && Systems != nullptr ? &SystemAt(current) : nullptr;
}

// The stellars of the current system, by their slots.
template <typename Visit>
void ForEachSystemStellar(const StarSystem& here, Visit visit)
{
    // Slots holding an index outside the stellar table are skipped.
    for (int16_t stellar : here.stellars) {
        if (stellar >= 0 && stellar < kStellarCount) visit(stellar, StellarAt(stellar));
    }
}

// Appends bytes to the C string in buffer, keeping within capacity bytes.
void AppendBytes(char* buffer, size_t capacity, const void* bytes, size_t count)
{
    // The buffer must already hold a terminated string shorter than capacity, or the subtraction
    // below wraps. With 250 of 256 bytes used, a 10-byte append is cut to 5, leaving room for the
    // terminator.
    const size_t used = std::strlen(buffer);
    const size_t n = std::min(count, capacity - 1 - used);
    std::memcpy(buffer + used, bytes, n);
    buffer[used + n] = 0;
}

// Builds the text from two list strings around the government's long name. Without a valid
// government or a name there is neither message nor sound.
void WarnOfReinforcements(const Fleet& fleet)
{
    if (fleet.government < 0 || fleet.government >= kGovernmentCount) return;
    // The name is a Pascal string: its length in byte 0, its characters from byte 1.
    const uint8_t* name = Governments[fleet.government].longName;
    if (name[0] == 0) return;
    char text[256] = {};
    AppendIndString(text, sizeof text, kMessageList, kWarningBefore);
    AppendBytes(text, sizeof text, " ", 1);
    AppendBytes(text, sizeof text, name + 1, name[0]);
    AppendBytes(text, sizeof text, " ", 1);
    AppendIndString(text, sizeof text, kMessageList, kWarningAfter);
    uint8_t message[256];
    const size_t length = std::strlen(text);  // at most 255
    message[0] = static_cast<uint8_t>(length);
    std::memcpy(message + 1, text, length);
    PlayGameSound(EffectSounds[kWarningSound], kWarningPriority, EffectsVolume, EffectsVolume);
    ShowStatusMessage(message, kWarningFrames, kWarningFont, kWarningSize, White, false, false);
}

// Takes the ship out of play in one step, leaving no death countdown to run, and puts the
// explosion where it stood.
void DestroyAtOnce(int16_t slot)
{
    ShipObject& ship = Ships[slot];
    ship.active = 0;
    ship.armour = kDestroyedArmour;
    ship.deathTimer = 0.0f;
    // The player must not keep targeting a slot that is no longer active, and the target panel has
    // to be redrawn to show the loss.
    if (Ships[0].target == slot) {
        Ships[0].target = -1;
        TargetPanelDirty = true;
    }
    const int16_t cls = ship.shipClass;
    // A class outside the table passes -1 as the explosion kind.
    const int16_t kind = cls >= 0 && cls < kShipClassCount ? ShipClasses[cls].finalExplosion : int16_t{-1};
    CreateExplosion(ship.x, ship.y, kind, 0, true);
}

}  // namespace

// The timer is the state: above zero a fleet is on its way, otherwise none is due. The counter
// keeps the warning from repeating.
void CallSystemReinforcements()
{
    StarSystem* here = CurrentSystem();
    if (here == nullptr || here->reinforcementTimer <= 0.0f) return;
    const int16_t fleet = here->reinforcementFleet;
    // Tested before the timer is lowered, so the countdown stands still while the fleet record is
    // unusable.
    if (fleet < 0 || fleet >= kFleetCount || Fleets[fleet].exists == 0) return;
    here->reinforcementTimer -= static_cast<float>(FrameStep);
    // At least 1, so that storing it always makes the counter positive and blocks a second
    // warning.
    const auto interval = static_cast<int16_t>(std::max<int16_t>(here->reinforcementInterval, 1));
    if (here->reinforcementTimer > 0.0f) {
        // With a delay of 400 the warning comes on the first step that leaves the timer below 100,
        // provided the counter has run out.
        if (here->reinforcementTimer < here->reinforcementDelay / 4.0f && here->reinforcementCounter <= 0) {
            here->reinforcementCounter = interval;
            WarnOfReinforcements(Fleets[fleet]);
        }
        return;
    }
    CreateFleet(GetCurrentSystem(), fleet, kAIInterceptor, true);
    // Back to idle, so the fleet is created once per call.
    here->reinforcementTimer = -1.0f;
    here->reinforcementCounter = interval;
}

void ApplyStellarGravity()
{
    const StarSystem* here = CurrentSystem();
    if (here == nullptr) return;
    ForEachSystemStellar(*here, [](int16_t, const Stellar& s) {
        if (s.gravity == 0) return;
        // Set before any ship is examined, so it holds even if every ship ignores gravity.
        GravityApplied = true;
        const FloatPoint at{static_cast<float>(s.x), static_cast<float>(s.y)};
        // Scaled by the frame step, so the pull over time does not depend on the frame rate.
        const float pull = s.gravity * static_cast<float>(FrameStep);
        for (int16_t slot = 0; slot < kShipSlots; ++slot) {
            ShipObject& ship = Ships[slot];
            if (ship.active == 0 || IgnoresGravity(slot)) continue;
            // Works on a copy of the velocity and writes it back, so the pulls of several stellars
            // add up within one step.
            FloatPoint speed{ship.vx, ship.vy};
            ApplyGravityPull(FloatPoint{ship.x, ship.y}, at, pull, &speed);
            ship.vx = speed.x;
            ship.vy = speed.y;
        }
    });
}

void HandleDeadlyStellars()
{
    const StarSystem* here = CurrentSystem();
    if (here == nullptr) return;
    ForEachSystemStellar(*here, [](int16_t, const Stellar& s) {
        // A stellar without a sprite has no shape to touch, so it destroys nothing.
        if (s.sprite == nullptr || (s.flags2 & kStellarDeadly) == 0) return;
        for (int16_t slot = 0; slot < kShipSlots; ++slot) {
            const ShipObject& ship = Ships[slot];
            // Activity is read again for each stellar: a ship destroyed by one is already inactive
            // when the next is tested, and so explodes only once.
            if (ship.active == 0 || IsShipDestroyed(slot) || IgnoresDeadlyStellars(slot)) continue;
            if (ship.baseSprite != nullptr && SpriteIntersects(ship.baseSprite, s.sprite)) DestroyAtOnce(slot);
        }
    });
}
