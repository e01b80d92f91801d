// The six master sprites of every ship class, read from its shän record: a
// sprite that an earlier class already loaded for the same kind is cloned
// from that class, else it comes from a run-length resource or, failing
// that, from a picture sheet and its mask. The record's animation, blink,
// mount and spin fields go to the class as well.
//
// Game thread only.
#pragma once

#include <cstdint>

#include "game/data/RecordTables.h"
#include "game/data/SpriteTables.h"

// Row c holds the sprite IDs class c loaded, one column per ShipSpriteKind;
// -1 none.
extern int16_t SharedShipSprites[kShipClassCount][kShipSpriteKinds];

// The first class below classCount whose row names spriteId for that kind,
// or -1.
int16_t FindSharedShipSprite(int16_t spriteId, int16_t classCount, int kind);

// Loads class c's masters and fields from shän 128 + c. The sum of the loaded
// masters' frame counts; 0 when the record does not exist.
int32_t LoadShipClassSprites(int16_t c);

// Every class in turn, with the target and shipyard pictures each class
// shows (its sprite source class's when it has none of its own).
void LoadShipSprites();
