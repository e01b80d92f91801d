// What the game asks about systems, their chains of equivalent variants and
// their stellars. Indexes outside the tables read as none. Game thread only.
#pragma once

#include <cstdint>

struct Stellar;

// The chain's first system, or the system itself; -1 gives -1.
int16_t GetBaseSystem(int16_t systemIndex);
// The active system of the system's chain, or -1.
int16_t GetActiveEquivalentSystem(int16_t systemIndex);
// The first active system listing the stellar, else the first listing it at
// all, else -1.
int16_t FindSystemOfStellar(int16_t stellar);
// The stellar's own system index; -1 for a stellar outside the table.
int16_t StellarSystemIndex(int16_t stellar);
// The first stellar the system lists, -1 none.
int16_t FirstStellarOfSystem(int16_t systemIndex);
// Whether one of the system's first four stellar slots holds a real stellar.
bool SystemHasPlanet(int16_t systemIndex);
// Whether a landable stellar of the system trades the commodity (0..5), or
// offers the service (0 exchange, 1 outfitter, 2 shipyard).
bool SystemTradesCommodity(int16_t systemIndex, int16_t commodity);
bool SystemHasService(int16_t systemIndex, int16_t service);
// Landing is allowed now (a stellar that exists only while destroyed is
// visible exactly then); landable also excludes gates and wormholes.
// A hypergate or a wormhole (second flags): a stellar one travels through,
// not lands on.
constexpr uint16_t kHypergateStellar = 0x1000;
constexpr uint16_t kWormholeStellar = 0x2000;
bool IsGateOrWormhole(const Stellar& st);
bool StellarIsVisible(int16_t stellar);
bool StellarIsLandable(int16_t stellar);
// Whether the stellar stays put in every variant of its system and, with
// another stellar (-1 none), lies apart from it and its neighbours.
bool IsNontransientStellar(int16_t stellar, int16_t other);
// Same stellar, or same position and name.
bool StellarsShareName(int16_t a, int16_t b);
// A gate or wormhole the ship may head for, or -1.
int16_t PickRandomGate(int16_t slot);
// How many of the stellar's gate links name a stellar index.
int16_t CountGateDestinations(int16_t stellar);

// Walks of a chain stop after this many steps, so that a loop in bad data
// cannot hang the game.
constexpr int kChainStepLimit = 2048;
