/*
 * Runs the player's hyperspace jump from the key press to the arrival, with jumpTimer as the
 * state: 0 or below is no jump, 1 is braking, and from 2 upward the ship is spooling.
 * HandleJumpKey drives it frame by frame: JumpKeyFrame checks and brakes, EngageJump starts the
 * spool-up and its sound, and SpoolUp counts on until JumpReady lets the ship arrive. JumpHeading
 * and JumpAlignment read the same timer to turn the ship and streak it forward, and AbortJump ends
 * a jump in progress. Many helpers ask about slot 0, so the ship passed in must be the player's.
 */
#include "game/player/Hyperspace.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/ai/AIRelations.h"
#include "game/data/AITypes.h"
#include "game/data/GameSounds.h"
#include "game/data/RecordPresence.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/flow/GameLoop.h"
#include "game/player/FlightHints.h"
#include "game/player/FlightKeys.h"
#include "game/player/FlightSounds.h"
#include "game/player/FlightText.h"
#include "game/player/KeyLatches.h"
#include "game/player/OutfitEffects.h"
#include "game/player/ShipState.h"
#include "game/player/SoundPlay.h"
#include "game/player/StatusBar.h"
#include "game/player/Systems.h"
#include "game/player/Util.h"
#include "game/screens/StatusMessage.h"
#include "game/ships/Escorts.h"
#include "game/ships/Geometry.h"
#include "game/ships/ShipAnimation.h"
#include "game/ships/ShipAttributes.h"
#include "game/ships/ShipEquipment.h"
#include "platform/Ticks.h"

#include "platform/Forbidden.h"

// Set when the spool-up has played out, consumed on arrival, and cleared by StartSpool and
// AbortJump so that no old value can release a new jump early.
bool JumpReady = false;

namespace {

constexpr int16_t kHyperspaceNav = 3;
constexpr int kLinkCount = 16;
constexpr float kArriving = -999.0f;
constexpr float kAborted = -1.0f;
constexpr float kBraking = 1.0f;
constexpr float kSpoolStart = 2.0f;
constexpr float kJumpMoment = 30.0f;
constexpr float kFuelPerJump = 100.0f;
constexpr float kBrakeDrag = 0.992f;
constexpr float kSpoolDrag = 0.98f;
constexpr float kBrakeTolerance = 20.0f;
constexpr float kAlignTolerance = 30.0f;
constexpr float kStreakLead = 35.0f;
constexpr float kDoubleSpeedLead = 1.5f;
constexpr float kMaxStreak = 50.0f;
constexpr int16_t kBrakeGlow = 24;
constexpr int16_t kBrakeGlowRise = 3;
constexpr int16_t kStreakGlow = 32;
constexpr int16_t kStreakGlowRise = 4;
constexpr uint16_t kJumpSoundPriority = 50;
constexpr uint16_t kCommandSoundPriority = 1;
constexpr uint16_t kQuietEscort = 0x0010;  // the class's second flags: no voice, no jump warning

constexpr int16_t kNoFuelText = 10;
constexpr int16_t kNoDestinationText = 29;
constexpr int16_t kFarOutHint = 30;
constexpr int16_t kNothingOutHint = 31;
constexpr int16_t kJumpFailedText = 35;
constexpr int16_t kAttachedText = 36;
constexpr int16_t kTooCloseText = 42;
constexpr int16_t kEscortWaitText = 160;   // and 161
constexpr int16_t kEscortsWaitText = 162;  // and 163
constexpr int16_t kRefusalFrames = 360;
constexpr int16_t kNoFuelFrames = 240;
constexpr int16_t kJumpNoteFrames = 250;

// A hyperspace speed of 0 would divide by zero: such a ship spools up as a
// ship of speed 1 does.
float HyperSpeed(const ShipObject& ship)
{
    return ShipClassLoaded(ship.shipClass) ? ShipClasses[ship.shipClass].hyperSpeed : 0.0f;
}

float SpoolDivisor(const ShipObject& ship)
{
    const float speed = HyperSpeed(ship);
    return speed != 0.0f ? speed : 1.0f;
}

float TicksSinceSpoolStart(const ShipObject& ship) { return static_cast<float>(TickCount() - ship.jumpStartTick); }

// The streak's speed from the time spooled: (ticks since the start) x speed
// over a hundredth of the spool-up's length, less the lead.
float StreakSpeed(const ShipObject& ship, float leadFactor)
{
    const float speed = HyperSpeed(ship);
    // With speed 1 and a mode value of 300, 90 ticks give 30 less the lead of 35, so -5; the
    // result turns positive only after 105 ticks.
    float v = TicksSinceSpoolStart(ship) * speed / (static_cast<float>(GetPlayerModeValue()) * 0.01f);
    // A speed of 0 skips the lead to avoid dividing by zero, and the result is then 0.
    if (speed != 0.0f) v -= leadFactor * kStreakLead / speed;
    return v;
}

SoundSample* SpoolSound() { return InterfaceSounds[DoubleSpeed ? 1 : 0]; }

// Looks at both samples, so a change of DoubleSpeed during the spool-up does not lose the one that
// is playing.
bool SpoolPlaying()
{
    for (int i = 0; i < 2; ++i)
        if (InterfaceSounds[i] != nullptr && Sound_CountPlaying(InterfaceSounds[i]) > 0) return true;
    return false;
}

void StopSpool()
{
    // A null sample would name every voice.
    for (int i = 0; i < 2; ++i)
        if (InterfaceSounds[i] != nullptr) Sound_Stop(InterfaceSounds[i]);
}

void StartSpool(const ShipObject& ship)
{
    SoundSample* sound = SpoolSound();
    if (sound != nullptr && Sound_CountPlaying(sound) == 0) {
        SoundPlayParams params = HyperspaceSoundRequest;
        params.sound = sound;
        params.rateStep = static_cast<uint32_t>(std::lround(65536.0 / SpoolDivisor(ship)));
        params.leftVolume = params.rightVolume = static_cast<uint16_t>(EffectsVolume);
        Sound_PlayEx(&params);
    }
    JumpReady = false;
}

void PlayJumpOut()
{
    if (!FlightSoundPlaying(kJumpOutSound)) PlayFlightSound(kJumpOutSound, kJumpSoundPriority);
}

bool Attached(const ShipObject& ship) { return ship.attachedTo != -1 && ship.attachedTo != ship.slot; }

// Each axis is judged on its own after rounding: 1.4 counts as stopped, 1.6 rounds to 2 and does
// not.
bool Stopped(const ShipObject& ship)
{
    return std::abs(std::round(ship.vx)) <= 1.0f && std::abs(std::round(ship.vy)) <= 1.0f;
}

// Stops before the jump unless its outfits let it jump at once.
bool StopsForJump(const ShipObject& ship) { return !JumpsOnTheMove(0) && !Stopped(ship); }

bool MayTryJump(const ShipObject& ship)
{
    return JumpDestination(ship) != -1 && ship.jumpTimer != kArriving && ship.fuel >= kFuelPerJump;
}

void WipeJumpMessages()
{
    for (int16_t text : {kTooCloseText, kAttachedText, kFarOutHint, kNothingOutHint}) {
        if (MessageLineShows(text)) {
            ShowFlightText({}, 1);
            return;
        }
    }
}

float TurnRate() { return std::round(GetTurnRate(0)); }

// The escorts that will not follow through hyperspace are named before the
// jump starts; quiet classes say nothing.
void WarnEscortsLeftBehind()
{
    int16_t count = 0;
    int16_t last = -1;
    for (int16_t slot = 1; slot < kShipSlots; ++slot) {
        const ShipObject& s = Ships[slot];
        if (s.active == 0 || s.leader != 0 || s.aiType != kAIFighter || AICanHyperspace(slot)) continue;
        if (!ShipClassLoaded(s.shipClass) || (ShipClasses[s.shipClass].flags2 & kQuietEscort) != 0) continue;
        ++count;
        last = slot;
    }
    if (count == 0) return;
    // Only the last such escort is named. With slots 3 and 7 staying behind, count is 2, the class
    // of slot 7 is named and text 162 or 163 follows.
    const uint8_t* name = ShipClasses[Ships[last].shipClass].name;
    const int16_t text = static_cast<int16_t>((count == 1 ? kEscortWaitText : kEscortsWaitText) + RandomInt(2));
    ShowFlightText(std::string(reinterpret_cast<const char*>(name + 1), name[0]) + ":  " + GameTextString(text),
                   kJumpNoteFrames);
    PlayFlightSound(kNoticeSound, kJumpSoundPriority);
}

void EngageJump(ShipObject& ship)
{
    if (ShipClassLoaded(ship.shipClass)) {
        const uint16_t anim = ShipClasses[ship.shipClass].animFlags;
        if ((anim & kAnimFolding) != 0 && (anim & kAnimUnfoldAfterFiring) == 0 && ship.foldSet > 0) ship.foldState = -1;
    }
    // Called again on each spooling frame, so a running spool-up must return here or its start
    // tick and timer would begin anew.
    if (ship.jumpTimer > kBraking) return;
    ship.jumpTimer = kSpoolStart;
    ship.jumpStartTick = TickCount();
    NavPanelDirty = true;
    HintStage = kNoMoreHints;
    StartSpool(ship);
}

void Brake(ShipObject& ship, bool& autoTurn)
{
    // Reset on every braking frame, so the spool time does not include the braking.
    ship.jumpStartTick = TickCount();
    ship.jumpTimer = kBraking;
    if (UsesSpecialMotion(0)) {
        ship.speed = std::max(0.0f, ship.speed - GetAcceleration(0) * static_cast<float>(FrameStep));
        return;
    }
    ship.desiredHeading = DeltaToAngle(ship.vx * 100.0f, ship.vy * 100.0f);
    autoTurn = true;
    // At least 20, or one more than the turn rate when that is larger: rate 10 gives 20, rate 25
    // gives 26.
    const float tolerance = std::max(TurnRate() + 1.0f, kBrakeTolerance);
    if (AngleDiff(ship.desiredHeading, static_cast<int16_t>(ship.heading)) < tolerance) {
        FloatPoint motion{ship.vx, ship.vy};
        MoveByAngle(static_cast<int16_t>(ship.heading), GetAcceleration(0), &motion);
        ship.vx = motion.x;
        ship.vy = motion.y;
        if (ship.engineGlow < kBrakeGlow) ship.engineGlow = static_cast<int16_t>(ship.engineGlow + kBrakeGlowRise);
    }
    ship.vx *= kBrakeDrag;
    ship.vy *= kBrakeDrag;
}

// The first press without a jump: why not. Hints name a missing destination
// while they run; afterwards only the fuel is named.
void RefuseJump(const ShipObject& ship)
{
    const bool hintsOver = HintStage > 2 || IsShipDisabled(0) || GameTextString(kNoDestinationText).empty();
    if (hintsOver) {
        if (JumpDestination(ship) == -1 || ship.jumpTimer == kArriving || ship.fuel >= kFuelPerJump) return;
        PlayFlightSound(kRefusalSound, kCommandSoundPriority);
        ShowGameText(kNoFuelText, kNoFuelFrames);
    } else if (JumpDestination(ship) == -1) {
        PlayFlightSound(kRefusalSound, kCommandSoundPriority);
        ShowGameText(kNoDestinationText, kRefusalFrames);
    }
}

// The jump key's frame; true when the jump was engaged on it.
bool JumpKeyFrame(ShipObject& ship, bool& autoTurn, bool& latch)
{
    FlightKeyUsed = true;
    if (!MayTryJump(ship)) {
        if (!latch) RefuseJump(ship);
        return false;
    }
    // These two conditions matter only at the start: a jump under way (jumpTimer above 0) goes on
    // even when ok is false.
    const bool ok = PastJumpDistance(ship) && !Attached(ship);
    if (ok || ship.jumpTimer > 0.0f) {
        WipeJumpMessages();
        // Braking and spooling both put jumpTimer above 0, so the warning comes once for each
        // jump.
        if (ok && ship.jumpTimer <= 0.0f) WarnEscortsLeftBehind();
        if (!StopsForJump(ship)) {
            EngageJump(ship);
            return true;
        }
        Brake(ship, autoTurn);
    } else if (latch) {
        // The key was already handled on an earlier frame: stay silent and clear what an abort
        // left in the timer.
        ship.jumpTimer = 0.0f;
    } else {
        PlayFlightSound(kRefusalSound, kCommandSoundPriority);
        ShowGameText(Attached(ship) ? kAttachedText : kTooCloseText, kRefusalFrames);
    }
    return false;
}

// Once spooling: the escorts come along, the ship slows, and the jump
// happens when the spool-up has played out. True on the arrival.
bool SpoolUp(ShipObject& ship)
{
    RecallEscorts(0);
    // Starting from 2 with a FrameStep of 1, the timer passes 30 on the 29th frame, the earliest
    // the jump can happen.
    ship.jumpTimer += static_cast<float>(FrameStep);
    if (!JumpsOnTheMove(0)) {
        ship.vx *= kSpoolDrag;
        ship.vy *= kSpoolDrag;
    }
    // Without a sample nothing plays, so this releases the jump as soon as the timer passes 30.
    if (ship.jumpTimer > kJumpMoment && !SpoolPlaying()) JumpReady = true;
    if (ship.jumpTimer >= kJumpMoment && JumpReady) {
        JumpReady = false;
        PlayJumpOut();
        ArriveFromHyperspace(ship);
        return true;
    }
    // A sound that outlasts the allotted time is cut off here; JumpReady then lets the next frame
    // arrive, and PlayJumpOut does not repeat its sound if that is still playing.
    if (ship.jumpTimer > kJumpMoment &&
        TicksSinceSpoolStart(ship) > static_cast<float>(GetPlayerModeValue()) / SpoolDivisor(ship)) {
        StopSpool();
        if (!JumpReady) {
            JumpReady = true;
            PlayFlightSound(kJumpOutSound, kJumpSoundPriority);
        }
    }
    return false;
}

}  // namespace

// In this mode navTarget is a position in the current system's link list, 0 to 15, not a system
// index; the link found there must name a system in the table.
int16_t JumpDestination(const ShipObject& ship)
{
    const int16_t here = GetCurrentSystem();
    if (ship.navMode != kHyperspaceNav || ship.navTarget < 0 || ship.navTarget >= kLinkCount || !SystemInTable(here))
        return -1;
    const int16_t destination = SystemAt(here).links[ship.navTarget];
    return SystemInTable(destination) ? destination : int16_t{-1};
}

// A system holds the ship back only when it has an existing stellar that is no gate or wormhole;
// with none, or outside the table, the ship may jump from anywhere. Distance is measured from the
// system's origin and left squared.
bool PastJumpDistance(const ShipObject& ship)
{
    const int16_t here = GetCurrentSystem();
    if (!SystemInTable(here)) return true;
    const bool anchored = std::any_of(
        std::begin(SystemAt(here).stellars), std::end(SystemAt(here).stellars),
        [](int16_t s) { return StellarInTable(s) && StellarAt(s).exists != 0 && !IsGateOrWormhole(StellarAt(s)); });
    const double d2 = static_cast<double>(ship.x) * ship.x + static_cast<double>(ship.y) * ship.y;
    return !anchored || d2 > GetJumpDistance(0);
}

// Neither index is checked, so both must be in the table; a JumpDestination other than -1 assures
// that for it and for the current system.
int16_t MapBearing(int16_t from, int16_t to)
{
    const StarSystem& a = SystemAt(from);
    const StarSystem& b = SystemAt(to);
    return AngleBetween(FloatPoint{static_cast<float>(a.x), static_cast<float>(a.y)},
                        FloatPoint{static_cast<float>(b.x), static_cast<float>(b.y)});
}

void JumpHeading(ShipObject& ship, bool& autoTurn)
{
    const int16_t destination = JumpDestination(ship);
    // While the ship still has to stop, Brake sets the desired heading, so this leaves it alone.
    if (destination == -1 || ship.jumpTimer <= 0.0f || StopsForJump(ship)) return;
    ship.desiredHeading = MapBearing(GetCurrentSystem(), destination);
    autoTurn = true;
}

bool HandleJumpKey(ShipObject& ship, bool& autoTurn)
{
    bool& latch = KeyLatchState(FlightLatch::Jump);
    bool engaged = false;
    // A jump under way continues without the key, but a disabled ship cannot begin one.
    if ((FlightKeyDown(kJumpKey) && !IsShipDisabled(0)) || ship.jumpTimer > 0.0f) {
        engaged = JumpKeyFrame(ship, autoTurn, latch);
        latch = true;
    } else {
        latch = false;
    }
    // Braking alone does not spool; on the frame the jump engages, the timer already makes its
    // first step.
    if ((engaged || ship.jumpTimer > kBraking) && !IsShipDisabled(0)) return SpoolUp(ship);
    // The arriving mark holds through JumpKeyFrame above, which refuses a jump while it is set,
    // and is dropped only afterwards.
    if (ship.jumpTimer == kArriving) ship.jumpTimer = 0.0f;
    return false;
}

void JumpAlignment(ShipObject& ship)
{
    const int16_t destination = JumpDestination(ship);
    if (ship.jumpTimer <= kBraking || IsShipDisabled(0) || destination == -1) return;
    const float tolerance = std::max(TurnRate(), kAlignTolerance);
    if (AngleDiff(static_cast<int16_t>(ship.heading), MapBearing(GetCurrentSystem(), destination)) > tolerance) return;
    const float v = StreakSpeed(ship, DoubleSpeed ? kDoubleSpeedLead : 1.0f);
    // Holds the ship until the lead is worked off, and also stops a NaN, which fails the
    // comparison.
    if (!(v > 0.0f)) return;
    FloatPoint at{ship.x, ship.y};
    // Moves the position and leaves vx and vy alone, so SpoolUp's drag does not slow the streak.
    // The cap is 50 for each unit of FrameStep: at v 65 and step 2 the ship moves 100.
    MoveByAngle(static_cast<int16_t>(ship.heading), std::min(v, kMaxStreak) * static_cast<float>(FrameStep), &at);
    ship.x = at.x;
    ship.y = at.y;
    if (ship.engineGlow < kStreakGlow)
        ship.engineGlow = static_cast<int16_t>(std::min<int>(ship.engineGlow + kStreakGlowRise, kStreakGlow));
}

void JumpReadyNotice(ShipObject& ship)
{
    if (JumpDestination(ship) == -1) return;
    bool& latch = KeyLatchState(FlightLatch::JumpNotice);
    if (!PastJumpDistance(ship)) {
        // Coming back inside the distance re-arms the notice, so it sounds once for each crossing.
        latch = false;
        return;
    }
    // Low fuel or a jump leaves the latch open, so the notice can still come later, once there is
    // fuel.
    if (latch || ship.jumpTimer > 0.0f || ship.fuel < kFuelPerJump) return;
    PlayFlightSound(kNoticeSound, kCommandSoundPriority);
    NavPanelDirty = true;
    WipeJumpMessages();
    latch = true;
}

// Uses the plain lead even at DoubleSpeed, and can be negative early in the spool-up.
float JumpProgress(const ShipObject& ship) { return StreakSpeed(ship, 1.0f); }

void AbortJump(ShipObject& ship)
{
    if (ship.jumpTimer <= 0.0f) return;
    const float v = StreakSpeed(ship, 1.0f);
    // A ship that was streaking keeps that motion as velocity, capped at its top speed; before the
    // lead is worked off it keeps the velocity it has.
    if (v > 0.0f) {
        FloatPoint motion{0.0f, 0.0f};
        MoveByAngle(static_cast<int16_t>(ship.heading), std::min(v, GetTopSpeed(0)), &motion);
        ship.vx = motion.x;
        ship.vy = motion.y;
    }
    // Any value at or below 0 reads as no jump, so a second call returns at once.
    ship.jumpTimer = kAborted;
    ShowGameText(kJumpFailedText, kJumpNoteFrames);
    StopSpool();
    JumpReady = false;
    PlayFlightSound(kCancelSound, kJumpSoundPriority);
}
