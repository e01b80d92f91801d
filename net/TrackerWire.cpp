// The tracker's messages on the wire: text lines, zlib datagrams, and deflated
// TCP frames behind a 16-bit length; local and server time.
#include <cstdio>

#include "net/FramedStream.h"
#include "net/TrackerConnection.h"
#include "platform/ByteOrder.h"
#include "platform/Dictionary.h"
#include "platform/PlatformCore.h"
#include "platform/Text.h"
#include "platform/Forbidden.h"

namespace {

constexpr char kDatagramWord[] = "ZOLPER";
// Counts the letters without the terminating zero and must change with the word.
constexpr uint32_t kDatagramWordLength = 6;
constexpr uint32_t kFrameHeaderBytes = 2;
constexpr uint32_t kMaxFrameBody = 0xFFFF;
constexpr int64_t kMinute = 60;

// Accepts "$TIME" itself and names that go on after a second dollar sign, such as "$TIME$START",
// but not "$TIMER".
bool IsTimeKey(const char* key)
{
    return Platform_StrCmp(key, "$TIME") == 0 || Platform_StrNCmp(key, "$TIME$", 6) == 0;
}

// A decimal number with an optional sign, and its value.
bool ReadNumber(const char* text, int64_t* value)
{
    const char* p = text;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    // Refuses empty text and a lone sign. The value is written only on success, so callers keep
    // their own on failure.
    if (*p == '\0') return false;
    int64_t n = 0;
    for (; *p != '\0'; ++p) {
        // The limit is tested before the digit is added, so n * 10 + 9 still fits and the later
        // negation cannot overflow.
        if (*p < '0' || *p > '9' || n > (INT64_MAX - 9) / 10) return false;
        n = n * 10 + (*p - '0');
    }
    *value = negative ? -n : n;
    return true;
}

// Rounds down to a whole minute first, below zero as well, and then lets halves go up: 89 gives
// 60, 90 gives 120, -31 gives -60 and -30 gives 0.
int64_t NearestMinute(int64_t seconds)
{
    const int64_t low = seconds >= 0 ? seconds / kMinute * kMinute : -((-seconds + kMinute - 1) / kMinute) * kMinute;
    return seconds - low >= kMinute / 2 ? low + kMinute : low;
}

// The handle's bytes with every zero byte made a blank.
void BlankZeros(PlatformHandle text)
{
    for (uint32_t i = 0; i < text->size; ++i) {
        if (text->data[i] == 0) text->data[i] = ' ';
    }
}

// Takes over the handle: a failure disposes of it and success hands it to the caller. The limit
// applies to the decoded size, and errors other than no memory become bad data.
int32_t Finish(PlatformHandle handle, int32_t result, PlatformHandle* text)
{
    if (result == 0 && Platform_GetHandleSize(handle) > kTrackerMessageLimit) result = kPlatformErrBadData;
    if (result != 0) {
        Platform_DisposeHandle(handle);
        return result == kPlatformErrNoMemory ? result : kPlatformErrBadData;
    }
    // Tracker_ForEachLine parses lines as zero-terminated text, so a zero byte left inside would
    // cut its line short.
    BlankZeros(handle);
    *text = handle;
    return 0;
}

void Wipe(PlatformHandle handle)
{
    if (handle != nullptr) Platform_FillBytes(handle->data, 0, handle->size);
}

// Encodes the text as the connection's transport and mode want it, in place.
int32_t Encode(TrackerConnection* connection, PlatformHandle text)
{
    if (connection->transport != kTrackerTcp) {
        return connection->compressedMode ? Platform_CompressHandle(text, kCompressZlib, nullptr) : 0;
    }
    if (!connection->compressedMode) return Platform_AppendBytes(text, "\r\n", 2);
    // The deflate state runs on from frame to frame, so each frame must be encoded once and sent
    // in that order.
    int32_t result = Platform_DeflateStreamHandle(text, &connection->deflateState);
    if (result != 0) return result;
    const uint32_t size = Platform_GetHandleSize(text);
    // The length would wrap and the peer would lose step with the stream.
    if (size > kMaxFrameBody) return kPlatformErrBadData;
    // The high byte goes first and the header itself is not counted: a body of 300 bytes gets 0x01
    // 0x2C.
    const uint8_t header[kFrameHeaderBytes] = {uint8_t(size >> 8), uint8_t(size)};
    return Platform_PrependBytes(text, header, kFrameHeaderBytes);
}

}  // namespace

// Returns a new dictionary that the caller frees, or null if any insert fails. A null timeShift
// leaves times alone, and a time that is not a plain number is copied unchanged.
Dictionary* Tracker_CopyMessage(const Dictionary* message, const int32_t* timeShift, bool dollarOnly)
{
    Dictionary* copy = Dict_New(Dict_GetFlags(message));
    if (copy == nullptr) return nullptr;
    for (const DictEntry* entry = message->head; entry != nullptr; entry = entry->orderNext) {
        const char* key = reinterpret_cast<const char*>(entry->key);
        if (dollarOnly && key[0] != '$') continue;
        const char* value = reinterpret_cast<const char*>(DictEntryValue(entry));
        uint32_t valueLength = entry->valueLength;
        char converted[32];
        int64_t seconds = 0;
        if (timeShift != nullptr && IsTimeKey(key) && ReadNumber(value, &seconds)) {
            seconds += *timeShift;
            // Rounding follows the shift and applies only to '=' entries: 1000 shifted by 25 is
            // 1025, which is stored as 1020. Other separators keep the exact second.
            if (entry->separator == '=') seconds = NearestMinute(seconds);
            std::snprintf(converted, sizeof converted, "%lld", static_cast<long long>(seconds));
            value = converted;
            valueLength = static_cast<uint32_t>(Platform_StrLen(converted));
        }
        if (Dict_Insert(copy, key, -1, value, valueLength, entry->separator, false, kDictKeyCString) != 0) {
            Dict_Free(copy);
            return nullptr;
        }
    }
    return copy;
}

// For copies that may hold secrets: the contents are cleared while the entries can still be
// reached, and only then freed.
void Tracker_FreeWiped(Dictionary* dict)
{
    if (dict == nullptr) return;
    for (DictEntry* entry = dict->head; entry != nullptr; entry = entry->orderNext) {
        // Value and key follow the record in the same block.
        auto* bytes = const_cast<uint8_t*>(DictEntryValue(entry));
        Platform_FillBytes(bytes, 0, entry->valueLength);
        Platform_FillBytes(const_cast<uint8_t*>(entry->key), 0, entry->keyLength);
    }
    Dict_Free(dict);
}

namespace {

// Sends the bytes of the text handle (encoded for the server when encode) and
// wipes them; a failure loses the connection.
int32_t SendHandle(TrackerConnection* connection, const NetAddress* to, PlatformHandle text, bool encode)
{
    // The starting value covers a null handle, so callers can pass on a failed allocation without
    // a check and still get the error and the lost connection.
    int32_t result = kNetErrNoMemory;
    if (text != nullptr) {
        result = encode ? Encode(connection, text) : 0;
        if (result == 0) {
            result = connection->endpoint != nullptr ? Net_SendMessage(connection->endpoint, to, text) : kNetErrClosed;
        }
        // The text may have held the password of a greeting.
        Wipe(text);
        Platform_DisposeHandle(text);
    }
    if (result != 0) {
        TrackerConnection_Lost(connection, "Cannot send to server");
        return result;
    }
    connection->lastSent = Platform_Seconds();
    return 0;
}

PlatformHandle HandleOf(const char* text)
{
    return Platform_NewHandleFromBytes(text, static_cast<uint32_t>(Platform_StrLen(text)));
}

}  // namespace

// Bypasses both the encoding and the time conversion. A failure still loses the server connection,
// whatever the address.
int32_t TrackerConnection_SendTextTo(TrackerConnection* connection, const NetAddress* to, const char* text)
{
    return SendHandle(connection, to, HandleOf(text), false);
}

int32_t TrackerConnection_Send(TrackerConnection* connection, const Dictionary* message)
{
    // Local time is server time plus timeOffset, so it is taken off on the way out: with an offset
    // of 3600, a local 7200 leaves as 3600. The caller's message is not changed.
    const int32_t toServer = -connection->timeOffset;
    Dictionary* copy = Tracker_CopyMessage(message, &toServer, false);
    PlatformHandle text = copy != nullptr ? Dict_ToText(copy) : nullptr;
    Tracker_FreeWiped(copy);
    return SendHandle(connection, &connection->serverAddress, text, true);
}

// Text sent this way skips the time conversion, so times in it must already be the server's. The
// buffer has one byte beyond the limit for the terminating zero.
int32_t TrackerConnection_SendText(TrackerConnection* connection, const char* format, ...)
{
    char text[kTrackerSendTextLimit + 1];
    va_list args;
    va_start(args, format);
    Platform_VSNPrintf(text, sizeof text, format, args);
    va_end(args);
    return SendHandle(connection, &connection->serverAddress, HandleOf(text), true);
}

// The first bytes decide, not the connection's mode: a datagram that begins with the word is plain
// and all others must be zlib. On success the caller owns the text.
int32_t Tracker_DecodeDatagram(const uint8_t* bytes, uint32_t length, PlatformHandle* text)
{
    *text = nullptr;
    if (length > kTrackerMessageLimit) return kPlatformErrBadData;
    PlatformHandle handle = Platform_NewHandleFromBytes(bytes, length);
    if (handle == nullptr) return kNetErrNoMemory;
    const bool plain = length >= kDatagramWordLength &&
                       Platform_StrNCmp(reinterpret_cast<const char*>(bytes), kDatagramWord, kDatagramWordLength) == 0;
    const int32_t result = plain ? 0 : Platform_UncompressHandle(handle, kCompressZlib, nullptr, kTrackerMessageLimit);
    return Finish(handle, result, text);
}

int32_t Tracker_DecodeFrame(TrackerConnection* connection, const uint8_t* bytes, uint32_t length, PlatformHandle* text)
{
    *text = nullptr;
    if (!connection->compressedMode) {
        if (length > kTrackerMessageLimit) return kPlatformErrBadData;
        PlatformHandle handle = Platform_NewHandleFromBytes(bytes, length);
        return handle == nullptr ? kNetErrNoMemory : Finish(handle, 0, text);
    }
    // A frame cut short (the stream ended inside it) or longer than it says.
    if (length < kFrameHeaderBytes || Big16(bytes) + kFrameHeaderBytes != length) {
        return kPlatformErrBadData;
    }
    PlatformHandle handle = Platform_NewHandleFromBytes(bytes + kFrameHeaderBytes, length - kFrameHeaderBytes);
    if (handle == nullptr) return kNetErrNoMemory;
    // The inflate state continues from the previous frame, so frames must be decoded in order of
    // arrival and each only once.
    return Finish(handle, Platform_InflateStreamHandle(handle, &connection->inflateState, kTrackerMessageLimit), text);
}

uint32_t Tracker_FrameLength(intptr_t, void*, const NetStreamBuffer* buffer, int32_t)
{
    // Before both header bytes are in, the length cannot be read, and the buffer's capacity is
    // returned in its place.
    if (buffer->length < kFrameHeaderBytes) return buffer->capacity;
    const uint8_t* data = NetStream_Data(const_cast<NetStreamBuffer*>(buffer));
    // Includes the header, as Tracker_DecodeFrame expects: 0x01 0x2C gives 302.
    return kFrameHeaderBytes + Big16(data);
}

int32_t Tracker_ForEachLine(PlatformHandle text, int32_t (*line)(void* context, Dictionary* message), void* context)
{
    // The extra zero gives the last line a place for its terminator. The data pointer is read only
    // afterwards, because growing the handle may move it.
    if (Platform_AppendBytes(text, "", 1) != 0) return kNetErrNoMemory;
    char* start = reinterpret_cast<char*>(text->data);
    char* const end = start + text->size - 1;
    int32_t result = 0;
    while (result == 0 && start < end) {
        char* stop = start;
        while (stop < end && *stop != '\r' && *stop != '\n') ++stop;
        *stop = '\0';
        // The two characters of "\r\n" leave an empty line between them, which is skipped here.
        if (stop > start) {
            Dictionary* message = Dict_ParseText(kDictDollarKeys, start);
            if (message == nullptr) return kNetErrNoMemory;
            // The message is freed right after the call, so the callback must copy what it keeps.
            // A nonzero result from it ends the walk and is returned.
            if (!Dict_IsEmpty(message)) result = line(context, message);
            Dict_Free(message);
        }
        start = stop + 1;
    }
    return result;
}
