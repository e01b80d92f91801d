// The values the text tokens of a mission text print, resolved before any
// token is replaced. Game thread only.
#pragma once

#include <cstdint>

// A value is a zero-terminated text of at most 62 characters.
constexpr int kTokenValueSize = 63;
using TokenValue = char[kTokenValueSize];

struct MissionTextValues {
    // The mission's: "[Error]" unless the offer or the running mission gives them.
    TokenValue destStellar;
    TokenValue destSystem;
    TokenValue returnStellar;
    TokenValue returnSystem;
    TokenValue cargo;
    TokenValue quantity;
    TokenValue specialShip;
    TokenValue deadline;
    TokenValue pay;
    // No mission decides these.
    TokenValue pilotName;
    TokenValue nickname;
    TokenValue shipName;
    TokenValue shipClass;
    TokenValue otherShip;
    TokenValue rankTitle;
    TokenValue shortRankTitle;
    TokenValue rankName;
    TokenValue govtRankTitle;
    TokenValue govtShortRankTitle;
};

// Every value resolved: for the offer of definition index (fromOffer), for the
// running mission in slot index, or (index -1, a free slot, an index outside
// the tables) only those no mission decides.
void ResolveMissionTextValues(bool fromOffer, int16_t index, MissionTextValues& values);
