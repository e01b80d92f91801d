// Hailing a ship (DLOG 1007): the parts of DoHailShip that its draw routine,
// filter and tests reach. Game thread only.
#pragma once

#include <cstdint>

#include "toolbox/Dialogs.h"

constexpr int16_t kHailShipDialog = 1007;
constexpr int16_t kHailCloseItem = 1;
constexpr int16_t kHailRequestItem = 2;
constexpr int16_t kHailGreetItem = 3;
constexpr int16_t kHailTextItem = 10;
constexpr int16_t kHailPictureItem = 11;
constexpr int16_t kHailHeaderItem = 12;
constexpr int16_t kDominationPersonSlot = 1022;

// What the hailed ship's government, the player's ranks and the ship's
// mission allow, worked out when the hail opens.
struct ShipHailFlags {
    bool talksNever;
    bool refusesRequests;
    bool noAssistance;
    bool freeDefence;
    bool freeService;
    bool missionKind1;  // a special ship of a running mission of kind 1
};
extern ShipHailFlags HailFlags;
extern DialogRecord* HailShipDialog;

// Steps of the hail before its dialog: the flags, the variant, the price
// mood and the bribe, the picture and names, the chatter and the opening
// text. The hailed ship is HailState.hailedShip.
void PrepareShipHail(int16_t slot);
// Rank privileges of the player towards the ship's government.
void ApplyRankPrivileges(int16_t government);

// How the hailed ship answers a request: what it says and what follows.
enum class RequestKind : uint8_t {
    Say,             // only the message (none: -1)
    Dismiss,         // the escort leaves the player's service on closing
    FreeDefence,     // it turns on the player's attackers and calls help
    DefendAtRandom,  // it attacks one of the aggressors
    OfferBribe,      // a hostile ship asked to call off its attack
    OfferDefence,    // paid help against the player's attackers
    OfferService,    // paid fuel or repair
    FreeService,     // fuel or repair without asking
};
struct RequestPlan {
    RequestKind kind;
    int16_t message;  // the message said (Say, Dismiss...) or the middle offer message
};
// The request's decision, first match wins; nothing drawn or paid.
RequestPlan PlanShipRequest(int16_t slot);
// The request answered: the plan carried out with its payment.
void AnswerShipRequest(int16_t slot);
// The greeting answered.
void AnswerGreeting(int16_t slot);
// Prepares HailState.chatterText for the greeting.
void ChooseHailChatter(int16_t slot);

void DrawHailShip();
bool HailShipFilter(DialogRecord* dialog, EventRecord* event, int16_t* itemHit);
