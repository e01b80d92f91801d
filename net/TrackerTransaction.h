// Tracker transactions: everything a connection asks of the server (host
// records, searches and their records, the allow and block list and messages,
// version requests, peer contact), with their resends, replies and the address
// types found by probing. Game thread only.
#pragma once
#include <cstdint>

#include "net/NetAddress.h"
#include "platform/LockedQueue.h"

struct Dictionary;
struct NetObject;
struct TrackerConnection;

enum : int32_t {
    kTransactionHostRecord = 1,
    kTransactionSearch = 2,
    kTransactionAccessList = 3,
    kTransactionVersion = 4,
    kTransactionPeerLink = 5,
    kTransactionMatch = 6,
    kTransactionInvite = 7,
};

// Address types.
enum : int32_t {
    kAddressUnknown = 0,
    kAddressOther = 1,
    kAddressRestrictive = 2,
    kAddressConsistent = 3,
    kAddressProtective = 4,
    kAddressPermissive = 5,
    kAddressDirect = 6,
};

// Record types of Tracker_InsertRecord.
enum : int32_t {
    kRecordHost = 0,
    kRecordScore = 1,
    kRecordData = 2,
};

struct TrackerRecord {
    Dictionary* record;   // null until it arrived
    uint32_t askedTicks;  // 1 = never asked, else the tick count when last asked
};

// One queued entry of the access list, or one queued outgoing message.
struct TrackerPending {
    TrackerPending* next;
    Dictionary* request;
};

struct TrackerTransaction {
    TrackerTransaction* next;
    int32_t kind;
    uint32_t id;
    uint32_t sequence;  // sends of a request so far
    char cxid[24];      // "%lu/%lu" of id and sequence, made anew for every send
    Dictionary* request;
    int64_t sentAt;  // Platform_Seconds of the last send; -1 once connected; 0 none
    uint32_t cancelAt;
    uint8_t retries;
    // Searches.
    TrackerRecord* records;
    uint32_t recordCount;
    uint32_t expectedCount;
    uint32_t receivedCount;
    uint32_t lastAskTicks;
    uint32_t arrivedSinceAsk;
    uint32_t arrivals;
    bool notified;
    bool finished;
    char hostKind[256];     // kind 1: "HOST", "SCORE" or "DATA"; kind 2: the searched "$KIND"
    Dictionary* ownerKeys;  // kind 1: the owner's keys, for registering again
    // Kind 3: entries waiting to go, messages received (oldest first).
    TrackerPending* pendingEntries;
    TrackerPending* receivedMessages;
    char lastMessageCxid[64];
    // Kind 4.
    char product[256];
    Dictionary* result;
    // Kinds 5 to 7 (a link's peer is its target).
    NetAddress sender;
    NetAddress target;
    bool overTcp;
    // Kind 5: the link's own endpoint (null once closed) with its buffers, its
    // address type, when it started and whether a probe reached it.
    NetObject* linkEndpoint;
    LockedQueue linkPool;
    LockedQueue linkReceived;
    int32_t linkType;
    uint32_t linkStartedAt;
    bool linkSucceeded;
};

// What probing found for one local port: the public address under which the
// port was seen and its address type. Global, newest first, at most
// kMaxProbeRecords (the oldest goes).
struct ProbeRecord {
    ProbeRecord* next;
    uint16_t localPort;      // host order
    uint16_t publicPort;     // host order
    uint32_t publicAddress;  // IPv4, network order
    int32_t type;            // only ever rises
    uint32_t updatedAt;      // Platform_Seconds
};
constexpr int32_t kMaxProbeRecords = 64;
extern ProbeRecord* ProbeRecords;

// The record of the address's port, or null.
ProbeRecord* Tracker_FindProbeRecord(const NetAddress* local);
// The record whose public port and address are the address's, or null.
ProbeRecord* Tracker_FindProbeRecordByPublic(const NetAddress* publicAddress);
// Makes or updates the record of the local address's port: the public address
// when one is given (not empty), the type only upwards. 0 or -7004.
int32_t Tracker_UpdateProbeRecord(const NetAddress* local, const NetAddress* publicAddress, int32_t type);
// The type of the local address's port (0 when none was found yet).
int32_t Tracker_ProbeType(const NetAddress* local);
void Tracker_ForgetProbeRecords();
// The address the connection's endpoint is bound to (empty when none).
void Tracker_LocalAddress(TrackerConnection* connection, NetAddress* local);

// A fresh transaction of the kind linked into the connection, or null.
TrackerTransaction* TrackerTransaction_New(TrackerConnection* connection, int32_t kind);
// The transaction named by the "CXID" text (its id is the number before "/").
TrackerTransaction* TrackerTransaction_Find(TrackerConnection* connection, const char* cxid);
TrackerTransaction* TrackerTransaction_FindID(TrackerConnection* connection, uint32_t id);
// Sends the request now when established, else once connected.
int32_t TrackerTransaction_Send(TrackerConnection* connection, TrackerTransaction* transaction);
// Ends it by kind, then unlinks and frees it unless a cancel is outstanding.
void TrackerTransaction_End(TrackerConnection* connection, TrackerTransaction* transaction, bool withCancel);
// The resend timer of every transaction (while established): 0 or the last
// failure code.
int32_t TrackerTransaction_RunTimers(TrackerConnection* connection);
// After a loss: transactions with a cancel outstanding end, the others' requests
// go again once connected.
void TrackerTransaction_ConnectionLost(TrackerConnection* connection);
void TrackerTransaction_EndAll(TrackerConnection* connection);

// Whether the reply's "CXID" is the transaction's current one.
bool Tracker_ReplyMatches(const TrackerTransaction* transaction, const Dictionary* message, int32_t kind);
// Whether the reply's "RESULT" has a value (the server refused).
bool Tracker_ReplyFailed(const Dictionary* message);
// Makes the transaction's request (freeing an old one) from the owner's keys
// (or none) with the verb and its value in front of "CXID" and "HOSTID".
int32_t Tracker_BuildRequest(TrackerConnection* connection, TrackerTransaction* transaction, Dictionary* keys,
                             const char* verb, const char* value);
// Replies (message: the reply line; transaction: the one its "CXID" named).
void Tracker_HandleInsertResult(TrackerConnection* connection, TrackerTransaction* transaction,
                                const Dictionary* message);
void Tracker_HandleCancelResult(TrackerConnection* connection, TrackerTransaction* transaction);
int32_t Tracker_HandleSearchResult(TrackerConnection* connection, TrackerTransaction* transaction,
                                   const Dictionary* message);
int32_t Tracker_HandleLookupResult(TrackerConnection* connection, TrackerTransaction* transaction,
                                   const Dictionary* message);
int32_t Tracker_HandleNotify(TrackerConnection* connection, TrackerTransaction* transaction, Dictionary* message);
int32_t Tracker_HandleVersionResult(TrackerConnection* connection, TrackerTransaction* transaction,
                                    const Dictionary* message);
// "RESULT" "ALLOW", "BLOCK" or "MESSAGE": the next waiting entry goes out.
int32_t Tracker_HandleAccessResult(TrackerConnection* connection, TrackerTransaction* transaction,
                                   const Dictionary* message);
int32_t Tracker_HandleMessage(TrackerConnection* connection, Dictionary* message);
int32_t Tracker_HandlePeerRequest(TrackerConnection* connection, Dictionary* message, bool invite);
void Tracker_HandleProbeResult(TrackerConnection* connection, const NetAddress* from, const Dictionary* message);
// Starts a direct link to a peer (kind 5) for an accepted match or invitation.
// 0 or -7004.
int32_t Tracker_LinkForRequest(TrackerConnection* connection, const NetAddress* peer, bool overTcp);
// The peer-link step of the transaction timer: 0, or -7004 when the probe
// record cannot be updated (the link stays). The link may be gone afterwards.
int32_t Tracker_PeerLinkStep(TrackerConnection* connection, TrackerTransaction* link);
// Closes the link's endpoint and frees its buffers (from the transaction's end).
void Tracker_ClosePeerLink(TrackerTransaction* link);
// The probe hook: peer contact for a datagram that reached a connection's
// endpoint from a peer. True when handled.
struct NetDatagramBuffer;
bool Tracker_PeerContact(NetObject* endpoint, const NetDatagramBuffer* buffer);
// A search's record look-ups: the first ask (right after the count arrived) or
// the re-request step of the timer. 0 or a send's failure code.
int32_t Tracker_AskForRecords(TrackerConnection* connection, TrackerTransaction* transaction, bool first);
// Adds "$ADDRESS", "$PRIVATE" and "$NETWORK" of this host, each only when the
// keys have none: 0 or -7004.
int32_t Tracker_AddLocalDescription(TrackerConnection* connection, Dictionary* keys);
// Registers every HOST record again (after the address type changed).
void Tracker_RegisterHostsAgain(TrackerConnection* connection);
// Sends the access list entries that wait (after the greeting reply).
int32_t Tracker_SendPendingAccess(TrackerConnection* connection);

// --- Address types ---
// The type of a server text ("$NETWORK"), compared in capitals.
int32_t Tracker_AddressTypeOf(const char* text);
// The name shown for a type ("" for 0 and 1).
const char* Tracker_AddressTypeName(int32_t type);
// The action of peer contact for the own and the peer's address type: 0 or 4
// nothing, 1 a match request, 2 a low-range ping and an invitation.
int32_t Tracker_PeerContactAction(int32_t ownType, int32_t peerType);
// Classifies this host's address after a reply from `from` that reported
// `reported` ("$ADDRESS"), for the connection's own endpoint (link null) or a
// peer link; raises the type only, and a change updates the probe record of
// the local port.
void Tracker_ClassifyAddress(TrackerConnection* connection, TrackerTransaction* link, const NetAddress* from,
                             const NetAddress* reported);

// --- The owner's side ---
// Starts a search for records of the kind ("$KIND") matching the owner's keys:
// the transaction's id, or 0 when memory fails.
uint32_t Tracker_StartSearch(TrackerConnection* connection, const char* kind, const Dictionary* criteria);
// Registers or replaces host record id (0 makes a new one): the transaction's
// id, or 0 when memory fails.
uint32_t Tracker_InsertRecord(TrackerConnection* connection, uint32_t id, int32_t recordType, const Dictionary* keys);
// Record n (1-based) of a search, or null while it has not arrived.
const Dictionary* Tracker_GetRecord(TrackerConnection* connection, uint32_t id, uint32_t n);
// Allows (block false) or blocks a target ("*" for everyone): 0 or -7004.
int32_t Tracker_SetAccess(TrackerConnection* connection, const char* target, bool block);
// Sends a message to another host ("$TARGET" = target) with the owner's keys;
// it waits behind the list entries and messages not yet answered. 0 or -7004.
int32_t Tracker_SendMessage(TrackerConnection* connection, const char* target, const Dictionary* keys);
// Opens a direct link to the peer on an endpoint of its own (UDP, or TCP
// accepting): the link's id, or 0 when memory or the endpoint fails or
// kMaxPeerLinks links are open. Code 9 with the id tells of its outcome.
uint32_t Tracker_StartPeerLink(TrackerConnection* connection, const NetAddress* peer, bool overTcp);
constexpr int32_t kMaxPeerLinks = 8;
// The link's local address and address type: false when there is no such link.
bool Tracker_GetPeerLink(TrackerConnection* connection, uint32_t id, NetAddress* local, int32_t* type);
// The oldest message received from another host (the caller frees it), or null.
Dictionary* Tracker_TakeMessage(TrackerConnection* connection);
// The owner ends a transaction of its own.
void Tracker_EndTransaction(TrackerConnection* connection, uint32_t id, bool withCancel);
