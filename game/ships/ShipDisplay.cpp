/*
 * Brings one ship slot to the screen per call: it picks frames, layer, tint and blend for the
 * ship's sprites and places them relative to the player. HandleShipDisplay gathers sprites and
 * masters into a ShipDisplay, which the steps called by Display fill in and read in a fixed order.
 * The present marks are set first and tell later steps which roles to use, and each tint step
 * builds on the one before. Ships that have left the system or finished entering a gate are taken
 * out of play here, and destroyed ones are passed on to HandleShipDestruction.
 */
#include "game/ships/DistanceFog.h"
#include "game/ships/ShipDisplay.h"

#include <algorithm>
#include <iterator>

#include "game/ai/AIRelations.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/Setup.h"
#include "game/data/ShipObject.h"
#include "game/data/SpriteTables.h"
#include "game/flow/GameLoop.h"
#include "game/player/FlightSprites.h"
#include "game/player/OutfitEffects.h"
#include "game/player/ShipState.h"
#include "game/player/SpriteSizes.h"
#include "game/player/StatusBar.h"
#include "game/player/Util.h"
#include "game/player/WeaponCharge.h"
#include "game/ships/ShipAnimation.h"
#include "game/ships/ShipBays.h"
#include "game/ships/ShipCloak.h"
#include "game/ships/ShipDestruction.h"
#include "game/ships/ShipDisplayLooks.h"
#include "platform/Ticks.h"
#include "sprites/Sprite.h"

#include "platform/Forbidden.h"

namespace {

// A class index, unlike the flag bit of the same name in the bay code. Destroyed ships of this
// class are not passed to HandleShipDestruction.
constexpr int16_t kPodClass = 767;

void Bind(Sprite* sprite, Sprite* master, int32_t frame)
{
    // Only the sprite may be null. The master must exist, which the present mark guarantees for
    // the callers.
    if (sprite == nullptr) return;
    ShareSpriteFrames(sprite, master);
    SelectSpriteFrame(sprite, frame);
}

void LeavePlay(ShipObject& ship)
{
    ship.active = 0;
    ship.leader = -1;
}

void ReleaseEmptySlot(ShipObject& ship, int16_t slot)
{
    // Drops the player's target with the ship, so that it does not carry over to whatever takes
    // the slot next.
    if (Ships[0].target == slot) {
        Ships[0].target = -1;
        TargetPanelDirty = true;
    }
    for (int kind = 0; kind < kShipSpriteKinds; ++kind) HideSprite(SlotSprite(ship, kind));
}

void HideAbsentRoles(ShipDisplay& d)
{
    for (int kind = kShipBaseSprite + 1; kind < kShipSpriteKinds; ++kind) {
        d.present[kind] = d.masters[kind] != nullptr;
        if (kind == kShipAlternateSprite && d.disabled && (d.shipClass.animFlags & kAnimNoAlternateWhenDisabled) != 0)
            d.present[kind] = false;
        if (!d.present[kind]) HideSprite(d.sprites[kind]);
    }
    // Marked present even without a master, so Display checks the base master and sprite itself.
    d.present[kShipBaseSprite] = true;
}

// The hull's frame and the frames its companions share.
AnimationSet ChooseFrames(ShipDisplay& d)
{
    Sprite* base = d.sprites[kShipBaseSprite];
    Sprite* master = d.masters[kShipBaseSprite];
    SetSpriteShown(base, true);
    ShareSpriteFrames(base, master);
    const AnimationSet animation = StepAnimationSet(d.ship, d.shipClass, master->frameCount, d.disabled,
                                                    ShipHasClassBay(d.slot), TickCount(), FrameStep);
    d.spin = SpinFrame(d.shipClass, d.ship.heading);
    // Sets lie one after another in the sheet: with 36 frames per set, set 2 and spin 5 give frame
    // 77. The glow and light sheets must share this layout, since they are given the same number.
    const int32_t frame = int32_t{animation.set} * d.frames + d.spin;
    SelectSpriteFrame(base, frame);
    for (int kind : {kShipGlowSprite, kShipLightSprite, kShipWeaponGlowSprite})
        if (d.present[kind]) Bind(d.sprites[kind], d.masters[kind], frame);
    if (d.present[kShipShieldSprite]) {
        const int32_t shieldFrames = d.masters[kShipShieldSprite]->frameCount;
        // A shield sheet longer than one set follows the hull's full frame, a single image stays
        // at 0, and anything between only turns with the ship. With 36 frames per set, 72 shield
        // frames use the hull's frame and 36 use the spin.
        Bind(d.sprites[kShipShieldSprite], d.masters[kShipShieldSprite],
             shieldFrames > d.frames ? frame : (shieldFrames < 2 ? 0 : d.spin));
    }
    return animation;
}

void ChooseLayer(ShipDisplay& d)
{
    // Disabled wins over escort, so a disabled escort goes to the disabled layer. Every sprite
    // moves, even one not shown now.
    const FlightLayer layer = d.disabled ? kDisabledShipLayer : (d.ship.leader == 0 ? kEscortLayer : kShipLayer);
    for (Sprite* sprite : d.sprites)
        if (sprite != nullptr) MoveSpriteToLayer(sprite, FlightLayers[layer]);
}

void TintBase(ShipDisplay& d)
{
    Sprite* base = d.sprites[kShipBaseSprite];
    base->blendLevel = d.shipClass.baseTransparency;
    if (d.player) {
        if (PlayerAttributes.cachedFogLevel < 0) PlayerAttributes.cachedFogLevel = GetSystemFogLevel();
        // The player's ship is the centre of the view and gets no tint by distance; other ships
        // are faded in the branch below.
        base->tintAmount = 0;
        base->tintColor = SystemFogColour();
    } else {
        FadeSpriteByDistance(static_cast<int32_t>(d.ship.x), static_cast<int32_t>(d.ship.y), base);
    }
    GetShipColor(d.slot, &d.red, &d.green, &d.blue);
    // A colour of 32 is neutral and becomes level 0; 20 becomes -12.
    base->redLevel = static_cast<int16_t>(d.red - 32);
    base->greenLevel = static_cast<int16_t>(d.green - 32);
    base->blueLevel = static_cast<int16_t>(d.blue - 32);
}

// Has to follow TintBase, because it compares the ion level with the tint that step left on the
// hull. Below a ratio of 0.33 that tint stands unchanged.
void TintIonised(ShipDisplay& d)
{
    if (d.ship.charge <= 0.0f) {
        d.ship.ionColor = 0;
        return;
    }
    const float ratio = GetChargeRatio(d.slot);
    if (ratio < 0.33f) return;
    const int level = std::clamp(static_cast<int>(ratio * 24 * 0.01), 16, 24) + RandomInt(5) - 2;
    Sprite* base = d.sprites[kShipBaseSprite];
    if (base->tintAmount < level || base->tintAmount < 8) {
        base->tintAmount = static_cast<int16_t>(level);
        base->tintColor = d.ship.ionColor;
    } else {
        base->tintColor = static_cast<uint32_t>(32 - base->tintAmount);
    }
}

// A ship going into a gate fades out white, one coming out fades in.
void FadeAtGates(ShipDisplay& d)
{
    if (d.player) return;
    Sprite* base = d.sprites[kShipBaseSprite];
    int blend = 0;
    if (AIIsEnteringHypergate(d.slot)) {
        // As the timer falls, the blend rises from 0 at 16 through 16 at 8 to 32 at 0. Below 1 the
        // ship leaves play, though the remaining display steps still run for this call.
        blend = std::clamp(static_cast<int>(32 - 2 * d.ship.waitTimer), 0, 32);
        if (d.ship.waitTimer < 1.0f) LeavePlay(d.ship);
    } else if (AIIsEmerging(d.slot)) {
        if (d.ship.waitTimer > 16.0f) {
            // Only noted here, because the later steps still work on the sprites; Display hides
            // them at the end.
            d.hideAll = true;
            return;
        }
        const int v = std::clamp(static_cast<int>(16 - d.ship.waitTimer), 0, 16);
        // The reverse of the entry fade: a timer of 16 gives 32, 8 gives 16 and 0 gives 0.
        blend = std::clamp(32 - 2 * v, 0, 32);
    } else {
        return;
    }
    base->blendLevel = static_cast<int16_t>(blend);
    // The white tint runs at twice the blend and is full from a blend of 16 upwards.
    base->tintAmount = static_cast<int16_t>(std::min(2 * blend, 32));
    base->tintColor = 0xFFFF;
}

// The largest shown layer alone erases and copies the ship's rectangle; the
// others lie inside it.
void MarkLargestLayer(ShipDisplay& d)
{
    for (Sprite* sprite : d.sprites)
        if (sprite != nullptr) sprite->skipErase = 1;
    Sprite* largest = nullptr;
    int16_t largestSize = 0;
    for (int kind : {kShipBaseSprite, kShipAlternateSprite, kShipGlowSprite, kShipWeaponGlowSprite, kShipLightSprite,
                     kShipShieldSprite}) {
        Sprite* sprite = d.sprites[kind];
        if (sprite == nullptr || !d.present[kind] || sprite->visible == 0) continue;
        const int16_t size = GetSpriteSize(sprite);
        // Only a strictly larger sprite replaces the choice, so the hull, tested first, wins a
        // tie.
        if (largest == nullptr || size > largestSize) {
            largest = sprite;
            largestSize = size;
        }
    }
    if (largest != nullptr) largest->skipErase = 0;
}

void Place(ShipDisplay& d)
{
    const ShipObject& player = Ships[0];
    for (int kind = 0; kind < kShipSpriteKinds; ++kind) {
        Sprite* sprite = d.sprites[kind];
        if (sprite == nullptr || !d.present[kind]) continue;
        // The player's position maps to the view centre. A ship 100 to the right of the player, 40
        // wide, with the centre at 400, gets a left edge of 480.
        const int h = static_cast<int>(d.ship.x - player.x) + ViewCenter.h - GetSpriteWidth(sprite) / 2;
        const int v = static_cast<int>(d.ship.y - player.y) + ViewCenter.v - GetSpriteHeight(sprite) / 2;
        PlaceSpriteAt(sprite, static_cast<int16_t>(h), static_cast<int16_t>(v));
    }
}

void WorkOutCloakSight(ShipObject& ship, int16_t slot)
{
    if (ship.active == 0 || ship.systemIndex != Ships[0].systemIndex) {
        // -1 means unknown. Clearing the answers when a ship is out of play makes them be worked
        // out afresh for the slot's next ship.
        std::fill(std::begin(ship.cloakSight), std::end(ship.cloakSight), int16_t{-1});
        return;
    }
    // Entries 0 and 1 hold the two scanner kinds and entry 2 whether a hit drops the cloak. Known
    // answers are kept, so a change of outfits must set them back to -1 to be noticed.
    for (int16_t k = 0; k < 2; ++k)
        if (ship.cloakSight[k] < 0) ship.cloakSight[k] = ShipHasCloakScanner(slot, k) ? 1 : 0;
    if (ship.cloakSight[2] < 0) ship.cloakSight[2] = CloakDropsOnHit(slot) ? 1 : 0;
}

void Display(ShipDisplay& d)
{
    HideAbsentRoles(d);
    if (d.ship.systemIndex != Ships[0].systemIndex) {
        // The sprites are not all hidden here; the next call finds the slot inactive and
        // ReleaseEmptySlot hides them.
        if (!DisplayOnlyPass) LeavePlay(d.ship);
        return;
    }
    // Without a hull image there is nothing to draw, but cloak level and destruction below still
    // advance.
    if (d.shipClass.price == -1 || d.masters[kShipBaseSprite] == nullptr || d.sprites[kShipBaseSprite] == nullptr) {
        for (int kind = 0; kind < kShipSpriteKinds; ++kind)
            if (d.present[kind]) HideSprite(d.sprites[kind]);
    } else {
        const AnimationSet animation = ChooseFrames(d);
        ChooseLayer(d);
        TintBase(d);
        TintIonised(d);
        FadeAtGates(d);
        StepOverlays(d, animation);
        MarkLargestLayer(d);
    }
    Place(d);
    StepCloakLevel(d.ship, d.shipClass, FrameStep);
    // Comes after the tint and fade steps, so the cloak acts on the look they have settled.
    ApplyCloak(d);
    if (d.hideAll)
        for (Sprite* sprite : d.sprites) HideSprite(sprite);
    // Kept last because the final blast frees the slot, which the steps above still use.
    if (IsShipDestroyed(d.slot) && d.ship.shipClass != kPodClass) HandleShipDestruction(d.slot);
}

}  // namespace

void HandleShipDisplay(int16_t slot)
{
    if (Ships == nullptr || slot < 0 || slot >= kShipSlots) return;
    ShipObject& ship = Ships[slot];
    const bool knownClass = ship.shipClass >= 0 && ship.shipClass < kShipClassCount;
    if (ship.active == 0 || !knownClass) {
        ReleaseEmptySlot(ship, slot);
        return;
    }
    ShipDisplay d{slot, ship, ShipClasses[ship.shipClass]};
    for (int kind = 0; kind < kShipSpriteKinds; ++kind) {
        d.sprites[kind] = SlotSprite(ship, kind);
        d.masters[kind] = ShipMasterSprites[kind][ship.shipClass];
    }
    d.player = slot == 0;
    d.disabled = IsShipDisabled(slot);
    d.frames = FramesPerSet(d.shipClass);
    Display(d);
    // Runs after Display, so a ship that left play during this call has its answers cleared at
    // once.
    WorkOutCloakSight(ship, slot);
}
