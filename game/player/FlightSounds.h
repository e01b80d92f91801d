// The sounds of the player's flight commands, by their `snd ` ID, at the
// effects volume. Game thread only.
#pragma once

#include <cstdint>

constexpr int16_t kJumpOutSound = 130;
constexpr int16_t kClickSound = 150;
constexpr int16_t kCancelSound = 151;
constexpr int16_t kSelectSound = 152;
constexpr int16_t kRefusalSound = 153;
constexpr int16_t kNoticeSound = 154;
constexpr int16_t kAttackAlarmSound = 370;
constexpr int16_t kBreakUpAlarmSound = 371;
constexpr int16_t kBoardingSound = 390;

// Plays the sound; an ID the game has not loaded plays nothing.
void PlayFlightSound(int16_t id, uint16_t priority);
bool FlightSoundPlaying(int16_t id);
