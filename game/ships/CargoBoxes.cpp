#include "game/ships/CargoBoxes.h"

#include <algorithm>
#include <iterator>

#include "game/data/GameSounds.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/flow/GameFlags.h"
#include "game/missions/ActiveMissions.h"
#include "game/missions/MissionLifeCycle.h"
#include "game/player/Cargo.h"
#include "game/player/OutfitEffects.h"
#include "game/player/ShipState.h"
#include "game/player/SoundPlay.h"
#include "game/player/SpriteSizes.h"
#include "game/player/StatusBar.h"
#include "game/player/Util.h"
#include "game/screens/StatusMessage.h"
#include "game/ships/Geometry.h"

#include "platform/Forbidden.h"

namespace {

constexpr float kFreeBelow = -1.0f;
constexpr int16_t kSpinAngles = 36;
constexpr int16_t kTonsPerBox = 5;
constexpr int kMostBoxesPerShip = 12;

constexpr int16_t kMissionFailedText = 284;
constexpr int16_t kDumpedWithMissionText = 289;
constexpr int16_t kDumpedText = 290;
constexpr int16_t kMessageFrames = 240;
constexpr uint16_t kMissionQuietFailure = 0x0400;
// Sound 154 of the effect sounds, which begin at 150.
constexpr int kDumpSound = 4;
constexpr uint16_t kDumpSoundPriority = 1;

CargoBox* FreeBox()
{
    if (CargoBoxes == nullptr) return nullptr;
    CargoBox* end = CargoBoxes + kCargoBoxCount;
    CargoBox* box = std::find_if(CargoBoxes, end, [](const CargoBox& b) { return b.life < kFreeBelow; });
    return box == end ? nullptr : box;
}

// One in four turns each way, half stay still.
int16_t RandomSpin()
{
    switch (RandomInt(4)) {
        case 0: return -1;
        case 3: return 1;
        default: return 0;
    }
}

FloatPoint VelocityOf(const CargoBox& box) { return {box.dx, box.dy}; }

void SetVelocity(CargoBox& box, FloatPoint v)
{
    box.dx = v.x;
    box.dy = v.y;
}

int16_t WrapDegrees(int angle) { return static_cast<int16_t>(((angle % 360) + 360) % 360); }

// What goes out of the hold, in tons: the freight (commodities and special
// cargo), which the hired freighters share, and the total with mission cargo
// (when asked), which the player throws. A mission whose cargo goes fails;
// one without its quiet flag says so on the message line while in flight.
struct Emptied {
    int32_t freight;
    int32_t total;
    bool missionMessage;
};

Emptied EmptyHold(bool withMissionCargo)
{
    Emptied out{0, 0, false};
    for (int16_t amount : Ships[0].cargo) out.freight += amount;
    for (int j = 0; j < kJunkCount; ++j) {
        JunkType& good = JunkTypes[j];
        if (good.held <= 0) continue;
        out.freight += good.held;
        good.held = 0;
    }
    out.total = out.freight;
    if (!withMissionCargo) return out;
    for (int16_t m = 0; m < kActiveMissionCount; ++m) {
        // The cargo-aboard byte alone: the second cargo byte is one no mission
        // sets, and asking for it too would let mission cargo go overboard
        // without failing its mission.
        if (!MissionCargoHeld(m, false)) continue;
        ActiveMission& mission = ActiveMissions[m];
        out.total += mission.get(Mission::cargoQuantity);
        mission.set(Mission::cargoAboard, 0);
        const auto flags = mission.get(Mission::flags);
        if ((flags & kMissionQuietFailure) == 0 && !PlayerLanded) {
            ShowGameText(kMissionFailedText, kMessageFrames);
            out.missionMessage = true;
        }
        QuickFailMission(m);
        if (out.total == 0) out.total = 1;
    }
    return out;
}

void ThrowBoxes(int16_t slot, double tons)
{
    if (tons <= 0.0) return;
    if (!PlayerLanded) {
        // Capped before the conversion: a freighter's share can exceed the
        // hold when the player's own space is negative.
        const int n = std::max(static_cast<int>(std::min(tons / kTonsPerBox, double{kMostBoxesPerShip})), 1);
        for (int i = 0; i < n; ++i) JettisonBox(slot);
    }
    CargoPanelDirty = true;
}

}  // namespace

void DropCargoBox(float x, float y, int16_t commodity, int16_t kind)
{
    CargoBox* box = FreeBox();
    if (box == nullptr) return;
    box->x = x;
    box->y = y;
    box->life = static_cast<float>(RandomInt(200) + 300);
    box->systemIndex = GetCurrentSystem();
    box->spinAngle = static_cast<float>(RandomInt(kSpinAngles));
    box->collectable = 1;
    box->commodity = commodity;
    box->kind = kind;
    box->spin = RandomSpin();
    const auto distance = static_cast<float>((RandomInt(81) + 60) * 0.2 * 0.01);
    FloatPoint v{0.0f, 0.0f};
    MoveByAngle(RandomInt(360), distance, &v);
    SetVelocity(*box, v);
}

void JettisonBox(int16_t slot)
{
    if (slot < 0 || slot >= kShipSlots) return;
    CargoBox* box = FreeBox();
    if (box == nullptr) return;
    const ShipObject& ship = Ships[slot];
    box->x = ship.x;
    box->y = ship.y;
    box->dx = ship.vx;
    box->dy = ship.vy;
    box->life = static_cast<float>(RandomInt(90) + 180);
    box->systemIndex = ship.systemIndex;
    box->spinAngle = static_cast<float>(RandomInt(kSpinAngles));
    box->collectable = 0;
    box->commodity = 0;
    box->kind = 0;
    box->spin = RandomSpin();

    const int back = static_cast<int>(ship.heading) + 180;
    FloatPoint at{box->x, box->y};
    MoveByAngle(WrapDegrees(back), static_cast<float>(GetSpriteWidth(ship.baseSprite) / 2), &at);
    box->x = at.x;
    box->y = at.y;

    const auto distance = static_cast<float>((RandomInt(40) + 30) / 100.0);
    const int16_t left = RandomInt(15);
    const int16_t right = RandomInt(30);
    FloatPoint v = VelocityOf(*box);
    MoveByAngle(WrapDegrees(back + right - left), distance, &v);
    SetVelocity(*box, v);
}

void JettisonCargo(bool withMissionCargo)
{
    const Emptied hold = EmptyHold(withMissionCargo);
    const int16_t fleetSpace = GetFleetCargoSpace();
    ThrowBoxes(0, hold.total);
    for (int16_t slot = 1; slot < kShipSlots; ++slot) {
        const ShipObject& ship = Ships[slot];
        // With no room in the fleet there is no share to work out.
        if (!IsHiredFreighter(ship) || fleetSpace == 0) continue;
        const double share = static_cast<double>(ShipClasses[ship.shipClass].cargoSpace) / fleetSpace;
        ThrowBoxes(slot, hold.freight * share);
    }
    std::fill(std::begin(Ships[0].cargo), std::end(Ships[0].cargo), int16_t{0});
    if (hold.total > 0 && !PlayerLanded) {
        PlayGameSound(EffectSounds[kDumpSound], kDumpSoundPriority, EffectsVolume, EffectsVolume);
        if (!hold.missionMessage) ShowGameText(withMissionCargo ? kDumpedWithMissionText : kDumpedText, kMessageFrames);
    }
    UpdatePlayerAttributes();
}
