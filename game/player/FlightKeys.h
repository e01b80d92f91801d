// The flight keys by the slot of their binding, and the modifier keys, as the
// player's handler reads them. Game thread only.
#pragma once

#include <cstdint>

enum FlightKeySlot : int16_t {
    kThrustKey = 0,
    kReverseKey = 1,
    kTurnRightKey = 2,
    kTurnLeftKey = 3,
    kAfterburnerKey = 4,
    kFaceTargetKey = 5,
    kJumpKey = 8,
    kHailKey = 10,
    kLandKey = 11,
    kBoardKey = 25,
    kJettisonKey = 26,
    kCloakKey = 29,
    kStarMapKey = 30,
    kPlayerInfoKey = 31,
    kMissionInfoKey = 32,
    kFrameRateKey = 33,
};

// The binding in the slot is down (IsGameKeyDown: up while input is blocked).
bool FlightKeyDown(int16_t slot);
// Either key of the pair: Shift 42 or 54, Ctrl 29 or 107, Alt 56 or 111.
bool ShiftHeld();
bool ControlHeld();
bool AltHeld();
