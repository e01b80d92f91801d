// What arrives on a tracker connection: decoding and the dispatch of each line.
#include "net/TrackerConnection.h"
#include "net/TrackerTransaction.h"
#include "platform/Dictionary.h"
#include "platform/PlatformCore.h"
#include "platform/Text.h"
#include "platform/Forbidden.h"

namespace {

// Turns the buffers of the received queue into text and the lines of that text into handler calls.
// Tracker_ForEachLine passes the lines as dictionaries through HandleLine to
// TrackerConnection_HandleMessage, where the first key picks the handler; a RESULT line goes on to
// HandleResult, which picks by the second key. The CXID value ties a line to a transaction of the
// connection. Pings and unknown requests are answered with a copy of themselves plus a RESULT
// value.
constexpr char kProbeReplyPrefix[] = "ZOLPER RESULT PROBE";
// Leaves out the terminating zero, which a datagram does not carry: 20 bytes of array, 19
// characters to compare.
constexpr uint32_t kProbeReplyPrefixLength = sizeof kProbeReplyPrefix - 1;

// Both pointers are borrowed; from points at a local of TrackerConnection_ReceiveAll and holds
// only while that buffer's lines are handled.
struct LineContext {
    TrackerConnection* connection;
    const NetAddress* from;
};

// A null key matches no word, so the result of KeyAt can be tested without a check of its own.
bool Is(const char* key, const char* word) { return key != nullptr && Platform_StrCmp(key, word) == 0; }

const char* KeyAt(Dictionary* message, uint32_t n)
{
    const char* key = nullptr;
    Dict_GetEntry(message, n, &key, nullptr);
    return key;
}

void ServerPinged(TrackerConnection* connection, const Dictionary* message)
{
    const char* instance = Dict_GetValue(message, "$INSTANCE", nullptr);
    // A restart is assumed only when both names are known and differ; an absent or empty one on
    // either side proves nothing.
    if (instance == nullptr || instance[0] == '\0' || connection->serverInstance[0] == '\0' ||
        Platform_StrCmp(instance, connection->serverInstance) == 0) {
        return;
    }
    TrackerConnection_Lost(connection, "Server has been restarted");
    // The reconnect delay counts from the start of the seconds clock.
    connection->stateTime = 1;
    // Overwrites the current time that TrackerConnection_ReceiveAll stored before it dispatched
    // this line.
    connection->lastReceived = 1;
}

int32_t GreetingReply(TrackerConnection* connection, const NetAddress* from, const Dictionary* message)
{
    // A repeated or late greeting reply finds another state and must not establish or refuse the
    // connection a second time.
    if (connection->state != kTrackerGreetingSent) return 0;
    const char* result = Dict_GetValue(message, "RESULT", nullptr);
    // A RESULT with a value is the server's reason for refusing; an empty or absent value means
    // the greeting was accepted.
    if (result != nullptr && result[0] != '\0') {
        TrackerConnection_Refused(connection, result);
        return 0;
    }
    return TrackerConnection_Established(connection, from, message);
}

void EndPeerTransaction(TrackerConnection* connection, TrackerTransaction* transaction, int32_t kind)
{
    // The CXID comes from the other side and may name no transaction or one of another kind, which
    // must not be ended here.
    if (transaction != nullptr && transaction->kind == kind) TrackerTransaction_End(connection, transaction, false);
}

int32_t HandleResult(TrackerConnection* connection, const NetAddress* from, TrackerTransaction* transaction,
                     Dictionary* message)
{
    // RESULT is entry 0 by now, so the verb is entry 1: "RESULT PING" gives "PING". The branches
    // below that do not return fall through the remaining tests, match none and end in 0.
    const char* verb = KeyAt(message, 1);
    if (Is(verb, "ALLOW") || Is(verb, "BLOCK") || Is(verb, "MESSAGE")) {
        return Tracker_HandleAccessResult(connection, transaction, message);
    }
    if (Is(verb, "CANCEL")) {
        Tracker_HandleCancelResult(connection, transaction);
        return 0;
    }
    if (Is(verb, "HELLO")) return GreetingReply(connection, from, message);
    if (Is(verb, "INSERT")) {
        Tracker_HandleInsertResult(connection, transaction, message);
        return 0;
    }
    if (Is(verb, "INVITE")) EndPeerTransaction(connection, transaction, kTransactionInvite);
    if (Is(verb, "MATCH")) EndPeerTransaction(connection, transaction, kTransactionMatch);
    if (Is(verb, "LOOKUP")) return Tracker_HandleLookupResult(connection, transaction, message);
    if (Is(verb, "PING")) ServerPinged(connection, message);
    if (Is(verb, "PROBE")) Tracker_HandleProbeResult(connection, from, message);
    if (Is(verb, "SEARCH")) return Tracker_HandleSearchResult(connection, transaction, message);
    if (Is(verb, "VERSION")) return Tracker_HandleVersionResult(connection, transaction, message);
    return 0;  // any other result is ignored
}

int32_t HandleLine(void* context, Dictionary* message)
{
    auto* line = static_cast<LineContext*>(context);
    return TrackerConnection_HandleMessage(line->connection, line->from, message);
}

bool FromServerOrProbe(TrackerConnection* connection, NetDatagramBuffer* buffer)
{
    // The server may send anything, other hosts only probe replies. The prefix is compared in the
    // raw bytes before any decoding, and the length is tested first so that a datagram of 18 bytes
    // or fewer is not read past its end.
    if (NetAddress_Equal(&buffer->address, &connection->serverAddress)) return true;
    return buffer->length >= kProbeReplyPrefixLength &&
           Platform_StrNCmp(reinterpret_cast<const char*>(NetDatagram_Data(buffer)), kProbeReplyPrefix,
                            kProbeReplyPrefixLength) == 0;
}

}  // namespace

int32_t TrackerConnection_Answer(TrackerConnection* connection, const Dictionary* message, const char* result,
                                 bool plainKeysOnly)
{
    // The answer repeats the entries of the request, its CXID among them, so that the sender can
    // tell which request it belongs to. An empty result means success, a text is the reason for a
    // refusal.
    Dictionary* answer = Dict_New(Dict_GetFlags(message));
    // Holds the first failure; the later steps run only while it is 0, so all paths meet at the
    // one Dict_Free below.
    int32_t code = answer != nullptr ? 0 : kNetErrNoMemory;
    for (const DictEntry* entry = answer != nullptr ? message->head : nullptr; code == 0 && entry != nullptr;
         entry = entry->orderNext) {
        // With plainKeysOnly, keys such as "$ADDRESS" are not echoed.
        if (plainKeysOnly && entry->key[0] == '$') continue;
        code = Dict_Insert(answer, entry->key, -1, DictEntryValue(entry), entry->valueLength, entry->separator, false,
                           kDictKeyCString);
    }
    if (code == 0) code = Dict_SetString(answer, "RESULT", result);
    if (code == 0 && connection->transport != kTrackerTcp) code = Dict_SetString(answer, "ZOLPER", "");
    if (code == 0) code = TrackerConnection_Send(connection, answer);
    // The answer still belongs to this function after the send, whether that worked or not.
    Dict_Free(answer);
    return code;
}

int32_t TrackerConnection_HandleMessage(TrackerConnection* connection, const NetAddress* from, Dictionary* message)
{
    if (Is(KeyAt(message, 0), "ZOLPER")) Dict_Remove(message, "ZOLPER");
    // Read only after the removal, so that lines with and without the leading "ZOLPER" look alike
    // from here on.
    const char* first = KeyAt(message, 0);
    const char* cxid = Dict_GetValue(message, "CXID", nullptr);
    // Stays null when the line has no CXID or it names no transaction; the handlers that receive
    // it have to allow for that.
    TrackerTransaction* transaction = cxid != nullptr ? TrackerTransaction_Find(connection, cxid) : nullptr;
    if (Is(first, "INVITE")) return Tracker_HandlePeerRequest(connection, message, true);
    if (Is(first, "MATCH")) return Tracker_HandlePeerRequest(connection, message, false);
    if (Is(first, "MESSAGE")) return Tracker_HandleMessage(connection, message);
    if (Is(first, "NOTIFY")) return Tracker_HandleNotify(connection, transaction, message);
    if (Is(first, "PING")) return TrackerConnection_Answer(connection, message, "", false);
    if (Is(first, "RESULT")) return HandleResult(connection, from, transaction, message);
    // An empty line ends here too, because its null key matches none of the words.
    return TrackerConnection_Answer(connection, message, "Unexpected or invalid request", false);
}

void TrackerConnection_ReceiveAll(TrackerConnection* connection)
{
    while (NetBuffer* buffer = reinterpret_cast<NetBuffer*>(Queue_Pop(&connection->receivedQueue))) {
        PlatformHandle text = nullptr;
        NetAddress from;
        int32_t result;
        if (connection->transport == kTrackerTcp) {
            auto* stream = reinterpret_cast<NetStreamBuffer*>(buffer);
            // A stream has only the server at its other end, so the sender is taken from the
            // connection; a datagram brings its own address.
            NetAddress_Copy(&from, &connection->serverAddress);
            result = Tracker_DecodeFrame(connection, NetStream_Data(stream), stream->length, &text);
        } else {
            auto* datagram = reinterpret_cast<NetDatagramBuffer*>(buffer);
            NetAddress_Copy(&from, &datagram->address);
            // A datagram from a stranger that is no probe reply counts as bad data without being
            // decoded.
            result = FromServerOrProbe(connection, datagram)
                         ? Tracker_DecodeDatagram(NetDatagram_Data(datagram), datagram->length, &text)
                         : kPlatformErrBadData;
        }
        // The buffer can go back before the lines are handled, because the text has a handle of
        // its own and the sender was copied. Nothing below may read the buffer's data.
        Queue_Push(&connection->freePool, &buffer->link);
        if (result != 0) {
            // A stream that carried a bad frame is out of step for good; a bad
            // datagram is only dropped.
            if (connection->transport == kTrackerTcp)
                TrackerConnection_Lost(connection, "Connection unexpectedly closed");
            continue;
        }
        // Set before the dispatch, since ServerPinged may replace the time with its own value.
        connection->lastReceived = Platform_Seconds();
        connection->unreachableCount = 0;
        LineContext context = {connection, &from};
        Tracker_ForEachLine(text, HandleLine, &context);
        Platform_DisposeHandle(text);
    }
}
