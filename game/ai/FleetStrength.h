// Side strengths asked many times over one decision. Each strength asks, for
// every ally, whether it attacks an enemy of the ship, and each such answer
// walks the whole table: the relations read once serve them all. Valid while
// no ship's goal, target, leader or government changes. Game thread only.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "game/data/RecordTables.h"

class SideStrengths {
public:
    SideStrengths();
    // AIFleetStrength, each slot's worked out once.
    int16_t Of(int16_t slot);
    // The table changed: everything is read again.
    void Forget();
    // AIIsAttackingEnemyOf from the relations read so far.
    bool IsAttackingEnemyOf(int16_t slot, int16_t other);

private:
    using SlotSet = uint64_t;
    SlotSet VictimsOf(int16_t attacker);
    SlotSet EnemiesOf(int16_t slot);
    SlotSet HostileToPlayer();
    bool IsHostileToPlayer(int16_t slot);
    void ReadShips();
    // The ships whose government is allied with the given one.
    SlotSet AlliesOf(int16_t government);

    std::array<int16_t, kShipSlots> strength_{};
    // Each ship's class strength times its shield fraction, and the ships
    // that count (in play and not destroyed).
    std::array<double, kShipSlots> weight_{};
    SlotSet alive_ = 0;
    bool shipsRead_ = false;
    std::vector<std::pair<int16_t, SlotSet>> allies_;
    std::array<SlotSet, kShipSlots> victims_{};
    std::array<SlotSet, kShipSlots> enemies_{};
    SlotSet victimsKnown_ = 0;
    SlotSet enemiesKnown_ = 0;
    SlotSet hostile_ = 0;
    SlotSet hostileKnown_ = 0;
};
