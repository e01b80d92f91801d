// The bar's news: a headline and one item, chosen from the running
// disasters, the running events' news lists and the fallback lists.
// Game thread only.
#pragma once

#include <cstdint>

constexpr int16_t kNewsDialog = 1014;

struct NewsTextPair {
    uint8_t headline[256];  // length-prefixed
    uint8_t item[256];
};
extern NewsTextPair NewsTexts;

// Chooses both texts for the stellar landed on (the player's navigation
// target).
void PrepareNewsTexts();
// Shows the texts over the government's news picture until dismissed.
void ShowNews();
