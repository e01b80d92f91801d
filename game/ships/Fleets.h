// Fleets: a lead ship with up to four groups of escorts, arriving together by
// hyperspace or out of a gate, and the quote a fleet may announce itself
// with. Game thread only.
#pragma once

#include <cstdint>

// Whether a system code of the data names the system: -1 any; 0..127 the
// system's index; 128..9999 its ID; 10000.. its government; 15000.. a
// government allied with its own; 20000.. any government but one; 25000.. a
// government hostile to its own. The government codes need the system to
// have a government.
bool SystemCodeMatches(int16_t code, int16_t systemIndex);

// Creates the fleet in the system: its lead ship (with aiType, or the lead
// class's own for -1) and its escorts in formation, and with showQuote one
// of the fleet's quotes on the message line. The lead's slot, or -1 when the
// fleet may not appear or no slot was free.
int16_t CreateFleet(int16_t systemIndex, int16_t fleet, int16_t aiType, bool showQuote);

// One draw of the 256 fleets: the fleet drawn appears when it may appear in
// the system. Nothing is drawn when none of them may.
void CreateRandomFleet(int16_t systemIndex, bool showQuote);

// Every '#' of the length-prefixed text becomes a digit: the first of a run
// 1..9, each following one 0..9, so a run reads as a number without a
// leading zero.
void ExpandQuoteDigits(uint8_t* text);
