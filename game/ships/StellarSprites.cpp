/*
 * Brings the plotted route, the map marks, the stellars' flags and their sprites into line with
 * the present state of the systems. One pass repairs the route and map, settles which stellars are
 * active and which graphics they need, releases the other graphics, and then unbinds, rebinds and
 * checks the sprites. The order matters: the active flags decide both what is kept and what is
 * bound, and old frame pointers must be gone before sprites are bound again. The graphic choice
 * and the placement round the player also serve the per-frame animation.
 */
#include "game/ships/StellarSprites.h"

#include <algorithm>
#include <iterator>
#include <span>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ResourceErrors.h"
#include "game/data/Setup.h"
#include "game/data/ShipObject.h"
#include "game/data/SpriteLoading.h"
#include "game/data/SpriteTables.h"
#include "game/flow/DebugLog.h"
#include "game/screens/StarMapRoute.h"
#include "game/player/ShipState.h"
#include "game/player/SpriteSizes.h"
#include "game/player/StellarStatus.h"
#include "game/player/Systems.h"
#include "sprites/EngineErrors.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteLayer.h"
#include "sprites/Sprite.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kSpriteCopyFailure = 0;

bool IsSystem(int16_t s) { return s >= 0 && s < kSystemCount; }
bool IsStellarIndex(int32_t s) { return s >= 0 && s < kStellarCount; }

// Swaps each entry that is out of range or inactive for its active equivalent. The first entry
// without one ends the route: if the third of five has none, the first two stay and the rest
// become -1.
void CutRoute()
{
    for (int i = 0; i < kPlottedRouteLength; ++i) {
        const int16_t entry = PlottedRoute[i];
        if (entry == -1 || (IsSystem(entry) && SystemAt(entry).active != 0)) continue;
        PlottedRoute[i] = GetActiveEquivalentSystem(entry);
        if (PlottedRoute[i] == -1) {
            std::fill(PlottedRoute + i, std::end(PlottedRoute), int16_t{-1});
            return;
        }
    }
}

void UpdateExploredAndMap()
{
    for (int16_t i = 0; i < kSystemCount; ++i) {
        StarSystem& sys = SystemAt(i);
        if (sys.defined != 0) {
            // Exploration passes from the base system to its variants and is only ever raised:
            // base 2 lifts a 1 to 2, while base 0 leaves it at 1.
            const int16_t base = GetBaseSystem(i);
            if (IsSystem(base) && base != i && SystemAt(base).explored > sys.explored)
                sys.explored = SystemAt(base).explored;
        }
        // The marks are cleared for the whole table before the next loop sets them. That loop also
        // marks linked systems, which may stand earlier or later in the table, so clearing there
        // would wipe marks already made.
        sys.mapShown = 0;
    }
    // A system not yet reached is not defined: it shows on no map.
    for (StarSystem& sys : std::span(Systems, SystemsReached)) {
        if (sys.active == 0 || sys.defined == 0 || sys.explored <= 0) continue;
        sys.mapShown = 1;
        for (int16_t link : sys.links) {
            if (link == -1) continue;
            // A link can name a system that is not the active one, so the mark goes to its active
            // equivalent. Neighbours of an explored system are shown even when unexplored
            // themselves.
            const int16_t active = GetActiveEquivalentSystem(link);
            if (IsSystem(active)) SystemAt(active).mapShown = 1;
        }
    }
}

bool InPlayerSystem(const Stellar& s) { return s.active != 0 && s.systemIndex == GetCurrentSystem(); }

// Marks the graphics the current system's stellars use, settling each
// stellar's active and dominated bytes on the way.
void UpdateStellarsInUse(bool (&inUse)[kStellarGraphicCount])
{
    const int16_t current = GetCurrentSystem();
    for (int16_t i = 0; i < kStellarCount; ++i) {
        Stellar& s = StellarAt(i);
        s.active = 0;
        s.sprite = nullptr;  // bound again below when it is shown
        if (s.exists != 0) {
            // A stellar with no system of its own belongs to the player's
            // system when that lists it; the player stays where it is.
            if (!IsSystem(s.systemIndex) && IsSystem(current) &&
                std::ranges::find(SystemAt(current).stellars, i) != std::end(SystemAt(current).stellars))
                s.systemIndex = current;
            if (IsSystem(s.systemIndex) && SystemAt(s.systemIndex).active != 0) {
                s.active = 1;
                if ((s.flags2 & kStellarDominatedAtOnce) != 0) s.dominated = 1;
            }
        }
        // This test reads the active byte and the system index, both settled just above, so it
        // cannot move up.
        if (InPlayerSystem(s)) {
            const int16_t type = StellarGraphicType(i);
            // Only graphics already loaded are marked. One that is needed but not loaded is read
            // later, when its stellar is bound.
            if (type >= 0 && StellarGraphics[type] != nullptr) inUse[type] = true;
        }
        s.hostile = 0;  // no defenders launched yet
    }
}

void ReleaseUnusedGraphics(const bool (&inUse)[kStellarGraphicCount])
{
    for (int type = 0; type < kStellarGraphicCount; ++type) {
        Sprite*& graphic = StellarGraphics[type];
        if (graphic == nullptr || inUse[type]) continue;
        UnlockSpriteFrames(graphic);
        DisposeSprite(&graphic);
    }
}

// The sprite keeps nothing of a graphic that may have been released.
void Unbind(Sprite* sprite)
{
    // Shared frames belong to the graphic, so the pointers are dropped here and nothing is freed.
    if (sprite->framesShared != 0) {
        sprite->frames = nullptr;
        sprite->frameCount = 0;
        sprite->currentFrame = nullptr;
        sprite->rleBlock = nullptr;
        sprite->sheet = sprite->maskSheet = nullptr;
    }
    // With -1 the per-frame drawing passes the sprite over until a stellar is bound to it again.
    sprite->userData = -1;
    SetSpriteShown(sprite, false);
}

Sprite* MakeStellarSprite(int k, bool* made)
{
    *made = false;
    // Sprites are kept from one update to the next; made stays false for these, which tells the
    // binding to leave the animation alone.
    if (StellarSprites[k] != nullptr) return StellarSprites[k];
    // Before the flight view exists there is no layer to show it in.
    if (FlightLayers[kStellarLayer] == nullptr) return nullptr;
    const int16_t code = CreateSprite(&StellarSprites[k]);
    if (code != kSpriteNoError) {
        ResourceErrorAlert(kResourceMissing, kSpriteCopyFailure, code);
        return nullptr;
    }
    AddSpriteToLayer(FlightLayers[kStellarLayer], StellarSprites[k]);
    *made = true;
    return StellarSprites[k];
}

void Bind(int16_t i, Sprite* sprite, bool made)
{
    Stellar& s = StellarAt(i);
    const int16_t type = StellarGraphicType(i);
    if (type >= 0) LoadStellarSprite(type);
    s.sprite = sprite;
    sprite->userData = i;
    // If the graphic could not be had, the sprite is left without these frames, and the check at
    // the end of the update gives it graphic 0.
    if (type >= 0 && StellarGraphics[type] != nullptr) ShareSpriteFrames(sprite, StellarGraphics[type]);
    LockSpriteFrames(sprite);
    SetSpriteBlitter(sprite, BlitRLESpriteTinted);
    SetSpriteShown(sprite, true);
    SelectSpriteFrame(sprite, s.currentFrame);
    const ShipObject& player = Ships[0];
    const auto h = static_cast<int32_t>(ViewCenter.h + (s.x - player.x) - GetSpriteWidth(sprite) / 2);
    const auto v = static_cast<int32_t>(ViewCenter.v + (s.y - player.y) - GetSpriteHeight(sprite) / 2);
    PlaceSpriteAt(sprite, static_cast<int16_t>(h), static_cast<int16_t>(v));
    s.frameCount = static_cast<int16_t>(sprite->frameCount);
    // With a reused sprite the stellar keeps its timer and frames, so an update does not restart
    // its animation.
    if (made) {
        s.animTimer = 0.0f;
        s.currentFrame = 0;
        s.nextFrame = 1;
    }
}

void BindStellarSprites()
{
    // Counts the stellars of the player's system, not table indexes: sprites go out in table
    // order, and stellars beyond the last sprite get none.
    int k = 0;
    for (int16_t i = 0; i < kStellarCount && k < kStellarSpriteCount; ++i) {
        if (!InPlayerSystem(StellarAt(i))) continue;
        bool made = false;
        Sprite* sprite = MakeStellarSprite(k++, &made);
        if (sprite != nullptr) Bind(i, sprite, made);
    }
}

void CheckStellarSprite(int k)
{
    Sprite* sprite = StellarSprites[k];
    // Spare sprites come here too, left without frames by the unbinding. They get graphic 0
    // silently, as the warning is only for a sprite that a stellar is bound to.
    if (sprite->frames == nullptr || sprite->rleBlock == nullptr) {
        if (IsStellarIndex(sprite->userData)) {
            DebugLogString("warning: stellar sprite ");
            DebugLogNumber(k);
            DebugLogString(" (spob ID ");
            DebugLogNumber(sprite->userData + kFirstRecordID);
            DebugLogString(") had no data\n");
        }
        LoadStellarSprite(0);
        ShareSpriteFrames(sprite, StellarGraphics[0]);
        SelectSpriteFrame(sprite, 0);
    }
    if (sprite->currentFrame == nullptr) {
        DebugLogLine("warning: stellar sprite had invalid frame pointer");
        SelectSpriteFrame(sprite, 0);
    } else if (sprite->currentFrame->locked == 0) {
        DebugLogLine("warning: stellar sprite frame was not locked");
    }
    LockSpriteFrames(sprite);
}

}  // namespace

int16_t StellarGraphicType(int16_t stellar)
{
    const Stellar& s = StellarAt(stellar);
    // An index outside the graphic table becomes -1, which callers must test before they index
    // with it.
    const int16_t type = StellarIsDestroyed(stellar) ? s.altGraphic : s.graphic;
    return type >= 0 && type < kStellarGraphicCount ? type : int16_t{-1};
}

void PlaceStellarSprite(int16_t stellar, Sprite* sprite)
{
    const Stellar& s = StellarAt(stellar);
    const ShipObject& player = Ships[0];
    // Centres the sprite on the stellar's offset from the player: 300 to the right, with the view
    // centre at 400 and a sprite 100 wide, puts the left edge at 650.
    const int32_t h = static_cast<int32_t>(s.x - player.x) + ViewCenter.h - GetSpriteWidth(sprite) / 2;
    const int32_t v = static_cast<int32_t>(s.y - player.y) + ViewCenter.v - GetSpriteHeight(sprite) / 2;
    PlaceSpriteAt(sprite, static_cast<int16_t>(h), static_cast<int16_t>(v));
}

void UpdateStellarStates()
{
    if (Systems == nullptr || Stellars == nullptr || Ships == nullptr) return;
    CutRoute();
    UpdateExploredAndMap();
    // The spare stellar sprites show graphic 0 (see CheckStellarSprite):
    // releasing it would only read it again from the file at once.
    bool inUse[kStellarGraphicCount] = {true};
    UpdateStellarsInUse(inUse);
    // From here until the sprites are unbound, some may still point to released frames, so nothing
    // may draw them in between.
    ReleaseUnusedGraphics(inUse);
    for (Sprite* sprite : StellarSprites) {
        if (sprite != nullptr) Unbind(sprite);
    }
    BindStellarSprites();
    for (int k = 0; k < kStellarSpriteCount; ++k) {
        if (StellarSprites[k] != nullptr) CheckStellarSprite(k);
    }
}
