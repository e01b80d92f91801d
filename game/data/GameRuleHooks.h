// The game's rules that the player's set-up and the starting characters
// apply, owned by the ships, the player's rules and the missions and
// installed by the flow at start-up. Until then a ship's maxima are 0, no
// mission runs, governments are neither allied nor enemies, every legal
// record starts at 0, no system has a base and the rest does nothing.
// Game thread only.
#pragma once

#include <cstdint>

struct GameRuleHooks {
    // The player's cached attributes dropped, the ship's maxima, and the
    // attributes worked out again from the ship and its outfits.
    void (*resetShipCaches)();
    float (*maxShield)(int16_t slot);
    float (*maxArmor)(int16_t slot);
    int32_t (*maxFuel)(int16_t slot);
    void (*updatePlayerAttributes)();
    // The running missions, their offers and the control-bit expressions.
    bool (*isMissionRunning)(int16_t slot);
    void (*abortMission)(int16_t slot, bool runAbortExpression);
    void (*rollMissionOffers)();
    void (*setControlBits)(const char* expression);
    // Governments and systems.
    int16_t (*initialLegalRecord)(int16_t systemIndex);
    bool (*govtsAllied)(int16_t a, int16_t b);
    bool (*govtsEnemies)(int16_t a, int16_t b);
    int16_t (*baseSystem)(int16_t systemIndex);
};

// Every member must be set; null restores the defaults.
void SetGameRuleHooks(const GameRuleHooks* hooks);
const GameRuleHooks& GetGameRuleHooks();
