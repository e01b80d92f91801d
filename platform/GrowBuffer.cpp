/*
 * Appends bytes at a write position in a resizable handle. Both append calls have MakeRoom enlarge
 * the handle if needed, then store their bytes and let Advance move the position. GrowBuffer_Init
 * must come before the first append. A failed growth sets a flag that only GrowBuffer_Init clears,
 * so GrowBuffer_Finish goes on returning 0 even when later appends succeed.
 */
#include "platform/GrowBuffer.h"

#include <cstring>

#include "platform/Forbidden.h"

namespace {

constexpr int64_t kGrowStep = 8192;

// Makes room for position + needed bytes, growing by step. On failure the
// buffer is emptied and marked failed.
bool MakeRoom(GrowBuffer* buf, int64_t needed, int64_t step)
{
    // The sum is taken in 64 bits because needed is, so it cannot wrap near INT32_MAX.
    if (buf->position + needed <= buf->capacity) return true;
    int64_t capacity = buf->capacity + step;
    Handle grown = nullptr;
    if (capacity <= INT32_MAX && buf->position + needed <= capacity)
        grown = SetHandleSize(buf->handle, static_cast<size_t>(capacity));
    if (grown == nullptr) {
        DisposeHandle(buf->handle);  // a failed resize leaves the old block with us
        buf->handle = nullptr;
        buf->position = buf->capacity = buf->length = 0;
        buf->failed = true;
        return false;
    }
    buf->handle = grown;
    buf->capacity = static_cast<int32_t>(capacity);
    return true;
}

void Advance(GrowBuffer* buf, int32_t n)
{
    buf->position += n;
    if (buf->position > buf->length) buf->length = buf->position;
}

}  // namespace

void GrowBuffer_Init(GrowBuffer* buf)
{
    buf->handle = nullptr;
    buf->position = buf->capacity = buf->length = 0;
    buf->failed = false;
}

void GrowBuffer_Free(GrowBuffer* buf)
{
    // Capacity keeps its old value here, so the buffer must go through GrowBuffer_Init before it
    // is written again.
    DisposeHandle(buf->handle);
    buf->handle = nullptr;
}

void GrowBuffer_AppendChar(GrowBuffer* buf, char c)
{
    if (!MakeRoom(buf, 1, kGrowStep)) return;
    (*buf->handle)[buf->position] = c;
    Advance(buf, 1);
}

void GrowBuffer_AppendText(GrowBuffer* buf, const char* text)
{
    int64_t n = static_cast<int64_t>(std::strlen(text));
    // Adding the text's own length to the step makes one growth enough: 10,000 characters in an
    // empty buffer ask for 18,192 bytes.
    if (!MakeRoom(buf, n, n + kGrowStep)) return;
    std::memcpy(*buf->handle + buf->position, text, static_cast<size_t>(n));
    Advance(buf, static_cast<int32_t>(n));
}

int32_t GrowBuffer_Finish(GrowBuffer* buf) { return buf->failed ? 0 : buf->position; }

const char* GrowBuffer_Data(const GrowBuffer* buf) { return buf->handle != nullptr ? *buf->handle : nullptr; }
