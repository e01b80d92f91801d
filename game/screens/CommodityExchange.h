// The commodity exchange of a stellar with a market.
#pragma once

// Opens, runs and closes the exchange.
void DoCommodityExchange();
