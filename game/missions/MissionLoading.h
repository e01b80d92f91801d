// Reading the mission definitions at start-up, and the switches the load
// keeps. Game thread only.
#pragma once

#include <cstdint>

// Loads and checks every mission definition, logging and repairing what is
// wrong; resets the mission engine's offer state.
void ValidateMissionData();

// Debug switch 15 as it stood at load: every offer chance passes.
extern bool OfferChancesAlwaysPass;
