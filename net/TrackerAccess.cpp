// The allow and block list, messages from other hosts, and match requests and
// invitations from them.
#include "net/Resolver.h"
#include "net/TrackerConnection.h"
#include "net/TrackerTransaction.h"
#include "platform/Dictionary.h"
#include "platform/PlatformHandle.h"
#include "platform/Text.h"
#include "platform/Forbidden.h"

namespace {

// A connection keeps one transaction of this kind, made on first use, and it holds both the
// entries waiting to go out and the messages received. Null means none exists when make is false,
// and no memory when it is true.
TrackerTransaction* AccessList(TrackerConnection* connection, bool make)
{
    for (TrackerTransaction* t = connection->transactions; t != nullptr; t = t->next) {
        if (t->kind == kTransactionAccessList) return t;
    }
    return make ? TrackerTransaction_New(connection, kTransactionAccessList) : nullptr;
}

// Adds at the end, so TakeFirst returns entries in the order they came. The list owns dict only
// when this returns true; on false the caller must still free it.
bool Append(TrackerPending*& list, Dictionary* dict)
{
    auto* entry = static_cast<TrackerPending*>(Platform_NewPtrClear(sizeof(TrackerPending)));
    if (entry == nullptr) return false;
    entry->request = dict;
    // Walking the links rather than the entries lets an empty list take the same path. The cleared
    // memory already gives the new entry a null next.
    TrackerPending** link = &list;
    while (*link != nullptr) link = &(*link)->next;
    *link = entry;
    return true;
}

// Frees the list entry but not its dictionary, which now belongs to the caller.
Dictionary* TakeFirst(TrackerPending*& list)
{
    TrackerPending* entry = list;
    if (entry == nullptr) return nullptr;
    list = entry->next;
    Dictionary* dict = entry->request;
    Platform_DisposePtr(entry);
    return dict;
}

// The next waiting entry becomes the request and goes out.
int32_t SendNextEntry(TrackerConnection* connection, TrackerTransaction* t)
{
    Dictionary* entry = TakeFirst(t->pendingEntries);
    if (entry == nullptr) return 0;
    // The verb ("ALLOW", "BLOCK" or "MESSAGE") went in last, so it is in front.
    const char* first = nullptr;
    Dict_GetEntry(entry, 0, &first, nullptr);
    if (first == nullptr) {
        Dict_Free(entry);
        return 0;
    }
    // Eight bytes just hold the longest verb: "MESSAGE" is 7 characters plus the terminator. The
    // copy is needed because Dict_Remove takes out the entry that first was read from.
    char verb[8];
    Platform_StrNCopy(verb, first, sizeof verb);
    Dict_Remove(entry, verb);
    const int32_t result = Tracker_BuildRequest(connection, t, entry, verb, "");
    return result != 0 ? result : TrackerTransaction_Send(connection, t);
}

}  // namespace

// The entry always goes through the queue, even when it can be sent at once, so it cannot overtake
// earlier ones. A target of "*" is expressed by leaving $TARGET out.
int32_t Tracker_SetAccess(TrackerConnection* connection, const char* target, bool block)
{
    TrackerTransaction* t = AccessList(connection, true);
    Dictionary* entry = t != nullptr ? Dict_New(kDictDollarKeys) : nullptr;
    if (entry == nullptr) return kNetErrNoMemory;
    int32_t result = Platform_StrCmp(target, "*") == 0 ? 0 : Dict_SetString(entry, "$TARGET", target);
    // The verb has to be set after $TARGET, because SendNextEntry takes whatever is at index 0 as
    // the verb.
    if (result == 0) result = Dict_SetString(entry, block ? "BLOCK" : "ALLOW", "");
    if (result != 0 || !Append(t->pendingEntries, entry)) {
        Dict_Free(entry);
        return kNetErrNoMemory;
    }
    // One request at a time: the others wait for its answer.
    return t->request == nullptr ? SendNextEntry(connection, t) : 0;
}

// Shares the queue with the allow and block entries, so a message waits its turn behind them. The
// keys are copied and stay the caller's; null keys give a message with just the words set here.
int32_t Tracker_SendMessage(TrackerConnection* connection, const char* target, const Dictionary* keys)
{
    TrackerTransaction* t = AccessList(connection, true);
    Dictionary* entry = t == nullptr ? nullptr : keys != nullptr ? Dict_Copy(keys) : Dict_New(kDictDollarKeys);
    if (entry == nullptr) return kNetErrNoMemory;
    // The request's own words are this side's to set.
    for (const char* word : {"ZOLPER", "MESSAGE", "CXID", "HOSTID", "RESULT", "$TARGET"}) {
        // Repeated until nothing is removed, since a dictionary may hold the same key more than
        // once.
        while (Dict_Remove(entry, word) != 0) {}
    }
    int32_t result = Dict_SetString(entry, "$TARGET", target);
    if (result == 0) result = Dict_SetString(entry, "MESSAGE", "");
    if (result != 0 || !Append(t->pendingEntries, entry)) {
        Dict_Free(entry);
        return kNetErrNoMemory;
    }
    return t->request == nullptr ? SendNextEntry(connection, t) : 0;
}

int32_t Tracker_SendPendingAccess(TrackerConnection* connection)
{
    TrackerTransaction* t = AccessList(connection, false);
    if (t == nullptr || t->request != nullptr) return 0;  // a waiting request goes with the timer
    return SendNextEntry(connection, t);
}

// Each matching answer releases the next entry: of two blocks set in a row, the first goes out at
// once and the second from here. With nothing waiting, request stays null, which lets the next
// Tracker_SetAccess or Tracker_SendMessage send directly.
int32_t Tracker_HandleAccessResult(TrackerConnection* connection, TrackerTransaction* t, const Dictionary* message)
{
    if (!Tracker_ReplyMatches(t, message, kTransactionAccessList)) return 0;
    Dict_Free(t->request);
    t->request = nullptr;
    t->sentAt = 0;
    return SendNextEntry(connection, t);
}

int32_t Tracker_HandleMessage(TrackerConnection* connection, Dictionary* message)
{
    TrackerTransaction* t = AccessList(connection, true);
    if (t == nullptr) return kNetErrNoMemory;
    const char* cxid = Dict_GetValue(message, "CXID", nullptr);
    // Compared with the last CXID only. If "7" arrives twice in a row, the first is queued and
    // notified and the second is just answered again. A message without a CXID never counts as a
    // repeat.
    const bool repeat = cxid != nullptr && Platform_StrCmp(cxid, t->lastMessageCxid) == 0;
    if (!repeat) {
        Platform_StrNCopy(t->lastMessageCxid, cxid != nullptr ? cxid : "", sizeof t->lastMessageCxid);
        // A copy is kept because the message itself is needed whole for the answer below, while
        // the copy loses its verb and CXID.
        Dictionary* kept = Dict_Copy(message);
        if (kept == nullptr) return kNetErrNoMemory;
        Dict_Remove(kept, "MESSAGE");
        Dict_Remove(kept, "CXID");
        if (!Append(t->receivedMessages, kept)) {
            Dict_Free(kept);
            return kNetErrNoMemory;
        }
        TrackerConnection_Notify(connection, t->id, kTrackerMessageArrived);
    }
    return TrackerConnection_Answer(connection, message, "", true);
}

// The caller owns the returned dictionary and must free it; null means that no message waits.
Dictionary* Tracker_TakeMessage(TrackerConnection* connection)
{
    TrackerTransaction* t = AccessList(connection, false);
    return t != nullptr ? TakeFirst(t->receivedMessages) : nullptr;
}

// Checks both addresses before making a transaction, so a malformed request gets an error answer
// and leaves nothing behind. After a good one the order is answer, event, then the link to the
// sender; a failed answer stops the rest.
int32_t Tracker_HandlePeerRequest(TrackerConnection* connection, Dictionary* message, bool invite)
{
    NetAddress sender;
    NetAddress target;
    // The peer's addresses are taken as text only: a name look-up of a text a
    // stranger chose would stall the game thread.
    const char* senderText = Dict_GetValue(message, "$SENDER", nullptr);
    const char* targetText = Dict_GetValue(message, "$TARGET", nullptr);
    const bool senderOk = senderText != nullptr && Net_ParseDottedAddress(&sender, senderText);
    const bool targetOk = targetText != nullptr && Net_ParseDottedAddress(&target, targetText);
    if (!senderOk || !targetOk) {
        const char* reason = !senderOk
                                 ? (invite ? "Invalid $SENDER in INVITE packet" : "Invalid $SENDER in MATCH packet")
                                 : (invite ? "Invalid $TARGET in INVITE packet" : "Invalid $TARGET in MATCH packet");
        return TrackerConnection_Answer(connection, message, reason, false);
    }
    TrackerTransaction* t = TrackerTransaction_New(connection, invite ? kTransactionInvite : kTransactionMatch);
    if (t == nullptr) return kNetErrNoMemory;
    NetAddress_Copy(&t->sender, &sender);
    NetAddress_Copy(&t->target, &target);
    const char* method = Dict_GetValue(message, "$METHOD", nullptr);
    t->overTcp = invite && method != nullptr && Platform_StrCmp(method, "TCP") == 0;
    // Copied out now, so that nothing below depends on t still existing after the answer and the
    // event.
    const uint32_t id = t->id;
    const bool overTcp = t->overTcp;
    const int32_t result = TrackerConnection_Answer(connection, message, "", false);
    if (result != 0) return result;
    TrackerConnection_Notify(connection, id, invite ? kTrackerInviteAccepted : kTrackerMatchAccepted);
    // The host that asked is the one to be reached directly.
    return Tracker_LinkForRequest(connection, &sender, overTcp);
}
