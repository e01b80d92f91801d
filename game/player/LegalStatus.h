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
