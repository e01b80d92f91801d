// The tracker connection protocol: a long-lived connection to the tracker
// server over UDP or TCP that logs in, keeps itself alive, and carries the
// transactions (net/TrackerTransaction.h). Game thread only: the pump runs from
// the tracker's idle hook; the endpoints' threads reach a connection only
// through its queues.
//
// The game itself never opens a connection. An owner does it with the small
// API at the end of this header:
//   1. TrackerConnection_Create with the settings (transport, server address,
//      texts, owner routine): the connection is linked into the list and starts
//      connecting at once; Tracker_Open must have been called.
//   2. The owner's routine is called on the game thread with the codes below;
//      it may start transactions (Tracker_StartSearch, Tracker_InsertRecord,
//      Tracker_BeginVersionCheck, ...) at any time, before or after code 1.
//   3. TrackerConnection_Dispose ends every transaction, closes the endpoint
//      and unlinks and frees the connection.
#pragma once
#include <atomic>
#include <cstdarg>
#include <cstdint>

#include "net/NetAddress.h"
#include "net/NetBuffer.h"
#include "net/NetObject.h"
#include "platform/Compression.h"
#include "platform/LockedQueue.h"
#include "platform/PlatformHandle.h"

struct Dictionary;
struct TrackerConnection;
struct TrackerTransaction;

// Runs TrackerConnection_Pump for every linked tracker connection.
void TrackerConnection_PumpAll();
// Publishes the four transport hooks through which other code hands the
// tracker client its traffic.
void TrackerConnection_PublishTransportHooks();

// The version check over a tracker connection.
int32_t TrackerConnection_BeginVersionCheck(TrackerConnection* connection, const char* product);
Dictionary* TrackerConnection_PollVersion(TrackerConnection* connection, const char* product);

// States.
enum : int32_t {
    kTrackerDisconnected = 0,  // reconnect pending
    kTrackerRefused = -1,      // final
    kTrackerConnecting = -2,   // stream connecting
    kTrackerGreetingDue = -3,
    kTrackerGreetingSent = -4,
    kTrackerEstablished = -5,
};

// Transports.
enum : int32_t {
    kTrackerUdpProbing = 1,  // UDP with address probing
    kTrackerUdp = 2,
    kTrackerTcp = 3,
};

// Codes of the owner's routine.
enum : int32_t {
    kTrackerEnded = 0,
    kTrackerConnected = 1,
    kTrackerRecordAccepted = 2,
    kTrackerCountKnown = 3,
    kTrackerRecordArrived = 4,
    kTrackerAllRecords = 5,
    kTrackerNotified = 6,
    kTrackerMessageArrived = 7,
    kTrackerVersionArrived = 8,
    kTrackerAddressChanged = 9,
    kTrackerMatchAccepted = 10,
    kTrackerInviteAccepted = 11,
};

// Limits on what the server or a peer can make this side hold.
constexpr uint32_t kTrackerMessageLimit = 64 * 1024;  // one decoded message (text)
constexpr uint32_t kTrackerMaxRecords = 4096;         // records of one search
constexpr uint32_t kTrackerTextCapacity = 256;        // texts of the connection
constexpr uint32_t kTrackerStreamBufferSize = 4096;
constexpr uint32_t kTrackerSendTextLimit = 4095;

using TrackerOwnerRoutine = void (*)(TrackerConnection* connection, void* ownerData, uint32_t transactionID,
                                     int32_t code);

struct TrackerConnection {
    TrackerConnection* next;
    int32_t state;
    int32_t transport;
    NetObject* endpoint;  // the UDP endpoint, or the TCP endpoint of a framed stream
    NetAddress serverAddress;
    NetAddress probeAddress;   // "$PROBE" of the greeting reply, or empty
    NetAddress publicAddress;  // "$ADDRESS" of the greeting reply, or empty
    bool portChanged;
    CompressionStream deflateState;  // TCP compressed mode: one stream each way
    CompressionStream inflateState;
    bool compressedMode;
    bool inCallback;
    bool greetingResent;
    char hostKind[kTrackerTextCapacity];
    char userName[kTrackerTextCapacity];
    // Held in memory only for the greetings; never written anywhere else and
    // wiped when the connection goes.
    char password[kTrackerTextCapacity];
    TrackerOwnerRoutine ownerRoutine;
    void* ownerData;
    LockedQueue freePool;  // also where the endpoint returns sent buffers
    LockedQueue receivedQueue;
    uint32_t lastReceived;  // Platform_Seconds
    uint32_t lastSent;
    uint32_t stateTime;
    uint32_t stateTicks;  // milliseconds
    int32_t natType;
    std::atomic<bool> peerClosed;  // set by the framed stream's events 17, 18, 19
    int32_t unreachableCount;
    char serverInstance[kTrackerTextCapacity];
    char motd[kTrackerTextCapacity];
    char motdURL[kTrackerTextCapacity];
    int32_t timeOffset;  // local seconds minus the server's
    uint32_t hostID;
    uint32_t lastTransactionID;
    TrackerTransaction* transactions;  // newest first
    Dictionary* defaultVersionResult;  // the owner's, or null
};

// The list of connections, newest first.
extern TrackerConnection* TrackerConnections;

// 0, -7110 for a refused connection, or the code of a failed step.
int32_t TrackerConnection_Pump(TrackerConnection* connection);
// Sends a copy of the dictionary as one message to the server.
int32_t TrackerConnection_Send(TrackerConnection* connection, const Dictionary* message);
// Sends the formatted text (at most 4095 characters) as one message.
int32_t TrackerConnection_SendText(TrackerConnection* connection, const char* format, ...);
// Sends the text as one plain datagram to the given address: the probe
// service and peers read no compressed messages (their replies are known by
// their first words).
int32_t TrackerConnection_SendTextTo(TrackerConnection* connection, const NetAddress* to, const char* text);
// The reason is passed for the reader of the code; it is neither shown nor
// logged.
void TrackerConnection_Lost(TrackerConnection* connection, const char* reason);
void TrackerConnection_Refused(TrackerConnection* connection, const char* reason);
// Applies a successful greeting reply: 0 or a failure code.
int32_t TrackerConnection_Established(TrackerConnection* connection, const NetAddress* from, const Dictionary* reply);
// Calls the owner (never re-entered for the same connection).
void TrackerConnection_Notify(TrackerConnection* connection, uint32_t transactionID, int32_t code);

// Decoding what arrived. A datagram shorter than 6 bytes or not beginning
// "ZOLPER" is inflated; a compressed TCP frame (16-bit big-endian length and
// deflated bytes) through the connection's inflate stream; text as it is. The
// result is the message text with zero bytes made blanks, at most
// kTrackerMessageLimit bytes: 0, or -7002 for bad or over-long data.
int32_t Tracker_DecodeDatagram(const uint8_t* bytes, uint32_t length, PlatformHandle* text);
int32_t Tracker_DecodeFrame(TrackerConnection* connection, const uint8_t* bytes, uint32_t length, PlatformHandle* text);
// Calls line for every non-empty line of the text, parsed into a dictionary
// (freed after the call); stops at a non-zero result and gives it.
int32_t Tracker_ForEachLine(PlatformHandle text, int32_t (*line)(void* context, Dictionary* message), void* context);
// The framing routine of compressed TCP frames: 2 plus the 16-bit big-endian
// value at the start, once 2 bytes are present.
uint32_t Tracker_FrameLength(intptr_t context, void* target, const NetStreamBuffer* buffer, int32_t channel);
// A copy of the message (only its "$" keys when dollarOnly). With a time
// shift, the value of "$TIME" and of keys beginning "$TIME$" that is a number
// gets the shift added (minus the offset makes server time, plus it local
// time), and "=" values are brought to the nearest whole minute. Null when
// memory fails.
Dictionary* Tracker_CopyMessage(const Dictionary* message, const int32_t* timeShift, bool dollarOnly);
// Frees a dictionary after overwriting its keys and values (it held a secret).
void Tracker_FreeWiped(Dictionary* dict);

// Sends the message back with "RESULT" = result ("" for a plain answer) and,
// on datagram transports, the word "ZOLPER" in front; only the keys that do
// not begin with "$" when plainKeysOnly.
int32_t TrackerConnection_Answer(TrackerConnection* connection, const Dictionary* message, const char* result,
                                 bool plainKeysOnly);
// Handles every buffer waiting in the received queue.
void TrackerConnection_ReceiveAll(TrackerConnection* connection);
// Handles one decoded message line (the first key "ZOLPER" already gone or
// not) that came from the given address.
int32_t TrackerConnection_HandleMessage(TrackerConnection* connection, const NetAddress* from, Dictionary* message);

// --- The owner's side ---------------------------------------------------------

struct TrackerConnectionSettings {
    int32_t transport;
    NetAddress serverAddress;
    bool compressed;
    const char* hostKind;  // "$KIND" of the greeting, or null
    const char* userName;  // "$USER", or null
    const char* password;  // "$PASS", or null
    TrackerOwnerRoutine ownerRoutine;
    void* ownerData;
};

// Links a new connection and starts connecting: the connection, or null when
// memory or the endpoint fails.
TrackerConnection* TrackerConnection_Create(const TrackerConnectionSettings* settings);
void TrackerConnection_Dispose(TrackerConnection* connection);

// The four transport hooks, filled in by TrackerConnection_PublishTransportHooks.
struct TrackerTransportHooks {
    // Whether the endpoint belongs to a tracker connection.
    bool (*ownsEndpoint)(const NetObject* endpoint);
    // Hands a datagram that arrived on a connection's endpoint to it: true when
    // taken (the buffer then belongs to the connection).
    bool (*deliverDatagram)(NetObject* endpoint, NetDatagramBuffer* buffer);
    // Notes that the address was reported unreachable.
    void (*noteUnreachable)(const NetAddress* address);
    // Peer contact for a datagram from a peer: true when handled.
    bool (*probe)(NetObject* endpoint, const NetDatagramBuffer* buffer);
};
extern TrackerTransportHooks TrackerHooks;
