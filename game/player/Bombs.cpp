// The bombs a player may be carrying: an outfit that destroys the ship and
// one that tears through its armour go off about ten seconds after they were
// armed.
#include <algorithm>
#include <cmath>
#include <string>

#include "game/data/GameSounds.h"
#include "game/data/RecordTables.h"
#include "game/data/RecordTexts.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/flow/GameLoop.h"
#include "game/player/FlightText.h"
#include "game/player/OutfitEffects.h"
#include "game/player/PlayerDamage.h"
#include "game/player/ShipState.h"
#include "game/player/SoundPlay.h"
#include "game/player/StatusBar.h"
#include "game/player/Util.h"
#include "game/ships/Damage.h"
#include "game/ships/Effects.h"
#include "game/ships/Geometry.h"
#include "game/ships/ShipAttributes.h"
#include "toolbox/Description.h"

#include "platform/Forbidden.h"

namespace {

// Measured in the units FrameStep adds to bombTimer; the bomb goes off once the timer has passed
// this value, not on reaching it.
constexpr float kFuse = 300.0f;
constexpr int16_t kFuseStartSpread = 100;
constexpr uint16_t kBlastPriority = 100;
constexpr int16_t kShipBombState = 1;
constexpr int16_t kHullBombState = 2;
constexpr int16_t kShipBombModifier = 47;
constexpr int16_t kHullBombModifier = 50;
constexpr int16_t kFirstBlastKind = 128;
constexpr int16_t kLastBlastKind = 191;
constexpr int16_t kShipBombFrames = 360;
constexpr int16_t kHullBombFrames = 400;
constexpr int16_t kBombText = 38;
constexpr int16_t kBombLead = 39;
constexpr int16_t kOneBombTail = 40;
constexpr int16_t kBombsTail = 41;
constexpr char kLeetBombText[] = "Someone set up us the bomb!";

// The caller picks the singular or plural name; several only chooses the tail text that agrees
// with it.
std::string BombMessage(const std::string& name, bool several)
{
    return GameTextString(kBombLead) + " " + name + " " + GameTextString(several ? kBombsTail : kOneBombTail);
}

// Works by setting the ship's values below zero and leaves PlayerOutfitCounts alone. The message
// names the first held outfit, in table order, that has the ship bomb modifier and a non-empty
// name; the loop ends as soon as the text is filled.
void DestroyShip(ShipObject& ship)
{
    ship.shield = ship.armour = ship.jumpTimer = -1.0f;
    std::string text;
    for (int16_t o = 0; o < kOutfitCount && text.empty(); ++o) {
        const int16_t held = PlayerOutfitCounts[o];
        if (held <= 0 || OutfitEffectSlot(Outfits[o], kShipBombModifier) < 0) continue;
        const uint8_t* name = held == 1 ? OutfitSingularNames[o] : OutfitPluralNames[o];
        // The names are Pascal strings, so byte 0 is the length. A nameless outfit leaves the text
        // empty and the search goes on.
        if (name[0] > 0) text = BombMessage(PascalText(name), held > 1);
    }
    if (text.empty()) text = LeetSpeakOn ? std::string(kLeetBombText) : GameTextString(kBombText);
    ShowFlightText(text, kShipBombFrames);
    StopSpoolUpSounds();
}

// Sets off every held outfit with the hull bomb modifier in one call. Each type gives one message
// and one hit however many are held, and the whole stack is used up.
void TearHull(ShipObject& ship)
{
    for (int16_t o = 0; o < kOutfitCount; ++o) {
        const int16_t held = PlayerOutfitCounts[o];
        const int slot = OutfitEffectSlot(Outfits[o], kHullBombModifier);
        if (held <= 0 || slot < 0) continue;
        const uint8_t* name = held == 1 ? OutfitSingularNames[o] : OutfitPluralNames[o];
        ShowFlightText(BombMessage(PascalText(name), held > 1), kHullBombFrames);
        const int16_t value = Outfits[o].modifierValue[slot];
        // Kinds 128 to 191 map to explosions 0 to 63, so a value of 130 creates explosion 2. With
        // any other value the bomb still does its damage but shows no explosion.
        if (value >= kFirstBlastKind && value <= kLastBlastKind)
            CreateExplosion(ship.x, ship.y, static_cast<int16_t>(value - kFirstBlastKind), 0, true);
        PlayerOutfitCounts[o] = 0;
        const float maxArmour = GetMaxArmor(0);
        // The hit is the full maximum armour plus a random part of up to about half of it. With a
        // maximum of 100 the spread is 51 and the damage is 100 plus RandomInt(51). The clamps
        // keep both within int16_t, and the spread at 1 or more.
        const auto spread = static_cast<int16_t>(std::clamp(std::lround(maxArmour * 0.5f + 1.0f), 1L, 32767L));
        const auto damage = static_cast<int16_t>(std::clamp(std::lround(maxArmour) + RandomInt(spread), 0L, 32767L));
        const FloatPoint at{ship.x, ship.y};
        ApplyDamage(0, &at, 0, damage, 0, -1, false, false, false, false, false, 0);
    }
    ShieldPanelDirty = true;
    // The outfit counts were changed directly above, so the attributes derived from them must be
    // worked out again.
    UpdatePlayerAttributes();
}

}  // namespace

// Meant to run once per frame. State 0 holds the timer at 0, a negative timer marks a bomb just
// armed, and from then on the timer counts up to the fuse. Code that arms a bomb must make the
// timer negative to get the random start; from 0 the full fuse would run.
void HandleBombs(ShipObject& ship)
{
    PlayerAttributeState& a = PlayerAttributes;
    if (a.bombState == 0) {
        a.bombTimer = 0.0f;
        return;
    }
    if (a.bombTimer < 0.0f) {
        // The random start shortens the fuse: a draw of 60 leaves 240 units. Counting begins with
        // the next call.
        a.bombTimer = RandomInt(kFuseStartSpread);
        return;
    }
    if (IsShipDestroyed(0)) return;
    a.bombTimer += static_cast<float>(FrameStep);
    if (a.bombTimer <= kFuse) return;
    PlayGameSound(ExplosionSounds[0], kBlastPriority, EffectsVolume, EffectsVolume);
    if (a.bombState == kShipBombState) {
        DestroyShip(ship);
    } else if (a.bombState == kHullBombState) {
        TearHull(ship);
    }
}
