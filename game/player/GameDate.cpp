/*
 * Takes the game's date from the local clock; 2001 becomes 2251, with month and day kept.
 */
#include "game/player/GameDate.h"

#include "toolbox/EventServices.h"
#include "platform/Forbidden.h"

GameDate CurrentGameDate;

void ResetGameDate()
{
    DateTimeRec today;
    GetTime(&today);
    CurrentGameDate = GameDate{static_cast<int16_t>(today.year + 250), today.month, today.day};
}
