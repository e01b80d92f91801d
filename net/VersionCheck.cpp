/*
 * Asks the tracker for a product's version with one UDP datagram and keeps the answers in a linked
 * list. A request replaces the product's record with a pending one, opens the shared endpoint if
 * needed and sends the text. Receiving drains the reply queue and swaps pending records for parsed
 * replies, and polling receives first and then searches the list. Given a connection, the begin
 * and poll calls go to it instead. The endpoint and its queues are globals that close some time
 * after the last request or at shut-down, while the records stay.
 */
#include "net/VersionCheck.h"

#include "net/NetBuffer.h"
#include "net/Network.h"
#include "net/Resolver.h"
#include "net/TrackerConnection.h"
#include "net/UdpEndpoint.h"
#include "platform/Dictionary.h"
#include "platform/PlatformCore.h"
#include "platform/PlatformHandle.h"
#include "platform/Process.h"
#include "platform/Text.h"
#include "platform/Forbidden.h"

bool TrackerClientOpen = false;
NetAddress TrackerAddress;
UdpEndpoint* VersionEndpoint = nullptr;
LockedQueue VersionBufferPool;
LockedQueue VersionReplyQueue;
uint32_t VersionRequestTime = 0;
ProductVersionRecord* ProductVersions = nullptr;

namespace {

// Buffers added at a time: at opening, and again when a request finds the pool empty.
constexpr int32_t kPoolBuffers = 4;
constexpr uint32_t kEndpointLifetimeSeconds = 10;
constexpr uint32_t kReplyFlags = kDictDollarKeys;

// The record owns its dictionary, so a pointer obtained from Tracker_PollVersion dies here too.
void FreeRecord(ProductVersionRecord* record)
{
    Dict_Free(record->result);
    Platform_DisposePtr(record);
}

// Removes every record of the product; gives how many there were.
int32_t RemoveProductRecords(const char* product)
{
    int32_t removed = 0;
    // link is the address of the pointer that leads to the record, so removing the head needs no
    // special case. After a removal it already leads to the next record.
    for (ProductVersionRecord** link = &ProductVersions; *link != nullptr;) {
        ProductVersionRecord* record = *link;
        if (Platform_StrCmp(record->product, product) != 0) {
            link = &record->next;
            continue;
        }
        *link = record->next;
        FreeRecord(record);
        ++removed;
    }
    return removed;
}

// Also cleans up after an opening that failed halfway, when there may be no endpoint. The product
// records are left alone, so answers stay readable.
void CloseVersionEndpoint()
{
    // The endpoint goes first, because its threads use the two queues freed below.
    if (VersionEndpoint != nullptr) Udp_Dispose(VersionEndpoint);
    VersionEndpoint = nullptr;
    Queue_FreeAll(&VersionBufferPool);
    Queue_FreeAll(&VersionReplyQueue);
    Queue_Dispose(&VersionBufferPool);
    Queue_Dispose(&VersionReplyQueue);
    VersionRequestTime = 0;
}

int32_t FailOpening(int32_t code)
{
    CloseVersionEndpoint();
    return code;
}

// Keeps only the entries whose key begins with "$".
bool KeepDollarKeys(Dictionary* dict)
{
    const char* key = nullptr;
    // A null value alone does not end the loop, since a key may have no value; the key must be
    // null as well.
    for (uint32_t n = 0; Dict_GetEntry(dict, n, &key, nullptr) != nullptr || key != nullptr;) {
        if (key[0] == '$') {
            ++n;
            continue;
        }
        // The key's bytes belong to the entry about to go.
        char* copy = Platform_StrDup(key);
        if (copy == nullptr) return false;
        const int32_t removed = Dict_Remove(dict, copy);
        Platform_DisposePtr(copy);
        // After a removal the next entry moves to index n, so n stays. It advances only if nothing
        // was removed, which keeps the loop from hanging.
        if (removed == 0) ++n;
    }
    return true;
}

// Hands the buffer back to the pool.
void Recycle(NetDatagramBuffer* buffer) { Queue_Push(&VersionBufferPool, &buffer->head.link); }

}  // namespace

const char* Tracker_EndpointText()
{
    const char* chosen = Platform_GetEnvironment(kTrackerEnvironmentVariable);
    // A variable that is set but empty counts as unset.
    return chosen != nullptr && chosen[0] != '\0' ? chosen : kDefaultTrackerEndpoint;
}

int32_t Tracker_Open()
{
    if (TrackerClientOpen) return 0;
    int32_t result = Platform_Open();
    if (result != 0) return result;
    Platform_AddIdleHook(Tracker_IdleHook);
    result = Network_Open(1);
    if (result != 0) return result;
    // Shut-down hooks run last first: this one closes the version endpoint before
    // the network closes everything else.
    Platform_AddShutdownHook(Tracker_ShutdownHook);
    TrackerConnection_PublishTransportHooks();
    // Set last, so that after a failure the next call tries again.
    TrackerClientOpen = true;
    return 0;
}

ProductVersionRecord* Tracker_AddProductRecord(const char* product, Dictionary* result)
{
    auto* record = static_cast<ProductVersionRecord*>(Platform_NewPtrClear(sizeof(ProductVersionRecord)));
    if (record == nullptr) return nullptr;
    Platform_StrNCopy(record->product, product, sizeof record->product);
    if (result == nullptr) {
        result = Dict_New(kReplyFlags);
        if (result == nullptr || Dict_SetString(result, "$PRODUCT", record->product) != 0) {
            Dict_Free(result);
            Platform_DisposePtr(record);
            return nullptr;
        }
    }
    // From here on the record owns the dictionary. Linking at the head makes a search meet the
    // newest record first.
    record->result = result;
    record->next = ProductVersions;
    ProductVersions = record;
    return record;
}

int32_t Tracker_OpenVersionEndpoint()
{
    if (VersionEndpoint != nullptr) return 0;
    int32_t result = Tracker_Open();
    if (result != 0) return FailOpening(result);
    Queue_Dispose(&VersionBufferPool);
    Queue_Dispose(&VersionReplyQueue);
    // Resolved at each opening, so a changed environment variable takes effect once the endpoint
    // has closed and opens again.
    result = Net_ResolveAddress(Tracker_EndpointText(), &TrackerAddress);
    if (result != 0) return FailOpening(result);
    if (Queue_Create(&VersionBufferPool) != 0 || Queue_Create(&VersionReplyQueue) != 0) {
        return FailOpening(kNetErrNoMemory);
    }
    result = NetBuffer_AddToPool(&VersionBufferPool, kNetBufferDatagram, kPoolBuffers, kNetDatagramCapacity);
    if (result != 0) return FailOpening(result);
    // The sent queue and the free pool are the same queue, so a sent buffer is at once free for
    // receiving or for another request. With no event routine, replies wait until
    // Tracker_ReceiveVersionReplies pops them.
    VersionEndpoint =
        Udp_Create(nullptr, nullptr, &VersionBufferPool, &VersionBufferPool, &VersionReplyQueue, &VersionReplyQueue);
    if (VersionEndpoint == nullptr) return FailOpening(kNetErrNoMemory);
    result = Udp_Open(VersionEndpoint, nullptr);
    if (result != 0) return FailOpening(result);
    return 0;
}

int32_t Tracker_SendVersionRequest(const char* product)
{
    RemoveProductRecords(product);
    // The record must exist before the request goes out, because a reply is accepted only for a
    // listed product. It stays pending if a later step fails.
    if (Tracker_AddProductRecord(product, nullptr) == nullptr) return kNetErrNoMemory;
    int32_t result = Tracker_OpenVersionEndpoint();
    if (result != 0) return result;
    auto* buffer = reinterpret_cast<NetDatagramBuffer*>(Queue_Pop(&VersionBufferPool));
    if (buffer == nullptr) {
        // The receive thread draws on the same pool, so it can be empty. The result is not needed:
        // the second pop shows whether a buffer was added.
        NetBuffer_AddToPool(&VersionBufferPool, kNetBufferDatagram, kPoolBuffers, kNetDatagramCapacity);
        buffer = reinterpret_cast<NetDatagramBuffer*>(Queue_Pop(&VersionBufferPool));
        if (buffer == nullptr) return kNetErrNoMemory;
    }
    NetAddress_Copy(&buffer->address, &TrackerAddress);
    char* text = reinterpret_cast<char*>(NetDatagram_Data(buffer));
    Platform_SNPrintf(text, buffer->capacity, "ZOLPER VERSION $PRODUCT='%s'", product);
    // The terminator is not sent: for the product "abc" the length is 29.
    buffer->length = static_cast<uint32_t>(Platform_StrLen(text));
    result = Udp_Send(VersionEndpoint, buffer);
    if (result != 0) return result;
    // Restarts the endpoint's lifetime, also for earlier requests still waiting.
    VersionRequestTime = Platform_Seconds();
    return 0;
}

int32_t Tracker_BeginVersionCheck(TrackerConnection* connection, const char* product)
{
    if (connection != nullptr) return TrackerConnection_BeginVersionCheck(connection, product);
    return Tracker_SendVersionRequest(product);
}

Dictionary* Tracker_ParseVersionReply(const char* text, bool* outOfMemory)
{
    *outOfMemory = false;
    // sizeof counts the terminator, so 23 - 1 = 22 characters are compared. A mismatch gives null
    // with outOfMemory still false.
    if (Platform_StrNCmp(text, kVersionReplyPrefix, sizeof kVersionReplyPrefix - 1) != 0) return nullptr;
    // The prefix's words become keys without values; they go with the other
    // keys that lack the "$".
    Dictionary* dict = Dict_ParseText(kReplyFlags, text);
    if (dict == nullptr || !KeepDollarKeys(dict)) {
        Dict_Free(dict);
        *outOfMemory = true;
        return nullptr;
    }
    return dict;
}

void Tracker_ReceiveVersionReplies()
{
    if (VersionEndpoint == nullptr) return;
    while (auto* buffer = reinterpret_cast<NetDatagramBuffer*>(Queue_Pop(&VersionReplyQueue))) {
        // The text needs its terminator inside the buffer: a full buffer loses its
        // last byte.
        if (buffer->length >= buffer->capacity) buffer->length = buffer->capacity - 1;
        char* text = reinterpret_cast<char*>(NetDatagram_Data(buffer));
        text[buffer->length] = '\0';
        bool outOfMemory = false;
        Dictionary* reply = nullptr;
        // A datagram from another address leaves reply null and is just recycled.
        if (NetAddress_Equal(&buffer->address, &TrackerAddress)) reply = Tracker_ParseVersionReply(text, &outOfMemory);
        // Stops early; replies still queued wait for the next call.
        if (outOfMemory) {
            Recycle(buffer);
            return;
        }
        const char* product = reply != nullptr ? Dict_GetValue(reply, "$PRODUCT", nullptr) : nullptr;
        // The removal comes last in the condition because it deletes the pending record, which
        // must survive an incomplete reply. product points into reply, so it outlives that record.
        if (product != nullptr && Dict_GetValue(reply, "$VERSION", nullptr) != nullptr &&
            RemoveProductRecords(product) > 0) {
            // Only a product that was asked for gets the answer.
            if (Tracker_AddProductRecord(product, reply) == nullptr) {
                Dict_Free(reply);
                Recycle(buffer);
                return;
            }
            // The record owns the reply now; null keeps the Dict_Free below from freeing it.
            reply = nullptr;
        }
        Recycle(buffer);
        Dict_Free(reply);
    }
    // Checked after draining, so replies already queued are not lost. After a request at second
    // 100 the endpoint stays at 109 and closes at 110.
    if (Platform_Seconds() - VersionRequestTime >= kEndpointLifetimeSeconds) CloseVersionEndpoint();
}

// An unanswered product also gives a dictionary, so the caller must look for "$VERSION". The
// pointer lasts until a new request or reply replaces the record, which a later poll or idle tick
// can do.
Dictionary* Tracker_PollVersion(TrackerConnection* connection, const char* product)
{
    if (connection != nullptr) return TrackerConnection_PollVersion(connection, product);
    Tracker_ReceiveVersionReplies();
    for (ProductVersionRecord* record = ProductVersions; record != nullptr; record = record->next) {
        if (record->result != nullptr && Platform_StrCmp(record->product, product) == 0) return record->result;
    }
    return nullptr;
}

// Takes in replies and lets the endpoint expire even if nobody polls.
void Tracker_IdleHook()
{
    TrackerConnection_PumpAll();
    Tracker_ReceiveVersionReplies();
}

void Tracker_ShutdownHook()
{
    CloseVersionEndpoint();
    TrackerClientOpen = false;
}
