// Tracker transactions: identifiers, sends and resends, cancels and ends, and
// the one-shot requests (host records, version requests).
#include <cstdio>
#include <new>

#include "net/TrackerConnection.h"
#include "net/TrackerTransaction.h"
#include "platform/Dictionary.h"
#include "platform/PlatformCore.h"
#include "platform/PlatformHandle.h"
#include "platform/Text.h"
#include "platform/Forbidden.h"

namespace {

// Counts resends, not sends. Waits of more than 3, 4, 5, 6 and 7 seconds each end in a resend, and
// a sixth, of more than 8, loses the connection.
constexpr uint8_t kRetriesBeforeLoss = 5;
constexpr uint32_t kResendBaseSeconds = 3;
constexpr int32_t kNameCapacity = 256;

bool OverTcp(const TrackerConnection* connection) { return connection->transport == kTrackerTcp; }

// A copy of the request with "CXID" carrying the current text.
Dictionary* WithCxid(const Dictionary* request, const char* cxid)
{
    // The stored request is left as it is. The copy takes over its flags and entry order, and only
    // the value and separator of "CXID" are replaced.
    Dictionary* copy = Dict_New(Dict_GetFlags(request));
    if (copy == nullptr) return nullptr;
    const uint32_t cxidLength = static_cast<uint32_t>(Platform_StrLen(cxid));
    for (const DictEntry* entry = request->head; entry != nullptr; entry = entry->orderNext) {
        const bool isCxid = Platform_StrCmp(reinterpret_cast<const char*>(entry->key), "CXID") == 0;
        const void* value = isCxid ? static_cast<const void*>(cxid) : DictEntryValue(entry);
        const uint32_t length = isCxid ? cxidLength : entry->valueLength;
        // One failed insert discards the partial copy, so the caller gets either the whole message
        // or null.
        if (Dict_Insert(copy, entry->key, -1, value, length, isCxid ? '=' : entry->separator, false, kDictKeyCString) !=
            0) {
            Dict_Free(copy);
            return nullptr;
        }
    }
    return copy;
}

// Needs a built request, since WithCxid reads it without a check. The sequence rises before every
// send, so each send has its own text: the third send of transaction 7 carries "7/3", and a reply
// to "7/2" no longer matches.
int32_t SendRequestNow(TrackerConnection* connection, TrackerTransaction* transaction)
{
    transaction->sequence += 1;
    std::snprintf(transaction->cxid, sizeof transaction->cxid, "%lu/%lu", static_cast<unsigned long>(transaction->id),
                  static_cast<unsigned long>(transaction->sequence));
    Dictionary* message = WithCxid(transaction->request, transaction->cxid);
    if (message == nullptr) return kNetErrNoMemory;
    // Starts the resend timer. It is set before the send because a failing send runs
    // TrackerConnection_Lost before it returns, and a write afterwards would overwrite what the
    // loss left here.
    transaction->sentAt = Platform_Seconds();
    const int32_t result = TrackerConnection_Send(connection, message);
    Dict_Free(message);
    return result;
}

// A nonzero cancelAt both marks the transaction as ending and times the resend. The sequence stays
// put, so the cancel names the last request sent, for example "CANCEL CXID=7/3" over TCP.
int32_t SendCancelNow(TrackerConnection* connection, TrackerTransaction* transaction)
{
    transaction->cancelAt = Platform_Seconds();
    if (OverTcp(connection)) return TrackerConnection_SendText(connection, "CANCEL CXID=%s", transaction->cxid);
    return TrackerConnection_SendText(connection, "ZOLPER CANCEL CXID=%s HOSTID=%lu", transaction->cxid,
                                      static_cast<unsigned long>(connection->hostID));
}

// The head moves on before its entry is disposed of, so the list is never left pointing at freed
// memory and ends as null.
void FreePending(TrackerPending*& list)
{
    while (TrackerPending* entry = list) {
        list = entry->next;
        Dict_Free(entry->request);
        Platform_DisposePtr(entry);
    }
}

// Frees the records and the array that held them, then clears both counts, so the search can be
// filled again or the transaction freed without touching old records.
void DropRecords(TrackerTransaction* transaction)
{
    for (uint32_t i = 0; i < transaction->recordCount; ++i) Dict_Free(transaction->records[i].record);
    Platform_DisposePtr(transaction->records);
    transaction->records = nullptr;
    transaction->recordCount = 0;
    transaction->receivedCount = 0;
}

// Clearing sentAt also stops the request timer: TrackerTransaction_RunTimers takes 0 as no reply
// awaited and would otherwise resend a request that is gone.
void DropRequest(TrackerTransaction* transaction)
{
    Dict_Free(transaction->request);
    transaction->request = nullptr;
    transaction->sentAt = 0;
}

// Walks the links rather than the nodes, so removing the head needs no case of its own. A
// transaction not in the list changes nothing.
void Unlink(TrackerConnection* connection, TrackerTransaction* transaction)
{
    for (TrackerTransaction** link = &connection->transactions; *link != nullptr; link = &(*link)->next) {
        if (*link == transaction) {
            *link = transaction->next;
            break;
        }
    }
}

// Releases everything the transaction owns and sends no cancel. The peer link is closed first
// because that call still needs the whole transaction. All pointers to it are invalid afterwards.
void Free(TrackerConnection* connection, TrackerTransaction* transaction)
{
    Unlink(connection, transaction);
    if (transaction->kind == kTransactionPeerLink) Tracker_ClosePeerLink(transaction);
    DropRequest(transaction);
    DropRecords(transaction);
    FreePending(transaction->pendingEntries);
    FreePending(transaction->receivedMessages);
    Dict_Free(transaction->ownerKeys);
    Dict_Free(transaction->result);
    delete transaction;
}

// The rule of both resend timers: true when the connection was lost.
bool Resend(TrackerConnection* connection, TrackerTransaction* transaction, uint32_t since, bool cancel)
{
    // A sentAt of -1 marks a request held back until there is a connection. It goes out at once on
    // either transport, without waiting for the timer. A cancel ignores sentAt.
    const bool awaitingConnection = !cancel && transaction->sentAt == -1;
    const uint32_t now = Platform_Seconds();
    // Each retry lengthens the wait by a second. With 2 retries the wait is 5, so a send at second
    // 100 is overdue from second 106, as the comparison is strict.
    const uint32_t wait = transaction->retries + kResendBaseSeconds;
    const bool overdue = !awaitingConnection && now - since > wait;
    if (overdue && transaction->retries >= kRetriesBeforeLoss) {
        TrackerConnection_Lost(connection, "Transaction timeout to server");
        return true;
    }
    // Over TCP only the first send is made: the stream does not lose it.
    if (!awaitingConnection && (OverTcp(connection) || !overdue)) return false;
    if (cancel) {
        SendCancelNow(connection, transaction);
    } else {
        SendRequestNow(connection, transaction);
        transaction->cancelAt = 0;
    }
    if (connection->state != kTrackerEstablished) return true;  // the send lost it
    // A first send after waiting for the connection counts too, so its next wait is 4 seconds
    // instead of 3. The count is raised only while the connection stands, because a loss may have
    // changed the transaction.
    transaction->retries += 1;
    return false;
}

// "HOST", "SCORE" or "DATA".
const char* RecordTypeText(int32_t type)
{
    switch (type) {
        case kRecordScore: return "SCORE";
        case kRecordData: return "DATA";
        default: return "HOST";
    }
}

// The target must hold kNameCapacity bytes; longer names are cut to 255 characters. "My App 2.1"
// becomes "MY_APP_2_1", so names that differ only in case or punctuation share one version
// transaction.
void NormaliseProduct(char* to, const char* product)
{
    int32_t i = 0;
    for (; product[i] != '\0' && i < kNameCapacity - 1; ++i) {
        const uint8_t c = Platform_ToUpper(static_cast<uint8_t>(product[i]));
        to[i] = ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) ? static_cast<char>(c) : '_';
    }
    to[i] = '\0';
}

// Compares exactly, so the product must already have gone through NormaliseProduct.
TrackerTransaction* FindVersion(TrackerConnection* connection, const char* product)
{
    for (TrackerTransaction* t = connection->transactions; t != nullptr; t = t->next) {
        if (t->kind == kTransactionVersion && Platform_StrCmp(t->product, product) == 0) return t;
    }
    return nullptr;
}

}  // namespace

// The new transaction goes to the head of the list, where a timer walk already under way does not
// meet it. The list owns it until Free; null means no memory.
TrackerTransaction* TrackerTransaction_New(TrackerConnection* connection, int32_t kind)
{
    auto* transaction = new (std::nothrow) TrackerTransaction();
    if (transaction == nullptr) return nullptr;
    // Zero is skipped because callers use it for no transaction. Numbers still in use are skipped
    // too, which matters once the counter has wrapped.
    do {
        connection->lastTransactionID += 1;
    } while (connection->lastTransactionID == 0 ||
             TrackerTransaction_FindID(connection, connection->lastTransactionID));
    transaction->id = connection->lastTransactionID;
    transaction->kind = kind;
    transaction->next = connection->transactions;
    connection->transactions = transaction;
    return transaction;
}

TrackerTransaction* TrackerTransaction_FindID(TrackerConnection* connection, uint32_t id)
{
    for (TrackerTransaction* t = connection->transactions; t != nullptr; t = t->next) {
        if (t->id == id) return t;
    }
    return nullptr;
}

// Only the number before the slash selects the transaction, so "7/1" and "7/3" both find 7.
// Whether the reply belongs to the latest send is left to Tracker_ReplyMatches.
TrackerTransaction* TrackerTransaction_Find(TrackerConnection* connection, const char* cxid)
{
    return TrackerTransaction_FindID(connection, Platform_StrToUInt(cxid));
}

// Accepts a null transaction, so a lookup result can be passed straight in. The whole text must
// agree: once a resend has made "7/2" current, a late reply to "7/1" is ignored.
bool Tracker_ReplyMatches(const TrackerTransaction* transaction, const Dictionary* message, int32_t kind)
{
    const char* cxid = Dict_GetValue(message, "CXID", nullptr);
    return transaction != nullptr && transaction->kind == kind && cxid != nullptr &&
           Platform_StrCmp(cxid, transaction->cxid) == 0;
}

// A missing or empty "RESULT" counts as success; any other text is a failure.
bool Tracker_ReplyFailed(const Dictionary* message)
{
    const char* result = Dict_GetValue(message, "RESULT", nullptr);
    return result != nullptr && result[0] != '\0';
}

// Takes over keys even when it fails: they become the transaction's request and are freed with it,
// so the caller must not free them. Null keys start an empty request. The old request is freed
// first, so keys must not be that same dictionary.
int32_t Tracker_BuildRequest(TrackerConnection* connection, TrackerTransaction* transaction, Dictionary* keys,
                             const char* verb, const char* value)
{
    Dict_Free(transaction->request);
    transaction->request = keys != nullptr ? keys : Dict_New(kDictDollarKeys);
    Dictionary* request = transaction->request;
    if (request == nullptr) return kNetErrNoMemory;
    char hostID[16];
    std::snprintf(hostID, sizeof hostID, "%lu", static_cast<unsigned long>(connection->hostID));
    // Keys go in front: the verb, and then the word, come last.
    int32_t result = OverTcp(connection) ? 0 : Dict_SetString(request, "HOSTID", hostID);
    // A placeholder that has to be there: WithCxid replaces the value of an existing "CXID" but
    // adds none, so without it the message would carry no identifier.
    if (result == 0) result = Dict_SetString(request, "CXID", "0/0");
    if (result == 0) result = Dict_SetString(request, verb, value);
    // An INSERT sent outside TCP therefore reads ZOLPER, INSERT, CXID, HOSTID and then the keys.
    if (result == 0 && !OverTcp(connection)) result = Dict_SetString(request, "ZOLPER", "");
    return result;
}

// The request must be built beforehand. Without an established connection this returns 0 with the
// request only marked as waiting, and TrackerTransaction_RunTimers sends it later. Clearing
// cancelAt makes a transaction that was ending live again.
int32_t TrackerTransaction_Send(TrackerConnection* connection, TrackerTransaction* transaction)
{
    transaction->cancelAt = 0;
    transaction->retries = 0;
    if (connection->state != kTrackerEstablished) {
        transaction->sentAt = -1;
        return 0;
    }
    return SendRequestNow(connection, transaction);
}

// The caller must not use the transaction afterwards. It is freed at once unless a cancel was
// asked for, its kind takes one, something was sent and the connection stands.
void TrackerTransaction_End(TrackerConnection* connection, TrackerTransaction* transaction, bool withCancel)
{
    const bool cancellable = transaction->kind == kTransactionHostRecord || transaction->kind == kTransactionSearch;
    if (withCancel && cancellable && transaction->sequence > 0 && connection->state == kTrackerEstablished) {
        // Kept until the server confirms the cancel.
        DropRequest(transaction);
        DropRecords(transaction);
        // Both timers share this count, so the cancel must not inherit the request's retries, or
        // it could lose the connection early.
        transaction->retries = 0;
        SendCancelNow(connection, transaction);
        return;
    }
    Free(connection, transaction);
}

// Does one round of work for each transaction it reaches and returns the last nonzero step result.
// A failed step does not stop the round, but losing the connection does.
int32_t TrackerTransaction_RunTimers(TrackerConnection* connection)
{
    int32_t result = 0;
    for (TrackerTransaction* t = connection->transactions; t != nullptr && connection->state == kTrackerEstablished;) {
        // The owner, called from a step, may end any transaction: the next one is
        // looked up again afterwards.
        const uint32_t nextID = t->next != nullptr ? t->next->id : 0;
        const uint32_t id = t->id;
        int32_t step = 0;
        if (t->kind == kTransactionSearch) step = Tracker_AskForRecords(connection, t, false);
        if (t->kind == kTransactionPeerLink) step = Tracker_PeerLinkStep(connection, t);
        if (step != 0) result = step;
        if (connection->state != kTrackerEstablished) break;
        // The step may have ended this very transaction, so the old pointer is not used again.
        t = TrackerTransaction_FindID(connection, id);
        // The request timer goes first. TrackerTransaction_End has cleared sentAt by the time it
        // sends a cancel, which lets the cancel timer have its turn.
        if (t != nullptr && t->sentAt != 0) {
            if (Resend(connection, t, static_cast<uint32_t>(t->sentAt), false)) break;
        } else if (t != nullptr && t->cancelAt != 0) {
            if (Resend(connection, t, t->cancelAt, true)) break;
        }
        // If the next transaction was ended meanwhile, the lookup gives null and the round stops
        // early; those behind it wait for the next call.
        t = nextID != 0 ? TrackerTransaction_FindID(connection, nextID) : nullptr;
    }
    return result;
}

// Prepares the list for a new connection: requests still unanswered are marked for sending again
// with a fresh retry count. An accepted host record has no request left and is not marked;
// Tracker_RegisterHostsAgain rebuilds it.
void TrackerTransaction_ConnectionLost(TrackerConnection* connection)
{
    for (TrackerTransaction* t = connection->transactions; t != nullptr;) {
        TrackerTransaction* next = t->next;
        // A cancel has nothing to wait for once the connection is gone. The next pointer was read
        // above because Free destroys this node.
        if (t->cancelAt != 0) {
            Free(connection, t);
        } else {
            if (t->kind == kTransactionSearch) DropRecords(t);  // asked for again after the new count
            if (t->request != nullptr) t->sentAt = -1;
            t->retries = 0;
        }
        t = next;
    }
}

// Ends only because Free unlinks each head it is given. No cancels are sent.
void TrackerTransaction_EndAll(TrackerConnection* connection)
{
    while (connection->transactions != nullptr) Free(connection, connection->transactions);
}

// A result that arrives when no cancel is awaited must not remove a live transaction, hence the
// test of cancelAt.
void Tracker_HandleCancelResult(TrackerConnection* connection, TrackerTransaction* transaction)
{
    if (transaction != nullptr && transaction->cancelAt != 0) Free(connection, transaction);
}

// --- Host records ---

namespace {

// Builds from a copy of the owner's keys, so the same record can be built again later with a newly
// added local description. The previous request is replaced only once the keys are complete.
int32_t BuildHostRecord(TrackerConnection* connection, TrackerTransaction* transaction)
{
    Dictionary* keys = Dict_Copy(transaction->ownerKeys);
    if (keys == nullptr) return kNetErrNoMemory;
    const char* ownerKind = Dict_GetValue(transaction->ownerKeys, "$KIND", nullptr);
    char kind[kNameCapacity];
    Platform_StrNCopy(kind, ownerKind != nullptr ? ownerKind : connection->hostKind, sizeof kind);
    // Removes every "$KIND", duplicates included, so that exactly the one set next is present.
    while (Dict_Remove(keys, "$KIND") != 0) {}
    int32_t result = Dict_SetString(keys, "$KIND", kind);
    if (result == 0) result = Tracker_AddLocalDescription(connection, keys);
    if (result != 0) {
        Dict_Free(keys);
        return result;
    }
    // From here the keys belong to the transaction, so a failure no longer frees them in this
    // method.
    return Tracker_BuildRequest(connection, transaction, keys, "INSERT", transaction->hostKind);
}

}  // namespace

// An id of a host record updates it and keeps the id; 0 or an unknown id creates a new one, and an
// id of another kind is refused with 0. The keys are copied, but must not be the transaction's own
// ownerKeys, which are freed first.
uint32_t Tracker_InsertRecord(TrackerConnection* connection, uint32_t id, int32_t recordType, const Dictionary* keys)
{
    TrackerTransaction* transaction = id != 0 ? TrackerTransaction_FindID(connection, id) : nullptr;
    if (transaction != nullptr && transaction->kind != kTransactionHostRecord) return 0;
    if (transaction == nullptr) transaction = TrackerTransaction_New(connection, kTransactionHostRecord);
    if (transaction == nullptr) return 0;
    Dict_Free(transaction->ownerKeys);
    transaction->ownerKeys = keys != nullptr ? Dict_Copy(keys) : Dict_New(kDictDollarKeys);
    Platform_StrNCopy(transaction->hostKind, RecordTypeText(recordType), sizeof transaction->hostKind);
    // A failure removes the transaction even if it existed before the call, so 0 means that no
    // record is kept under that id.
    if (transaction->ownerKeys == nullptr || BuildHostRecord(connection, transaction) != 0) {
        Free(connection, transaction);
        return 0;
    }
    // Read before the send, since a failing send loses the connection and may take the transaction
    // with it. The id is returned even then, so it does not prove that the record was sent.
    const uint32_t result = transaction->id;
    TrackerTransaction_Send(connection, transaction);
    return result;
}

// Sends the "HOST" records anew, accepted ones too, and passes over "SCORE", "DATA" and those
// being cancelled.
void Tracker_RegisterHostsAgain(TrackerConnection* connection)
{
    for (TrackerTransaction* t = connection->transactions; t != nullptr; t = t->next) {
        if (t->kind != kTransactionHostRecord || t->cancelAt != 0 || Platform_StrCmp(t->hostKind, "HOST") != 0)
            continue;
        if (BuildHostRecord(connection, t) == 0) TrackerTransaction_Send(connection, t);
        // Leaves before reading the next pointer, because a loss during the send may have changed
        // the list.
        if (connection->state != kTrackerEstablished) return;
    }
}

void Tracker_HandleInsertResult(TrackerConnection* connection, TrackerTransaction* transaction,
                                const Dictionary* message)
{
    if (!Tracker_ReplyMatches(transaction, message, kTransactionHostRecord)) return;
    if (Tracker_ReplyFailed(message)) {
        TrackerTransaction_End(connection, transaction, true);
        return;
    }
    // Stops the resends but keeps the transaction, which is still needed to cancel the record or
    // register it again.
    DropRequest(transaction);
    // Comes last because the owner may end the transaction from the notification.
    TrackerConnection_Notify(connection, transaction->id, kTrackerRecordAccepted);
}

void Tracker_EndTransaction(TrackerConnection* connection, uint32_t id, bool withCancel)
{
    if (TrackerTransaction* transaction = TrackerTransaction_FindID(connection, id)) {
        TrackerTransaction_End(connection, transaction, withCancel);
    }
}

// --- Version requests ---

int32_t TrackerConnection_BeginVersionCheck(TrackerConnection* connection, const char* product)
{
    char normalised[kNameCapacity];
    NormaliseProduct(normalised, product);
    TrackerTransaction* transaction = FindVersion(connection, normalised);
    // A repeated check reuses the transaction, so the earlier answer stays readable until a new
    // one replaces it.
    if (transaction == nullptr) {
        transaction = TrackerTransaction_New(connection, kTransactionVersion);
        if (transaction == nullptr) return kNetErrNoMemory;
        Platform_StrNCopy(transaction->product, normalised, sizeof transaction->product);
        // Until an answer arrives, polling finds this result with nothing but "$PRODUCT" in it.
        transaction->result = Dict_New(kDictDollarKeys);
        if (transaction->result == nullptr || Dict_SetString(transaction->result, "$PRODUCT", normalised) != 0) {
            Free(connection, transaction);
            return kNetErrNoMemory;
        }
    }
    Dictionary* keys = Dict_New(kDictDollarKeys);
    int32_t result = keys != nullptr ? Dict_SetString(keys, "$PRODUCT", normalised) : kNetErrNoMemory;
    if (result == 0) {
        // Tracker_BuildRequest owns the keys from here, even on failure; only the other branch has
        // to free them.
        result = Tracker_BuildRequest(connection, transaction, keys, "VERSION", "");
    } else {
        Dict_Free(keys);
    }
    return result != 0 ? result : TrackerTransaction_Send(connection, transaction);
}

// Pumps first, so an answer that has just come in is already seen by the lookup. The dictionary
// stays owned by the transaction or the connection: callers must not free it, and a later answer
// frees it.
Dictionary* TrackerConnection_PollVersion(TrackerConnection* connection, const char* product)
{
    TrackerConnection_Pump(connection);
    char normalised[kNameCapacity];
    NormaliseProduct(normalised, product);
    TrackerTransaction* transaction = FindVersion(connection, normalised);
    return transaction != nullptr ? transaction->result : connection->defaultVersionResult;
}

int32_t Tracker_HandleVersionResult(TrackerConnection* connection, TrackerTransaction* transaction,
                                    const Dictionary* message)
{
    if (!Tracker_ReplyMatches(transaction, message, kTransactionVersion)) return 0;
    Dictionary* result = nullptr;
    if (Tracker_ReplyFailed(message)) {
        // A refusal is stored as an empty dictionary, which differs from the pending result that
        // holds "$PRODUCT".
        result = Dict_New(kDictDollarKeys);
    } else if (Dict_GetValue(message, "$PRODUCT", nullptr) != nullptr &&
               Dict_GetValue(message, "$VERSION", nullptr) != nullptr) {
        result = Tracker_CopyMessage(message, nullptr, true);
    } else {
        return 0;  // not an answer
    }
    // With no memory the request and the old result both stay, so the request can still be resent.
    if (result == nullptr) return kNetErrNoMemory;
    DropRequest(transaction);
    Dict_Free(transaction->result);
    transaction->result = result;
    TrackerConnection_Notify(connection, transaction->id, kTrackerVersionArrived);
    return 0;
}
