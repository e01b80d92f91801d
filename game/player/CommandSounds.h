// The flight commands' answers: snd 150 click, 151 cancel, 152 selection,
// 153 refusal, 154 notice, at the effects volume. Game thread only.
#pragma once

#include <cstdint>

constexpr int16_t kClickSound = 150;
constexpr int16_t kSelectSound = 152;
constexpr int16_t kRefuseSound = 153;

// Priority 1, as every command's sound unless its rule names another; an id
// outside 150..154 plays nothing.
void PlayCommandSound(int16_t id);
