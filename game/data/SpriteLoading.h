// The master sprites: sheets described by spïn records (a run-length
// resource when one exists, else a picture and its mask), bracket, smoke and
// indicator sprites from colour icons, and the target pictures, radar
// patterns and map icons loaded with them. Every failure is logged and
// reported with the resource alert; loading goes on and the entry stays null.
//
// Game thread only.
#pragma once

#include <cstdint>

struct Sprite;

// The six words of a spïn record.
struct SpinInfo {
    int16_t spriteId;
    int16_t maskId;
    int16_t frameWidth;
    int16_t frameHeight;
    int16_t tilesAcross;
    int16_t tilesDown;
};

// Reads spïn id into info (null allowed); false when the record does not
// exist. The resource is released.
bool GetSpinInfo(int16_t id, SpinInfo* info);

// A sprite cut from a sheet becomes a run-length sprite: its frames must
// cover the sheet exactly (-1 and a log line otherwise), then they are
// compiled (that code on failure) and the sheets and the frames' ports are
// dropped, so the sprite draws from its stream only.
int16_t CheckAndCompileSprite(Sprite* sprite);

// Locks the frames of a sprite cut from a sheet and compiles it. One that
// fails is disposed (*sprite becomes null): its frames are still pictures,
// which no blitter of the flight draws. The code of CheckAndCompileSprite.
int16_t CompileSheetSprite(Sprite** sprite);

// Fills the master tables of SpriteTables.h, group by group.
void LoadSprites();

// StellarGraphics[type] from spïn 1000 + type; nothing for a type outside the
// table, one already loaded or a missing record.
void LoadStellarSprite(int16_t type);
