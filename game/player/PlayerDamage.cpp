/*
 * Runs the player's ship through being dead or disabled, one step per call. A dead ship counts its
 * deathTimer down to the end mark, then any bomb texts are shown and FlightEnded is set, while the
 * restart key is tested on every call. A disabled ship loses speed and may repair itself, but only
 * once RepairLockout has run out. That count is shared with code outside and falls even while the
 * ship is sound, so the disabled step has to be called every frame.
 */
#include "game/player/PlayerDamage.h"

#include "game/data/GameSounds.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/data/WorldReset.h"
#include "game/flow/GameFlags.h"
#include "game/flow/GameLoop.h"
#include "game/player/FlightSprites.h"
#include "game/player/FlightSounds.h"
#include "game/player/GameCursor.h"
#include "game/player/GameScreenRedraw.h"
#include "game/player/Hyperspace.h"
#include "game/player/KeyBindings.h"
#include "game/player/KeyLatches.h"
#include "game/player/KeyTests.h"
#include "game/player/OutfitEffects.h"
#include "game/player/ShipState.h"
#include "game/player/StatusBar.h"
#include "game/screens/MessageDialog.h"
#include "game/screens/StatusMessage.h"
#include "game/ships/ShipAttributes.h"
#include "toolbox/Description.h"

#include "platform/Forbidden.h"

float RepairLockout = -1.0f;
float SelfDestructTimer = -1.0f;

namespace {

constexpr float kDeadCountEnd = -240.0f;
constexpr int kHomeKey = 6;  // among the fixed keys
constexpr int16_t kShipBombModifier = 47;
constexpr float kDisabledDrift = 0.995f;
constexpr uint16_t kDisabledAtTenth = 0x0010;  // the class's first flags
constexpr int16_t kRepairedText = 37;
constexpr int16_t kRepairedFrames = 250;
constexpr uint16_t kRepairedSoundPriority = 1;
constexpr int kSpoolUpSounds[] = {0, 1};  // snd 128 and 129 of the interface sounds

bool OwnsBombDescription(int16_t outfit, int16_t* desc)
{
    if (PlayerOutfitCounts[outfit] <= 0) return false;
    const int slot = OutfitEffectSlot(Outfits[outfit], kShipBombModifier);
    // Only the first bomb slot is looked at, and a value of 0 or less means no text. The output is
    // written only when the result is true.
    if (slot < 0 || Outfits[outfit].modifierValue[slot] <= 0) return false;
    *desc = Outfits[outfit].modifierValue[slot];
    return true;
}

// Each bomb the pilot carried has its last word in the long-text dialog.
void ShowBombDescriptions()
{
    for (int16_t outfit = 0; outfit < kOutfitCount; ++outfit) {
        int16_t desc = 0;
        if (!OwnsBombDescription(outfit, &desc)) continue;
        HideTargetCursorSprite();
        RedrawGameScreen();
        ShowGameCursor();
        LoadDescription(MessageDialogText, kMessageDialogTextSize, desc);
        ShowMessageDialog(false, false, false);
        LatchAllKeys();
    }
}

}  // namespace

void StopSpoolUpSounds()
{
    for (int i : kSpoolUpSounds) {
        const SoundSample* sound = InterfaceSounds[i];
        if (sound != nullptr && Sound_CountPlaying(sound) > 0) Sound_Stop(sound);
    }
}

void FillClassWeapons(ShipObject& ship)
{
    GiveDefaultWeapons();
    // Clears every weapon entry, not just those the class supplies, so no old reload or burst
    // carries over.
    for (ShipWeaponEntry& w : ship.weapons) {
        w.reload = 0.0f;
        w.burstCount = 0;
    }
}

void HandleDeadPlayer(ShipObject& ship)
{
    ship.target = ship.navTarget = -1;
    // The count may step past the end by a fraction: the end is any value at
    // or below it, not the value itself.
    if (ship.deathTimer > kDeadCountEnd) ship.deathTimer -= 1.0f;
    // FlightEnded keeps the texts from being shown again, since this goes on being called after
    // the count has ended.
    if (ship.deathTimer <= kDeadCountEnd && !FlightEnded) {
        if (PlayerAttributes.bombState != 0) ShowBombDescriptions();
        FlightEnded = true;
    }
    if (!IsGameKeyDown(KeyBindings.fixedKeys[kHomeKey])) return;
    InitPlayer(true);
    ship.target = ship.secondaryWeapon = -1;
    DrawStatusBar(true);
    RedrawStatusMessage(true);
}

void HandleDisabledPlayer(ShipObject& ship)
{
    // Falls until it is below 0, not merely to 0: with a step of 1, a lock-out of 300 takes 301
    // calls.
    if (RepairLockout >= 0.0f) RepairLockout -= static_cast<float>(FrameStep);
    if (!IsShipDisabled(0)) return;
    AbortJump(ship);
    // Applied per call and not scaled by FrameStep: after 100 calls about 61 percent of the speed
    // is left.
    ship.vx *= kDisabledDrift;
    ship.vy *= kDisabledDrift;
    int16_t outfit = -1;
    // The lock-out is tested first, so no repair roll is made while it runs.
    if (RepairLockout >= 0.0f || !RollSelfRepair(0, &outfit)) return;
    const bool tenth = ship.shipClass >= 0 && ship.shipClass < kShipClassCount &&
                       (ShipClasses[ship.shipClass].flags & kDisabledAtTenth) != 0;
    // The extra point lifts the armour just above the fraction itself: a maximum of 300 gives 31
    // for a tenth class and about 101 for the others.
    ship.armour = GetMaxArmor(0) * (tenth ? 0.1f : 0.3333f) + 1.0f;
    ShowGameText(kRepairedText, kRepairedFrames);
    PlayFlightSound(kNoticeSound, kRepairedSoundPriority);
}
