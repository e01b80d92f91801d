// The player's standing: the combat rating's kill count and the legal record
// in each system (PlayerLegalRecord). Game thread only.
#pragma once

#include <cstdint>

// The player's kills; kept in the pilot file.
extern int32_t KillScore;

// The standing a system's government grants at the start: its initial record,
// 0 for a system without one.
int16_t InitialLegalRecord(int16_t systemIndex);

// Raises every system's legal record to its initial standing (never lowers
// one), first zeroing the kill score when resetKills is on; then each
// stellar's dominated flag follows its second-flags bit 0x20.
void InitLegalStatus(bool resetKills);

// Each stellar's dominated flag from its second-flags bit 0x20.
void RefreshDominatedFlags();

// The level of the player's standing in the system: 0 for a government
// hostile to all, 1 clean, 2..9 wanted (deeper by powers of 4 of the
// government's tolerance), 10..15 good standing, 16 and 17 when the player
// dominates some or all of the system's first landable stellars.
int16_t LegalStatusLevel(int16_t systemIndex);
// The level 0..10 of the combat rating for a kill score.
int16_t CombatRatingLevel(int32_t killScore);

// The legal-status name of the system and the combat-rating name, as
// length-prefixed texts (256 bytes) or drawn at the pen.
void GetLegalStatusText(int16_t systemIndex, uint8_t* text);
void GetCombatRatingText(uint8_t* text);
void DrawLegalStatus(int16_t systemIndex);
void DrawCombatRating();
