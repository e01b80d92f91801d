// The introduction a new pilot's starting character gives, kept from
// creating the pilot until entering the game shows it. Game thread only.
#pragma once

#include <cstdint>

#include "game/data/Characters.h"

struct PilotIntro {
    int16_t textId;  // -1 none
    int16_t pictureIds[kIntroPictures];
    int16_t seconds[kIntroPictures];
};

extern PilotIntro NewPilotIntro;
