// A ship's AI type: which of the AI's handlers flies it. A ship class, a dude
// or a person gives it at creation (a dude's or a person's type below 1 is
// none of its own); the game changes it as ships are launched, hired,
// captured or left behind.
#pragma once

#include <cstdint>

enum AIType : int16_t {
    kAINone = -1,        // no handler: the player's ship, an ejected hull, a fighter taken back aboard
    kAITrader = 1,       // carries cargo and runs from a fight
    kAIBraveTrader = 2,  // carries cargo and fights back
    kAIWarship = 3,      // fights its government's enemies (a pirate's plunders); one of no speed guards a stellar
    kAIInterceptor = 4,  // patrols and inspects ships; reinforcements and convoys fly as these
    kAIFighter = 5,      // launched from a carrier's bay (or a captured fighter): flies with its leader
    kAIEscort = 6,       // escorts a leader: a fleet's escorts, the player's hired and captured ships
};

// The types up to the brave trader are traders: they carry cargo, and hails,
// bribes and the escorts' rules take them for traders; the types above fight.
constexpr bool IsTraderAIType(int16_t aiType) { return aiType <= kAIBraveTrader; }
