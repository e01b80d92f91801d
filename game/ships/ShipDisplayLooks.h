// The ship display's shared state within one call, and its overlay and cloak
// looks. Game thread only.
#pragma once

#include <cstdint>

#include "game/data/SpriteTables.h"

struct AnimationSet;
struct ShipClass;
struct ShipObject;
struct Sprite;

struct ShipDisplay {
    int16_t slot;
    ShipObject& ship;
    const ShipClass& shipClass;
    Sprite* sprites[kShipSpriteKinds] = {};  // the slot's own, by ShipSpriteKind
    Sprite* masters[kShipSpriteKinds] = {};  // the class's
    bool present[kShipSpriteKinds] = {};     // the role shows for the class this frame
    bool player = false;
    bool disabled = false;
    bool hideAll = false;  // an emerging ship not yet out of its gate
    int16_t frames = 36;
    int16_t spin = 0;
    int16_t red = 32, green = 32, blue = 32;  // the ship's paint
};

Sprite* SlotSprite(ShipObject& ship, int kind);
// Hides the sprite when there is one and it is shown.
void HideSprite(Sprite* sprite);
// A light's strength on a glow-type sprite, held to 0..32: added light in its
// colour levels.
void WriteGlowLevel(Sprite* sprite, int level);
// The current system's haze colour as a pixel value; 0 outside any system.
uint32_t SystemFogColour();

// Engine glow, running lights, weapon glow, shield flash and the alternate
// hull, in that order.
void StepOverlays(ShipDisplay& d, const AnimationSet& animation);
// A cloaking ship shimmers, then vanishes from sight unless the player may
// see it.
void ApplyCloak(ShipDisplay& d);
