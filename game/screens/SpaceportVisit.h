// What one visit to the spaceport holds: its pictures, the stellar's text and
// sound, and the dialog's item numbers. Loaded on landing, freed on leaving.
// Game thread only.
#pragma once

#include <cstdint>

#include "game/screens/ButtonBars.h"
#include "toolbox/Pictures.h"
#include "toolbox/Ports.h"

struct SoundSample;

constexpr int16_t kSpaceportDialogID = 1000;
constexpr int16_t kSpaceportFramePicture = 8500;
constexpr int16_t kFirstLandscapePicture = 10000;
constexpr int kSpaceportDescriptionSize = 8192;

// Dialog items; several double as the action their key or button stands for.
constexpr int16_t kPlayerInfoItem = 2;
constexpr int16_t kStarMapItem = 3;  // also the stellar's name
constexpr int16_t kRefuelItem = 4;
constexpr int16_t kLandscapeItem = 5;  // a press plays the stellar's sound
constexpr int16_t kDescriptionItem = 6;
constexpr int16_t kExchangeItem = 7;
constexpr int16_t kOutfitterItem = 8;
constexpr int16_t kShipyardItem = 9;
constexpr int16_t kMissionComputerItem = 10;
constexpr int16_t kBarItem = 11;
constexpr int16_t kLeaveItem = 12;
constexpr int16_t kMissionInfoItem = 14;

// Stellar flags the spaceport reads.
constexpr uint32_t kExchangeStellar = 0x2;
constexpr uint32_t kOutfitterStellar = 0x4;
constexpr uint32_t kShipyardStellar = 0x8;
constexpr uint32_t kNoRefuelStellar = 0x20;  // no fuel and no mission computer
constexpr uint32_t kBarStellar = 0x40;
constexpr uint16_t kLoopingSoundStellar = 0x10;  // in flags2

extern DecodedImage* SpaceportFrame;
// Its port is null when the stellar has no landscape.
extern OffscreenBuffer LandscapeBuffer;
extern char SpaceportDescription[kSpaceportDescriptionSize];
// Null when the stellar has none or the spaceport sound is switched off.
extern SoundSample* StellarSound;
// When the stellar sound plays next (when it does not loop); 0 plays it at
// the next filter call.
extern uint32_t NextStellarSoundTick;

// The landed stellar's flags, 0 when none is landed on.
uint32_t SpaceportFlags();
void UpdateMissionComputerAllowed();
// The stellar sound's turn at one filter call.
void RunStellarSound();
// The next non-looping play 8 to 16 seconds from now.
void RearmStellarSound();
// Which of the spaceport's buttons work now.
ButtonBarState SpaceportBarState();
// The frame picture and the landscape freed.
void ReleaseSpaceportPictures();
