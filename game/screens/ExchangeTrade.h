// Buying and selling at the commodity exchange, by the ton, at the selected
// row's price. Game thread only.
#pragma once

// Without asking: as many tons as the cash pays for, at most 10 and at most
// the free hold; asking offers as many as the cash and the hold allow. True
// when the hold, the cash or the screen needs drawing again.
bool BuyAtExchange(bool askQuantity);
// Without asking: 10 tons, or all that is held when less.
bool SellAtExchange(bool askQuantity);

// What the Buy and Sell buttons show: the selected row can be bought (free
// hold and cash for a ton) or sold (a ton held).
bool CanBuyAtExchange();
bool CanSellAtExchange();
