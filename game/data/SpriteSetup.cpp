/*
 * Builds the sprites a flight draws with, by copying loaded masters into ship slots and fixed
 * pools and adding them to the flight layers. ConfigureSprites drives it: it unlocks the layers,
 * computes spin tables for the classes that use them, fills slots, stellar sprites, pools and
 * overlay, then locks the layers again. The ship, shot, box and other masters must be loaded
 * beforehand; stellar graphic 0 is loaded here. Copies start hidden at frame 0, and a copy that
 * fails leaves a null sprite that users must test for. DisposeSpinAngles frees the spin tables.
 */
#include "game/data/SpriteSetup.h"

#include <algorithm>
#include <iterator>

#include "game/data/DebugLogHooks.h"
#include "game/data/DisplayHooks.h"
#include "game/data/FlightViewHooks.h"
#include "game/data/LoadingHooks.h"
#include "game/data/RecordTables.h"
#include "game/data/ResourceErrors.h"
#include "game/data/Setup.h"
#include "game/data/ShipObject.h"
#include "game/data/SpriteLoading.h"
#include "game/data/SpriteTables.h"
#include "platform/MMMemoryManager.h"
#include "sprites/Assertions.h"
#include "sprites/EngineErrors.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteLayer.h"

#include "platform/Forbidden.h"

// Set at the end of ConfigureSprites from the main window's rectangle; all zero until then.
Rect OverlayRect;

namespace {

// The bit of a class's animFlags that asks for a spin angle table.
constexpr uint16_t kSpinsWithTable = 0x0100;
// Any length would do: only the direction of the scaled point is used, so the radius cancels out.
constexpr float kSpinRadius = 100.0f;
// The overlay keeps roughly this area, its height being the area divided by the width.
constexpr int16_t kOverlayArea = 29470;
constexpr int16_t kFullLevel = 32;
// A failed copy has no resource ID of its own, so the alert gets 0 and the log carries the index.
constexpr int16_t kCloneFailureId = 0;

// The layers whose sprites are unlocked while the pools are built, and locked
// again after.
constexpr FlightLayer kPooledLayers[] = {kStarfieldLayer, kShipLayer,  kEscortLayer, kStellarLayer,   kAsteroidLayer,
                                         kBoxLayer,       kSmokeLayer, kShotLayer,   kExplosionLayer, kOverlayLayer};

void ReportCloneFailure(const char* message, int32_t index, int16_t code)
{
    DebugLog().string(message);
    DebugLog().number(index);
    DebugLog().line("");
    ResourceErrorAlert(kResourceMissing, kCloneFailureId, code);
}

// How a pooled copy is drawn.
enum class Look { Tinted, Additive, Uncoloured };

void ApplyLook(Sprite* sprite, Look look)
{
    // Tinted sets the blitter and nothing more, so the levels stay as the copy got them. The other
    // two looks also overwrite levels.
    SetSpriteBlitter(sprite, look == Look::Uncoloured ? BlitRLESprite : BlitRLESpriteTinted);
    if (look == Look::Additive) {
        sprite->blendLevel = sprite->redLevel = sprite->greenLevel = sprite->blueLevel = kFullLevel;
        sprite->tintAmount = 0;
    } else if (look == Look::Uncoloured) {
        sprite->redLevel = sprite->greenLevel = sprite->blueLevel = 0;
    }
}

// Puts a made copy in its layer, hidden at frame 0, locked.
void Place(Sprite* sprite, FlightLayer layer, Look look)
{
    AddSpriteToLayer(FlightLayers[layer], sprite);
    SelectSpriteFrame(sprite, 0);
    // Hidden so that an entry nobody has claimed yet is not drawn.
    SetSpriteShown(sprite, false);
    ApplyLook(sprite, look);
    LockSpriteFrames(sprite);
}

// A copy of master, or null after reporting why not.
Sprite* Copy(Sprite* master, const char* message, int32_t index)
{
    Sprite* sprite = nullptr;
    const int16_t code = CloneSprite(master, &sprite);
    if (code != kSpriteNoError) {
        ReportCloneFailure(message, index, code);
        return nullptr;
    }
    return sprite;
}

// Returns null when the copy fails, and callers store that null in their entry.
Sprite* PooledCopy(Sprite* master, const char* message, int32_t index, FlightLayer layer, Look look)
{
    Sprite* sprite = Copy(master, message, index);
    if (sprite != nullptr) Place(sprite, layer, look);
    return sprite;
}

// The first class's master of each kind: every slot's sprite of that kind is
// a copy of it. Null when no class has one.
Sprite* KindTemplate(int kind)
{
    for (Sprite* master : ShipMasterSprites[kind]) {
        if (master != nullptr) return master;
    }
    return nullptr;
}

// The pointer to member lets one loop in ConfigureShipSlots fill a different field of ShipObject
// for each row.
struct SlotSprite {
    ShipSpriteKind kind;
    Sprite* ShipObject::*field;
    const char* failure;
};

// The base sprite is not in this table because it is copied from class 0's master and also shares
// that master's frames. Row order is the order in which a slot's sprites join the ship layer.
constexpr SlotSprite kSlotSprites[] = {
    {kShipAlternateSprite, &ShipObject::alternateSprite, "error cloning ship alt sprite, #"},
    {kShipGlowSprite, &ShipObject::glowSprite, "error cloning ship glow sprite, #"},
    {kShipLightSprite, &ShipObject::lightSprite, "error cloning ship light sprite, #"},
    {kShipWeaponGlowSprite, &ShipObject::weaponGlowSprite, "error cloning ship weapon sprite, #"},
    {kShipShieldSprite, &ShipObject::shieldSprite, "error cloning ship shield sprite, #"},
};

// Base and alternate are hit by shots and know their slot; the glows are
// added light that shots pass through; the shield flashes additively.
void SetUpSlotSprite(Sprite* sprite, ShipSpriteKind kind, int16_t slot)
{
    // The additive kinds below go through ApplyLook a second time. The blitter stays the same;
    // what changes is their levels.
    Place(sprite, kShipLayer, Look::Tinted);
    switch (kind) {
        case kShipBaseSprite:
        case kShipAlternateSprite:
            SetSpriteCollisionProc(sprite, GetFlightViewHooks().shipShotCollide);
            // The slot number leads from a hit sprite back to its ship.
            sprite->userData = slot;
            // The alternate sprite starts with no blend and no tint, unlike the base sprite, which
            // keeps its copied levels.
            if (kind == kShipAlternateSprite) sprite->blendLevel = sprite->tintAmount = 0;
            break;
        case kShipShieldSprite: ApplyLook(sprite, Look::Additive); break;
        default:
            ApplyLook(sprite, Look::Additive);
            sprite->collisionExempt = 1;
            break;
    }
}

void ConfigureShipSlots()
{
    Sprite* templates[kShipSpriteKinds];
    // Looked up once, before the slots, since every slot copies the same templates.
    for (int kind = 0; kind < kShipSpriteKinds; ++kind) templates[kind] = KindTemplate(kind);
    // Runs from the last slot down, so slot 0's sprites are added to the layer last.
    for (int16_t slot = kShipSlots - 1; slot >= 0; --slot) {
        GetLoadingHooks().idleMusic();
        ShipObject& ship = Ships[slot];
        Sprite* baseMaster = ShipMasterSprites[kShipBaseSprite][0];
        ship.baseSprite = Copy(baseMaster, "error cloning ship base sprite, #", slot);
        if (ship.baseSprite != nullptr) {
            ShareSpriteFrames(ship.baseSprite, baseMaster);
            SetUpSlotSprite(ship.baseSprite, kShipBaseSprite, slot);
        }
        for (const SlotSprite& s : kSlotSprites) {
            // Cleared first so that a kind without a template, or a copy that fails, leaves null
            // and not an old pointer.
            ship.*s.field = nullptr;
            // A kind that no class has is normal and is passed over without a report.
            if (templates[s.kind] == nullptr) continue;
            ship.*s.field = Copy(templates[s.kind], s.failure, slot);
            if (ship.*s.field != nullptr) SetUpSlotSprite(ship.*s.field, s.kind, slot);
        }
    }
}

void ConfigureStellarSprites()
{
    // Must come before the load: LoadStellarSprite returns at once for an entry that is not null.
    std::fill(std::begin(StellarGraphics), std::end(StellarGraphics), nullptr);
    LoadStellarSprite(0);
    for (Sprite*& sprite : StellarSprites) {
        sprite = nullptr;
        // These are new, empty sprites, not copies of a master; they take the frames of stellar
        // graphic 0 to begin with.
        const int16_t code = CreateSprite(&sprite);
        if (code != kSpriteNoError) {
            ResourceErrorAlert(kResourceMissing, kCloneFailureId, code);
            continue;
        }
        ShareSpriteFrames(sprite, StellarGraphics[0]);
        Place(sprite, kStellarLayer, Look::Tinted);
    }
}

// Works for any entry type with a sprite member. The loop index is the number logged when a copy
// fails.
template <typename Entry>
void ConfigurePool(Entry* entries, int count, Sprite* master, const char* failure, FlightLayer layer, Look look)
{
    for (int i = 0; i < count; ++i) entries[i].sprite = PooledCopy(master, failure, i, layer, look);
}

void ConfigurePools()
{
    ConfigurePool(Explosions, kExplosionEntries, ExplosionGraphics[0], "error cloning explosion sprite, #",
                  kExplosionLayer, Look::Additive);
    ConfigurePool(Shots, kShotCount, ShotGraphics[0], "error cloning shot sprite, #", kShotLayer, Look::Tinted);
    for (int i = 0; i < kShotCount; ++i) {
        // The index leads from a shot's sprite back to its entry in Shots. Asteroids get the same
        // below.
        if (Shots[i].sprite != nullptr) Shots[i].sprite->userData = i;
    }
    ConfigurePool(CargoBoxes, kCargoBoxCount, CargoBoxGraphics[0], "error cloning box sprite, #", kBoxLayer,
                  Look::Tinted);
    // Pods have no graphic table of their own: they are copies of the last ship class's base
    // sprite and share the box layer.
    ConfigurePool(Pods, kPodEntries, ShipMasterSprites[kShipBaseSprite][kShipClassCount - 1],
                  "error cloning pod sprite, #", kBoxLayer, Look::Tinted);
    ConfigurePool(Starfield, kStarfieldCount, StarGraphic, "error cloning star sprite, #", kStarfieldLayer,
                  Look::Uncoloured);
    // Smoke icons are loaded silently because they may be absent. Without this test every entry
    // would try to copy a null master.
    if (SmokeGraphics[0] != nullptr) {
        ConfigurePool(SmokeEntries, kSmokeEntries, SmokeGraphics[0], "error cloning smoke sprite, #", kSmokeLayer,
                      Look::Tinted);
    } else {
        for (int i = 0; i < kSmokeEntries; ++i) SmokeEntries[i].sprite = nullptr;
    }
    ConfigurePool(Asteroids, kAsteroidCount, AsteroidGraphics[0], "error cloning asteroid sprite, #", kAsteroidLayer,
                  Look::Tinted);
    for (int i = 0; i < kAsteroidCount; ++i) {
        if (Asteroids[i].sprite == nullptr) continue;
        SetSpriteCollisionProc(Asteroids[i].sprite, GetFlightViewHooks().shotAsteroidCollide);
        Asteroids[i].sprite->userData = i;
    }
    for (int i = 0; i < kBracketCount; ++i) {
        NavBrackets[i] =
            PooledCopy(NavBracketGraphic, "error cloning nav target sprite, #", i, kOverlayLayer, Look::Additive);
        WeaponBrackets[i] =
            PooledCopy(WeaponBracketGraphic, "error cloning weap target sprite, #", i, kOverlayLayer, Look::Additive);
    }
}

// Puts the loaded sprite itself in the overlay, not a copy. With ViewCenter.h at 320 and a sprite
// 40 wide, the hit indicator gets h = 600.
void PlaceIndicator(Sprite* sprite, int16_t h)
{
    if (sprite == nullptr) return;
    Place(sprite, kOverlayLayer, Look::Tinted);
    PlaceSpriteAt(sprite, h, 0);
}

void ConfigureOverlaySprites()
{
    if (CursorSprite != nullptr) {
        // Does by hand what Place does, except choosing frame 0, which LoadScreenSheets has
        // already done for the cursor.
        AddSpriteToLayer(FlightLayers[kOverlayLayer], CursorSprite);
        SetSpriteShown(CursorSprite, false);
        ApplyLook(CursorSprite, Look::Additive);
        LockSpriteFrames(CursorSprite);
    }
    // The hit indicator sits in the flight view's top right corner, the
    // navigation indicator in its top left.
    PlaceIndicator(HitIndicatorSprite,
                   static_cast<int16_t>(2 * ViewCenter.h - GetFlightViewHooks().spriteWidth(HitIndicatorSprite)));
    PlaceIndicator(NavIndicatorSprite, 0);
}

// The two calls in ConfigureSprites form a pair; leaving between them would keep the layers
// unlocked.
void SetPooledLayersLocked(bool locked)
{
    for (const FlightLayer layer : kPooledLayers) {
        if (locked) {
            LockLayerSprites(FlightLayers[layer]);
        } else {
            UnlockLayerSprites(FlightLayers[layer]);
        }
    }
}

}  // namespace

// For a window of 800 by 600 at the origin, left is 25, right 556 and bottom 595. The width of 531
// gives a height of 29470 / 531 = 55, so top is 540.
Rect OverlayRectFor(const Rect& window)
{
    Rect r;
    r.left = static_cast<int16_t>(window.left + 25);
    r.right = static_cast<int16_t>(window.right - 244);
    r.bottom = static_cast<int16_t>(window.bottom - 5);
    const int32_t width = r.right - r.left;
    // A window 269 wide or less leaves no width. The rectangle is then made empty, which also
    // avoids dividing by zero.
    r.top = width > 0 ? static_cast<int16_t>(r.bottom - kOverlayArea / width) : r.bottom;
    return r;
}

// Fills a table with one angle per rotation frame, showing where the ship appears to point once
// its circle is scaled. rotationFrames must be above 0, which ConfigureSprites checks.
void BuildSpinAngles(ShipClass& ship)
{
    // Frees the table of an earlier call, so setting up again does not leak it.
    if (ship.spinAngles != nullptr) DisposePtr(reinterpret_cast<Ptr>(ship.spinAngles));
    const int32_t frames = ship.rotationFrames;
    ship.spinAngles = reinterpret_cast<int16_t*>(NewPtr(sizeof(int16_t) * static_cast<size_t>(frames)));
    if (ship.spinAngles == nullptr) FailAssertion("Setup", __LINE__);
    const float step = 360.0f / static_cast<float>(frames);
    for (int32_t h = 0; h < frames; ++h) {
        // With 64 frames the step is 5.625 degrees, so frame 3 is at 16.875. The fraction is cut
        // off for moveByAngle, which gets 16.
        const float angle = static_cast<float>(h) * step;
        float x = 0.0f;
        float y = 0.0f;
        GetFlightViewHooks().moveByAngle(static_cast<int16_t>(angle), kSpinRadius, &x, &y);
        // Exactly 90 counts as front and exactly 270 as rear. Front uses spinScales 0 and 1 for x
        // and y, rear uses 2 and 3.
        const bool rear = angle > 90.0f && angle <= 270.0f;
        x *= ship.spinScales[rear ? 2 : 0];
        y *= ship.spinScales[rear ? 3 : 1];
        // Unequal x and y scales turn the circle into an ellipse, so this angle can differ from
        // the frame's even share of the turn.
        ship.spinAngles[h] = GetFlightViewHooks().angleFromOrigin(x, y);
    }
}

void ConfigureSprites()
{
    SetPooledLayersLocked(false);
    for (int16_t c = 0; c < kShipClassCount; ++c) {
        ShipClass& ship = ShipClasses[c];
        // The frame count is tested as well as the flag because BuildSpinAngles divides by it.
        if ((ship.animFlags & kSpinsWithTable) != 0 && ship.rotationFrames > 0) BuildSpinAngles(ship);
    }
    ConfigureShipSlots();
    ConfigureStellarSprites();
    ConfigurePools();
    ConfigureOverlaySprites();
    SetPooledLayersLocked(true);
    GetLoadingHooks().idleMusic();
    OverlayRect = OverlayRectFor(*GetDisplayHooks().mainWindowRect);
}

void DisposeSpinAngles()
{
    // Lets this be called when the class table was never allocated.
    if (ShipClasses == nullptr) return;
    for (int16_t c = 0; c < kShipClassCount; ++c) {
        if (ShipClasses[c].spinAngles == nullptr) continue;
        DisposePtr(reinterpret_cast<Ptr>(ShipClasses[c].spinAngles));
        // Nulled so that a second call, or a later BuildSpinAngles, does not free the block again.
        ShipClasses[c].spinAngles = nullptr;
    }
}
