// A disabled ship: it drifts to a halt, an escort of the player's leaves the
// fleet, and any other ship may repair itself; a repaired ship that was
// talked round joins the player.

#include <algorithm>
#include <cmath>

#include "game/data/AITypes.h"
#include "game/data/GameSounds.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/Setup.h"
#include "game/data/ShipObject.h"
#include "game/player/Cargo.h"
#include "game/player/OutfitEffects.h"
#include "game/player/SoundPlay.h"
#include "game/player/StatusBar.h"
#include "game/screens/StatusMessage.h"
#include "game/ships/PlayerWeapons.h"
#include "game/ships/ShipAttributes.h"
#include "game/ships/ShipFrame.h"
#include "game/ships/ShipSimulation.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

namespace {

constexpr float kDisabledDrift = 0.995f;
constexpr uint16_t kDisabledAtTenth = 0x0010;  // the class's first flags
constexpr int16_t kMessageList = 2002;
constexpr int16_t kJoinedAsFollower = 128;
constexpr int16_t kJoinedAsEscort = 127;
constexpr int16_t kJoinFrames = 250;
constexpr int16_t kJoinFont = 0;
constexpr int16_t kJoinSize = 12;
constexpr int kJoinSound = 4;  // snd 154 of the effect sounds from 150
constexpr uint16_t kJoinSoundPriority = 8;

void LeavePlayerFleet(ShipFrame& f)
{
    ShipObject& ship = f.ship;
    if (IsTraderAIType(f.shipClass.aiType)) TransferCargoShare(f.slot);
    ship.leader = -1;
    ship.hiredEscort = 0;
    ship.boarded = 1;
    ship.aiType = f.shipClass.aiType;
    SyncOutfitsFromWeapons();
    StatusBarDirty = true;
}

void JoinPlayer(ShipFrame& f)
{
    ShipObject& ship = f.ship;
    ship.leader = 0;
    ship.shield = 0.0f;
    ship.navTarget = ship.target = -1;
    int16_t message = kJoinedAsEscort;
    if (ship.captureKind == 0) {
        ship.aiType = kAIFighter;
        message = kJoinedAsFollower;
    } else {
        ship.aiType = kAIEscort;
        ship.hiredEscort = ship.captureKind == 1 ? 1 : 0;
    }
    uint8_t text[kStringSize] = {};
    GetIndString(text, kMessageList, message);
    ShowStatusMessage(text, kJoinFrames, kJoinFont, kJoinSize, White, false, false);
    PlayGameSound(EffectSounds[kJoinSound], kJoinSoundPriority, EffectsVolume, EffectsVolume);
}

}  // namespace

float RecoveredArmour(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return 0.0f;
    const int16_t c = Ships[slot].shipClass;
    const bool tenth = c >= 0 && c < kShipClassCount && (ShipClasses[c].flags & kDisabledAtTenth) != 0;
    const float maximum = GetMaxArmor(slot);
    const float armour = 1.0f + maximum * (tenth ? 0.1f : 0.3333f);
    // 0.3333 of a large maximum plus one falls short of the disabled
    // threshold (a third), and the repaired ship would stay disabled.
    const float threshold = maximum * (tenth ? 10.0f : 33.333f) / 100.0f;
    return armour > threshold ? armour : std::ceil(threshold) + 1.0f;
}

void RunDisabledShip(ShipFrame& f)
{
    ShipObject& ship = f.ship;
    if (!f.disabled) {
        ship.captureKind = -1;
        return;
    }
    ship.vx *= kDisabledDrift;
    ship.vy *= kDisabledDrift;
    ship.speed *= kDisabledDrift;
    if (ship.leader == 0 && ship.missionSlot < 0 && ship.defendedStellar < 0) {
        LeavePlayerFleet(f);
        return;
    }
    int16_t outfit = -1;
    if (!RollSelfRepair(f.slot, &outfit)) return;
    ship.armour = RecoveredArmour(f.slot);
    if (Ships[0].target == f.slot) TargetPanelDirty = true;
    if (ship.captureKind >= 0) JoinPlayer(f);
}
