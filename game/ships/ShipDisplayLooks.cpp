/*
 * Writes the overlay and cloak look of one ship into its sprites, for a ShipDisplay the caller has
 * already filled. The hull sprite must carry its tint and levels before StepOverlays runs, because
 * the overlays copy them. ApplyCloak comes after StepOverlays: it shifts rectangles and lowers
 * levels that are already written, so in the other order the overlays would come out at full
 * strength. The ship's own flash, timer and set counters are stepped along the way, which makes a
 * second call in one frame change the result.
 */
#include "game/ships/ShipDisplayLooks.h"

#include <algorithm>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/flow/GameLoop.h"
#include "game/player/ShipState.h"
#include "game/player/Util.h"
#include "game/ships/ShipAnimation.h"
#include "sprites/Sprite.h"
#include "toolbox/QuickDraw.h"

#include "platform/Forbidden.h"

namespace {

// A far or hazed ship's glows dim as its hull takes the haze colour.
int DimmedByTint(int level, int16_t tintAmount)
{
    // The tint sets a ceiling and does not scale the level: an amount of 8 gives 32 - 12 = 20, so
    // a level of 15 passes unchanged. From 21 up the ceiling truncates to 0 or less, and the outer
    // max holds the result at 0.
    return std::max(std::min(level, static_cast<int>(32 - 1.5 * tintAmount)), 0);
}

// Needs the slot's hull sprite to exist, with this frame's tint already on it.
void ShareBaseTint(const ShipDisplay& d, Sprite* sprite)
{
    const Sprite* base = d.sprites[kShipBaseSprite];
    sprite->tintColor = base->tintColor;
    sprite->tintAmount = base->tintAmount;
}

// The engine glow and the weapon glow are tinted alike.
int TintGlow(const ShipDisplay& d, Sprite* sprite, int level)
{
    // The player's glow takes no haze: with the amount at 0 the level goes back undimmed.
    if (d.player) {
        sprite->tintAmount = 0;
        sprite->tintColor = SystemFogColour();
        return level;
    }
    ShareBaseTint(d, sprite);
    return DimmedByTint(level, sprite->tintAmount);
}

void EngineGlow(ShipDisplay& d)
{
    Sprite* glow = d.sprites[kShipGlowSprite];
    // A fresh draw each call makes the glow flicker. With a draw of 0, an engineGlow of 5 gives 1
    // and hides the sprite, while 6 gives 2 and shows it.
    const int level = RandomInt(6) + d.ship.engineGlow - 4;
    if (level < 2) {
        HideSprite(glow);
        return;
    }
    SetSpriteShown(glow, true);
    WriteGlowLevel(glow, TintGlow(d, glow, std::min(level, 32)));
}

void RunningLights(ShipDisplay& d)
{
    Sprite* light = d.sprites[kShipLightSprite];
    const float level = StepLights(d.ship, d.shipClass, d.disabled, FrameStep);
    if (level <= 1.0f) {
        HideSprite(light);
        return;
    }
    SetSpriteShown(light, true);
    int written = static_cast<int>(level);
    if (d.player) {
        light->tintAmount = 0;
    } else {
        const Sprite* base = d.sprites[kShipBaseSprite];
        light->tintColor = base->tintColor;
        // Lights take a third of the hull's tint, so they carry further through haze than the
        // glows. A hull amount of 12 becomes 3 here and allows a level up to 27, where an engine
        // glow with the full 12 is held to 14.
        light->tintAmount = static_cast<int16_t>(0.333 * base->tintAmount);
        written = DimmedByTint(written, light->tintAmount);
    }
    WriteGlowLevel(light, written);
}

void WeaponGlow(ShipDisplay& d)
{
    Sprite* glow = d.sprites[kShipWeaponGlowSprite];
    if (d.ship.fireFlash <= 0.0f) {
        HideSprite(glow);
        return;
    }
    SetSpriteShown(glow, true);
    // The cap is stored in the ship and not just in the sprite; a larger value would otherwise
    // hold the glow at full strength while it decayed down to 32.
    d.ship.fireFlash = std::min(d.ship.fireFlash, 32.0f);
    WriteGlowLevel(glow, TintGlow(d, glow, static_cast<int>(d.ship.fireFlash)));
    // The decay follows the write, so a new flash is seen once at its full value. The floor of -1
    // lies below the test above, which then hides the glow.
    d.ship.fireFlash = std::max(d.ship.fireFlash - static_cast<float>(d.shipClass.weaponGlowDecay * FrameStep), -1.0f);
}

// The flash is held below the share of the shield left, so a weak shield
// flashes faintly.
void ShieldFlash(ShipDisplay& d)
{
    Sprite* shield = d.sprites[kShipShieldSprite];
    if (d.ship.shieldFlash <= 0.0f || d.ship.shield <= 0.0f) {
        HideSprite(shield);
        return;
    }
    SetSpriteShown(shield, true);
    shield->blendLevel = 32;
    const int level = static_cast<int>(d.ship.shieldFlash);
    // A class without shields of its own (the player's outfits may still
    // give some) flashes at full strength rather than dividing by nothing.
    const int cap = d.shipClass.maxShield > 0
                        ? std::clamp(static_cast<int>(d.ship.shield * 32 / d.shipClass.maxShield), 4, 32)
                        : 32;
    // With 50 of 200 shield left the cap is 8, and a flash of 20 drops to 8 in the ship too, so
    // StepOverlays counts it down from there. A nearly spent shield still has a cap of 4.
    if (d.ship.shieldFlash > cap) d.ship.shieldFlash = static_cast<float>(cap);
    // A flash between 0 and 1 truncates to 0; the floor of 1 keeps it lit until the countdown
    // ends.
    const int16_t written = static_cast<int16_t>(level <= cap ? std::max(level, 1) : cap);
    shield->redLevel = shield->greenLevel = shield->blueLevel = written;
    ShareBaseTint(d, shield);
}

// Steps the class's alternate sets and gives the alternate sprite the hull's full look. The
// stepping comes before the null test, so the set keeps moving even while the slot has no
// alternate sprite.
void AlternateHull(ShipDisplay& d, const AnimationSet& animation)
{
    bool advanced = animation.advanced;
    if (!(d.disabled && (d.shipClass.animFlags & kAnimStillWhenDisabled) != 0))
        d.ship.animTimer += static_cast<float>(FrameStep);
    // With animation.cycled set, an expired timer does nothing here and only animation.advanced
    // moves the set on.
    if (!animation.cycled && d.ship.animTimer > d.shipClass.animationDelay) {
        d.ship.animTimer = 0.0f;
        advanced = true;
    }
    if (advanced) {
        ++d.ship.alternateSet;
        // Three sets run 0, 1, 2, 0; a class with one set or none stays at 0.
        if (d.ship.alternateSet >= d.shipClass.alternateSetsInUse) d.ship.alternateSet = 0;
    }
    Sprite* alternate = d.sprites[kShipAlternateSprite];
    if (alternate == nullptr) return;
    const Sprite* base = d.sprites[kShipBaseSprite];
    SetSpriteShown(alternate, true);
    ShareSpriteFrames(alternate, d.masters[kShipAlternateSprite]);
    // The sets lie one after another in the sprite's frames: set 2 at spin 5, with 36 frames to a
    // set, is frame 77.
    SelectSpriteFrame(alternate, int32_t{d.ship.alternateSet} * d.frames + d.spin);
    alternate->blendLevel = base->blendLevel;
    alternate->tintColor = base->tintColor;
    alternate->tintAmount = base->tintAmount;
    alternate->redLevel = base->redLevel;
    alternate->greenLevel = base->greenLevel;
    alternate->blueLevel = base->blueLevel;
}

// A cloaked hull keeps only a trace of its paint: dark channels go black.
int16_t CloakedChannel(int value, int16_t channel)
{
    // The choice below 2 rests on the ship's paint, not on the faded value: paint 32 at cloak
    // level 31 leaves 1 and is written as 2, while paint 10 ends at 0.
    if (value >= 2) return static_cast<int16_t>(value);
    return channel < 16 ? int16_t{0} : int16_t{2};
}

void LowerLevels(Sprite* sprite, int cap)
{
    // A ceiling, not a subtraction: a level already below the cap stays as it is.
    sprite->redLevel = static_cast<int16_t>(std::min<int>(sprite->redLevel, cap));
    sprite->greenLevel = static_cast<int16_t>(std::min<int>(sprite->greenLevel, cap));
    sprite->blueLevel = static_cast<int16_t>(std::min<int>(sprite->blueLevel, cap));
}

void CopyBaseLook(const Sprite* base, Sprite* sprite)
{
    // The tint is left out because AlternateHull has copied it and the cloak does not change it.
    sprite->blendLevel = base->blendLevel;
    sprite->redLevel = base->redLevel;
    sprite->greenLevel = base->greenLevel;
    sprite->blueLevel = base->blueLevel;
}

void Offset(Sprite* sprite, int16_t dx, int16_t dy)
{
    // Moves the sprite's rectangle alone; the ship's own position stays put, so the shimmer cannot
    // push the ship along.
    if (sprite != nullptr) OffsetRect(&sprite->destRect, dx, dy);
}

// Fades and shakes the hull, then gives the other sprites the same shift. The shift goes back
// through dx and dy so that ApplyCloak can move the weapon glow with them; without a hull sprite
// both keep the caller's values.
void PartlyCloaked(ShipDisplay& d, float level, int16_t& dx, int16_t& dy)
{
    Sprite* base = d.sprites[kShipBaseSprite];
    if (base == nullptr) return;
    // The shake grows with the cloak: level 25 gives n = 2, and each axis shifts by 2 less a draw
    // from a range of 5. Below level 10 n is 0.
    const int n = static_cast<int>(level / 10);
    dx = static_cast<int16_t>(n - RandomInt(static_cast<int16_t>(2 * n + 1)));
    dy = static_cast<int16_t>(n - RandomInt(static_cast<int16_t>(2 * n + 1)));
    Offset(base, dx, dy);
    base->blendLevel = 32;
    base->redLevel = CloakedChannel(static_cast<int>(d.red - level), d.red);
    base->greenLevel = CloakedChannel(static_cast<int>(d.green - level), d.green);
    base->blueLevel = CloakedChannel(static_cast<int>(d.blue - level), d.blue);
    if (d.present[kShipAlternateSprite] && d.sprites[kShipAlternateSprite] != nullptr) {
        Offset(d.sprites[kShipAlternateSprite], dx, dy);
        CopyBaseLook(base, d.sprites[kShipAlternateSprite]);
    }
    for (int kind : {kShipGlowSprite, kShipLightSprite}) {
        Sprite* sprite = d.sprites[kind];
        if (!d.present[kind] || sprite == nullptr) continue;
        Offset(sprite, dx, dy);
        sprite->blendLevel = 32;
        LowerLevels(sprite, static_cast<int>(32 - level));
    }
}

void FullyCloaked(ShipDisplay& d)
{
    Sprite* base = d.sprites[kShipBaseSprite];
    if (base != nullptr) {
        // Three cases count as seen: the player's own ship, every ship while slot 0 has
        // cloakSight[0] at 1, and a ship led by slot 0.
        const bool seen = d.player || Ships[0].cloakSight[0] == 1 || d.ship.leader == 0;
        base->blendLevel = seen ? int16_t{30} : int16_t{64};
        base->redLevel = CloakedChannel(0, d.red);
        base->greenLevel = CloakedChannel(0, d.green);
        base->blueLevel = CloakedChannel(0, d.blue);
        if (d.present[kShipAlternateSprite] && d.sprites[kShipAlternateSprite] != nullptr)
            d.sprites[kShipAlternateSprite]->blendLevel = base->blendLevel;
    }
    // The weapon glow is not hidden here, since ApplyCloak fades it by a rule of its own.
    for (int kind : {kShipGlowSprite, kShipLightSprite, kShipShieldSprite})
        if (d.present[kind]) HideSprite(d.sprites[kind]);
}

}  // namespace

Sprite* SlotSprite(ShipObject& ship, int kind)
{
    // Null can mean an unknown kind or a slot without that sprite; the result does not tell them
    // apart.
    switch (kind) {
        case kShipBaseSprite: return ship.baseSprite;
        case kShipGlowSprite: return ship.glowSprite;
        case kShipLightSprite: return ship.lightSprite;
        case kShipWeaponGlowSprite: return ship.weaponGlowSprite;
        case kShipAlternateSprite: return ship.alternateSprite;
        case kShipShieldSprite: return ship.shieldSprite;
        default: return nullptr;
    }
}

void HideSprite(Sprite* sprite)
{
    if (sprite != nullptr && sprite->visible != 0) SetSpriteShown(sprite, false);
}

void WriteGlowLevel(Sprite* sprite, int level)
{
    // Held to the range before the cast, so that a large int cannot wrap into a false level.
    const int16_t held = static_cast<int16_t>(std::clamp(level, 0, 32));
    sprite->blendLevel = 32;
    sprite->redLevel = sprite->greenLevel = sprite->blueLevel = held;
}

uint32_t SystemFogColour()
{
    const int16_t star = GetCurrentSystem();
    return Systems != nullptr && star >= 0 && star < kSystemCount ? SystemAt(star).backColor555 : 0u;
}

void StepOverlays(ShipDisplay& d, const AnimationSet& animation)
{
    if (d.present[kShipGlowSprite] && d.sprites[kShipGlowSprite] != nullptr) EngineGlow(d);
    if (d.present[kShipLightSprite] && d.sprites[kShipLightSprite] != nullptr) RunningLights(d);
    if (d.present[kShipWeaponGlowSprite] && d.sprites[kShipWeaponGlowSprite] != nullptr) WeaponGlow(d);
    if (d.present[kShipShieldSprite] && d.sprites[kShipShieldSprite] != nullptr) ShieldFlash(d);
    // Counted down after ShieldFlash has drawn the value, and also for a ship with no shield
    // sprite, so an old flash does not linger.
    if (d.ship.shieldFlash > 0.0f) d.ship.shieldFlash -= static_cast<float>(FrameStep);
    if (d.present[kShipAlternateSprite]) AlternateHull(d, animation);
}

void ApplyCloak(ShipDisplay& d)
{
    const float level = d.ship.cloakLevel;
    if (level <= 0.0f) return;
    if (IsShipDestroyed(d.slot)) d.ship.cloakDirection = -2;
    int16_t dx = 0, dy = 0;
    // At 32 the subtraction in PartlyCloaked has used up a full channel, so the fixed look takes
    // over.
    if (level < 32.0f)
        PartlyCloaked(d, level, dx, dy);
    else
        FullyCloaked(d);
    Sprite* weaponGlow = d.sprites[kShipWeaponGlowSprite];
    if (d.present[kShipWeaponGlowSprite] && weaponGlow != nullptr) {
        Offset(weaponGlow, dx, dy);
        weaponGlow->blendLevel = 32;
        // Fades later than the other lights: at cloak level 30 the weapon glow may still reach 10,
        // the engine glow only 2.
        LowerLevels(weaponGlow, static_cast<int>(40 - level));
    }
}
