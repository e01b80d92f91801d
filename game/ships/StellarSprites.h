// The stellars of the flight view: 16 sprites in the stellar layer bound to
// the stellars of the player's current system, and the stellar graphics they
// share, loaded while a stellar of that system uses them.
// Game thread only.
#pragma once

#include <cstdint>

struct Sprite;

// The second flags of a stellar that drive its look.
constexpr uint16_t kStellarBlinks = 0x0001;  // frame 0 between every other frame
constexpr uint16_t kStellarRandomFrames = 0x0002;
constexpr uint16_t kStellarDominatedAtOnce = 0x0020;
constexpr uint16_t kStellarAnimatesDestroyed = 0x0080;  // instead of only while intact
constexpr uint16_t kStellarOpens = 0x1000;

// Brings the world's stellars and systems up to date and binds the stellar
// sprites to the current system: the plotted route cut at the first system
// with no active equivalent, explored levels taken from base systems, the
// map's shown systems, each stellar's active and dominated bytes, the
// graphics no stellar of the system uses released, then at most 16 stellars
// bound in index order. A sprite left without data takes graphic 0 with a
// warning in the debug log. Runs whenever the world changes.
void UpdateStellarStates();

// The graphic the stellar shows now (its alternate type while destroyed);
// -1 when that type lies outside the graphics table.
int16_t StellarGraphicType(int16_t stellar);

// The screen place of a stellar sprite: the stellar's offset from the
// player's ship around the view's centre, less half the frame.
void PlaceStellarSprite(int16_t stellar, Sprite* sprite);
