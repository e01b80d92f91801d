// One frame of a shot: its end (sub-munitions, explosion and blast) on the
// update after it ran out, or its flight, picture, fade and trail.
#include <algorithm>
#include <cmath>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/Setup.h"
#include "game/data/ShipObject.h"
#include "game/data/UniverseLoading.h"
#include "game/flow/GameLoop.h"
#include "game/flow/Preferences.h"
#include "game/player/ShipState.h"
#include "game/player/SpriteSizes.h"
#include "game/player/Util.h"
#include "game/player/WeaponCharge.h"
#include "game/ships/Damage.h"
#include "game/ships/DistanceFog.h"
#include "game/ships/Effects.h"
#include "game/ships/EffectPlacement.h"
#include "game/ships/Geometry.h"
#include "game/ships/Shots.h"
#include "sprites/Sprite.h"

#include "platform/Forbidden.h"

namespace {

// flags
constexpr uint16_t kAnimates = 0x0001;
constexpr uint16_t kBlastSparesFirer = 0x0100;
constexpr uint16_t kSmokeKind1 = 0x0200;
constexpr uint16_t kSmokeKind0 = 0x0400;
constexpr uint16_t kHeavySmoke = 0x0800;
constexpr uint16_t kThroughShields = 0x0020;
constexpr uint16_t kExplodes = 0x8000;
// flags3
constexpr uint16_t kLaunchFrames = 0x0001;
constexpr uint16_t kHoldsLastFrame = 0x0002;
constexpr uint16_t kNoSubsAtEnd = 0x0020;
constexpr uint16_t kSparesShips = 0x0400;
// flags4
constexpr uint16_t kLighten = 0x0002;
constexpr uint16_t kHoldsLauncher = 0x0004;
// The class's flags word: never caught by blasts.
constexpr uint16_t kClassBlastProof = 0x0400;

// Life values at 0 or below serve as states. Spent makes the next update call End, with effects;
// Finished is what End leaves behind; Dropped makes End skip the effects, which need a life above
// it.
constexpr float kSpent = -1.0f;
constexpr float kFinished = -2.0f;
constexpr float kDropped = -32000.0f;
constexpr int16_t kNoDamage = -32000;
constexpr int16_t kTargetLost = 998;
constexpr int kParticleShades = 8;

bool IsShip(int16_t slot) { return slot >= 0 && slot < kShipSlots; }

bool ClassFlagged(int16_t slot, uint16_t bit)
{
    const int16_t cls = Ships[slot].shipClass;
    return cls >= 0 && cls < kShipClassCount && (ShipClasses[cls].flags & bit) != 0;
}

void Blast(int16_t index, const WeaponType& w)
{
    const ShotObject& shot = Shots[index];
    const FloatPoint at{shot.x, shot.y};
    for (int16_t slot = 0; slot < kShipSlots; ++slot) {
        if (!CaughtInBlast(index, slot)) continue;
        ApplyDamage(slot, &at, w.recoil, w.armourDamage, w.shieldDamage, shot.owner, false, false,
                    shot.disableOnly != 0, false, (w.flags & kThroughShields) != 0, static_cast<int16_t>(w.reloadTime));
        ApplyWeaponCharge(slot, shot.weapon, &at);
    }
}

void EndEffects(int16_t index)
{
    const ShotObject& shot = Shots[index];
    if (!WeaponExists(shot.weapon)) return;
    const WeaponType& w = Weapons[shot.weapon];
    // Sub-munitions do not depend on the explosion: a weapon without the explosion flag still
    // releases them.
    if (w.subType != -1 && w.subCount > 0 && (w.flags3 & kNoSubsAtEnd) == 0) FireSubmunitions(index, shot.target);
    if ((w.flags & kExplodes) != 0) {
        CreateExplosion(shot.x, shot.y, w.explosionType, w.blastRadius, true);
        if (w.blastRadius > 0 && (w.flags3 & kSparesShips) == 0) Blast(index, w);
    } else if (w.explosionType >= 1) {
        AddExplosionEffect(shot.x, shot.y, -1, 0, 0);
    }
}

void End(int16_t index)
{
    ShotObject& shot = Shots[index];
    const bool here = shot.systemIndex == GetCurrentSystem();
    // The effects must come before the sprite is hidden, since they need it visible. A shot left
    // behind in another system ends here without them.
    if (here && shot.life > kDropped && shot.sprite != nullptr && shot.sprite->visible != 0) EndEffects(index);
    shot.life = kFinished;
    SetSpriteShown(shot.sprite, false);
}

// A homing shot of a ship that has held on to its target for a while.
bool Provokes(const ShotObject& shot, const WeaponType& w)
{
    // With lifetime 100 and FrameStep 1 this is false at life 70 and true at 69. A target above 0
    // leaves the player out.
    return w.guidance == 1 && shot.owner >= 0 && shot.target > 0 && shot.specialCode == 0 &&
           static_cast<float>(w.lifetime) - shot.life > 30.0f * static_cast<float>(FrameStep);
}

void Provoke(const ShotObject& shot, const WeaponType& w)
{
    if (shot.owner != 0 || !IsShip(shot.target) || IsPlayerSide(shot.target) || SameFleet(0, shot.target)) return;
    const ShipObject& t = Ships[shot.target];
    const FloatPoint at{t.x, t.y};
    // A hit in form only: at the target's own place, without recoil, and with the no-damage mark
    // for both armour and shield.
    ApplyDamage(shot.target, &at, 0, kNoDamage, kNoDamage, shot.owner, true, true, shot.disableOnly != 0, true, false,
                static_cast<int16_t>(w.reloadTime));
}

int32_t Frame(ShotObject& shot, const WeaponType& w, int32_t count)
{
    // Without animation the picture follows the heading: 36 frames at 90 degrees give frame 9.
    if ((w.flags & kAnimates) == 0) return static_cast<int32_t>(static_cast<float>(count) * shot.heading / 360.0f);
    shot.animTimer += static_cast<float>(FrameStep);
    // Here beamWidth serves as the time a frame is shown; below 1 the frame advances on each call.
    if (shot.animTimer >= static_cast<float>(w.beamWidth) || w.beamWidth < 1) {
        ++shot.animFrame;
        shot.animTimer = 0.0f;
    }
    if (shot.animFrame >= count)
        shot.animFrame = (w.flags3 & kHoldsLastFrame) != 0 ? static_cast<int16_t>(count - 1) : int16_t{0};
    const float age = static_cast<float>(w.lifetime) - shot.life;
    if ((w.flags3 & kLaunchFrames) != 0 && age < static_cast<float>(w.launchFrameTime)) {
        // Frame 0 shows during the launch while the counter runs on underneath. A weapon that
        // holds its last frame resets the counter, so its sequence plays from the start after the
        // launch.
        if ((w.flags3 & kHoldsLastFrame) != 0) shot.animFrame = 0;
        return 0;
    }
    return shot.animFrame;
}

void ShowFrame(ShotObject& shot, const WeaponType& w)
{
    Sprite* s = shot.sprite;
    // At least 1, so the upper bound of the clamp below cannot fall under its lower one. The clamp
    // also catches a heading of 360, which would give one frame past the end.
    const int32_t count = std::max<int32_t>(s->frameCount, 1);
    const int32_t frame = std::clamp<int32_t>(Frame(shot, w, count), 0, count - 1);
    SetSpriteShown(s, !HoldFlags[kShotsHoldFlag]);
    SelectSpriteFrame(s, frame);
}

void SetColourLevels(Sprite* s, int16_t level) { s->redLevel = s->greenLevel = s->blueLevel = level; }

// Fading in from the launch (negative rate) or out over the last 32 frames
// (positive rate); a lightening shot is drawn additively and fades through
// its colour levels.
void Fade(ShotObject& shot, const WeaponType& w)
{
    Sprite* s = shot.sprite;
    // Reset on each call, since the branches below set only some of the levels.
    s->blendLevel = 0;
    SetColourLevels(s, 0);
    s->tintAmount = 0;
    const int16_t f = w.glowStep;
    const bool lighten = (w.flags4 & kLighten) != 0 && LoadScreenSize.depth == 16;
    const auto step = static_cast<float>(FrameStep);
    if (lighten) {
        s->blendLevel = 32;
        SetColourLevels(s, 32);
    }
    // With glowStep -4, FrameStep 1 and fadeLevel starting at 0, blendLevel runs 32, 28, 24 and so
    // on, and stays 0 after 8 calls.
    if (f < 0 && shot.fadeLevel < 32.0f) {
        if (lighten)
            SetColourLevels(s, static_cast<int16_t>(shot.fadeLevel));
        else
            s->blendLevel = static_cast<int16_t>(32.0f - shot.fadeLevel);
        shot.fadeLevel += static_cast<float>(-f) * step;
    } else if (f > 0 && shot.life < 32.0f) {
        // The fade out is held just short of its end: the colour levels stop at 4 and blendLevel
        // at 31.
        if (lighten)
            SetColourLevels(s, std::max<int16_t>(static_cast<int16_t>(32.0f - shot.fadeLevel), 4));
        else
            s->blendLevel = std::min<int16_t>(static_cast<int16_t>(shot.fadeLevel), 31);
        if (shot.fadeLevel < 32.0f) shot.fadeLevel += static_cast<float>(f) * step;
    }
}

void Place(const ShotObject& shot)
{
    Sprite* s = shot.sprite;
    FadeSpriteByDistance(static_cast<int32_t>(shot.x), static_cast<int32_t>(shot.y), s);
    const float half = static_cast<float>(GetSpriteWidth(s) / 2);
    const ShipObject& player = Ships[0];
    // The distance to the player is counted from the view's centre, less half the sprite's width:
    // shot 1100, player 1000, centre 400 and width 20 give 490.
    PlaceSpriteAt(s, static_cast<int16_t>(shot.x - player.x + static_cast<float>(ViewCenter.h) - half),
                  static_cast<int16_t>(shot.y - player.y + static_cast<float>(ViewCenter.v) - half));
}

void Smoke(const ShotObject& shot, const WeaponType& w)
{
    int16_t kind = -1;
    if ((w.flags & kSmokeKind1) != 0)
        kind = 1;
    else if ((w.flags & kSmokeKind0) != 0)
        kind = 0;
    if (kind < 0) return;
    // Heavy smoke turns kinds 0 and 1 into 2 and 3. It needs one of the two kind flags; alone it
    // makes no smoke.
    if ((w.flags & kHeavySmoke) != 0) kind = static_cast<int16_t>(kind + 2);
    AddSmokeEffect(shot.x, shot.y, kind, w.smokeGraphic);
}

void Trail(const ShotObject& shot, const WeaponType& w)
{
    FloatPoint from{shot.x, shot.y};
    const float back = WrapHeadingOnce(shot.heading + 180.0f);
    MoveByAngle(static_cast<int16_t>(back), static_cast<float>(GetSpriteWidth(shot.sprite) / 2), &from);
    // Speed and colour are rolled separately, so they may come from different shades.
    const float speed = w.particleShades[RandomInt(kParticleShades)].speed;
    const uint16_t colour = w.particleShades[RandomInt(kParticleShades)].color;
    // The particles share the shot's fading: blendLevel 20 gives 12. Trail must therefore run
    // after Fade.
    SpawnDebris(static_cast<int16_t>(from.x), static_cast<int16_t>(from.y), speed, 0, w.particleLifeMin,
                w.particleLifeMax, colour, static_cast<int16_t>(32 - shot.sprite->blendLevel), w.particleCount, 0);
}

void CountPeriod(ShotObject& shot, const WeaponType& w)
{
    if (w.period < 1) return;
    shot.periodTimer += static_cast<float>(FrameStep);
    // Strictly more, so a period of 10 with FrameStep 1 counts on the 11th call. ApplyShotHit
    // takes the count off the damage.
    if (shot.periodTimer > static_cast<float>(w.period)) {
        shot.periodTimer = 0.0f;
        ++shot.periodCount;
    }
}

// Bad numbers in a live shot are cleared; false when its weapon is unusable.
bool Repair(ShotObject& shot)
{
    if (shot.owner < -1 || shot.owner >= kShipSlots) shot.owner = -1;
    if (!WeaponExists(shot.weapon)) {
        // The next update then ends the shot; EndEffects finds no weapon and shows nothing.
        shot.life = kSpent;
        return false;
    }
    if (Weapons[shot.weapon].guidance == 9) shot.target = -1;
    if (shot.target < 0 || shot.target >= kShipSlots) shot.target = -1;
    // Only code 0 is tested, because in asteroid mode the target is no ship slot. With code 998
    // GuideShot no longer homes the shot and ShotHitsShip lets it hit no ship.
    if (shot.specialCode == 0 && shot.target >= 0 && Ships[shot.target].active == 0) {
        shot.specialCode = kTargetLost;
        shot.target = -1;
    }
    return true;
}

}  // namespace

bool CaughtInBlast(int16_t index, int16_t slot)
{
    if (index < 0 || index >= kShotCount || !IsShip(slot)) return false;
    const ShotObject& shot = Shots[index];
    const ShipObject& ship = Ships[slot];
    if (!WeaponExists(shot.weapon) || ship.active == 0 || ClassFlagged(slot, kClassBlastProof)) return false;
    const WeaponType& w = Weapons[shot.weapon];
    const auto r = static_cast<float>(w.blastRadius);
    // A square, not a circle: at radius 100 a ship 90 away on both axes is caught, though it is
    // about 127 away.
    if (std::abs(ship.x - shot.x) > r || std::abs(ship.y - shot.y) > r) return false;
    // A ship's own blast spares an AI firer; the player's own blast hurts the
    // player unless the weapon says otherwise.
    return slot != shot.owner || (slot == 0 && (w.flags & kBlastSparesFirer) == 0);
}

void HandleShot(int16_t index)
{
    if (index < 0 || index >= kShotCount) return;
    ShotObject& shot = Shots[index];
    if (shot.systemIndex != GetCurrentSystem() || shot.life <= 0.0f) {
        End(index);
        return;
    }
    if (!Repair(shot)) return;
    const WeaponType& w = Weapons[shot.weapon];
    // Taken before life drops and compared after the move, so Provoke is called on the update when
    // the lock comes of age and not on each one after it.
    const bool provokedBefore = Provokes(shot, w);
    if (!DisplayOnlyPass) shot.life -= static_cast<float>(FrameStep);
    // While shots are held, a live shot is marked dropped and ends on the next update without
    // effects. A shot that merely runs out is still moved and drawn this once.
    if (HoldFlags[kShotsHoldFlag])
        shot.life = kDropped;
    else if (shot.life <= 0.0f)
        shot.life = kSpent;
    if (!DisplayOnlyPass) {
        GuideShot(index);
        shot.x += shot.dx * static_cast<float>(FrameStep);
        shot.y += shot.dy * static_cast<float>(FrameStep);
    }
    if (!provokedBefore && Provokes(shot, w)) Provoke(shot, w);
    // The launcher's reload is set back to full on each update, so it cannot run down until the
    // shot is gone, or has turned on its owner and given up its owner slot.
    if ((w.flags4 & kHoldsLauncher) != 0 && shot.life > 0.0f && IsShip(shot.owner))
        Ships[shot.owner].weapons[shot.weapon].reload = w.reloadTime;
    CountPeriod(shot, w);
    if (shot.sprite == nullptr) return;
    ShowFrame(shot, w);
    Fade(shot, w);
    Place(shot);
    if (ThirdFrame && !DisplayOnlyPass) Smoke(shot, w);
    if (!DisplayOnlyPass && Prefs.effectsOff == 0 && w.particleCount > 0) Trail(shot, w);
}
