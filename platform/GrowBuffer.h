// A text buffer in a memory-manager handle that grows in steps of 8,192 bytes.
// When growing fails the buffer becomes empty and remembers the failure; later
// writes go on trying to grow.
#pragma once

#include <cstdint>

#include "platform/MMMemoryManager.h"

struct GrowBuffer {
    Handle handle;  // null until the first write
    int32_t position;
    int32_t capacity;
    int32_t length;  // the largest position reached
    bool failed;
};

void GrowBuffer_Init(GrowBuffer* buf);
void GrowBuffer_Free(GrowBuffer* buf);

void GrowBuffer_AppendChar(GrowBuffer* buf, char c);
void GrowBuffer_AppendText(GrowBuffer* buf, const char* text);

// The length written, or 0 when the buffer failed.
int32_t GrowBuffer_Finish(GrowBuffer* buf);

// The buffer's bytes (valid until the next write), or null when empty.
const char* GrowBuffer_Data(const GrowBuffer* buf);
