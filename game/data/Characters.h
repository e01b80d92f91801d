// Starting characters (chär): what a new pilot begins with. A character is
// looked up by its resource name, the name the player sees. A name no chär
// carries gives the defaults below; nothing here ever fails or logs a
// warning. Game thread only.
//
// The default is found by position over all files, shadowed copies included,
// while the other calls find the newest copy by name: a plug-in that replaces
// a base character but clears its default flag still has the base copy
// picked as the default, with the plug-in's values then applied.
#pragma once

#include <cstdint>

#include "game/data/DateRecord.h"

constexpr int kIntroPictures = 4;
constexpr int16_t kDefaultIntroText = 32765;    // dësc
constexpr int16_t kDefaultIntroPicture = 8200;  // PICT
constexpr int16_t kDefaultIntroSeconds = 10;
constexpr int16_t kMaxIntroSeconds = 300;

// The start date the last applied character gave; the new-pilot path copies
// it into CurrentGameDate.
extern GameDate StartingDate;

// Writes the name of the first chär by position whose flags have bit 0 as a
// length-prefixed string (a buffer of 256 bytes); empty when none has.
void FindDefaultStartingCharacter(uint8_t* name);

// The character's ship class index; 0 for a missing character or a class ID
// outside the class table.
int16_t GetCharacterShipClass(const uint8_t* name);

// The introduction: a text ID, and per picture a PICT ID (-1 none) and its
// seconds on screen (0..300). A missing character gives dësc 32765 and one
// picture, PICT 8200 for 10 seconds.
void GetCharacterIntro(const uint8_t* name, int16_t* textId, int16_t pictureIds[kIntroPictures],
                       int16_t seconds[kIntroPictures]);

// setValues on: the player's money, ship class, kill score, start system,
// legal records through the character's standings, start date and the date
// texts. setValues off: logs and runs the character's start expression. A
// missing character sets the defaults either way (10000 credits, class 0,
// system 0, no kills, 1/1/2250, no date texts) and runs nothing.
void ApplyStartingCharacter(const uint8_t* name, bool setValues);
