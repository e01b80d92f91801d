// Landing: asking a stellar for clearance, the approach that follows, the
// touchdown and the take-off after the spaceport. Hypergates and wormholes
// are asked and touched down on the same way and then send the ship on.
// Everything runs inside the player's handler. Game thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct Stellar;

// Stellar flags of landing: a station rather than a planet; landing needs no
// clearance (and the spaceport no refuelling).
constexpr uint32_t kStationStellar = 0x10;
constexpr uint32_t kNoClearanceStellar = 0x20;
// A granted clearance is greeted this near the stellar, on both axes.
constexpr double kGreetingReach = 250.0;
// The most characters of a stellar's and of the ship's name in the texts.
constexpr size_t kStellarNameChars = 31;
constexpr size_t kShipNameChars = 64;

// The land key acted: asks the player's navigation target for clearance, or
// lands there when the clearance is in use and the ship is over it, slow and
// free to act.
void RequestLanding();
// Every frame while a clearance is in use and the land key is up: the count
// towards the greeting and the clearance's end.
void ApproachUpdate();

// Whether the stellar lets the player land now: its legal minimum, its
// domination, a running clearance, the government's required bits (only with
// withRequirements), a running mission bound there, the government's landing
// privilege.
bool LandingAllowed(int16_t stellar, bool withRequirements);

// The touchdown on the stellar the clearance was granted for: the fee, the
// spaceport or the travel, then the flight made afresh around the player.
void TouchDown(int16_t stellar);
// The landed sequence at the navigation target: the spaceport, then the
// take-off (repair, a day, exploration, the pilot saved, the departure text).
void LandOnStellar();

// The one of the four texts that fits the stellar: a hypergate's, a
// wormhole's (-1: a wormhole reads as a station or planet), a station's or a
// planet's.
int16_t LandingTextFor(const Stellar& st, int16_t hypergate, int16_t wormhole, int16_t station, int16_t planet);
// Up to max characters of a length-prefixed name.
std::string LandingName(const uint8_t* name, size_t max);
