// The version check at the main screen: one request datagram to the tracker and
// one reply, matched by the product text. Game thread only.
#pragma once
#include <cstdint>

#include "net/NetAddress.h"
#include "platform/LockedQueue.h"

struct Dictionary;
struct TrackerConnection;
struct UdpEndpoint;

// The tracker, as "host:port". Users may point the game at another one with the
// environment variable named here.
inline constexpr const char kDefaultTrackerEndpoint[] = "localhost:42024";
inline constexpr const char kTrackerEnvironmentVariable[] = "HALCYRA_TRACKER";
inline constexpr const char kVersionReplyPrefix[] = "ZOLPER RESULT VERSION ";

struct ProductVersionRecord {
    ProductVersionRecord* next;
    char product[256];
    Dictionary* result;  // "$PRODUCT" alone while unanswered, else the reply
};

extern bool TrackerClientOpen;
extern NetAddress TrackerAddress;
extern UdpEndpoint* VersionEndpoint;
extern LockedQueue VersionBufferPool;  // free buffers, and where sent ones return
extern LockedQueue VersionReplyQueue;
extern uint32_t VersionRequestTime;            // Platform_Seconds of the last request; 0 once closed
extern ProductVersionRecord* ProductVersions;  // newest first

// Without a connection: replaces the product's record by a pending one and
// sends one request, opening the client and the endpoint when needed. The first
// call waits up to 10 seconds for the tracker's name. 0 or a negative code.
int32_t Tracker_BeginVersionCheck(TrackerConnection* connection, const char* product);
// Without a connection: takes in pending replies, then the product's result
// dictionary (owned by the record; read it only), or null.
Dictionary* Tracker_PollVersion(TrackerConnection* connection, const char* product);
int32_t Tracker_Open();

// The tracker endpoint text: the environment variable's value when set, else
// the default.
const char* Tracker_EndpointText();
int32_t Tracker_OpenVersionEndpoint();
int32_t Tracker_SendVersionRequest(const char* product);
void Tracker_ReceiveVersionReplies();
// Links a new record at the head; with no dictionary one holding "$PRODUCT" is
// made. Null on failure (a given dictionary then stays the caller's).
ProductVersionRecord* Tracker_AddProductRecord(const char* product, Dictionary* result);
void Tracker_IdleHook();
// Runs before the network's own shut-down hook: closes the version endpoint.
void Tracker_ShutdownHook();

// A reply's zero-terminated text as a dictionary of its "$" keys: null when the
// text does not begin with the reply prefix or memory fails (*outOfMemory set).
// The caller still checks for "$PRODUCT" and "$VERSION".
Dictionary* Tracker_ParseVersionReply(const char* text, bool* outOfMemory);
