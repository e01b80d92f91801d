// The commodity exchange of a stellar with a market: eight rows of goods with
// their price levels and prices here, buying and selling by the ton, a running
// disaster's report and a summary of the hold. Game thread only.
#pragma once

#include <cstdint>
#include <string>

#include "game/screens/ButtonBars.h"
#include "toolbox/Dialogs.h"

constexpr int16_t kExchangeDialogID = 1001;
constexpr int16_t kExchangePicture = 8510;

enum : int16_t {
    kExchangeDoneItem = 1,
    kExchangeMapItem = 2,
    kExchangeHeaderItem = 3,
    kExchangeFirstRowItem = 4,  // rows 0..7 are items 4..11
    kExchangeHoldItem = 12,
    kExchangeBuyItem = 13,
    kExchangeSellItem = 14,
    kExchangeReportItem = 15,  // also reported when a mission offer is due
    kExchangePlayerInfoItem = 16,
    kExchangeMissionsItem = 17,
};

// The open exchange dialog, null when closed.
extern DialogPtr ExchangeDialog;

// Opens, runs and closes the exchange. Called by the spaceport.
void DoCommodityExchange();

bool ExchangeFilter(DialogRecord* dialog, EventRecord* event, int16_t* itemHit);
// The selection one priced row up or down, wrapping round; nothing when no
// row has a price.
void MoveExchangeSelection(bool up);
void DrawCommodityExchange();

// Shared by the exchange's files: which buttons are enabled, and the
// exchange's picture, held while the screen is open.
ButtonBarState ExchangeBarState();
void LoadExchangePicture();
void ReleaseExchangePicture();
// The hold summary (free tons, and mission cargo and other special goods
// aboard) and the report of the first disaster running here (empty when
// none), with lines parted by returns.
std::string ExchangeHoldSummary();
std::string ExchangeDisasterReport();
