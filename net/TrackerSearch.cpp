// Searches: the record count, the look-ups of the records and their arrival.
#include <cstdio>

#include "net/TrackerConnection.h"
#include "net/TrackerTransaction.h"
#include "platform/Dictionary.h"
#include "platform/PlatformCore.h"
#include "platform/PlatformHandle.h"
#include "platform/Text.h"
#include "platform/Forbidden.h"

namespace {

// Runs a search from its request to the last record. The reply to the request brings a count,
// which sizes the record table; look-ups then ask for the records by number, and their replies
// fill the table in whatever order they come. A stream asks once for everything, while datagram
// connections ask in small batches, paced by what arrives, and repeat what stays missing. The
// owner is notified at each stage and may end the search from within a notification, so the code
// keeps the id and avoids the transaction afterwards.
constexpr uint32_t kNeverAsked = 1;
constexpr uint32_t kFirstBlock = 6;
constexpr uint32_t kMostPerAsk = 12;
constexpr uint32_t kFewestPerAsk = 3;
constexpr uint32_t kStaleMs = 3000;
constexpr uint32_t kSlowAskMs = 3000;
constexpr uint32_t kFastAskMs = 250;

bool Missing(const TrackerTransaction* t, uint32_t i) { return t->records[i].record == nullptr; }

// A number of at most limit written in decimal digits only.
bool ReadCount(const char* text, uint32_t limit, uint32_t* count)
{
    // Count is written only on success. An empty text is no number, while leading zeros are
    // accepted.
    if (text == nullptr || *text == '\0') return false;
    uint32_t n = 0;
    for (; *text != '\0'; ++text) {
        if (*text < '0' || *text > '9') return false;
        n = n * 10 + static_cast<uint32_t>(*text - '0');
        // Tested after every digit, which also stops a long text before the number can overflow:
        // with a limit of 50, "571" fails at 57.
        if (n > limit) return false;
    }
    *count = n;
    return true;
}

// Appends "a-b" or "a" (1-based), behind a "," when the text is not empty, and
// marks the records as asked now.
void AddRange(TrackerTransaction* t, uint32_t first, uint32_t last, uint32_t now, char* text, size_t capacity)
{
    // Indexes 2 to 4 give "3-5"; index 8 after that makes it "3-5,9".
    const size_t used = Platform_StrLen(text);
    const char* comma = used > 0 ? "," : "";
    if (first == last) {
        std::snprintf(text + used, capacity - used, "%s%lu", comma, static_cast<unsigned long>(first + 1));
    } else {
        std::snprintf(text + used, capacity - used, "%s%lu-%lu", comma, static_cast<unsigned long>(first + 1),
                      static_cast<unsigned long>(last + 1));
    }
    // The whole range gets the same tick, by which BuildRanges later finds the records that were
    // asked together.
    for (uint32_t i = first; i <= last; ++i) t->records[i].askedTicks = now;
}

// The record asked longest ago (more than 3 s ago) that is still missing, or
// recordCount when none.
uint32_t OldestAsked(const TrackerTransaction* t, uint32_t now)
{
    // The record count is no valid index and so stands for "none found".
    uint32_t oldest = t->recordCount;
    for (uint32_t i = 0; i < t->recordCount; ++i) {
        const uint32_t asked = t->records[i].askedTicks;
        // The unsigned difference stays right when the tick count wraps: asked 1000 ms before the
        // wrap and now at 10 gives 1010.
        if (!Missing(t, i) || asked == kNeverAsked || now - asked <= kStaleMs) continue;
        if (oldest == t->recordCount || now - asked > now - t->records[oldest].askedTicks) oldest = i;
    }
    return oldest;
}

// The look-up ranges of one datagram ask.
void BuildRanges(TrackerTransaction* t, uint32_t now, char* text, size_t capacity)
{
    text[0] = '\0';
    uint32_t asked = 0;
    uint32_t first = 0;
    while (first < t->recordCount && !(Missing(t, first) && t->records[first].askedTicks == kNeverAsked)) ++first;
    // Records not asked yet come first, as one run of at most six neighbours per ask.
    if (first < t->recordCount) {
        uint32_t last = first;
        while (last + 1 < t->recordCount && last + 1 - first < kFirstBlock && Missing(t, last + 1) &&
               t->records[last + 1].askedTicks == kNeverAsked) {
            ++last;
        }
        AddRange(t, first, last, now, text, capacity);
        asked += last - first + 1;
    }
    // Between 3 and 12 records go into an ask, following how many arrived since the last: 1 gives
    // 3, 5 gives 5, 20 gives 12. The first block counts towards this, so after six new records a
    // limit of 5 leaves no room for repeats.
    const uint32_t arrived = t->arrivedSinceAsk > kFewestPerAsk ? t->arrivedSinceAsk : kFewestPerAsk;
    const uint32_t limit = arrived < kMostPerAsk ? arrived : kMostPerAsk;
    while (asked < limit) {
        const uint32_t oldest = OldestAsked(t, now);
        if (oldest == t->recordCount) break;
        // Taken before AddRange overwrites it. Missing neighbours with the same tick join the
        // range, which may carry the total past the limit.
        const uint32_t tick = t->records[oldest].askedTicks;
        uint32_t low = oldest;
        uint32_t high = oldest;
        while (low > 0 && Missing(t, low - 1) && t->records[low - 1].askedTicks == tick) --low;
        while (high + 1 < t->recordCount && Missing(t, high + 1) && t->records[high + 1].askedTicks == tick) ++high;
        // Marking the range as asked now keeps OldestAsked from returning it again, so the loop
        // comes to an end.
        AddRange(t, low, high, now, text, capacity);
        asked += high - low + 1;
    }
}

int32_t SendLookup(TrackerConnection* connection, TrackerTransaction* t, const char* ranges)
{
    // A single number such as "7" goes under RECORD; a range or list such as "3-5,9" goes under
    // RECORDS.
    const char* key = Platform_StrPBrk(ranges, "-,") != nullptr ? "RECORDS" : "RECORD";
    if (connection->transport == kTrackerTcp) {
        return TrackerConnection_SendText(connection, "LOOKUP CXID=%s %s='%s'", t->cxid, key, ranges);
    }
    return TrackerConnection_SendText(connection, "ZOLPER LOOKUP CXID=%s HOSTID=%lu %s='%s'", t->cxid,
                                      static_cast<unsigned long>(connection->hostID), key, ranges);
}

bool KindMatches(const TrackerTransaction* t, const Dictionary* message)
{
    const char* kind = Dict_GetValue(message, "$KIND", nullptr);
    return kind != nullptr && Platform_StrCmp(kind, t->hostKind) == 0;
}

}  // namespace

uint32_t Tracker_StartSearch(TrackerConnection* connection, const char* kind, const Dictionary* criteria)
{
    TrackerTransaction* t = TrackerTransaction_New(connection, kTransactionSearch);
    if (t == nullptr) return 0;
    Platform_StrNCopy(t->hostKind, kind, sizeof t->hostKind);
    Dictionary* keys = criteria != nullptr ? Dict_Copy(criteria) : Dict_New(kDictDollarKeys);
    // Stands for the case that the keys could not be made.
    int32_t result = kNetErrNoMemory;
    if (keys != nullptr) {
        // Removes every "$KIND" the owner may have given, so that the one set next is the only
        // one.
        while (Dict_Remove(keys, "$KIND") != 0) {}
        result = Dict_SetString(keys, "$KIND", kind);
        if (result == 0) {
            // The keys are handed over here and not freed afterwards, even if this fails.
            result = Tracker_BuildRequest(connection, t, keys, "SEARCH", "");
        } else {
            Dict_Free(keys);
        }
    }
    if (result != 0) {
        TrackerTransaction_End(connection, t, false);
        return 0;
    }
    // Read before the send, so that the transaction is not touched after it. The result of the
    // send is not examined: a request that cannot go yet waits for the connection.
    const uint32_t id = t->id;
    TrackerTransaction_Send(connection, t);
    return id;
}

int32_t Tracker_HandleSearchResult(TrackerConnection* connection, TrackerTransaction* t, const Dictionary* message)
{
    if (!Tracker_ReplyMatches(t, message, kTransactionSearch) || !KindMatches(t, message)) return 0;
    if (Tracker_ReplyFailed(message)) {
        TrackerTransaction_End(connection, t, true);
        return 0;
    }
    uint32_t count = 0;
    if (!ReadCount(Dict_GetValue(message, "COUNT", nullptr), kTrackerMaxRecords, &count)) {
        // No honest server sends this: the count would size the record table.
        TrackerConnection_Lost(connection, "Unexpected or invalid request");
        return kPlatformErrBadData;
    }
    // A search can be answered again in a new session, and the records of the earlier answer go
    // first. Pointer and count are reset before the allocation, so a failure leaves an empty
    // search.
    for (uint32_t i = 0; i < t->recordCount; ++i) Dict_Free(t->records[i].record);
    Platform_DisposePtr(t->records);
    t->records = nullptr;
    t->recordCount = 0;
    if (count > 0) {
        t->records =
            static_cast<TrackerRecord*>(Platform_NewPtrClear(count * static_cast<uint32_t>(sizeof(TrackerRecord))));
        if (t->records == nullptr) return kNetErrNoMemory;
    }
    // The cleared table holds 0 here, which would pass for a real tick count.
    for (uint32_t i = 0; i < count; ++i) t->records[i].askedTicks = kNeverAsked;
    t->recordCount = count;
    t->expectedCount = count;
    t->receivedCount = 0;
    t->arrivedSinceAsk = 0;
    t->finished = count == 0;
    t->sentAt = 0;  // answered; the request stays for a new session
    const uint32_t id = t->id;
    TrackerConnection_Notify(connection, id, kTrackerCountKnown);
    // With no records no look-up follows, so the end is reported at once, by id alone.
    if (count == 0) {
        TrackerConnection_Notify(connection, id, kTrackerAllRecords);
        return 0;
    }
    // The owner may have ended the search meanwhile.
    if (TrackerTransaction_FindID(connection, id) != t) return 0;
    return Tracker_AskForRecords(connection, t, true);
}

int32_t Tracker_AskForRecords(TrackerConnection* connection, TrackerTransaction* t, bool first)
{
    if (t->records == nullptr || t->receivedCount >= t->recordCount) return 0;
    char ranges[256];
    // A stream loses nothing, so one ask covers the whole table and the timer's later calls do
    // nothing.
    if (connection->transport == kTrackerTcp) {
        if (!first) return 0;
        // One record gives "1" and 40 give "1-40"; the format without a placeholder ignores the
        // extra argument.
        std::snprintf(ranges, sizeof ranges, t->recordCount == 1 ? "1" : "1-%lu",
                      static_cast<unsigned long>(t->recordCount));
        return SendLookup(connection, t, ranges);
    }
    uint32_t now = Platform_GetTickCount();
    if (now == kNeverAsked) now += 1;  // a tick count never reads as "not asked"
    // Fewer than three arrivals suggest loss or a slow server and the next ask waits more than 3
    // s; otherwise a little over 250 ms is enough.
    const uint32_t wait = t->arrivedSinceAsk < kFewestPerAsk ? kSlowAskMs : kFastAskMs;
    if (!first && now - t->lastAskTicks <= wait) return 0;
    BuildRanges(t, now, ranges, sizeof ranges);
    // With nothing due, the time and arrival count stay as they are and the next timer step tries
    // again.
    if (ranges[0] == '\0') return 0;
    // Must follow BuildRanges, which sizes the ask by this count.
    t->arrivedSinceAsk = 0;
    t->lastAskTicks = now;
    return SendLookup(connection, t, ranges);
}

int32_t Tracker_HandleLookupResult(TrackerConnection* connection, TrackerTransaction* t, const Dictionary* message)
{
    if (!Tracker_ReplyMatches(t, message, kTransactionSearch) || !KindMatches(t, message) ||
        Dict_GetValue(message, "$UNIQUEID", nullptr) == nullptr || Tracker_ReplyFailed(message)) {
        return 0;
    }
    uint32_t n = 0;
    // Record numbers start at 1. Before a table exists the limit is 0, so only "0" could be read,
    // and that is refused here as well.
    if (!ReadCount(Dict_GetValue(message, "RECORD", nullptr), t->recordCount, &n) || n == 0) return 0;
    // Copied before the slot is touched, so a failure leaves an earlier copy in place.
    Dictionary* record = Tracker_CopyMessage(message, &connection->timeOffset, true);
    if (record == nullptr) return kNetErrNoMemory;
    TrackerRecord& slot = t->records[n - 1];
    // A repeated ask can bring the same record twice; the newer copy replaces the older but is not
    // counted again.
    if (slot.record == nullptr) {
        t->receivedCount += 1;
        t->arrivedSinceAsk += 1;
    }
    Dict_Free(slot.record);
    slot.record = record;
    const uint32_t id = t->id;
    // The finished flag lets the completion be reported once, even if duplicates arrive later.
    const bool all = t->receivedCount == t->recordCount && !t->finished;
    if (all) t->finished = true;
    TrackerConnection_Notify(connection, id, kTrackerRecordArrived);
    if (all) TrackerConnection_Notify(connection, id, kTrackerAllRecords);
    return 0;
}

int32_t Tracker_HandleNotify(TrackerConnection* connection, TrackerTransaction* t, Dictionary* message)
{
    // A notice for an unknown or ended search is dropped without an answer.
    if (t == nullptr || t->kind != kTransactionSearch) return 0;
    t->notified = true;
    t->arrivals += 1;
    TrackerConnection_Notify(connection, t->id, kTrackerNotified);
    return TrackerConnection_Answer(connection, message, "", false);
}

const Dictionary* Tracker_GetRecord(TrackerConnection* connection, uint32_t id, uint32_t n)
{
    TrackerTransaction* t = TrackerTransaction_FindID(connection, id);
    if (t == nullptr || t->kind != kTransactionSearch || n == 0 || n > t->recordCount) return nullptr;
    // The search keeps ownership; the pointer ends when a newer copy or a new count replaces the
    // record.
    return t->records[n - 1].record;
}
