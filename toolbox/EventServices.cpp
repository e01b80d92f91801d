/*
 * Gives the game its mouse, key queue, waiting and date calls by passing them to the platform
 * layer and reshaping the results. GetTime takes a count of local seconds from the platform and
 * hands it to SecondsToDate, which splits it into whole days and a second of the day;
 * CivilFromDays turns the days into a calendar date. No state is kept here between calls.
 */
#include "toolbox/EventServices.h"

#include "platform/Events.h"
#include "platform/PlatformCore.h"
#include "platform/Ticks.h"

#include "platform/Forbidden.h"

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Days since 1 January 1970 to a Gregorian year, month (1-12) and day.
void CivilFromDays(int64_t days, int64_t* year, int64_t* month, int64_t* day)
{
    // Years are counted from March, so a leap day falls at the end of its year and month lengths
    // follow one formula.
    days += 719468;  // from 1 March of year 0
    // An era is 400 years, or 146097 days; the adjustment rounds negative days down, so dayOfEra
    // stays within 0 to 146096.
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Month 0 is March. Day 0 of 1970 has dayOfYear 306, which gives month 10, January, and so the
    // next calendar year.
    const int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    *day = dayOfYear - (153 * monthFromMarch + 2) / 5 + 1;
    *month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
    *year = yearOfEra + era * 400 + (*month <= 2 ? 1 : 0);
}

// Rounds down where C++ division rounds towards zero: -1 second falls in day -1, as second 86399.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0); }

}  // namespace

void GetMouse(Point* where)
{
    if (where == nullptr) return;
    int32_t h = 0;
    int32_t v = 0;
    GetRawMousePosition(&h, &v);
    where->h = static_cast<int16_t>(h);
    where->v = static_cast<int16_t>(v);
}

uint8_t Button()
{
    // Called for its pumping only; the key result is ignored.
    PeekKeyDown();
    return GetMouseButtons();
}

uint8_t StillDown() { return Button(); }

void FlushEvents(int16_t, int16_t) { FlushKeyQueue(); }

void Delay(uint32_t ticks, uint32_t*)
{
    // A wait of no ticks pumps once and makes now the base of the next wait.
    const uint32_t start = TickCount();
    WaitFrameTicks(0);
    while (TickCount() - start < ticks) WaitFrameTicks(1);
}

void SecondsToDate(int64_t seconds, DateTimeRec* date)
{
    if (date == nullptr) return;
    const int64_t days = FloorDiv(seconds, kSecondsPerDay);
    const int64_t secondOfDay = seconds - days * kSecondsPerDay;
    int64_t year = 0;
    int64_t month = 0;
    int64_t day = 0;
    CivilFromDays(days, &year, &month, &day);
    date->year = static_cast<int16_t>(year);
    date->month = static_cast<int16_t>(month);
    date->day = static_cast<int16_t>(day);
    date->hour = static_cast<int16_t>(secondOfDay / 3600);
    date->minute = static_cast<int16_t>(secondOfDay / 60 % 60);
    date->second = static_cast<int16_t>(secondOfDay % 60);
    // 1 January 1970 was a Thursday (5 counting Sunday as 1).
    date->dayOfWeek = static_cast<int16_t>((days + 4) - FloorDiv(days + 4, 7) * 7 + 1);
}

void GetTime(DateTimeRec* date) { SecondsToDate(Platform_LocalSeconds(), date); }
