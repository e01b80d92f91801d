// Texts of the records kept in tables of their own, one entry per record,
// each a length-prefixed string cut to fit its entry. The outfitter and
// shipyard labels may hold one line break.
#pragma once

#include <cstdint>

#include "game/data/RecordTables.h"

constexpr int kLabelSize = 64;       // at most 63 characters
constexpr int kShortLabelSize = 32;  // at most 31 characters
constexpr int kLongLabelSize = 128;  // at most 127 characters

extern uint8_t OutfitLabels[kOutfitCount][kLabelSize];
extern uint8_t OutfitSingularNames[kOutfitCount][kLabelSize];
extern uint8_t OutfitPluralNames[kOutfitCount][kLabelSize];
extern uint8_t WeaponNames[kWeaponCount][kLabelSize];
extern uint8_t ShipyardLabels[kShipClassCount][kLabelSize];
extern uint8_t ShipHailNames[kShipClassCount][kShortLabelSize];
extern uint8_t ShipLongNames[kShipClassCount][kLongLabelSize];
extern uint8_t ShipMovieNames[kShipClassCount][kShortLabelSize];
