// Timed events (crons) and the contribute/require bits that crons, missions,
// shipyards and outfitters share. Game thread only.
#pragma once

#include <cstdint>

struct Cron;

// Once a day: each defined cron with a duration of 0 or more may start, counts
// down its holdoffs, runs and ends.
void DailyCronPass();
// Run the cron's start or end expression: once, or (flags 1 and 2) again and
// again while its requirements and enable test hold, at most 10000 times.
void ActivateCron(int16_t cron);
void EndCron(int16_t cron);
// Each date field is compared on its own: the year is not combined with the
// month and the day.
bool CronInDateWindow(const Cron& cron);

// The OR of the bits of the player's class, held ranks, running crons and
// owned outfits.
void GetContributeBits(uint32_t* bits0, uint32_t* bits1);
// Every required bit is contributed.
bool RequirementsMet(uint32_t require0, uint32_t require1);
